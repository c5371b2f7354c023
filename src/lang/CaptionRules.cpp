/*
 * Holds the table that ties each caption key of the language file to an English default and to the
 * controls that show it, and completes that table at first use. The constant rules in kRules come
 * first; rules marked with kKindControls get their targets from the kinds' window descriptions,
 * and columns that no rule captions get rules derived from the store's tables. The result is built
 * once in allRules and shared by the lookups below, which hand out views and spans into it.
 * Nothing changes it afterwards, so those views stay good while the program runs.
 */
#include "lang/CaptionRules.h"

#include "lang/Catalogue.h"
#include "lang/KindWindow.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

namespace velmora {

namespace {

using G = CaptionGroup;
using K = CaptionKind;

// Object names of every kind (its status bars, its grid views), in kind order: as a list and,
// separated by blanks, as a rule's targets name them. Made at compile time from the kinds' window
// descriptions (lang/KindWindow.h); each Name gives one name of a kind, the lists take them in turn.
template <const char* (*... Names)(const KindWindow&)> constexpr auto namesOfEveryKind() {
    // The accessors form the outer loop and the kinds the inner one, so two accessors give the
    // names of all kinds from the first, then all from the second. kViews shows it: four entry
    // views, then four transponder views. The array has room for exactly kKindCount names per
    // accessor, so kKindWindows must hold one window for each kind.
    std::array<std::string_view, sizeof...(Names) * kKindCount> names{};
    std::size_t at = 0;
    for (const auto name : {Names...})
        for (const KindWindow& w : kKindWindows)
            names[at++] = name(w);
    return names;
}
template <const char* (*... Names)(const KindWindow&)> constexpr std::size_t targetListSize() {
    // Each name counts one character extra. That is one more than the blanks between the names
    // need, and the spare one ends up at the end of the list. The entry bars have 48 letters in
    // four names, which makes 52.
    std::size_t size = 0;
    for (std::string_view name : namesOfEveryKind<Names...>())
        size += name.size() + 1;
    return size;
}
template <const char* (*... Names)(const KindWindow&)> constexpr auto targetList() {
    // The braces fill the list with zero characters. The blank goes in front of each name but the
    // first, so the last character is not written and stays zero.
    std::array<char, targetListSize<Names...>()> list{};
    std::size_t at = 0;
    for (std::string_view name : namesOfEveryKind<Names...>()) {
        if (at > 0)
            list[at++] = ' ';
        for (char c : name)
            list[at++] = c;
    }
    return list;
}

// These accessors exist to be template arguments: a function pointer can select the field at
// compile time. Each must return a name that is not null, since a string_view is made from it.
constexpr const char* entryBar(const KindWindow& w) {
    return w.entries.statusBar;
}
constexpr const char* transBar(const KindWindow& w) {
    return w.transponders.statusBar;
}
constexpr const char* entryView(const KindWindow& w) {
    return w.entries.gridView;
}
constexpr const char* transView(const KindWindow& w) {
    return w.transponders.gridView;
}

// The lists are kept as named constants because the views below, and through them the rules, point
// into their characters. A list made as a temporary would be gone when a rule is read.
constexpr auto kEntryBarNames = namesOfEveryKind<entryBar>();
constexpr auto kTransBarNames = namesOfEveryKind<transBar>();
constexpr auto kEntryBarList = targetList<entryBar>();
constexpr auto kTransBarList = targetList<transBar>();
constexpr auto kEntryViewList = targetList<entryView>();
constexpr auto kTransViewList = targetList<transView>();
constexpr auto kViewList = targetList<entryView, transView>();
// The size less one leaves out the zero character at the end. If it stayed, it would become part
// of the last target's name, and that name would no longer equal the control's. For the entry bars
// the view covers 51 of 52 characters.
constexpr std::string_view kEntryBars(kEntryBarList.data(), kEntryBarList.size() - 1);
constexpr std::string_view kTransBars(kTransBarList.data(), kTransBarList.size() - 1);
constexpr std::string_view kEntryViews(kEntryViewList.data(), kEntryViewList.size() - 1);
constexpr std::string_view kTransViews(kTransViewList.data(), kTransViewList.size() - 1);
constexpr std::string_view kViews(kViewList.data(), kViewList.size() - 1);
// These checks pin both the spelling and the order of the names to the window descriptions.
// Renaming a bar or view there, or reordering the kinds, stops the build here until the expected
// text is changed as well.
static_assert(kEntryBars == "sbAtscDetail sbCableDetail sbSatDetail sbTerrDetail");
static_assert(kViews ==
              "gridAtscDBTableView1 gridCableDBTableView1 GridSatDBTableView1 gridTerrDBTableView1 "
              "gridATransDBTableView1 gridCTransDBTableView1 GridSTransDBTableView1 gridTTransDBTableView1");

// The targets of a rule that captions controls of the kinds' window descriptions: those that name its
// key (lang/KindWindow.h), found when the rules are made.
constexpr std::string_view kKindControls;

// clang-format off
constexpr CaptionRule kRules[] = {
    // Page tabs.
    {G::Page, "tsATrans", "atsc Transponders", K::Plain, "tsATransponder"},
    {G::Page, "tsCTrans", "cables Transponders", K::Plain, "tsCTransponder"},
    {G::Page, "tsSTrans", "satellites Transponders", K::Plain, "tsSTransponder"},
    {G::Page, "tsTTrans", "terrestrial Transponders", K::Plain, "tsTTransponder"},
    {G::Page, "tsAIntro", "atsc Intro Comment", K::Plain, "tsAComment"},
    {G::Page, "tsCIntro", "cables Intro Comment", K::Plain, "tsCComment"},
    {G::Page, "tsSIntro", "satellites Intro Comment", K::Plain, "tsSComment"},
    {G::Page, "tsTIntro", "terrestrial Intro Comment", K::Plain, "tsTComment"},

    // Navigation bar groups and items.
    {G::NavBar, "grFile", "File", K::Plain, "grFile"},
    {G::NavBar, "grEdit", "Edit", K::Plain, "grEdit"},
    {G::NavBar, "grData", "Data", K::Plain, "grData"},
    {G::NavBar, "grInfo", "Info", K::Plain, "grInfo"},
    {G::NavBar, "grLang", "Language", K::Plain, "grLang"},
    {G::NavBar, "itFileOpen", "Open", K::Plain, "itFileOpen"},
    {G::NavBar, "itFileSave", "Save", K::Plain, "itFileSave"},
    {G::NavBar, "itSortEntries", "Sort entries", K::Plain, "itSortEntries"},
    {G::NavBar, "itSortTrans", "Sort transponders", K::Plain, "itSortTrans"},
    {G::NavBar, "itCompare", "Compare with…", K::Plain, "itCompare"},
    {G::NavBar, "itImport", "Import", K::Plain, "itImport"},
    {G::NavBar, "itExport", "Export", K::Plain, "itExport"},
    {G::NavBar, "itKeepOnly", "Keep only selected", K::Plain, "itKeepOnly"},
    {G::NavBar, "itDish", "Select satellites...", K::Plain, "itDish"},
    {G::NavBar, "itReceiver", "Receiver", K::Plain, "itReceiver"},
    {G::NavBar, "itComment", "Intro Comment", K::Plain, "itComment"},
    {G::NavBar, "itTransponder", "Transponders", K::Plain, "itTransponder"},
    {G::NavBar, "itSettings", "settings", K::Plain, "itSettings"},
    {G::NavBar, "itDoc", "Documentation", K::Plain, "itDoc"},
    {G::NavBar, "itAbout", "About program", K::Plain, "itAbout"},

    // Labels, the notice box of the Receiver page and the labels of the detail panels.
    {G::Label, "lbRecConPanel", "Connection to E2 Receiver", K::Plain, "lbRecConPanel"},
    {G::Label, "lbNoticeLin1", "Notice", K::Notice, "rchNotice", 0},
    {G::Label, "lbNoticeLin2", "After a successful upload the receiver is restarted the way chosen above, "
                               "whatever it is doing; a reboot also ends a recording.", K::Notice, "rchNotice", 1},
    {G::Label, "lbNoticeLin3", "The \u201Esettings\u201C file is for information only. It cannot be changed, "
                               "saved or uploaded to the receiver.", K::Notice, "rchNotice", 2},
    {G::Label, "lbConnectionLog", "Connection Log", K::Plain, "lbConnectionLog"},
    {G::Label, "lbIP", "IP:", K::Plain, "lbIP"},
    {G::Label, "lbUsername", "Username:", K::Plain, "lbUsername"},
    {G::Label, "lbPass", "Password:", K::Plain, "lbPass"},
    {G::Label, "lbSettings", "Path to the settings file:", K::Plain, "lbSettings"},
    {G::Label, "lbXml", "Path to the selected xml file:", K::Plain, "lbXml"},
    {G::Label, "lbSshPort", "SSH port:", K::Plain, "lbSshPort"},
    {G::Label, "lbWebPort", "Web port:", K::Plain, "lbWebPort"},
    {G::Label, "lbTransport", "Connection:", K::Plain, "lbTransport"},
    {G::Label, "lbRestart", "After the upload:", K::Plain, "lbRestart"},
    {G::Label, "lbName", "Name:", K::Plain, kKindControls},
    {G::Label, "lbFlags", "Flags:", K::Plain, kKindControls},
    {G::Label, "lbComment", "Comment:", K::Plain, kKindControls},
    {G::Label, "lbCountryCode", "Country Code:", K::Plain, kKindControls},
    {G::Label, "lbSatPos", "Position:", K::Plain, kKindControls},
    {G::Label, "lbTransActive", "Active:", K::WordsPosition, kKindControls},
    {G::Label, "lbTransFrequency", "Frequency:", K::Plain, kKindControls},
    {G::Label, "lbTransMod", "Modulation:", K::Plain, kKindControls},
    {G::Label, "lbTransComment", "Comment:", K::Plain, kKindControls},
    {G::Label, "lbTransSymbolrate", "Symbol\nRate:", K::WordsPosition, kKindControls},
    {G::Label, "lbTransFEC", "FEC:", K::Plain, kKindControls},
    {G::Label, "lbTransSystem", "System:", K::Plain, kKindControls},
    {G::Label, "lbTransPolar", "Polarization:", K::Plain, kKindControls},
    {G::Label, "lbTransOnid", "NID:", K::Plain, kKindControls},
    {G::Label, "lbTransTSID", "TID:", K::Plain, kKindControls},
    {G::Label, "lbTransIsid", "IS ID:", K::Plain, kKindControls},
    {G::Label, "lbTransPLSMode", "PLS\nMode:", K::WordsPosition, kKindControls},
    {G::Label, "lbTransPLSCode", "PLS\nCode:", K::WordsPosition, kKindControls},
    {G::Label, "lbTransT2miplpid", "T2MI\nPLP ID:", K::WordsPosition, kKindControls},
    {G::Label, "lbTransT2mipid", "T2MI\nPID:", K::WordsPosition, kKindControls},
    {G::Label, "lbTransInv", "Inversion:", K::Plain, kKindControls},
    {G::Label, "lbTransPilot", "Pilot:", K::Plain, kKindControls},
    {G::Label, "lbTransRollOff", "RollOff:", K::Plain, kKindControls},
    {G::Label, "lbTransBand", "Bandwidth:", K::WordsPosition, kKindControls},
    {G::Label, "lbTransSys", "System:", K::WordsPosition, kKindControls},
    {G::Label, "lbTransConst", "Constellation:", K::WordsPosition, kKindControls},
    {G::Label, "lbTransCodeRateHp", "Code\nRate hp:", K::WordsPosition, kKindControls},
    {G::Label, "lbTransCodeRateLp", "Code\nRate lp:", K::WordsPosition, kKindControls},
    {G::Label, "lbTransGuard", "Guard\nInterval:", K::WordsPosition, kKindControls},
    {G::Label, "lbTransMode", "Transmission\nMode:", K::WordsPosition, kKindControls},
    {G::Label, "lbTransHierarchy", "Hierarchy\nInformation:", K::WordsPosition, kKindControls},
    {G::Label, "lbOtherAttr", "Other\nattributes:", K::WordsPosition, kKindControls},
    // What an empty text box is for: the connection log on the start page says how to begin.
    {G::Label, "lbConLogEmpty", "To begin, open a tuning file with \u201COpen\u201D (Ctrl+O), or fill in the "
                                "connection and fetch the file from the receiver with \u201CDownload\u201D.",
     K::Plain, "rchConLog"},
    {G::Label, "lbSettingsEmpty", "Download from the receiver to see its settings.", K::Plain, "rchSettings"},

    // Buttons of the Receiver page.
    {G::Button, "btnRecDownload", "Download", K::Plain, "btnRecDownload"},
    {G::Button, "btnUpload", "Upload", K::Plain, "btnUpload"},
    {G::Button, "btnLogClear", "Log Clear", K::Plain, "btnLogClear"},
    {G::Button, "btnLogSave", "Log Save", K::Plain, "btnLogSave"},
    {G::Button, "btnStop", "Stop", K::Plain, "btnStop"},

    // The check box and the frame of the file choice; the file names of the choice stay as they are.
    {G::CheckBox, "CheckBoxPass", "Save the password in the secret store", K::Plain, "CheckBoxPass"},
    {G::CheckBox, "rgSelFile", "Select a file:", K::Plain, "rgSelFile"},
    {G::CheckBox, "chbAutoFolder", "Automatic", K::Plain, "chbAutoFolder"},
    {G::CheckBox, "rbTransportFtp", "FTP and Telnet", K::Plain, "rbTransportFtp"},
    {G::CheckBox, "rbTransportSsh", "SSH", K::Plain, "rbTransportSsh"},
    {G::CheckBox, "rbRestartReboot", "Reboot the receiver", K::Plain, "rbRestartReboot"},
    {G::CheckBox, "rbRestartSoftware", "Restart its software", K::Plain, "rbRestartSoftware"},
    {G::CheckBox, "rbRestartReload", "Reload (web interface)", K::Plain, "rbRestartReload"},
    {G::CheckBox, "rbRestartNone", "No restart", K::Plain, "rbRestartNone"},

    // Key hints of the page status bars; each key sets the same panel on the four bars of its sort.
    {G::StatusBar, "sbSatF2", " F2 - Save", K::StatusPanel, kEntryBars, 0},
    {G::StatusBar, "sbSatF5", " F5 - Change", K::StatusPanel, kEntryBars, 1},
    {G::StatusBar, "sbSatF8", " F8 - Delete", K::StatusPanel, kEntryBars, 2},
    {G::StatusBar, "sbSatF9", " F9 - New", K::StatusPanel, kEntryBars, 3},
    {G::StatusBar, "sbSatEsc", " Esc - Cancel", K::StatusPanel, kEntryBars, 4},
    {G::StatusBar, "sbSatArr", " Right arrow - Transponders", K::StatusPanel, kEntryBars, 5},
    {G::StatusBar, "sbTransF2", " F2 - Save", K::StatusPanel, kTransBars, 0},
    {G::StatusBar, "sbTransF5", " F5 - Change", K::StatusPanel, kTransBars, 1},
    {G::StatusBar, "sbTransF8", " F8 - Delete", K::StatusPanel, kTransBars, 2},
    {G::StatusBar, "sbTransF9", " F9 - New", K::StatusPanel, kTransBars, 3},
    {G::StatusBar, "sbTransEsc", " Esc - Cancel", K::StatusPanel, kTransBars, 4},
    {G::StatusBar, "sbTransArr", " Left arrow - Satellites", K::StatusPanel, "sbSTransDetail", 5},
    {G::StatusBar, "sbATransArr", " Left arrow - Regions", K::StatusPanel, "sbATransDetail", 5},
    {G::StatusBar, "sbCTransArr", " Left arrow - Cables", K::StatusPanel, "sbCTransDetail", 5},
    {G::StatusBar, "sbTTransArr", " Left arrow - Regions", K::StatusPanel, "sbTTransDetail", 5},
    {G::StatusBar, "sbClipCopy", " Ctrl+C - Copy", K::StatusPanel, kTransBars, 6},
    {G::StatusBar, "sbClipPaste", " Ctrl+V - Paste", K::StatusPanel, kTransBars, 7},
    {G::StatusBar, "sbClipShow", " F10 - Show Clipboard", K::StatusPanel, kTransBars, 8},

    // The caption of the name column in the lists of the lookup boxes.
    {G::ComboBox, "cbFlags0", "Name", K::ListColumn, kKindControls},
    {G::ComboBox, "cbTransPolar0", "Name", K::ListColumn, kKindControls},
    {G::ComboBox, "cbTransFEC0", "Name", K::ListColumn, kKindControls},
    {G::ComboBox, "cbTransSystem0", "Name", K::ListColumn, kKindControls},
    {G::ComboBox, "cbTransMod0", "Name", K::ListColumn, kKindControls},
    {G::ComboBox, "cbTransPLSMode0", "Name", K::ListColumn, kKindControls},
    {G::ComboBox, "cbTransPilot0", "Name", K::ListColumn, kKindControls},
    {G::ComboBox, "cbTransInv0", "Name", K::ListColumn, kKindControls},
    {G::ComboBox, "cbTransRoll0", "Name", K::ListColumn, kKindControls},
    {G::ComboBox, "cbTransBand0", "Name", K::ListColumn, kKindControls},
    {G::ComboBox, "cbTransConst0", "Name", K::ListColumn, kKindControls},
    {G::ComboBox, "cbTransCodeRate0", "Name", K::ListColumn, kKindControls},
    {G::ComboBox, "cbTransGuard0", "Name", K::ListColumn, kKindControls},
    {G::ComboBox, "cbTransHierarchy0", "Name", K::ListColumn, kKindControls},

    // Grids: the empty-grid text, column captions and footer formats.
    {G::Grid, "GridNoDataText", "<No data to display>", K::EmptyGridText,
     kViews},
    {G::Grid, "GridNoDataHint", "Open a tuning file (Ctrl+O) or download one from the receiver on the Receiver "
                                "page.", K::Plain,
     kViews},
    {G::Grid, "GridName", "Name", K::Plain, kKindControls},
    {G::Grid, "GridFlags", "Flags", K::Plain, kKindControls},
    {G::Grid, "GridSatPos", "Position", K::Plain, kKindControls},
    {G::Grid, "GridComment", "Comment", K::Plain, kKindControls},
    {G::Grid, "GridTransCount", "Transponders\nCount", K::Words, kKindControls},
    {G::Grid, "GridSatFeed", "Sat\nFeed", K::Words, kKindControls},
    {G::Grid, "GridCountryCode", "Country\nCode", K::Words, kKindControls},
    {G::Grid, "GridSatFooCnt", "Count: ", K::FooterText, kEntryViews, 0},
    {G::Grid, "GridSatFooSum", "Sum: ", K::FooterText, kEntryViews, 1},
    {G::Grid, "GridTransActive", "Active", K::Words, kKindControls},
    {G::Grid, "GridTransFreq", "Frequency", K::Plain, kKindControls},
    {G::Grid, "GridTransPolar", "Polarization", K::Plain, kKindControls},
    {G::Grid, "GridTransSR", "Symbol\nRate", K::Words, kKindControls},
    {G::Grid, "GridTransFEC", "FEC", K::Plain, kKindControls},
    {G::Grid, "GridTransSys", "System", K::Plain, kKindControls},
    {G::Grid, "GridTransMod", "Modulation", K::Plain, kKindControls},
    {G::Grid, "GridTransInv", "Inversion", K::Plain, kKindControls},
    {G::Grid, "GridTransPilot", "Pilot", K::Plain, kKindControls},
    {G::Grid, "GridTransRoll", "RollOff", K::Plain, kKindControls},
    {G::Grid, "GridTransOnid", "NID", K::Plain, kKindControls},
    {G::Grid, "GridTransTsid", "TID", K::Plain, kKindControls},
    {G::Grid, "GridTransIsid", "IS ID", K::Plain, kKindControls},
    {G::Grid, "GridTransPLSMode", "PLS\nMode", K::Words, kKindControls},
    {G::Grid, "GridTransPLSCode", "PLS\nCode", K::Words, kKindControls},
    {G::Grid, "GridTranst2mi_plp_id", "T2MI\nPLP ID", K::Words, kKindControls},
    {G::Grid, "GridTranst2mi_pid", "T2MI\nPID", K::Words, kKindControls},
    {G::Grid, "GridTransComment", "Comment", K::Plain, kKindControls},
    {G::Grid, "GridTransBand", "Bandwidth", K::Plain, kKindControls},
    {G::Grid, "GridTransConst", "Constellation", K::Plain, kKindControls},
    {G::Grid, "GridTransFooCnt", "Count: ", K::FooterText, kTransViews, 0},
    {G::Grid, "GridTransCodeRateHp", "Code\nRate hp", K::Words, kKindControls},
    {G::Grid, "GridTransCodeRateLp", "Code\nRate lp", K::Words, kKindControls},
    {G::Grid, "GridTransGuard", "Guard\nInterval", K::Words, kKindControls},
    {G::Grid, "GridTransMode", "Transmission\nMode", K::Words, kKindControls},
    {G::Grid, "GridTransHierarchy", "Hierarchy\nInformation", K::Words, kKindControls},
};
// clang-format on

// Labels that keep their layout caption in every language: no key of the language file names them.
constexpr std::pair<std::string_view, std::string_view> kFixedLabels[] = {{"lbCableSatFeed", "Sat Feed:"}};

// Whether name is one of the blank-separated names of a target list.
bool namesTarget(std::string_view targetList, std::string_view name) {
    // Compares whole names, so a name that is merely the beginning of a listed one does not match.
    // An empty list names nothing, which is what a rule of kRules marked with kKindControls has.
    while (!targetList.empty()) {
        // With no blank left, find gives npos, and min turns that into the length of the rest, so
        // the last name is compared like the others.
        const std::size_t space = std::min(targetList.find(' '), targetList.size());
        if (targetList.substr(0, space) == name)
            return true;
        // Removing more characters than the view holds is undefined, and after the last name space
        // + 1 would be one too many. The bound empties the view instead and ends the loop.
        targetList.remove_prefix(std::min(space + 1, targetList.size()));
    }
    return false;
}

// languageFileKeys walks the groups in this order, so it is also the order of its result. Window,
// Dialog, Msg and Lines have no CaptionGroup; their keys can come from the catalogue alone.
constexpr std::array<std::string_view, 12> kFileGroups{"Window", "Page",     "NavBar",    "Label",
                                                       "Button", "CheckBox", "StatusBar", "ComboBox",
                                                       "Grid",   "Dialog",   "Msg",       "Lines"};

} // namespace

// The names must be spelled as in kFileGroups: languageFileKeys matches rules to groups by this
// text, and a group whose name is not in that list would lose its keys there. A value outside the
// enumeration gives an empty name.
std::string_view captionGroupName(CaptionGroup group) {
    switch (group) {
    case CaptionGroup::Page:
        return "Page";
    case CaptionGroup::NavBar:
        return "NavBar";
    case CaptionGroup::Label:
        return "Label";
    case CaptionGroup::Button:
        return "Button";
    case CaptionGroup::CheckBox:
        return "CheckBox";
    case CaptionGroup::StatusBar:
        return "StatusBar";
    case CaptionGroup::ComboBox:
        return "ComboBox";
    case CaptionGroup::Grid:
        return "Grid";
    }
    return {};
}

// Splits targetList at single blanks; two blanks in a row would give an empty name between them.
// The names are views into the list, not copies, so they are good as long as the characters the
// rule points to. An empty list gives no names, and such a rule reaches no control.
std::vector<std::string_view> CaptionRule::targets() const {
    std::vector<std::string_view> names;
    std::string_view rest = targetList;
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        names.push_back(rest.substr(0, space));
        if (space == std::string_view::npos)
            break;
        rest.remove_prefix(space + 1);
    }
    return names;
}

