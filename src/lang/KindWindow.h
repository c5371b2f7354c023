#pragma once

#include "lang/Catalogue.h"
#include "store/Kind.h"

#include <cstdint>
#include <iterator>
#include <span>

namespace velmora {

// How the window shows each kind, one description per kind beside its tables (store/Kind.cpp): the
// names of its controls and commands, its navigation item and key, its grids and detail panels, the
// catalogue texts that speak of it and what the receiver transfers say of it. Plain data, so that
// the caption rules, the receiver and the window all read the same description; the window is
// built from it (ui/editor/GridColumns, DetailFields, KindPages, DetailCommands, ui/main). A
// column of the file that the description leaves out is laid out by itself from its line in the
// kind table (lang/CaptionRules.h: DerivedColumn).

// Captions: each grid column, label and list names the key of its caption rule
// (lang/CaptionRules.cpp), which gives the English text and how it is laid out; the rule captions
// every control that names it.

// ---- what a description is made of ---------------------------------------------------------

// One visible column of a grid: the name of the column within its grid view (the caption rules
// address it as <grid>DBTableView1<component>), the table column it shows, and a starting width.
struct GridColumn {
    const char* component;
    const char* field;
    int widthChars; // in average characters of the grid's font; 0: takes the room left over
    // The key of its caption (group Grid of Languages.xml, lang/CaptionRules.cpp), which may caption
    // columns of other grids as well.
    const char* caption = nullptr;
};

enum class FooterKind { Count, Sum };

// A footer item: the number of rows, or the sum of a column, shown under that column.
struct GridFooterItem {
    const char* component;
    FooterKind kind;
};

// What an editor of a detail panel is: a text box for a text column, a text box whose text must
// read as a decimal integer, a drop-down list over the column's code table (it shows the names and
// stores the numeric code), a check box for a true/false column, or the text box of the row's
// other attributes (those without a column, as name="value" pairs; its column is kOtherColumn).
enum class EditorKind : uint8_t { Text, Number, Code, Check, Other };

// The column name of the other-attributes editor: no column of the tables.
inline constexpr const char* kOtherColumn = "*other";
// Characters the other-attributes box takes while typing (a row the file had with more shows them all).
constexpr int kOtherChars = 1000;
// A text box of a 32-bit integer takes a sign and ten digits.
constexpr int kIntegerChars = 11;

// One editor of a detail panel and the label above it.
struct DetailField {
    const char* editor; // objectName of the editor ("txSatName", "cbSPolar", "chbSActive")
    // objectName of its label ("lbSatName"): the language captions address it, and its English
    // caption comes from them (englishLabelCaption).
    const char* label;
    const char* column; // table column the editor shows: a stored column or a code's name column
    EditorKind kind;
    int maxLength;  // characters the editor takes; 0 for drop-down lists and check boxes
    int widthChars; // starting width in average characters; 0 takes the room the others leave
    // The key of the label's caption (group Label) and, for a drop-down list, of the caption of its
    // list's name column (group ComboBox); null where none is given. Keys are shared by kinds.
    const char* caption = nullptr;
    const char* listCaption = nullptr;
    // The six frequency and rate boxes whose highlight waits for a real keystroke.
    bool typedFlag = false;
    // A frequency typed in megahertz, a symbol rate typed in kS/s, becomes the file's unit when the
    // box is left and on save (see FrequencyShorthand).
    bool shorthand = false;
    // Satellite editors whose colour goes back to normal whenever the main page changes.
    bool normalOnPageChange = false;
};

// The entry page or the transponder page of a kind.
struct KindPageWindow {
    const char* page;      // objectName of the page ("tsSatellite", "tsSTransponder")
    const char* grid;      // objectName of its grid ("GridSat")
    const char* gridView;  // the grid as the caption rules name it ("GridSatDBTableView1")
    const char* detail;    // objectName of the frame of its detail panel ("pnlSatDetail")
    const char* statusBar; // objectName of its status bar ("sbSatDetail")
    // The grid: visible columns in order, the fields it holds without showing them, the footer.
    // The nested transponder list of an entry has no value of its own to show, so only the scalar
    // hidden fields are listed.
    std::span<const GridColumn> columns;
    std::span<const char* const> hidden;
    std::span<const GridFooterItem> footer;
    // The detail panel: its editors in their Enter order, laid out perRow to a line, and the one
    // that change and new put the focus in.
    std::span<const DetailField> fields;
    int perRow;
    const char* startEditor;
};

// The catalogue entries that speak of one kind.
struct KindTexts {
    Msg unsavedQuestion; // before its changes are replaced or left behind ("The satellite changes ...")
    Msg deleteQuestion;  // before its selected entries are deleted
    Msg noEntry;         // a transponder command while the kind has no entry
    Msg entryNoun;       // one entry in a message ("satellite 19.2E Astra")
};

// What the receiver transfers say and fetch for one tuning kind; everything else about a
// download or upload is the same for the four kinds.
struct ReceiverKindTexts {
    Kind kind;
    const char* remoteFile; // name of the tuning file on the receiver, "satellites.xml" ...
    // Download
    Msg downloading; // linFtpDownSXml
    Msg fetched;     // linFtpDownSOK
    Msg loading;     // linReadSXml
    Msg notFound;    // linErrPathSXml, also the message
    // Upload
    Msg uploadStart; // linUpSStart, a dated line
    Msg sending;     // linFtpUpSXml
    Msg sent;        // linFtpUpSXmlYes
    Msg notSent;     // linFtpUpSXmlNo, also the message
};

struct KindWindow {
    Kind kind;
    const char* navItem;    // its navigation item ("itSat")
    const char* showAction; // the command of that item ("actShowSat")
    int keyDigit;           // the item's key: Ctrl and this digit
    // The entry commands are named act + this + key ("actSatF2"); the transponder commands after
    // the kind's letter (store/Kind.h), act + letter + Trans + key ("actSTransF2").
    const char* commandName;
    const char* timer;       // objectName of the kind's status-bar timer
    const char* commentPage; // objectName of its Intro Comment page
    const char* commentBox;  // and of the text box on it
    KindPageWindow entries;
    KindPageWindow transponders;
    KindTexts texts;
    ReceiverKindTexts receiver;

