#include "ui/editor/DetailFields.h"

#include "lang/CaptionRules.h"

#include <algorithm>
#include <array>
#include <vector>

#include <iterator>

namespace velmora {
namespace {

constexpr auto Text = EditorKind::Text;
constexpr auto Number = EditorKind::Number;
constexpr auto Code = EditorKind::Code;
constexpr auto Check = EditorKind::Check;
constexpr auto Other = EditorKind::Other;
constexpr const char* O = kOtherColumn;
constexpr int OC = kOtherChars;
constexpr int N = kIntegerChars;

// Flags lists are wide enough for the longest flag names.
constexpr int kFlagsWidth = 30;

// ---- delivery entries ----------------------------------------------------------------------
constexpr DetailField kSat[] = {
    {"txSatName", "lbSatName", "name", Text, 160, 0, false, false, true},
    {"cbSatFlags", "lbSatFlags", "FlagsLookup", Code, 0, kFlagsWidth, false, false, true},
    {"txSatPosition", "lbSatPos", "position", Number, N, 9, false, false, true},
    {"txSatComment", "lbSatComment", "CommentSat", Text, 100, 0},
    {"txSatOther", "lbSatOther", O, Other, OC, 0},
};

constexpr DetailField kCable[] = {
    {"txCableName", "lbCableName", "CName", Text, 160, 0},
    {"chbCSatFeed", "lbCableSatFeed", "CSatFeed", Check, 0, 0},
    {"txCableCountryCode", "lbCableCountryCode", "CCountryCode", Text, 10, 10},
    {"cbCableFlags", "lbCableFlags", "CFlagsLookup", Code, 0, kFlagsWidth},
    {"txCableComment", "lbCableComment", "CComment", Text, 100, 0},
    {"txCableOther", "lbCableOther", O, Other, OC, 0},
};

constexpr DetailField kTerr[] = {
    {"txTerrName", "lbTerrName", "TName", Text, 160, 0},
    {"txTerrCountryCode", "lbTerrCountryCode", "TCountryCode", Text, 10, 10},
    {"cbTerrFlags", "lbTerrFlags", "TFlagsLookup", Code, 0, kFlagsWidth},
    {"txTerrComment", "lbTerrComment", "TComment", Text, 100, 0},
    {"txTerrOther", "lbTerrOther", O, Other, OC, 0},
};

constexpr DetailField kAtsc[] = {
    {"txAtscName", "lbAtscName", "AName", Text, 160, 0},
    {"cbAtscFlags", "lbAtscFlags", "AFlagsLookup", Code, 0, kFlagsWidth},
    {"txAtscComment", "lbAtscComment", "AComment", Text, 100, 0},
    {"txAtscOther", "lbAtscOther", O, Other, OC, 0},
};

// ---- transponders --------------------------------------------------------------------------
// The satellite panel takes two lines: tuning parameters first, then the identifiers and the
// multistream fields with the comment.
constexpr DetailField kSTrans[] = {
    {"chbSActive", "lbSActive", "MyActive", Check, 0, 0},
    {"txSFrequency", "lbSFrequency", "frequency", Number, 8, 11, true, true, true},
    {"cbSPolar", "lbSPolar", "PolarLookup", Code, 0, 14, false, false, true},
    {"txSSymRate", "lbSSymRate", "symbol_rate", Number, 8, 11, true, true, true},
    {"cbSFec", "lbSFec", "FECLookup", Code, 0, 8, false, false, true},
    {"cbSSystem", "lbSSystem", "SystemLookup", Code, 0, 9, false, false, true},
    {"cbSMod", "lbSMod", "ModLookup", Code, 0, 9, false, false, true},
    {"cbSInv", "lbSInv", "InverzeLookup", Code, 0, 8},
    {"cbSPilot", "lbSPilot", "PilotLookup", Code, 0, 8},
    {"cbSRollOff", "lbSRollOff", "RollOffLookup", Code, 0, 8},
    {"txSOnid", "lbSOnid", "onid", Number, N, 9, false, false, true},
    {"txSTsid", "lbSTSID", "tsid", Number, N, 9, false, false, true},
    {"txSIsid", "lbSIsid", "is_id", Number, N, 9, false, false, true},
    {"cbSPLSMode", "lbSPLSMode", "PLSModeLookup", Code, 0, 9, false, false, true},
    {"txSPLSCode", "lbSPLSCode", "pls_code", Number, 6, 9, true, false, true},
    {"txST2id", "lbST2miplpid", "t2mi_plp_id", Number, N, 9, false, false, true},
    {"txST2pid", "lbST2mipid", "t2mi_pid", Number, N, 9, false, false, true},
    {"txSComment", "lbSComment", "MyComment", Text, 200, 0, false, false, true},
    {"txSOther", "lbSOther", O, Other, OC, 0},
};

constexpr DetailField kCTrans[] = {
    {"chbCActive", "lbCActive", "CActive", Check, 0, 0},
    {"txCFrequency", "lbCFrequency", "CFrequency", Number, N, 12, true, true},
    {"txCSymRate", "lbCSymRate", "CSymRate", Number, N, 12, false, true},
    {"cbCFec", "lbCFec", "CFecLookup", Code, 0, 10},
    {"cbCMod", "lbCMod", "CModLookup", Code, 0, 10},
    {"cbCSystem", "lbCSystem", "CSysLookup", Code, 0, 12},
    {"cbCInv", "lbCInv", "CInvLookup", Code, 0, 8},
    {"txCComment", "lbCComment", "CComment", Text, 100, 0},
    {"txCOther", "lbCOther", O, Other, OC, 0},
};

constexpr DetailField kTTrans[] = {
    {"chbTActive", "lbTActive", "TActive", Check, 0, 0},
    {"txTFrequency", "lbTFrequency", "TFrequency", Number, N, 12, true, true},
    {"cbTBand", "lbTBand", "TBandLookup", Code, 0, 8},
    {"cbTSystem", "lbTSystem", "TSystemLookup", Code, 0, 8},
    {"cbTConst", "lbTConst", "TConstLookup", Code, 0, 8},
    {"cbTCRateHp", "lbTCRateHp", "TCRate_hpLookup", Code, 0, 6},
    {"cbTCRateLp", "lbTCRateLp", "TCRate_lpLookup", Code, 0, 6},
    {"cbTGuard", "lbTGuard", "TGuardLookup", Code, 0, 6},
    {"cbTMode", "lbTMode", "TTransModeLookup", Code, 0, 6},
    {"cbTHierarchy", "lbTHierarchy", "THierarchyLookup", Code, 0, 6},
    {"cbTInv", "lbTInv", "TInvLookup", Code, 0, 6},
    {"txTComment", "lbTComment", "TComment", Text, 100, 0},
    {"txTOther", "lbTOther", O, Other, OC, 0},
};

constexpr DetailField kATrans[] = {
    {"chbAActive", "lbAActive", "AActive", Check, 0, 0},
    {"txAFrequency", "lbAFrequency", "AFrequency", Number, N, 12, true, true},
    {"cbAModulation", "lbAMod", "AModLookup", Code, 0, 10},
    {"cbASystem", "lbASystem", "ASysLookup", Code, 0, 14},
    {"cbAInv", "lbAInv", "AInvLookup", Code, 0, 8},
    {"txAComment", "lbAComment", "AComment", Text, 100, 0},
    {"txAOther", "lbAOther", O, Other, OC, 0},
};

// Indexed like the grid layouts: kind by kind, entries before transponders.
const DetailPanelDesc kPanels[] = {
    {Kind::Atsc, false, kAtsc, 4, "txAtscName"},        {Kind::Atsc, true, kATrans, 7, "txAFrequency"},
    {Kind::Cable, false, kCable, 6, "txCableName"},     {Kind::Cable, true, kCTrans, 9, "txCFrequency"},
    {Kind::Satellite, false, kSat, 5, "txSatName"},     {Kind::Satellite, true, kSTrans, 10, "txSFrequency"},
    {Kind::Terrestrial, false, kTerr, 5, "txTerrName"}, {Kind::Terrestrial, true, kTTrans, 7, "txTFrequency"},
};
static_assert(std::size(kPanels) == 2 * kKindCount, "one for each kind and page");

// The panel with an editor for each column the kind tables add by themselves
// (lang/CaptionRules.h: DerivedColumn), before the comment.
struct Extended {
    std::vector<DetailField> fields;
    DetailPanelDesc desc;
};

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
            const DetailPanelDesc& base = kPanels[i];
            Extended& e = all[i];
            e.fields.assign(base.fields.begin(), base.fields.end());
            const KindDesc& desc = kindDesc(base.kind);
            const TableDesc& table = base.transponders ? desc.transponder : desc.entry;
            auto at = std::find_if(e.fields.begin(), e.fields.end(), [&](const DetailField& f) {
                const ColumnDesc* c = f.kind == EditorKind::Other ? nullptr : findColumn(table, f.column);
                return f.kind == EditorKind::Other || (c && c->type == ColumnType::Comment);
            });
            for (const DerivedColumn& d : derivedColumns())
                if (d.kind == base.kind && d.transponders == base.transponders)
                    at = e.fields.insert(at, fieldOf(d)) + 1;
            e.desc = base;
            e.desc.fields = e.fields;
        }
        return all;
    }();
    return panels[static_cast<size_t>(kindIndex(kind) * 2 + (transponders ? 1 : 0))].desc;
}

} // namespace velmora
