/*
 * Puts the texts of a language on the main window's tabs, navigation bar, labels, buttons, check
 * boxes, status bars and grids. Rule tables pair a key of the language file with the names of its
 * target controls and an English text. Each setter walks its table, asks the lookup for the key,
 * falls back to the English text when nothing is found, and finds the control by its name at run
 * time. The tables therefore have to match the object names given to the controls elsewhere. No
 * state is kept between calls, so the whole set can be applied again for another language.
 */
#include "lang/ui/WindowCaptions.h"

#include "editor/ui/GridFooter.h"
#include "editor/ui/GridView.h"
#include "editor/ui/KindPages.h"
#include "editor/ui/NavBar.h"
#include "editor/ui/PanelStatusBar.h"
#include "editor/ui/TFMain.h"
#include "editor/ui/TuningTableModel.h"
#include "receiver/ui/ReceiverPage.h"
#include "store/TDM.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <array>

namespace velmora {
namespace {

// Plain shows the found text unchanged. Words lays it out on at most two lines by wordsCaption,
// which suits narrow column headers.
enum class Handling { Plain, Words };

// One translatable caption. The same text may go to up to four controls, usually one for each
// kind; unused places in targets are null, and a loop over them has to skip those. The English
// text is shown exactly as written, so for a Words rule it already contains its line break.
struct Rule {
    const char* key;
    std::array<const char*, 4> targets;
    const char* english;
    Handling handling = Handling::Plain;
};

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// The text of a key, or nothing when the language does not give it.
std::optional<QString> find(const LanguageLookup& lookup, const char* group, const char* key) {
    // An empty lookup is accepted and gives the same result as a missing key, so the window can be
    // filled with its English texts without a language file.
    if (!lookup)
        return std::nullopt;
    const std::optional<std::string> found = lookup(group, key);
    if (!found)
        return std::nullopt;
    return fromStd(*found);
}

// The caption of a rule: the found text as its handling makes it, or the English text whole.
// Nothing when a words rule leaves its targets as they are.
std::optional<QString> caption(const LanguageLookup& lookup, const char* group, const Rule& rule) {
    const std::optional<QString> found = find(lookup, group, rule.key);
    // The tables hold UTF-8, not plain ASCII: the third notice contains typographic quotation
    // marks. Object names, in contrast, are read as Latin-1.
    if (!found)
        return QString::fromUtf8(rule.english);
    // A Plain rule thus always yields a caption, even an empty one when the key is empty. A Words
    // rule yields nothing for a text of no words or of four and more.
    return rule.handling == Handling::Words ? WindowCaptions::wordsCaption(*found) : found;
}

// ---- rule tables, each in the order its rules are applied ------------------------------------

const Rule kPageRules[] = {
    {"tsATrans", {"tsATransponder"}, "atsc Transponders"},
    {"tsCTrans", {"tsCTransponder"}, "cables Transponders"},
    {"tsSTrans", {"tsSTransponder"}, "satellites Transponders"},
    {"tsTTrans", {"tsTTransponder"}, "terrestrial Transponders"},
    {"tsAIntro", {"tsAComment"}, "atsc Intro Comment"},
    {"tsCIntro", {"tsCComment"}, "cables Intro Comment"},
    {"tsSIntro", {"tsSComment"}, "satellites Intro Comment"},
    {"tsTIntro", {"tsTComment"}, "terrestrial Intro Comment"},
};

// Groups and items go through the same setCaption call of the navigation bar, which takes their
// names; they are not looked up as child widgets.
const Rule kNavRules[] = {
    {"grFile", {"grFile"}, "File"},
    {"grData", {"grData"}, "Data"},
    {"grInfo", {"grInfo"}, "Info"},
    {"grLang", {"grLang"}, "Language"},
    {"itFileOpen", {"itFileOpen"}, "Open"},
    {"itFileSave", {"itFileSave"}, "Save"},
    {"itReceiver", {"itReceiver"}, "Receiver"},
    {"itComment", {"itComment"}, "Intro Comment"},
    {"itTransponder", {"itTransponder"}, "Transponders"},
    {"itSettings", {"itSettings"}, "settings"},
    {"itDoc", {"itDoc"}, "Documentation"},
    {"itAbout", {"itAbout"}, "About program"},
};

const Rule kLabelRules[] = {
    {"lbRecConPanel", {"lbRecConPanel"}, "Connection to E2 Receiver"},
    {"lbConnectionLog", {"lbConnectionLog"}, "Connection Log"},
    {"lbIP", {"lbIP"}, "IP:"},
    {"lbUsername", {"lbUsername"}, "Username:"},
    {"lbPass", {"lbPass"}, "Password:"},
    {"lbSettings", {"lbSettings"}, "Path to the settings file:"},
    {"lbXml", {"lbXml"}, "Path to the selected xml file:"},
};

// These rules have no targets because the receiver page takes all three notice lines in one call.
// The order here is the order of its arguments, and SetLangLabels counts on exactly three entries.
const Rule kNoticeRules[] = {
    {"lbNoticeLin1", {}, "Notice"},
    {"lbNoticeLin2",
     {},
     "A successful upload of the file to the receiver will cause restarting regardless of its current "
     "activity."},
    {"lbNoticeLin3",
     {},
     "The „settings“ file is for information only. It cannot be changed, saved or uploaded to the receiver."},
};

const Rule kButtonRules[] = {
    {"btnRecDownload", {"btnRecDownload"}, "Download"},
    {"btnUpload", {"btnUpload"}, "Upload"},
    {"btnLogClear", {"btnLogClear"}, "Log Clear"},
    {"btnLogSave", {"btnLogSave"}, "Log Save"},
};

// The order matters: SetLangCheckBoxes reads entry 0 as a button and entry 1 as a group box, since
// one takes a text and the other a title.
const Rule kCheckBoxRules[] = {
    {"CheckBoxPass", {"CheckBoxPass"}, "Save the password to a file Velmora.ini"},
    {"rgSelFile", {"rgSelFile"}, "Select a file:"},
};

// Panel rules: targets are the panel numbers of the four entry bars or the four transponder bars.
struct PanelRule {
    const char* key;
    // True for the bars of the transponder pages, false for those of the entry pages.
    bool transponderBars;
    int panel;
    const char* english;
};

// The keys speak of satellites, but each rule sets its panel in the bars of all four kinds. Panel
// numbers start at 0 in both sorts of bar, so sbSatF2 and sbTransF2 both use panel 0 without
// meeting.
const PanelRule kPanelRules[] = {
    {"sbSatF2", false, 0, " F2 - Save"},
    {"sbSatF5", false, 1, " F5 - Change"},
    {"sbSatF8", false, 2, " F8 - Delete"},
    {"sbSatF9", false, 3, " F9 - New"},
    {"sbSatEsc", false, 4, " Esc - Cancel"},
    {"sbSatArr", false, 5, " Right arrow - Transponders"},
    {"sbTransF2", true, 0, " F2 - Save"},
    {"sbTransF5", true, 1, " F5 - Change"},
    {"sbTransF8", true, 2, " F8 - Delete"},
    {"sbTransF9", true, 3, " F9 - New"},
    {"sbTransEsc", true, 4, " Esc - Cancel"},
    {"sbTransArr", true, 5, " Left arrow - Satellites"},
    {"sbClipCopy", true, 6, " Ctrl+C - Copy"},
    {"sbClipPaste", true, 7, " Ctrl+V - Paste"},
    {"sbClipShow", true, 8, " F10 - Show Clipboard"},
};

// Grid column rules name their targets <grid view>DBTableView1<column>.
const Rule kGridColumnRules[] = {
    {"GridName",
     {"gridAtscDBTableView1AName", "gridCableDBTableView1CName", "GridSatDBTableView1name",
      "gridTerrDBTableView1TName"},
     "Name"},
    {"GridFlags",
     {"gridAtscDBTableView1AFlagsLookup", "gridCableDBTableView1CFlagsLookup",
      "GridSatDBTableView1FlagsLookup", "gridTerrDBTableView1TFlagsLookup"},
     "Flags"},
    {"GridSatPos", {"GridSatDBTableView1position"}, "Position"},
    {"GridComment",
     {"gridAtscDBTableView1AComment", "gridCableDBTableView1CComment", "GridSatDBTableView1CommentSat",
      "gridTerrDBTableView1TComment"},
     "Comment"},
    {"GridTransCount",
     {"gridAtscDBTableView1ATransCount", "gridCableDBTableView1CTransCount", "GridSatDBTableView1STransCount",
      "gridTerrDBTableView1TTransCount"},
     "Transponders\nCount",
     Handling::Words},
    {"GridSatFeed", {"gridCableDBTableView1CSatFeed"}, "Sat\nFeed", Handling::Words},
    {"GridCountryCode",
     {"gridCableDBTableView1CCountryCode", "gridTerrDBTableView1TCountryCode"},
     "Country\nCode",
     Handling::Words},
    {"GridTransActive",
     {"gridATransDBTableView1AActive", "gridCTransDBTableView1CActive", "GridSTransDBTableView1SActive",
      "gridTTransDBTableView1TActive"},
     "Active",
     Handling::Words},
    {"GridTransFreq",
     {"gridATransDBTableView1AFrequency", "gridCTransDBTableView1CFrequency",
      "GridSTransDBTableView1frequency", "gridTTransDBTableView1TFrequency"},
     "Frequency"},
    {"GridTransPolar", {"GridSTransDBTableView1PolarLookup"}, "Polarization"},
    {"GridTransSR",
     {"gridCTransDBTableView1CSymRate", "GridSTransDBTableView1symbol_rate"},
     "Symbol\nRate",
     Handling::Words},
    {"GridTransFEC", {"gridCTransDBTableView1CFecLookup", "GridSTransDBTableView1FECLookup"}, "FEC"},
    {"GridTransSys",
     {"gridCTransDBTableView1CSysLookup", "GridSTransDBTableView1SystemLookup",
      "gridTTransDBTableView1TSystemLookup"},
     "System"},
    {"GridTransMod",
     {"gridATransDBTableView1AModLookup", "gridCTransDBTableView1CModLookup",
      "GridSTransDBTableView1ModLookup"},
     "Modulation"},
    {"GridTransInv", {"GridSTransDBTableView1Inverze", "gridTTransDBTableView1TInvLookup"}, "Inversion"},
    {"GridTransPilot", {"GridSTransDBTableView1Pilot"}, "Pilot"},
    {"GridTransRoll", {"GridSTransDBTableView1RollOff"}, "RollOff"},
    {"GridTransOnid", {"GridSTransDBTableView1onid"}, "NID"},
    {"GridTransTsid", {"GridSTransDBTableView1tsid"}, "TID"},
    {"GridTransIsid", {"GridSTransDBTableView1is_id"}, "IS ID"},
    {"GridTransPLSMode", {"GridSTransDBTableView1pls_mode"}, "PLS\nMode", Handling::Words},
    {"GridTransPLSCode", {"GridSTransDBTableView1pls_code"}, "PLS\nCode", Handling::Words},
    {"GridTranst2mi_plp_id", {"GridSTransDBTableView1t2mi_plp_id"}, "T2MI\nPLP ID", Handling::Words},
    {"GridTranst2mi_pid", {"GridSTransDBTableView1t2mi_pid"}, "T2MI\nPID", Handling::Words},
    {"GridTransComment",
     {"gridATransDBTableView1AComment", "gridCTransDBTableView1CComment", "GridSTransDBTableView1MyComment",
      "gridTTransDBTableView1TComment"},
     "Comment"},
    {"GridTransBand", {"gridTTransDBTableView1TBandLookup"}, "Bandwidth"},
    {"GridTransConst", {"gridTTransDBTableView1TConstLookup"}, "Constellation"},
    {"GridTransCodeRateHp", {"gridTTransDBTableView1TCRate_hpLookup"}, "Code\nRate hp", Handling::Words},
    {"GridTransCodeRateLp", {"gridTTransDBTableView1TCRate_lpLookup"}, "Code\nRate lp", Handling::Words},
    {"GridTransGuard", {"gridTTransDBTableView1TGuardLookup"}, "Guard\nInterval", Handling::Words},
    {"GridTransMode", {"gridTTransDBTableView1TTransModeLookup"}, "Transmission\nMode", Handling::Words},
    {"GridTransHierarchy",
     {"gridTTransDBTableView1THierarchyLookup"},
     "Hierarchy\nInformation",
     Handling::Words},
};

// Searches the whole tree of children by object name and type. The result is null when no child
// has both, so callers test it before use.
template <typename T> T* child(TFMain& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

// Sets one column header from a combined target name, which is cut at "DBTableView1" into the
// grid's object name and the column's component name. "GridSatDBTableView1name" is cut at position
// 7 and gives the grid "GridSat" and the column "name". A name without that middle part, or one
// whose grid is not found, is passed over.
void setGridColumn(TFMain& window, const char* target, const QString& text) {
    const QString full = QString::fromLatin1(target);
    const qsizetype cut = full.indexOf(QLatin1String("DBTableView1"));
    if (cut < 0)
        return;
    auto* grid = window.findChild<GridView*>(full.left(cut));
    if (!grid)
        return;
    TuningTableModel* model = grid->tuningModel();
    // 12 is the length of "DBTableView1", so the column name starts right after it.
    model->setCaption(model->columnOfComponent(full.mid(cut + 12)), text);
}

} // namespace

// Splits the text into words by the same quoting rules as splitCaptionWords, but on a QString, and
// joins them with a line break after the first word. "Symbol Rate" is shown on two lines; "T2MI
// PLP ID" breaks after "T2MI". In quotes, "Code Rate" followed by hp counts as two words and gives
// "Code Rate" above "hp". Keep the two splitters in step when changing the rules.
std::optional<QString> WindowCaptions::wordsCaption(const QString& text) {
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i].unicode() <= 32)
            ++i;
        // Only trailing blanks were left; without this stop they would add an empty word and could
        // push a three-word caption over the limit.
        if (i >= n)
            break;
        QString word;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    // Two quotes inside a quoted word stand for one; a lone quote closes the word.
                    // If none follows, the word runs to the end of the text.
                    if (i + 1 < n && text[i + 1] == u'"') {
                        word += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                word += text[i++];
            }
        } else {
            while (i < n && text[i].unicode() > 32)
                word += text[i++];
        }
        words << word;
    }
    switch (words.size()) {
    case 1:
        return words[0];
    case 2:
        return words[0] + u'\n' + words[1];
    case 3:
        return words[0] + u'\n' + words[1] + u' ' + words[2];
    // No words, or more than three: the caller leaves the caption as it is, which may be the text
    // of the language shown before.
    default:
        return std::nullopt;
    }
}