namespace {

// The controls of the kinds' descriptions that name key of group as their caption, blank-separated
// in kind order, entries before transponders.
std::string kindControlsNaming(CaptionGroup group, std::string_view key) {
    std::string list;
    // Joins its two parts without a separator: a grid column's target is the name of its view
    // directly followed by the name of the column. Labels and editors are passed as the first part
    // alone.
    auto add = [&list](std::string_view a, std::string_view b = {}) {
        if (!list.empty())
            list += ' ';
        list.append(a).append(b);
    };
    // The page is the outer loop, which puts the entry controls of all kinds before the first
    // transponder control. One key can name controls on several pages, and all of them go into the
    // same list.
    for (bool transponders : {false, true})
        for (const KindWindow& w : kKindWindows) {
            const KindPageWindow& page = w.page(transponders);
            if (group == CaptionGroup::Grid)
                for (const GridColumn& c : page.columns)
                    if (c.caption && key == c.caption)
                        add(page.gridView, c.component);
            // Labels are matched by a field's caption key and lookup boxes by its list caption
            // key, so one field can serve both groups. For a group other than Grid, Label and
            // ComboBox the result stays empty.
            for (const DetailField& f : page.fields) {
                if (group == CaptionGroup::Label && f.caption && key == f.caption)
                    add(f.label);
                if (group == CaptionGroup::ComboBox && f.listCaption && key == f.listCaption)
                    add(f.editor);
            }
        }
    return list;
}

// Whether a grid column is captioned by a rule: a column of a description with a caption key, or a
// target of a rule's own list.
bool namedByARule(std::string_view target) {
    for (const KindWindow& w : kKindWindows)
        for (bool transponders : {false, true}) {
            const KindPageWindow& page = w.page(transponders);
            const std::string_view view = page.gridView;
            // Checks view and column name as two parts and so needs no joined string. The lengths
            // are compared first; once they agree, the text after the view must equal the
            // component. A column with a caption key counts as named without a search for a rule
            // with that key.
            for (const GridColumn& c : page.columns)
                if (c.caption && target.size() == view.size() + std::strlen(c.component) &&
                    target.starts_with(view) && target.substr(view.size()) == c.component)
                    return true;
        }
    // This must read kRules and not captionRules(): it runs while allRules is still building its
    // static object, and entering that initialisation again is undefined. Rules marked with
    // kKindControls have an empty list here and match nothing; their columns were covered by the
    // loop above.
    for (const CaptionRule& rule : kRules)
        if (rule.group == CaptionGroup::Grid && namesTarget(rule.targetList, target))
            return true;
    return false;
}

// Finds the attribute columns that no rule captions and makes up names and English texts for them,
// kind by kind, entries before transponders. The results keep pointers to column descriptions, so
// the tables must outlive them.
std::vector<DerivedColumn> makeDerivedColumns() {
    std::vector<DerivedColumn> out;
    for (Kind kind : kAllKinds) {
        for (bool transponders : {false, true}) {
            const TableDesc& table = transponders ? kindDesc(kind).transponder : kindDesc(kind).entry;
            const std::string_view view = kindWindow(kind).page(transponders).gridView;
            for (const ColumnDesc& c : table.columns) {
                if (!c.attribute || (c.type != ColumnType::Integer && c.type != ColumnType::Boolean))
                    continue;
                // A coded column may be shown through a lookup column that has the same slot and
                // code table. If several fit, the last one is taken; if none does, the stored
                // column is shown itself.
                const ColumnDesc* shown = &c;
                if (c.codeTable != CodeTableId::None)
                    for (const ColumnDesc& l : table.columns)
                        if (l.type == ColumnType::Lookup && l.slot == c.slot && l.codeTable == c.codeTable)
                            shown = &l;
                // Both names are tried because a rule may caption either the stored column or its
                // lookup. One hit is enough to leave the pair out, otherwise the same value would
                // be captioned twice.
                const std::string storedTarget = std::string(view) + c.name;
                const std::string shownTarget = std::string(view) + shown->name;
                if (namedByARule(storedTarget) || namedByARule(shownTarget))
                    continue;
                // The prefix follows the type of the column shown, while the name behind it is
                // that of the stored column. A plain integer column Abc with the attribute abc and
                // no caption gives txAbc, lbAbc and GridAbc, with the texts "abc" and "abc:".
                const char* prefix = shown->type == ColumnType::Lookup    ? "cb"
                                     : shown->type == ColumnType::Boolean ? "chb"
                                                                          : "tx";
                const std::string english = c.caption ? c.caption : c.attribute;
                out.push_back({kind, transponders, &c, shown, shownTarget, prefix + std::string(c.name),
                               "lb" + std::string(c.name), "Grid" + std::string(c.name), english,
                               english + ":"});
            }
        }
    }
    return out;
}

// The rules above and those of the derived columns (a Grid and a Label rule each), made once.
struct AllRules {
    // The derived rules point into the strings held here, so this vector must not change once they
    // are made. A copy of the whole struct would have rules that still point into the original.
    std::vector<DerivedColumn> derived = makeDerivedColumns();
    std::vector<CaptionRule> rules;
    // The target lists made from the kinds' descriptions; a deque keeps them where the rules see them.
    std::deque<std::string> kindTargets;
    AllRules() {
        // The rules are copied because kRules is constant and the empty target lists are filled in
        // below.
        rules.assign(std::begin(kRules), std::end(kRules));
        for (CaptionRule& rule : rules)
            if (rule.targetList.empty())
                rule.targetList = kindTargets.emplace_back(kindControlsNaming(rule.group, rule.key));
        // Each group's derived rules follow its own rules, so that the file keeps its groups.
        for (CaptionGroup group : {CaptionGroup::Label, CaptionGroup::Grid}) {
            // Ends as the index just after the group's last rule. With the groups Page, Label,
            // Label, Button it is 3 for Label, and the new rules go in before Button. It is worked
            // out anew for each group, because inserting the Label rules shifts the Grid rules
            // back. A group without rules would give 0, the front of the list.
            size_t at = 0;
            for (size_t i = 0; i < rules.size(); ++i)
                if (rules[i].group == group)
                    at = i + 1;
            std::vector<CaptionRule> added;
            // A derived label is looked up under its own control name, so key and target are the
            // same. A derived grid column has a key of its own, and its target is the view name
            // joined with the column shown.
            for (const DerivedColumn& d : derived)
                added.push_back(
                    group == CaptionGroup::Label
                        ? CaptionRule{group, d.label, d.englishLabel, CaptionKind::Plain, d.label}
                        : CaptionRule{group, d.gridKey, d.english, CaptionKind::Plain, d.gridTarget});
            rules.insert(rules.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
        }
    }
};

// A static local is built on the first call, and the language makes other threads wait until that
// is done. Later calls return the same object.
const AllRules& allRules() {
    static const AllRules all;
    return all;
}

} // namespace

std::span<const DerivedColumn> derivedColumns() {
    return allRules().derived;
}

std::span<const CaptionRule> captionRules() {
    return allRules().rules;
}

std::vector<CaptionRule> captionRules(CaptionGroup group) {
    // Returns copies of the rules in the order of captionRules(), but their texts still point into
    // the shared set.
    std::vector<CaptionRule> rules;
    for (const CaptionRule& rule : captionRules())
        if (rule.group == group)
            rules.push_back(rule);
    return rules;
}

// Returns the English default of the first rule that captions this label, exactly as written, so
// it can contain a line break as in "Symbol\nRate:". Notice rules are passed over, since each of
// them holds one paragraph of a box and not a caption. An unknown label gives an empty text.
std::string_view englishLabelCaption(std::string_view label) {
    for (const CaptionRule& rule : captionRules())
        if (rule.group == CaptionGroup::Label &&
            (rule.kind == CaptionKind::Plain || rule.kind == CaptionKind::WordsPosition) &&
            namesTarget(rule.targetList, label))
            return rule.english;
    // Reached when no rule names the label, so a rule added for such a label would take precedence
    // over its fixed caption.
    for (const auto& [name, caption] : kFixedLabels)
        if (name == label)
            return caption;
    return {};
}

std::span<const std::string_view> entryStatusBars() {
    return kEntryBarNames;
}

std::span<const std::string_view> transponderStatusBars() {
    return kTransBarNames;
}

std::span<const std::string_view> languageFileGroups() {
    return kFileGroups;
}

// Lists each pair of group and key once, in the order of kFileGroups. The entries are views into
// the catalogue and the rules, not copies.
std::vector<LanguageKey> languageFileKeys() {
    std::vector<LanguageKey> keys;
    auto add = [&keys](std::string_view group, std::string_view key) {
        // The first occurrence keeps its place and later ones are dropped. Derived keys are made
        // from column names alone, so two kinds with a column of the same name would give the same
        // key twice.
        for (const LanguageKey& known : keys)
            if (known.group == group && known.key == key)
                return;
        keys.push_back({group, key});
    };
    for (std::string_view group : kFileGroups) {
        // The StatusBar group holds the catalogue's status texts first, then the panel keys.
        for (const CatalogueEntry& entry : catalogueEntries())
            if (entry.key != nullptr && groupName(entry.group) == group)
                add(group, entry.key);
        // Goes over the full set, so the keys of derived columns are listed too, after the group's
        // own.
        for (const CaptionRule& rule : captionRules())
            if (captionGroupName(rule.group) == group)
                add(group, rule.key);
    }
    return keys;
}

} // namespace velmora
