#include "ui/editor/DetailFields.h"

namespace velmora {
namespace {

constexpr auto Text = EditorKind::Text;
constexpr auto Number = EditorKind::Number;
constexpr auto Code = EditorKind::Code;
constexpr auto Check = EditorKind::Check;
constexpr int N = kIntegerChars;

// Flags lists are wide enough for the longest flag names.
constexpr int kFlagsWidth = 30;

// ---- delivery entries ----------------------------------------------------------------------
constexpr DetailField kSat[] = {
    {"txSatName", "lbSatName", "Name:", "name", Text, 160, 0, false, false, true},
    {"cbSatFlags", "lbSatFlags", "Flags:", "FlagsLookup", Code, 0, kFlagsWidth, false, false, true},
    {"txSatPosition", "lbSatPos", "Position:", "position", Number, N, 9, false, false, true},
    {"txSatComment", "lbSatComment", "Comment:", "CommentSat", Text, 100, 0},
};

constexpr DetailField kCable[] = {
    {"txCableName", "lbCableName", "Name:", "CName", Text, 160, 0},
    {"chbCSatFeed", "lbCableSatFeed", "Sat Feed:", "CSatFeed", Check, 0, 0},
    {"txCableCountryCode", "lbCableCountryCode", "Country Code:", "CCountryCode", Text, 10, 10},
    {"cbCableFlags", "lbCableFlags", "Flags:", "CFlagsLookup", Code, 0, kFlagsWidth},
    {"txCableComment", "lbCableComment", "Comment:", "CComment", Text, 100, 0},
};

constexpr DetailField kTerr[] = {
    {"txTerrName", "lbTerrName", "Name:", "TName", Text, 160, 0},
    {"txTerrCountryCode", "lbTerrCountryCode", "Country Code:", "TCountryCode", Text, 10, 10},
    {"cbTerrFlags", "lbTerrFlags", "Flags:", "TFlagsLookup", Code, 0, kFlagsWidth},
    {"txTerrComment", "lbTerrComment", "Comment:", "TComment", Text, 100, 0},
};

constexpr DetailField kAtsc[] = {
    {"txAtscName", "lbAtscName", "Name:", "AName", Text, 160, 0},
    {"cbAtscFlags", "lbAtscFlags", "Flags:", "AFlagsLookup", Code, 0, kFlagsWidth},
    {"txAtscComment", "lbAtscComment", "Comment:", "AComment", Text, 100, 0},
};

// ---- transponders --------------------------------------------------------------------------
// The satellite panel takes two lines: tuning parameters first, then the identifiers and the
// multistream fields with the comment.
constexpr DetailField kSTrans[] = {
    {"chbSActive", "lbSActive", "Active:", "MyActive", Check, 0, 0},
    {"txSFrequency", "lbSFrequency", "Frequency:", "frequency", Number, 8, 11, true, true, true},
    {"cbSPolar", "lbSPolar", "Polarization:", "PolarLookup", Code, 0, 14, false, false, true},
    {"txSSymRate", "lbSSymRate", "Symbol\nRate:", "symbol_rate", Number, 8, 11, true, false, true},
    {"cbSFec", "lbSFec", "FEC:", "FECLookup", Code, 0, 8, false, false, true},
    {"cbSSystem", "lbSSystem", "System:", "SystemLookup", Code, 0, 9, false, false, true},
    {"cbSMod", "lbSMod", "Modulation:", "ModLookup", Code, 0, 9, false, false, true},
    {"cbSInv", "lbSInv", "Inversion:", "InverzeLookup", Code, 0, 8},
    {"cbSPilot", "lbSPilot", "Pilot:", "PilotLookup", Code, 0, 8},
    {"cbSRollOff", "lbSRollOff", "RollOff:", "RollOffLookup", Code, 0, 8},
    {"txSOnid", "lbSOnid", "NID:", "onid", Number, N, 9, false, false, true},
    {"txSTsid", "lbSTSID", "TID:", "tsid", Number, N, 9, false, false, true},
    {"txSIsid", "lbSIsid", "IS ID:", "is_id", Number, N, 9, false, false, true},
    {"cbSPLSMode", "lbSPLSMode", "PLS\nMode:", "PLSModeLookup", Code, 0, 9, false, false, true},
    {"txSPLSCode", "lbSPLSCode", "PLS\nCode:", "pls_code", Number, 6, 9, true, false, true},
    {"txST2id", "lbST2miplpid", "T2MI\nPLP ID:", "t2mi_plp_id", Number, N, 9, false, false, true},
    {"txST2pid", "lbST2mipid", "T2MI\nPID:", "t2mi_pid", Number, N, 9, false, false, true},
    {"txSComment", "lbSComment", "Comment:", "MyComment", Text, 200, 0, false, false, true},
};

constexpr DetailField kCTrans[] = {
    {"chbCActive", "lbCActive", "Active:", "CActive", Check, 0, 0},
    {"txCFrequency", "lbCFrequency", "Frequency:", "CFrequency", Number, N, 12, true},
    {"txCSymRate", "lbCSymRate", "Symbol\nRate:", "CSymRate", Number, N, 12},
    {"cbCFec", "lbCFec", "FEC:", "CFecLookup", Code, 0, 10},
    {"cbCMod", "lbCMod", "Modulation:", "CModLookup", Code, 0, 10},
    {"cbCSystem", "lbCSystem", "System:", "CSysLookup", Code, 0, 12},
    {"txCComment", "lbCComment", "Comment:", "CComment", Text, 100, 0},
};

constexpr DetailField kTTrans[] = {
    {"chbTActive", "lbTActive", "Active:", "TActive", Check, 0, 0},
    {"txTFrequency", "lbTFrequency", "Frequency:", "TFrequency", Number, N, 12, true},
    {"cbTBand", "lbTBand", "Bandwidth:", "TBandLookup", Code, 0, 8},
    {"cbTSystem", "lbTSystem", "System:", "TSystemLookup", Code, 0, 8},
    {"cbTConst", "lbTConst", "Constellation:", "TConstLookup", Code, 0, 8},
    {"cbTCRateHp", "lbTCRateHp", "Code\nRate hp:", "TCRate_hpLookup", Code, 0, 6},
    {"cbTCRateLp", "lbTCRateLp", "Code\nRate lp:", "TCRate_lpLookup", Code, 0, 6},
    {"cbTGuard", "lbTGuard", "Guard\nInterval:", "TGuardLookup", Code, 0, 6},
    {"cbTMode", "lbTMode", "Transmission\nMode:", "TTransModeLookup", Code, 0, 6},
    {"cbTHierarchy", "lbTHierarchy", "Hierarchy\nInformation:", "THierarchyLookup", Code, 0, 6},
    {"cbTInv", "lbTInv", "Inversion:", "TInvLookup", Code, 0, 6},
    {"txTComment", "lbTComment", "Comment:", "TComment", Text, 100, 0},
};

constexpr DetailField kATrans[] = {
    {"chbAActive", "lbAActive", "Active:", "AActive", Check, 0, 0},
    {"txAFrequency", "lbAFrequency", "Frequency:", "AFrequency", Number, N, 12, true},
    {"cbAModulation", "lbAMod", "Modulation:", "AModLookup", Code, 0, 10},
    {"txAComment", "lbAComment", "Comment:", "AComment", Text, 100, 0},
};

// Indexed like the grid layouts: kind by kind, entries before transponders.
const DetailPanelDesc kPanels[8] = {
    {Kind::Atsc, false, kAtsc, 3, "txAtscName"},
    {Kind::Atsc, true, kATrans, 4, "txAFrequency"},
    {Kind::Cable, false, kCable, 5, "txCableName"},
    {Kind::Cable, true, kCTrans, 7, "txCFrequency"},
    {Kind::Satellite, false, kSat, 4, "txSatName"},
    {Kind::Satellite, true, kSTrans, 10, "txSFrequency"},
    {Kind::Terrestrial, false, kTerr, 4, "txTerrName"},
    {Kind::Terrestrial, true, kTTrans, 12, "txTFrequency"},
};

} // namespace

const DetailPanelDesc& detailPanelDesc(Kind kind, bool transponders) {
    return kPanels[kindIndex(kind) * 2 + (transponders ? 1 : 0)];
}

} // namespace velmora
