#pragma once

#include "lang/Catalogue.h"
#include "store/Kind.h"

#include <QString>
#include <string>

namespace velmora {

inline QString fromStd(const std::string& s) { return QString::fromStdString(s); }
// The current catalogue text of a message, for a widget or a message box.
inline QString msg(Msg m) { return fromStd(text(m)); }

// The message shown when a kind has no delivery entry to work on.
inline Msg noEntryMessage(Kind kind) {
    const Msg messages[] = {Msg::msgNoATSCItem, Msg::msgNoCableItem, Msg::msgNoSatItem, Msg::msgNoTerrItem};
    return messages[kindIndex(kind)];
}

} // namespace velmora
