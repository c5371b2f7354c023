#pragma once

#include "store/Kind.h"

#include <string>

namespace velmora {

struct Detection {
    enum Status { Found, NotXml, UnknownRoot } status = NotXml;
    Kind kind = Kind::Satellite;
    std::string detail;  // what the parser said, for NotXml
};

// Decides the kind of a tuning file from its root element (and, for "locations", from the name
// of the root's first child node) with the pull reader, which stops there: a large file is not
// parsed twice. Errors further down are left to the kind's reader.
Detection detectKind(const std::string& path);

}  // namespace velmora