    constexpr const KindPageWindow& page(bool ofTransponders) const {
        return ofTransponders ? transponders : entries;
    }
};

// ---- the four kinds ------------------------------------------------------------------------
namespace kind_window {

constexpr auto Text = EditorKind::Text;
constexpr auto Number = EditorKind::Number;
constexpr auto Code = EditorKind::Code;
constexpr auto Check = EditorKind::Check;
constexpr auto Other = EditorKind::Other;
constexpr auto Count = FooterKind::Count;
constexpr auto Sum = FooterKind::Sum;
constexpr const char* O = kOtherColumn;
constexpr int OC = kOtherChars;
constexpr int N = kIntegerChars;
// Flags lists are wide enough for the longest flag names.
constexpr int kFlagsWidth = 30;

// ---- ATSC ----------------------------------------------------------------------------------
inline constexpr GridColumn kAtscGrid[] = {{"AName", "AName", 40, "GridName"},
                                           {"AFlagsLookup", "AFlagsLookup", 40, "GridFlags"},
                                           {"AComment", "AComment", 0, "GridComment"},
                                           {"ATransCount", "ATransCount", 13, "GridTransCount"}};
inline constexpr const char* kAtscHidden[] = {"IDAtsc", "AFlags"};
inline constexpr GridFooterItem kAtscFooter[] = {{"AName", Count}, {"ATransCount", Sum}};
inline constexpr DetailField kAtscPanel[] = {
    {"txAtscName", "lbAtscName", "AName", Text, 160, 0, "lbName", nullptr},
    {"cbAtscFlags", "lbAtscFlags", "AFlagsLookup", Code, 0, kFlagsWidth, "lbFlags", "cbFlags0"},
    {"txAtscComment", "lbAtscComment", "AComment", Text, 100, 0, "lbComment", nullptr},
    {"txAtscOther", "lbAtscOther", O, Other, OC, 0, "lbOtherAttr", nullptr},
};

inline constexpr GridColumn kATransGrid[] = {
    {"AActive", "AActive", 6, "GridTransActive"},     {"AFrequency", "AFrequency", 13, "GridTransFreq"},
    {"AModLookup", "AModLookup", 12, "GridTransMod"}, {"ASysLookup", "ASysLookup", 14, "GridTransSys"},
    {"AInvLookup", "AInvLookup", 9, "GridTransInv"},  {"AComment", "AComment", 0, "GridTransComment"}};
inline constexpr const char* kATransHidden[] = {"IDATrans", "AModulation", "ASystem", "AInversion"};
inline constexpr GridFooterItem kATransFooter[] = {{"AFrequency", Count}};
inline constexpr DetailField kATransPanel[] = {
    {"chbAActive", "lbAActive", "AActive", Check, 0, 0, "lbTransActive", nullptr},
    {"txAFrequency", "lbAFrequency", "AFrequency", Number, N, 12, "lbTransFrequency", nullptr, true, true},
    {"cbAModulation", "lbAMod", "AModLookup", Code, 0, 10, "lbTransMod", nullptr},
    {"cbASystem", "lbASystem", "ASysLookup", Code, 0, 14, "lbTransSystem", nullptr},
    {"cbAInv", "lbAInv", "AInvLookup", Code, 0, 8, "lbTransInv", nullptr},
    {"txAComment", "lbAComment", "AComment", Text, 100, 0, "lbTransComment", nullptr},
    {"txAOther", "lbAOther", O, Other, OC, 0, "lbOtherAttr", nullptr},
};

inline constexpr KindWindow kAtsc{
    Kind::Atsc,
    "itAtsc",
    "actShowAtsc",
    3,
    "Atsc",
    "TimerAtsc",
    "tsAComment",
    "rchAComment",
    {"tsATSC", "gridAtsc", "gridAtscDBTableView1", "pnlAtscDetail", "sbAtscDetail", kAtscGrid, kAtscHidden,
     kAtscFooter, kAtscPanel, 4, "txAtscName"},
    {"tsATransponder", "gridATrans", "gridATransDBTableView1", "pnlATransDetail", "sbATransDetail",
     kATransGrid, kATransHidden, kATransFooter, kATransPanel, 7, "txAFrequency"},
    {Msg::dlgAExit, Msg::dlgAtscF8, Msg::msgNoATSCItem, Msg::msgEntryAtsc},
    {Kind::Atsc, "atsc.xml", Msg::linFtpDownAXml, Msg::linFtpDownAOK, Msg::linReadAXml, Msg::linErrPathAXml,
     Msg::linUpAStart, Msg::linFtpUpAXml, Msg::linFtpUpAXmlYes, Msg::linFtpUpAXmlNo},
};

// ---- cables --------------------------------------------------------------------------------
inline constexpr GridColumn kCableGrid[] = {{"CName", "CName", 40, "GridName"},
                                            {"CSatFeed", "CSatFeed", 6, "GridSatFeed"},
                                            {"CCountryCode", "CCountryCode", 9, "GridCountryCode"},
                                            {"CFlagsLookup", "CFlagsLookup", 22, "GridFlags"},
                                            {"CComment", "CComment", 0, "GridComment"},
                                            {"CTransCount", "CTransCount", 13, "GridTransCount"}};
inline constexpr const char* kCableHidden[] = {"IDCable", "CFlags"};
inline constexpr GridFooterItem kCableFooter[] = {{"CName", Count}, {"CTransCount", Sum}};
inline constexpr DetailField kCablePanel[] = {
    {"txCableName", "lbCableName", "CName", Text, 160, 0, "lbName", nullptr},
    {"chbCSatFeed", "lbCableSatFeed", "CSatFeed", Check, 0, 0, nullptr, nullptr},
    {"txCableCountryCode", "lbCableCountryCode", "CCountryCode", Text, 10, 10, "lbCountryCode", nullptr},
    {"cbCableFlags", "lbCableFlags", "CFlagsLookup", Code, 0, kFlagsWidth, "lbFlags", "cbFlags0"},
    {"txCableComment", "lbCableComment", "CComment", Text, 100, 0, "lbComment", nullptr},
    {"txCableOther", "lbCableOther", O, Other, OC, 0, "lbOtherAttr", nullptr},
};

inline constexpr GridColumn kCTransGrid[] = {
    {"CActive", "CActive", 6, "GridTransActive"},     {"CFrequency", "CFrequency", 13, "GridTransFreq"},
    {"CSymRate", "CSymRate", 11, "GridTransSR"},      {"CFecLookup", "CFecLookup", 12, "GridTransFEC"},
    {"CModLookup", "CModLookup", 12, "GridTransMod"}, {"CSysLookup", "CSysLookup", 14, "GridTransSys"},
    {"CInvLookup", "CInvLookup", 9, "GridTransInv"},  {"CComment", "CComment", 0, "GridTransComment"}};
inline constexpr const char* kCTransHidden[] = {"IDCTrans", "CFec", "CModulation", "CSystem", "CInversion"};
inline constexpr GridFooterItem kCTransFooter[] = {{"CFrequency", Count}};
inline constexpr DetailField kCTransPanel[] = {
    {"chbCActive", "lbCActive", "CActive", Check, 0, 0, "lbTransActive", nullptr},
    {"txCFrequency", "lbCFrequency", "CFrequency", Number, N, 12, "lbTransFrequency", nullptr, true, true},
    {"txCSymRate", "lbCSymRate", "CSymRate", Number, N, 12, "lbTransSymbolrate", nullptr, false, true},
    {"cbCFec", "lbCFec", "CFecLookup", Code, 0, 10, "lbTransFEC", nullptr},
    {"cbCMod", "lbCMod", "CModLookup", Code, 0, 10, "lbTransMod", nullptr},
    {"cbCSystem", "lbCSystem", "CSysLookup", Code, 0, 12, "lbTransSystem", nullptr},
    {"cbCInv", "lbCInv", "CInvLookup", Code, 0, 8, "lbTransInv", nullptr},
    {"txCComment", "lbCComment", "CComment", Text, 100, 0, "lbTransComment", nullptr},
    {"txCOther", "lbCOther", O, Other, OC, 0, "lbOtherAttr", nullptr},
};

inline constexpr KindWindow kCable{
    Kind::Cable,
    "itCable",
    "actShowCable",
    4,
    "Cable",
    "TimerCable",
    "tsCComment",
    "rchCComment",
    {"tsCable", "gridCable", "gridCableDBTableView1", "pnlCableDetail", "sbCableDetail", kCableGrid,
     kCableHidden, kCableFooter, kCablePanel, 6, "txCableName"},
    {"tsCTransponder", "gridCTrans", "gridCTransDBTableView1", "pnlCTransDetail", "sbCTransDetail",
     kCTransGrid, kCTransHidden, kCTransFooter, kCTransPanel, 9, "txCFrequency"},
    {Msg::dlgCExit, Msg::dlgCableF8, Msg::msgNoCableItem, Msg::msgEntryCable},
    {Kind::Cable, "cables.xml", Msg::linFtpDownCXml, Msg::linFtpDownCOK, Msg::linReadCXml,
     Msg::linErrPathCXml, Msg::linUpCStart, Msg::linFtpUpCXml, Msg::linFtpUpCXmlYes, Msg::linFtpUpCXmlNo},
};

// ---- satellites ----------------------------------------------------------------------------
inline constexpr GridColumn kSatGrid[] = {{"name", "name", 40, "GridName"},
                                          {"FlagsLookup", "FlagsLookup", 22, "GridFlags"},
                                          {"position", "position", 9, "GridSatPos"},
                                          {"CommentSat", "CommentSat", 0, "GridComment"},
                                          {"STransCount", "STransCount", 13, "GridTransCount"}};
inline constexpr const char* kSatHidden[] = {"IDSat", "flags"};
inline constexpr GridFooterItem kSatFooter[] = {{"name", Count}, {"STransCount", Sum}};
inline constexpr DetailField kSatPanel[] = {
    {"txSatName", "lbSatName", "name", Text, 160, 0, "lbName", nullptr, false, false, true},
    {"cbSatFlags", "lbSatFlags", "FlagsLookup", Code, 0, kFlagsWidth, "lbFlags", "cbFlags0", false, false,
     true},
    {"txSatPosition", "lbSatPos", "position", Number, N, 9, "lbSatPos", nullptr, false, false, true},
    {"txSatComment", "lbSatComment", "CommentSat", Text, 100, 0, "lbComment", nullptr},
    {"txSatOther", "lbSatOther", O, Other, OC, 0, "lbOtherAttr", nullptr},
};

// The satellite transponder grid names four lookup columns after their code fields.
inline constexpr GridColumn kSTransGrid[] = {{"SActive", "MyActive", 5, "GridTransActive"},
                                             {"frequency", "frequency", 11, "GridTransFreq"},
                                             {"PolarLookup", "PolarLookup", 15, "GridTransPolar"},
                                             {"symbol_rate", "symbol_rate", 11, "GridTransSR"},
                                             {"FECLookup", "FECLookup", 5, "GridTransFEC"},
                                             {"SystemLookup", "SystemLookup", 7, "GridTransSys"},
                                             {"ModLookup", "ModLookup", 8, "GridTransMod"},
                                             {"Inverze", "InverzeLookup", 5, "GridTransInv"},
                                             {"Pilot", "PilotLookup", 5, "GridTransPilot"},
                                             {"RollOff", "RollOffLookup", 5, "GridTransRoll"},
                                             {"onid", "onid", 6, "GridTransOnid"},
                                             {"tsid", "tsid", 6, "GridTransTsid"},
                                             {"is_id", "is_id", 4, "GridTransIsid"},
                                             {"pls_mode", "PLSModeLookup", 6, "GridTransPLSMode"},
                                             {"pls_code", "pls_code", 7, "GridTransPLSCode"},
                                             {"t2mi_plp_id", "t2mi_plp_id", 4, "GridTranst2mi_plp_id"},
                                             {"t2mi_pid", "t2mi_pid", 6, "GridTranst2mi_pid"},
                                             {"MyComment", "MyComment", 0, "GridTransComment"}};
inline constexpr const char* kSTransHidden[] = {"IDTrans", "polarization", "fec_inner",
                                                "system",  "modulation",   "pls_mode",
                                                "Inverze", "RollOff",      "Pilot"};
inline constexpr GridFooterItem kSTransFooter[] = {{"frequency", Count}};
// The satellite panel takes two lines: tuning parameters first, then the identifiers and the
// multistream fields with the comment.
inline constexpr DetailField kSTransPanel[] = {
    {"chbSActive", "lbSActive", "MyActive", Check, 0, 0, "lbTransActive", nullptr},
    {"txSFrequency", "lbSFrequency", "frequency", Number, 8, 11, "lbTransFrequency", nullptr, true, true,
     true},
    {"cbSPolar", "lbSPolar", "PolarLookup", Code, 0, 14, "lbTransPolar", "cbTransPolar0", false, false, true},
    {"txSSymRate", "lbSSymRate", "symbol_rate", Number, 8, 11, "lbTransSymbolrate", nullptr, true, true,
     true},
    {"cbSFec", "lbSFec", "FECLookup", Code, 0, 8, "lbTransFEC", "cbTransFEC0", false, false, true},
    {"cbSSystem", "lbSSystem", "SystemLookup", Code, 0, 9, "lbTransSystem", "cbTransSystem0", false, false,
     true},
    {"cbSMod", "lbSMod", "ModLookup", Code, 0, 9, "lbTransMod", "cbTransMod0", false, false, true},
    {"cbSInv", "lbSInv", "InverzeLookup", Code, 0, 8, "lbTransInv", "cbTransInv0"},
    {"cbSPilot", "lbSPilot", "PilotLookup", Code, 0, 8, "lbTransPilot", "cbTransPilot0"},
    {"cbSRollOff", "lbSRollOff", "RollOffLookup", Code, 0, 8, "lbTransRollOff", "cbTransRoll0"},
    {"txSOnid", "lbSOnid", "onid", Number, N, 9, "lbTransOnid", nullptr, false, false, true},
    {"txSTsid", "lbSTSID", "tsid", Number, N, 9, "lbTransTSID", nullptr, false, false, true},
    {"txSIsid", "lbSIsid", "is_id", Number, N, 9, "lbTransIsid", nullptr, false, false, true},
    {"cbSPLSMode", "lbSPLSMode", "PLSModeLookup", Code, 0, 9, "lbTransPLSMode", "cbTransPLSMode0", false,
     false, true},
    {"txSPLSCode", "lbSPLSCode", "pls_code", Number, 6, 9, "lbTransPLSCode", nullptr, true, false, true},
    {"txST2id", "lbST2miplpid", "t2mi_plp_id", Number, N, 9, "lbTransT2miplpid", nullptr, false, false, true},
    {"txST2pid", "lbST2mipid", "t2mi_pid", Number, N, 9, "lbTransT2mipid", nullptr, false, false, true},
    {"txSComment", "lbSComment", "MyComment", Text, 200, 0, "lbTransComment", nullptr, false, false, true},
    {"txSOther", "lbSOther", O, Other, OC, 0, "lbOtherAttr", nullptr},
};

inline constexpr KindWindow kSatellite{
    Kind::Satellite,
    "itSat",
    "actShowSat",
    5,
    "Sat",
    "TimerSat",
    "tsSComment",
    "rchSComment",
    {"tsSatellite", "GridSat", "GridSatDBTableView1", "pnlSatDetail", "sbSatDetail", kSatGrid, kSatHidden,
     kSatFooter, kSatPanel, 5, "txSatName"},
    {"tsSTransponder", "GridSTrans", "GridSTransDBTableView1", "pnlSTransDetail", "sbSTransDetail",
     kSTransGrid, kSTransHidden, kSTransFooter, kSTransPanel, 10, "txSFrequency"},
    {Msg::dlgSExit, Msg::dlgSatF8, Msg::msgNoSatItem, Msg::msgEntrySat},
    {Kind::Satellite, "satellites.xml", Msg::linFtpDownSXml, Msg::linFtpDownSOK, Msg::linReadSXml,
     Msg::linErrPathSXml, Msg::linUpSStart, Msg::linFtpUpSXml, Msg::linFtpUpSXmlYes, Msg::linFtpUpSXmlNo},
};

// ---- terrestrial ---------------------------------------------------------------------------
inline constexpr GridColumn kTerrGrid[] = {{"TName", "TName", 40, "GridName"},
                                           {"TCountryCode", "TCountryCode", 9, "GridCountryCode"},
                                           {"TFlagsLookup", "TFlagsLookup", 22, "GridFlags"},
                                           {"TComment", "TComment", 0, "GridComment"},
                                           {"TTransCount", "TTransCount", 13, "GridTransCount"}};
inline constexpr const char* kTerrHidden[] = {"IDTerr", "TFlags"};
inline constexpr GridFooterItem kTerrFooter[] = {{"TName", Count}, {"TTransCount", Sum}};
inline constexpr DetailField kTerrPanel[] = {
    {"txTerrName", "lbTerrName", "TName", Text, 160, 0, "lbName", nullptr},
    {"txTerrCountryCode", "lbTerrCountryCode", "TCountryCode", Text, 10, 10, "lbCountryCode", nullptr},
    {"cbTerrFlags", "lbTerrFlags", "TFlagsLookup", Code, 0, kFlagsWidth, "lbFlags", "cbFlags0"},
    {"txTerrComment", "lbTerrComment", "TComment", Text, 100, 0, "lbComment", nullptr},
    {"txTerrOther", "lbTerrOther", O, Other, OC, 0, "lbOtherAttr", nullptr},
};

inline constexpr GridColumn kTTransGrid[] = {
    {"TActive", "TActive", 6, "GridTransActive"},
    {"TFrequency", "TFrequency", 13, "GridTransFreq"},
    {"TBandLookup", "TBandLookup", 10, "GridTransBand"},
    {"TSystemLookup", "TSystemLookup", 9, "GridTransSys"},
    {"TConstLookup", "TConstLookup", 12, "GridTransConst"},
    {"TCRate_hpLookup", "TCRate_hpLookup", 9, "GridTransCodeRateHp"},
    {"TCRate_lpLookup", "TCRate_lpLookup", 9, "GridTransCodeRateLp"},
    {"TGuardLookup", "TGuardLookup", 9, "GridTransGuard"},
    {"TTransModeLookup", "TTransModeLookup", 13, "GridTransMode"},
    {"THierarchyLookup", "THierarchyLookup", 11, "GridTransHierarchy"},
    {"TInvLookup", "TInvLookup", 9, "GridTransInv"},
    {"TComment", "TComment", 0, "GridTransComment"}};
inline constexpr const char* kTTransHidden[] = {"IDTTrans",   "TBandWidth", "TConst",     "TCRate_hp",
                                                "TCRate_lp",  "TGuardInt",  "TTransMode", "THierarchy",
                                                "TInversion", "TSystem"};
inline constexpr GridFooterItem kTTransFooter[] = {{"TFrequency", Count}};
inline constexpr DetailField kTTransPanel[] = {
    {"chbTActive", "lbTActive", "TActive", Check, 0, 0, "lbTransActive", nullptr},
    {"txTFrequency", "lbTFrequency", "TFrequency", Number, N, 12, "lbTransFrequency", nullptr, true, true},
    {"cbTBand", "lbTBand", "TBandLookup", Code, 0, 8, "lbTransBand", "cbTransBand0"},
    {"cbTSystem", "lbTSystem", "TSystemLookup", Code, 0, 8, "lbTransSys", "cbTransSystem0"},
    {"cbTConst", "lbTConst", "TConstLookup", Code, 0, 8, "lbTransConst", "cbTransConst0"},
    {"cbTCRateHp", "lbTCRateHp", "TCRate_hpLookup", Code, 0, 6, "lbTransCodeRateHp", "cbTransCodeRate0"},
    {"cbTCRateLp", "lbTCRateLp", "TCRate_lpLookup", Code, 0, 6, "lbTransCodeRateLp", "cbTransCodeRate0"},
    {"cbTGuard", "lbTGuard", "TGuardLookup", Code, 0, 6, "lbTransGuard", "cbTransGuard0"},
    {"cbTMode", "lbTMode", "TTransModeLookup", Code, 0, 6, "lbTransMode", "cbTransMod0"},
    {"cbTHierarchy", "lbTHierarchy", "THierarchyLookup", Code, 0, 6, "lbTransHierarchy", "cbTransHierarchy0"},
    {"cbTInv", "lbTInv", "TInvLookup", Code, 0, 6, "lbTransInv", "cbTransInv0"},
    {"txTComment", "lbTComment", "TComment", Text, 100, 0, "lbTransComment", nullptr},
    {"txTOther", "lbTOther", O, Other, OC, 0, "lbOtherAttr", nullptr},
};

inline constexpr KindWindow kTerrestrial{
    Kind::Terrestrial,
    "itTerr",
    "actShowTerr",
    6,
    "Terr",
    "TimerTerr",
    "tsTComment",
    "rchTComment",
    {"tsTerr", "gridTerr", "gridTerrDBTableView1", "pnlTerrDetail", "sbTerrDetail", kTerrGrid, kTerrHidden,
     kTerrFooter, kTerrPanel, 5, "txTerrName"},
    {"tsTTransponder", "gridTTrans", "gridTTransDBTableView1", "pnlTTransDetail", "sbTTransDetail",
     kTTransGrid, kTTransHidden, kTTransFooter, kTTransPanel, 7, "txTFrequency"},
    {Msg::dlgTExit, Msg::dlgTerrF8, Msg::msgNoTerrItem, Msg::msgEntryTerr},
    {Kind::Terrestrial, "terrestrial.xml", Msg::linFtpDownTXml, Msg::linFtpDownTOK, Msg::linReadTXml,
     Msg::linErrPathTXml, Msg::linUpTStart, Msg::linFtpUpTXml, Msg::linFtpUpTXmlYes, Msg::linFtpUpTXmlNo},
};

} // namespace kind_window

// In the order of Kind.
inline constexpr KindWindow kKindWindows[] = {kind_window::kAtsc, kind_window::kCable,
                                              kind_window::kSatellite, kind_window::kTerrestrial};

constexpr bool kindWindowsInKindOrder() {
    if (std::size(kKindWindows) != std::size(kAllKinds))
        return false;
    for (std::size_t i = 0; i < std::size(kKindWindows); ++i)
        if (kKindWindows[i].kind != kAllKinds[i] || kKindWindows[i].receiver.kind != kAllKinds[i])
            return false;
    return true;
}
static_assert(kindWindowsInKindOrder(), "one window description per kind, in the order of Kind");

constexpr const KindWindow& kindWindow(Kind kind) {
    return kKindWindows[kindIndex(kind)];
}

constexpr const KindTexts& kindTexts(Kind kind) {
    return kindWindow(kind).texts;
}

} // namespace velmora