void WindowCaptions::SetLangPage(TFMain& window, const LanguageLookup& lookup) {
    for (const Rule& rule : kPageRules) {
        const std::optional<QString> text = caption(lookup, "Page", rule);
        auto* page = child<QWidget>(window, rule.targets[0]);
        if (!page || !text)
            continue;
        // The table does not say which tab widget holds a page, so both are asked. indexOf returns
        // -1 for a page that is not in the widget, and only the owner's tab is renamed.
        for (QTabWidget* tabs : {window.pageComment(), window.pageTrans()})
            if (const int index = tabs->indexOf(page); index >= 0)
                tabs->setTabText(index, *text);
    }
}

void WindowCaptions::SetLangNavbars(TFMain& window, const LanguageLookup& lookup) {
    for (const Rule& rule : kNavRules)
        if (const std::optional<QString> text = caption(lookup, "NavBar", rule))
            window.navBar()->setCaption(QString::fromLatin1(rule.targets[0]), *text);
}

// Sets the labels that exist as child widgets, then the three notice lines, which the receiver
// page lays out itself.
void WindowCaptions::SetLangLabels(TFMain& window, const LanguageLookup& lookup) {
    for (const Rule& rule : kLabelRules)
        if (const std::optional<QString> text = caption(lookup, "Label", rule))
            if (auto* label = child<QLabel>(window, rule.targets[0]))
                label->setText(*text);
    QString notice[3];
    for (int i = 0; i < 3; ++i)
        notice[i] = *caption(lookup, "Label", kNoticeRules[i]);
    // Handed over together, so all three lines change in one step.
    window.receiverPage()->setNotice(notice[0], notice[1], notice[2]);
}

