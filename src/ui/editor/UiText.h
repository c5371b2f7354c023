#pragma once

#include "lang/Catalogue.h"
#include "store/Kind.h"

#include <QString>
#include <string>

namespace velmora {

inline QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}
// The current catalogue text of a message, for a widget or a message box.
inline QString msg(Msg m) {
    return fromStd(text(m));
}

} // namespace velmora
