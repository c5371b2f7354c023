#pragma once

#include "base/Errors.h"
#include "store/Kind.h"

#include <optional>
#include <string>

namespace velmora {

struct Detection {
    enum Status { Found, NotXml, UnknownRoot } status = NotXml;
    Kind kind = Kind::Satellite;
    std::string detail; // what the parser said, for NotXml
    // For NotXml: a file refused before parsing (a folder, an empty file, ...) says which case.
    XmlSyntaxError::Problem problem = XmlSyntaxError::Problem::Syntax;
    // For NotXml with a problem other than Syntax: the refusal itself (a passed bound says where).
    std::optional<XmlSyntaxError> refusal;
};

// Decides the kind of a tuning file from its root element (and, for "locations", from its first
// entry: the first element below the root named like a kind's entry that has attributes or
// content) with the pull reader, which stops there: a large file is not parsed twice. Errors
// further down are left to the kind's reader. Throws Stopped when a
// stop is requested while it reads.
Detection detectKind(const std::string& path);

} // namespace velmora