void WindowCaptions::SetLangButtons(TFMain& window, const LanguageLookup& lookup) {
    for (const Rule& rule : kButtonRules)
        if (auto* button = child<QAbstractButton>(window, rule.targets[0]))
            button->setText(*caption(lookup, "Button", rule));
}

void WindowCaptions::SetLangCheckBoxes(TFMain& window, const LanguageLookup& lookup) {
    if (auto* box = child<QAbstractButton>(window, kCheckBoxRules[0].targets[0]))
        box->setText(*caption(lookup, "CheckBox", kCheckBoxRules[0]));
    if (auto* group = child<QGroupBox>(window, kCheckBoxRules[1].targets[0]))
        group->setTitle(*caption(lookup, "CheckBox", kCheckBoxRules[1]));
}

// Refreshes the main status bar and the bars of every kind's pages. The shortcut hints come from
// the lookup, but the text of the file status panels is taken from the message catalogue, so it is
// in whatever language the catalogue holds at the time of the call.
void WindowCaptions::SetLangStatusBars(TFMain& window, const LanguageLookup& lookup) {
    TDM& dm = window.dataStore();
    PanelStatusBar* main = window.mainStatus();
    // The current kind is asked for only while TypeXml is in 1 to 4. With any other value panels 0
    // and 1 keep their texts.
    if (dm.TypeXml >= 1 && dm.TypeXml <= 4) {
        const KindPages& pages = window.kindPages(dm.currentKind());
        main->setText(0, pages.statusLabel());
        main->setText(1, pages.currentEntryName());
    }
    window.updateFormatPanel();
    // The file status panels lose their paths and keep their colours, and with them the markers.
    for (Kind kind : kAllKinds)
        window.kindPages(kind).setFileStatusText(fromStd(text(Msg::sbMainOpenFile)));
    for (const PanelRule& rule : kPanelRules) {
        // Panel rules have their own type and no word handling, so they use find directly. The
        // leading space in the English texts is part of the hint; a found text is shown without
        // one being added.
        const QString value = find(lookup, "StatusBar", rule.key).value_or(QString::fromUtf8(rule.english));
        for (Kind kind : kAllKinds) {
            KindPages& pages = window.kindPages(kind);
            (rule.transponderBars ? pages.transponderBar() : pages.entryBar())->setText(rule.panel, value);
        }
    }
}

