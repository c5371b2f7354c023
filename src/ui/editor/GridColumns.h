#pragma once

#include "store/Kind.h"

#include <span>

namespace velmora {

// One visible column of a grid: the name of the column within its grid view (the caption rules
// address it as <grid>DBTableView1<component>), the table column it shows, and a starting width.
struct GridColumn {
    const char* component;
    const char* field;
    int widthChars; // in average characters of the grid's font; 0: takes the room left over
};

enum class FooterKind { Count, Sum };

// A footer item: the number of rows, or the sum of a column, shown under that column.
struct GridFooterItem {
    const char* component;
    FooterKind kind;
};

// The grid of one table of one kind: visible columns in order, the hidden fields the grid holds
// without showing them, and the footer items. Captions are set by the caption rules of the language.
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
