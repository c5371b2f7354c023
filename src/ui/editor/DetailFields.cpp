/*
 * Builds the descriptions of all detail panels on the first request and keeps them for the rest of
 * the run. Each starts as a copy of the kind window's fields and gains an editor for each derived
 * column of its kind and page. Callers get references into that static table, so its entries must
 * not change once built.
 */
#include "ui/editor/DetailFields.h"

#include "lang/CaptionRules.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velmora {
namespace {

constexpr auto Number = EditorKind::Number;
constexpr auto Code = EditorKind::Code;
constexpr auto Check = EditorKind::Check;
constexpr int N = kIntegerChars;

// The panel with an editor for each column the kind tables add by themselves
// (lang/CaptionRules.h: DerivedColumn), before the comment.
struct Extended {
    // desc.fields views this vector's buffer: moving an Extended keeps the view valid, copying one
    // would leave it on the original's buffer.
    std::vector<DetailField> fields;
    DetailPanelDesc desc;
};

// The field keeps bare pointers into d's strings, so d must outlive the panels.
DetailField fieldOf(const DerivedColumn& d) {
    if (d.shown->type == ColumnType::Lookup)
        return {d.editor.c_str(), d.label.c_str(), d.shown->name, Code, 0, 10};
    if (d.shown->type == ColumnType::Boolean)
        return {d.editor.c_str(), d.label.c_str(), d.shown->name, Check, 0, 0};
    return {d.editor.c_str(), d.label.c_str(), d.shown->name, Number, N, 9};
}

} // namespace

const DetailPanelDesc& detailPanelDesc(Kind kind, bool transponders) {
    static const std::array<Extended, 2 * kKindCount> panels = [] {
        std::array<Extended, 2 * kKindCount> all;
        for (size_t i = 0; i < all.size(); ++i) {
            // Even places hold a kind's entries, odd ones its transponders: i = 5 is the
            // transponder page of kAllKinds[2]. The lookup below relies on kindIndex() following
            // the same order.
            const Kind kind = kAllKinds[i / 2];
            const bool transponders = i % 2 == 1;
            const KindPageWindow& page = kindWindow(kind).page(transponders);
            const DetailPanelDesc base{kind, transponders, page.fields, page.perRow, page.startEditor};
            Extended& e = all[i];
            e.fields.assign(base.fields.begin(), base.fields.end());
            const KindDesc& desc = kindDesc(base.kind);
            const TableDesc& table = base.transponders ? desc.transponder : desc.entry;
            // With neither an Other nor a comment editor this is the end, and the new editors are
            // appended.
            auto at = std::find_if(e.fields.begin(), e.fields.end(), [&](const DetailField& f) {
                const ColumnDesc* c = f.kind == EditorKind::Other ? nullptr : findColumn(table, f.column);
                return f.kind == EditorKind::Other || (c && c->type == ColumnType::Comment);
            });
            // insert() may reallocate, so its result replaces the old position; one further on, X
            // and Y land before the comment as X, Y.
            for (const DerivedColumn& d : derivedColumns())
                if (d.kind == base.kind && d.transponders == base.transponders)
                    at = e.fields.insert(at, fieldOf(d)) + 1;
            // Only now is the vector final and its buffer fit to be viewed.
            e.desc = base;
            e.desc.fields = e.fields;
        }
        return all;
    }();
    return panels[static_cast<size_t>(kindIndex(kind) * 2 + (transponders ? 1 : 0))].desc;
}

} // namespace velmora
