#include "ui/editor/GridColumns.h"

#include "lang/CaptionRules.h"

#include <algorithm>
#include <array>
#include <vector>

#include <iterator>

namespace velmora {
namespace {

// The nested transponder list of an entry (strans, CTrans ...) is a hidden field of the entry grids
// too; it has no value of its own to show, so only the scalar hidden fields are listed here.

constexpr GridColumn kSat[] = {{"name", "name", 40},
                               {"FlagsLookup", "FlagsLookup", 22},
                               {"position", "position", 9},
                               {"CommentSat", "CommentSat", 0},
                               {"STransCount", "STransCount", 13}};
constexpr const char* kSatHidden[] = {"IDSat", "flags"};
constexpr GridFooterItem kSatFooter[] = {{"name", FooterKind::Count}, {"STransCount", FooterKind::Sum}};

constexpr GridColumn kCable[] = {{"CName", "CName", 40},
                                 {"CSatFeed", "CSatFeed", 6},
                                 {"CCountryCode", "CCountryCode", 9},
                                 {"CFlagsLookup", "CFlagsLookup", 22},
                                 {"CComment", "CComment", 0},
                                 {"CTransCount", "CTransCount", 13}};
constexpr const char* kCableHidden[] = {"IDCable", "CFlags"};
constexpr GridFooterItem kCableFooter[] = {{"CName", FooterKind::Count}, {"CTransCount", FooterKind::Sum}};

constexpr GridColumn kTerr[] = {{"TName", "TName", 40},
                                {"TCountryCode", "TCountryCode", 9},
                                {"TFlagsLookup", "TFlagsLookup", 22},
                                {"TComment", "TComment", 0},
                                {"TTransCount", "TTransCount", 13}};
constexpr const char* kTerrHidden[] = {"IDTerr", "TFlags"};
constexpr GridFooterItem kTerrFooter[] = {{"TName", FooterKind::Count}, {"TTransCount", FooterKind::Sum}};

constexpr GridColumn kAtsc[] = {{"AName", "AName", 40},
                                {"AFlagsLookup", "AFlagsLookup", 40},
                                {"AComment", "AComment", 0},
                                {"ATransCount", "ATransCount", 13}};
constexpr const char* kAtscHidden[] = {"IDAtsc", "AFlags"};
constexpr GridFooterItem kAtscFooter[] = {{"AName", FooterKind::Count}, {"ATransCount", FooterKind::Sum}};

// The satellite transponder grid names four lookup columns after their code fields.
constexpr GridColumn kSTrans[] = {{"SActive", "MyActive", 5},
                                  {"frequency", "frequency", 11},
                                  {"PolarLookup", "PolarLookup", 15},
                                  {"symbol_rate", "symbol_rate", 11},
                                  {"FECLookup", "FECLookup", 5},
                                  {"SystemLookup", "SystemLookup", 7},
                                  {"ModLookup", "ModLookup", 8},
                                  {"Inverze", "InverzeLookup", 5},
                                  {"Pilot", "PilotLookup", 5},
                                  {"RollOff", "RollOffLookup", 5},
                                  {"onid", "onid", 6},
                                  {"tsid", "tsid", 6},
                                  {"is_id", "is_id", 4},
                                  {"pls_mode", "PLSModeLookup", 6},
                                  {"pls_code", "pls_code", 7},
                                  {"t2mi_plp_id", "t2mi_plp_id", 4},
                                  {"t2mi_pid", "t2mi_pid", 6},
                                  {"MyComment", "MyComment", 0}};
constexpr const char* kSTransHidden[] = {"IDTrans",  "polarization", "fec_inner", "system", "modulation",
                                         "pls_mode", "Inverze",      "RollOff",   "Pilot"};
constexpr GridFooterItem kSTransFooter[] = {{"frequency", FooterKind::Count}};

constexpr GridColumn kCTrans[] = {{"CActive", "CActive", 6},        {"CFrequency", "CFrequency", 13},
                                  {"CSymRate", "CSymRate", 11},     {"CFecLookup", "CFecLookup", 12},
                                  {"CModLookup", "CModLookup", 12}, {"CSysLookup", "CSysLookup", 14},
                                  {"CInvLookup", "CInvLookup", 9},  {"CComment", "CComment", 0}};
constexpr const char* kCTransHidden[] = {"IDCTrans", "CFec", "CModulation", "CSystem", "CInversion"};
constexpr GridFooterItem kCTransFooter[] = {{"CFrequency", FooterKind::Count}};

constexpr GridColumn kTTrans[] = {{"TActive", "TActive", 6},
                                  {"TFrequency", "TFrequency", 13},
                                  {"TBandLookup", "TBandLookup", 10},
                                  {"TSystemLookup", "TSystemLookup", 9},
                                  {"TConstLookup", "TConstLookup", 12},
                                  {"TCRate_hpLookup", "TCRate_hpLookup", 9},
                                  {"TCRate_lpLookup", "TCRate_lpLookup", 9},
                                  {"TGuardLookup", "TGuardLookup", 9},
                                  {"TTransModeLookup", "TTransModeLookup", 13},
                                  {"THierarchyLookup", "THierarchyLookup", 11},
                                  {"TInvLookup", "TInvLookup", 9},
                                  {"TComment", "TComment", 0}};
constexpr const char* kTTransHidden[] = {"IDTTrans",  "TBandWidth", "TConst",     "TCRate_hp",  "TCRate_lp",
                                         "TGuardInt", "TTransMode", "THierarchy", "TInversion", "TSystem"};
constexpr GridFooterItem kTTransFooter[] = {{"TFrequency", FooterKind::Count}};

constexpr GridColumn kATrans[] = {{"AActive", "AActive", 6},        {"AFrequency", "AFrequency", 13},
                                  {"AModLookup", "AModLookup", 12}, {"ASysLookup", "ASysLookup", 14},
                                  {"AInvLookup", "AInvLookup", 9},  {"AComment", "AComment", 0}};
constexpr const char* kATransHidden[] = {"IDATrans", "AModulation", "ASystem", "AInversion"};
constexpr GridFooterItem kATransFooter[] = {{"AFrequency", FooterKind::Count}};

const GridLayout kLayouts[] = {
    {Kind::Atsc, false, "gridAtsc", kAtsc, kAtscHidden, kAtscFooter},
    {Kind::Atsc, true, "gridATrans", kATrans, kATransHidden, kATransFooter},
    {Kind::Cable, false, "gridCable", kCable, kCableHidden, kCableFooter},
    {Kind::Cable, true, "gridCTrans", kCTrans, kCTransHidden, kCTransFooter},
    {Kind::Satellite, false, "GridSat", kSat, kSatHidden, kSatFooter},
    {Kind::Satellite, true, "GridSTrans", kSTrans, kSTransHidden, kSTransFooter},
    {Kind::Terrestrial, false, "gridTerr", kTerr, kTerrHidden, kTerrFooter},
    {Kind::Terrestrial, true, "gridTTrans", kTTrans, kTTransHidden, kTTransFooter},
};
static_assert(std::size(kLayouts) == 2 * kKindCount, "one for each kind and page");

// The layout with the columns the kind tables add by themselves (lang/CaptionRules.h:
// DerivedColumn): each before the comment, a code's own column among the hidden fields.
struct Extended {
    std::vector<GridColumn> visible;
    std::vector<const char*> hidden;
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
            const GridLayout& base = kLayouts[i];
            Extended& e = all[i];
            e.visible.assign(base.visible.begin(), base.visible.end());
            e.hidden.assign(base.hidden.begin(), base.hidden.end());
            const KindDesc& desc = kindDesc(base.kind);
            const TableDesc& table = base.transponders ? desc.transponder : desc.entry;
            auto at = std::find_if(e.visible.begin(), e.visible.end(), [&](const GridColumn& g) {
                const ColumnDesc* c = findColumn(table, g.field);
                return c && c->type == ColumnType::Comment;
            });
            for (const DerivedColumn& d : derivedColumns()) {
                if (d.kind != base.kind || d.transponders != base.transponders)
                    continue;
                at = e.visible.insert(at, GridColumn{d.shown->name, d.shown->name, widthOf(d)}) + 1;
                if (d.shown != d.stored)
                    e.hidden.push_back(d.stored->name);
            }
            e.layout = base;
            e.layout.visible = e.visible;
            e.layout.hidden = e.hidden;
        }
        return all;
    }();
    return layouts[static_cast<size_t>(kindIndex(kind) * 2 + (transponders ? 1 : 0))].layout;
}

} // namespace velmora
