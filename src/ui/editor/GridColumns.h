#pragma once

#include "lang/KindWindow.h"

#include <span>

namespace velmora {

// The grid of one table of one kind as the kind's window description (lang/KindWindow.h) gives it,
// with the columns the kind table adds by itself: visible columns in order, the hidden fields the
// grid holds without showing them, and the footer items. Captions are set by the caption rules of
// the language.
struct GridLayout {
    Kind kind;
    bool transponders;
    const char* gridName; // objectName of the QTableView: "GridSat", "gridCTrans" ...
    std::span<const GridColumn> visible;
    std::span<const char* const> hidden;
    std::span<const GridFooterItem> footer;
};

const GridLayout& gridLayout(Kind kind, bool transponders);

} // namespace velmora
