/*
 * Builds the grid layouts of every kind's entry and transponder tables once, on the first call,
 * and hands out references to them. The described columns are copied into vectors, the derived
 * ones inserted, and the layout's spans set over the result. The vectors live in a static array,
 * which keeps the spans valid after the call.
 */
#include "ui/editor/GridColumns.h"

#include "lang/CaptionRules.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velmora {
namespace {

// The layout with the columns the kind tables add by themselves (lang/CaptionRules.h:
// DerivedColumn): each before the comment, a code's own column among the hidden fields.
struct Extended {
    std::vector<GridColumn> visible;
    std::vector<const char*> hidden;
    // Its spans look into the two vectors above: moving an Extended keeps them valid, copying it
    // would leave them on the original's.
    GridLayout layout;
};

int widthOf(const DerivedColumn& d) {
    if (d.shown->type == ColumnType::Lookup)
        return 10;
    return d.shown->type == ColumnType::Boolean ? 6 : 8;
}

} // namespace

const GridLayout& gridLayout(Kind kind, bool transponders) {
    static const std::array<Extended, 2 * kKindCount> layouts = [] {
        std::array<Extended, 2 * kKindCount> all;
        for (size_t i = 0; i < all.size(); ++i) {
            // Slot 5 is the transponder table of kind 2; the lookup at the end uses the same
            // numbering.
            const Kind kind = kAllKinds[i / 2];
            const bool transponders = i % 2 == 1;
            const KindPageWindow& page = kindWindow(kind).page(transponders);
            const GridLayout base{kind, transponders, page.grid, page.columns, page.hidden, page.footer};
            Extended& e = all[i];
            e.visible.assign(base.visible.begin(), base.visible.end());
            e.hidden.assign(base.hidden.begin(), base.hidden.end());
            const KindDesc& desc = kindDesc(base.kind);
            const TableDesc& table = base.transponders ? desc.transponder : desc.entry;
            // Without a comment column this is the end, and derived columns are appended.
            auto at = std::find_if(e.visible.begin(), e.visible.end(), [&](const GridColumn& g) {
                const ColumnDesc* c = findColumn(table, g.field);
                return c && c->type == ColumnType::Comment;
            });
            for (const DerivedColumn& d : derivedColumns()) {
                if (d.kind != base.kind || d.transponders != base.transponders)
                    continue;
                // insert() may move the storage, so its result replaces the iterator; stepping
                // past it keeps the derived columns in order.
                at = e.visible.insert(at, GridColumn{d.shown->name, d.shown->name, widthOf(d)}) + 1;
                if (d.shown != d.stored)
                    e.hidden.push_back(d.stored->name);
            }
            e.layout = base;
            // Taken after the last insert, which could have left the span dangling.
            e.layout.visible = e.visible;
            e.layout.hidden = e.hidden;
        }
        return all;
    }();
    return layouts[static_cast<size_t>(kindIndex(kind) * 2 + (transponders ? 1 : 0))].layout;
}

} // namespace velmora