// Sets the empty-grid text, the column headers and the footer texts of all four kinds. Entry and
// transponder grids share the empty text, while their footers have separate keys.
void WindowCaptions::SetLangGrids(TFMain& window, const LanguageLookup& lookup) {
    const std::optional<QString> noDataText = find(lookup, "Grid", "GridNoDataText");
    // The brackets are added to a found text, so the language file holds the words alone; the
    // English text already includes them.
    const QString noData = noDataText ? u'<' + *noDataText + u'>' : QStringLiteral("<No data to display>");
    for (Kind kind : kAllKinds) {
        KindPages& pages = window.kindPages(kind);
        pages.entryGrid()->setEmptyText(noData);
        pages.transponderGrid()->setEmptyText(noData);
    }
    for (const Rule& rule : kGridColumnRules) {
        const std::optional<QString> text = caption(lookup, "Grid", rule);
        // A Words rule that cannot be laid out leaves the headers of all its columns unchanged.
        if (!text)
            continue;
        // One caption for the same column in several grids. Rules with fewer than four targets end
        // in null pointers, which are skipped.
        for (const char* target : rule.targets)
            if (target)
                setGridColumn(window, target, *text);
    }
    // Footer formats: the text, then the grouped number.
    const QString count = find(lookup, "Grid", "GridSatFooCnt").value_or(QStringLiteral("Count: "));
    const QString sum = find(lookup, "Grid", "GridSatFooSum").value_or(QStringLiteral("Sum: "));
    // The transponder count has its own key, so a language may word it differently from the entry
    // count, although both are "Count: " in English.
    const QString transCount = find(lookup, "Grid", "GridTransFooCnt").value_or(QStringLiteral("Count: "));
    for (Kind kind : kAllKinds) {
        KindPages& pages = window.kindPages(kind);
        // An entry footer has two items, the count at 0 and the sum at 1; a transponder footer
        // gets only a count.
        pages.entryFooter()->setFormat(0, count);
        pages.entryFooter()->setFormat(1, sum);
        pages.transponderFooter()->setFormat(0, transCount);
    }
}

// Runs every setter once with the same lookup. With a lookup that finds nothing, the rule-based
// captions all return to their English texts, including those with Words handling.
void WindowCaptions::apply(TFMain& window, const LanguageLookup& lookup) {
    SetLangPage(window, lookup);
    SetLangNavbars(window, lookup);
    SetLangLabels(window, lookup);
    SetLangButtons(window, lookup);
    SetLangCheckBoxes(window, lookup);
    SetLangStatusBars(window, lookup);
    SetLangGrids(window, lookup);
}

} // namespace velmora
