#pragma once

#include "lang/KindWindow.h"

#include <cstdint>
#include <span>

namespace velmora {

// The editors of one detail panel in their Enter order, laid out perRow to a line: as the kind's
// window description (lang/KindWindow.h) gives them, with an editor for each column the kind table
// adds by itself.
struct DetailPanelDesc {
    Kind kind;
    bool transponders;
    std::span<const DetailField> fields;
    int perRow;
    // The editor that change and new put the focus in: the name, or the frequency.
    const char* startEditor;
};

const DetailPanelDesc& detailPanelDesc(Kind kind, bool transponders);

} // namespace velmora
