#pragma once

#include "lang/KindWindow.h"

namespace velmora {

// What the receiver transfers say and fetch for one tuning kind: part of its window description.
constexpr const ReceiverKindTexts& receiverKindTexts(Kind kind) {
    return kindWindow(kind).receiver;
}

} // namespace velmora
