#include "LanguageOf.h"
#include "RecordingTargets.h"

#include "lang/CaptionApplier.h"
#include "lang/CaptionRules.h"
#include "lang/Catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace velmora;

namespace {

using Texts = test::LanguageTexts;
using test::languageOf;

// Runs the eight passes with one lookup, so that a test can check rules of different groups
// together. A rule belongs to one pass only; a pass left out here would leave its targets
// unwritten, and the comparison with the English defaults would fail for them.
void applyAll(CaptionApplier& applier, const LanguageLookup& lookup) {
    applier.applyPageTexts(lookup);
    applier.applyNavBarTexts(lookup);
    applier.applyLabelTexts(lookup);
    applier.applyButtonTexts(lookup);
    applier.applyCheckBoxTexts(lookup);
    applier.applyStatusBarTexts(lookup);
    applier.applyComboBoxTexts(lookup);
    applier.applyGridTexts(lookup);
}

// Gives each test a fresh recorder and an applier that writes to it. The catalogue is shared by
// the whole process, so it is reset on both sides: before, against texts left by other tests, and
// after, for the tests that follow.
class CaptionApplierTest : public ::testing::Test {
protected:
    void SetUp() override { resetToDefaults(); }
    void TearDown() override { resetToDefaults(); }

    // Must stay declared before the applier: members are constructed in order of declaration, and
    // the applier is initialised with the recorder.
    RecordingTargets targets;
    CaptionApplier applier{targets};
};

// What each kind of rule writes to a target when the rule falls back to English.
std::string writeOf(CaptionKind kind) {
    switch (kind) {
    // The three caption kinds differ in how the text is laid out, yet all end in the same kind of
    // write. WordsPosition can also write "top", but not when it falls back to English, which is
    // the only case this helper describes.
    case CaptionKind::Plain:
    case CaptionKind::Words:
    case CaptionKind::WordsPosition:
        return "caption";
    case CaptionKind::EmptyGridText:
        return "empty";
    case CaptionKind::FooterText:
        return "footer";
    case CaptionKind::StatusPanel:
        return "panel";
    case CaptionKind::ListColumn:
        return "column";
    case CaptionKind::Notice:
        return "notice";
    }
    // Reached only by a value outside the kinds listed above. The empty name then matches no
    // expected write.
    return {};
}

} // namespace

TEST_F(CaptionApplierTest, WithoutALanguageEveryTargetGetsItsEnglishDefault) {
    applyAll(applier, noLanguageLookup());
    for (const CaptionRule& rule : captionRules()) {
        // Notice lines are handed over together as one list and not target by target, so they are
        // compared as a whole further down.
        if (rule.kind == CaptionKind::Notice)
            continue;
        for (std::string_view target : rule.targets()) {
            std::string name(target);
            // A footer or panel is one of several on the same control, so its recorded name
            // carries the index of the rule: footer 1 of GridSatDBTableView1 is
            // "GridSatDBTableView1#1".
            if (rule.kind == CaptionKind::FooterText || rule.kind == CaptionKind::StatusPanel)
                name += "#" + std::to_string(rule.index);
            EXPECT_EQ(targets.get(writeOf(rule.kind), name), rule.english) << rule.key << " " << name;
        }
    }
    // The loop takes its expectations from the same rule table the applier works from, so a wrong
    // text in the table would pass it. These literals pin a few defaults independently, among them
    // a two-line caption and the angle brackets around the empty grid text.
    EXPECT_EQ(targets.get("caption", "GridSTransDBTableView1pls_code"), "PLS\nCode");
    EXPECT_EQ(targets.get("caption", "itDoc"), "Documentation");
    EXPECT_EQ(targets.get("empty", "gridTTransDBTableView1"), "<No data to display>");
    EXPECT_EQ(targets.notice, (std::vector<std::string>{
                                  "Notice",
                                  "After a successful upload the receiver is restarted the way chosen above, "
                                  "whatever it is doing; a reboot also ends a recording.",
                                  "The \u201Esettings\u201C file is for information only. It cannot be "
                                  "changed, saved or uploaded to the receiver."}));
    // The English default of a words rule never moves a label.
    for (const RecordingTargets::Write& write : targets.writes)
        EXPECT_NE(write.what, "top") << write.target;
}

// One key, lbTransSymbolrate, captions both symbol rate labels, and its word count decides between
// a one-line and a two-line layout. Caption and top have to agree, since a two-line caption starts
// higher than a one-line one.
TEST_F(CaptionApplierTest, WordRulesWithPositionSetBothLabelsOrNeither) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        std::string caption; // "<unset>" when the labels are left alone
        std::string top;
    };
    // Two or three words break after the first one and go to top 8: "Taux de symbole:" becomes
    // "Taux" above "de symbole:". One word stays on its line at top 25. A quoted text loses its
    // quotes and counts as one line even with a blank in it. Four words or an empty text change
    // neither label, while a missing key writes the English two-line caption without moving
    // anything.
    const std::vector<Case> cases = {
        {"two words", "Symbol Rate:", "Symbol\nRate:", "8"},
        {"one word", "Symbolrate:", "Symbolrate:", "25"},
        {"three words", "Taux de symbole:", "Taux\nde symbole:", "8"},
        {"four words", "a b c d", "<unset>", "<unset>"},
        {"empty", "", "<unset>", "<unset>"},
        {"quoted", "\"Symbol Rate:\"", "Symbol Rate:", "25"},
        {"missing key", std::nullopt, "Symbol\nRate:", "<unset>"},
    };
    for (const Case& c : cases) {
        // Each case needs its own recorder: a write left from the case before would hide that a
        // label was not touched, and "<unset>" could not be seen.
        RecordingTargets fresh;
        CaptionApplier apply(fresh);
        Texts texts;
        // A case without a text leaves the key out of the lookup altogether. That differs from the
        // empty text, which is found and leaves the labels alone instead of bringing the English
        // caption.
        if (c.text)
            texts[{"Label", "lbTransSymbolrate"}] = *c.text;
        apply.applyLabelTexts(languageOf(texts));
        for (const char* label : {"lbCSymRate", "lbSSymRate"}) {
            EXPECT_EQ(fresh.get("caption", label), c.caption) << c.what << " " << label;
            EXPECT_EQ(fresh.get("top", label), c.top) << c.what << " " << label;
        }
        if (c.top != "<unset>") {
            // Each label moves right before its caption changes.
            std::vector<std::string> order;
            // The pass writes many labels, so the writes are narrowed to one of them before their
            // order is compared.
            for (const RecordingTargets::Write& write : fresh.writes)
                if (write.target == "lbCSymRate")
                    order.push_back(write.what);
            EXPECT_EQ(order, (std::vector<std::string>{"top", "caption"})) << c.what;
        }
    }
}

// Grid captions follow the same word rules but have no position to set. Two words break into two
// lines in both columns the key names, and four words leave the column without any caption write,
// not even the English one.
TEST_F(CaptionApplierTest, GridWordRulesNeverMoveAnything) {
    applier.applyGridTexts(languageOf(
        {{{"Grid", "GridTransSR"}, "Символьная скорость"}, {{"Grid", "GridTransActive"}, "a b c d"}}));
    EXPECT_EQ(targets.get("caption", "GridSTransDBTableView1symbol_rate"), "Символьная\nскорость");
    EXPECT_EQ(targets.get("caption", "gridCTransDBTableView1CSymRate"), "Символьная\nскорость");
    EXPECT_FALSE(targets.written("caption", "GridSTransDBTableView1SActive"));
    for (const RecordingTargets::Write& write : targets.writes)
        EXPECT_NE(write.what, "top");
}

TEST_F(CaptionApplierTest, PlainComposedAndListRulesUseTheTextFound) {
    // Only eight keys have a text here, so the same run shows translated targets beside neighbours
    // that fall back to English.
    applyAll(applier, languageOf({
                          {{"Button", "btnUpload"}, ""},
                          {{"Page", "tsSTrans"}, "Transpondéry satelitů"},
                          {{"Grid", "GridNoDataText"}, "Keine Daten"},
                          {{"Grid", "GridSatFooCnt"}, "Anzahl: "},
                          {{"Grid", "GridTransFooCnt"}, "Počet #: "},
                          {{"ComboBox", "cbTransMod0"}, "Název"},
                          {{"CheckBox", "rgSelFile"}, "Vyberte soubor:"},
                          {{"StatusBar", "sbTransArr"}, " ← Družice"},
                      }));
    // For a plain rule an empty text counts as found and blanks the caption, whereas the word
    // rules ignore it.
    EXPECT_EQ(targets.get("caption", "btnUpload"), "");
    EXPECT_EQ(targets.get("caption", "btnRecDownload"), "Download");
    EXPECT_EQ(targets.get("caption", "tsSTransponder"), "Transpondéry satelitů");
    EXPECT_EQ(targets.get("caption", "rgSelFile"), "Vyberte soubor:");
    // The language text comes without brackets and the rule adds them, so "Keine Daten" is shown
    // as "<Keine Daten>" in grids of different kinds.
    for (const char* view : {"gridAtscDBTableView1", "GridSTransDBTableView1"})
        EXPECT_EQ(targets.get("empty", view), "<Keine Daten>") << view;
    EXPECT_EQ(targets.get("footer", "GridSatDBTableView1#0"), "Anzahl: ");
    // Footer 1 has a key of its own that this language lacks, so it stays English although footer
    // 0 of the same grid is translated.
    EXPECT_EQ(targets.get("footer", "GridSatDBTableView1#1"), "Sum: ");
    EXPECT_EQ(targets.get("footer", "gridTTransDBTableView1#0"), "Počet #: ");
    // The one key captions the list of both modulation boxes.
    EXPECT_EQ(targets.get("column", "cbSMod"), "Název");
    EXPECT_EQ(targets.get("column", "cbTMode"), "Název");
    // The polarisation list does not share the modulation key and keeps its English column
    // caption.
    EXPECT_EQ(targets.get("column", "cbSPolar"), "Name");
    EXPECT_EQ(targets.get("panel", "sbSTransDetail#5"), " ← Družice");
    // Each transponder bar has a back hint of its own: the ATSC one falls back to its English text.
    EXPECT_EQ(targets.get("panel", "sbATransDetail#5"), " Left arrow - Regions");
    EXPECT_EQ(targets.get("panel", "sbSatDetail#5"), " Right arrow - Transponders");
}

// The list keeps its three places whatever the language holds: the first line is translated, the
// second has no key and stays English, and the third is found empty and stays as an empty line
// instead of being dropped or replaced.
TEST_F(CaptionApplierTest, NoticeLinesFallBackOneByOne) {
    applier.applyLabelTexts(
        languageOf({{{"Label", "lbNoticeLin1"}, "Upozornění"}, {{"Label", "lbNoticeLin3"}, ""}}));
    EXPECT_EQ(targets.notice,
              (std::vector<std::string>{"Upozornění",
                                        "After a successful upload the receiver is restarted "
                                        "the way chosen above, whatever it is doing; a reboot "
                                        "also ends a recording.",
                                        ""}));
}

// Panels 0 and 1 of the main bar depend on the current kind and on the name of its open entry,
// both of which the applier gets from the targets.
TEST_F(CaptionApplierTest, StatusBarsFollowTheKindAndTheCatalogue) {
    struct Case {
        int kind;
        std::map<int, std::string> names;
        std::string panel0;
        std::string panel1;
    };
    // Panel 0 names the kind and panel 1 the entry stored under that same kind: with names for
    // kinds 3 and 2 and kind 3 current, "19.2E Astra" is shown and "Kabel" is not. A kind without
    // a name clears panel 1 to an empty text. Kind 7 is unknown, so neither panel is written, even
    // though a name for kind 3 exists.
    const std::vector<Case> cases = {
        {3, {}, " satellites: ", ""},
        {3, {{3, "19.2E Astra"}, {2, "Kabel"}}, " satellites: ", "19.2E Astra"},
        {2, {{2, "Kabel"}}, " cables: ", "Kabel"},
        {1, {}, " atsc: ", ""},
        {4, {{4, "Praha"}}, " terrestrial: ", "Praha"},
        {7, {{3, "19.2E Astra"}}, "<unset>", "<unset>"},
    };
    for (const Case& c : cases) {
        RecordingTargets fresh;
        fresh.kind = c.kind;
        fresh.entryNames = c.names;
        fresh.encoding = "iso-8859-1";
        CaptionApplier apply(fresh);
        apply.applyStatusBarTexts(languageOf({{{"StatusBar", "sbStatus"}, " Formát: "},
                                              {{"StatusBar", "sbMainOpenFile"}, "Otevřený soubor: "},
                                              {{"StatusBar", "sbSatF2"}, " F2 - Uložit"}}));
        EXPECT_EQ(fresh.get("panel", "dxsbMain#0"), c.panel0) << c.kind;
        EXPECT_EQ(fresh.get("panel", "dxsbMain#1"), c.panel1) << c.kind;
        // The format panel joins the language text and the encoding without adding a separator, so
        // the blank after the colon has to come from the language text.
        EXPECT_EQ(fresh.get("panel", "dxsbMain#2"), " Formát: iso-8859-1") << c.kind;
        for (std::string_view bar : entryStatusBars())
            EXPECT_EQ(fresh.get("panel", std::string(bar) + "#6"), "Otevřený soubor: ") << bar;
        // Panel 6 of a transponder bar is a key hint, not a file status panel.
        EXPECT_EQ(fresh.get("panel", "sbSTransDetail#6"), " Ctrl+C - Copy");
        // The bar for terrestrial entries takes its F2 hint from the sbSatF2 key, the one text
        // given above for that hint.
        EXPECT_EQ(fresh.get("panel", "sbTerrDetail#0"), " F2 - Uložit");
        EXPECT_EQ(fresh.get("panel", "sbTTransDetail#8"), " F10 - Show Clipboard");
    }
    // The pass also stores the texts in the catalogue, where later messages read them. A key the
    // language lacks, such as sbMainChange, holds its English text there.
    EXPECT_EQ(text(Msg::sbStatus), " Formát: ");
    EXPECT_EQ(text(Msg::sbMainChange), "The data has been changed. Save them.");
}

// A throw inside the lookup is handled like a missing key: itDoc falls back to English, the
// exception does not leave the pass, and itAbout still gets its language text.
TEST_F(CaptionApplierTest, ALookupThatThrowsOnlyCostsItsOwnKey) {
    const LanguageLookup lookup = [](std::string_view group,
                                     std::string_view key) -> std::optional<std::string> {
        if (key == "itDoc")
            throw std::runtime_error("unreadable");
        return std::string(group) + "." + std::string(key);
    };
    applier.applyNavBarTexts(lookup);
    EXPECT_EQ(targets.get("caption", "itDoc"), "Documentation");
    EXPECT_EQ(targets.get("caption", "itAbout"), "NavBar.itAbout");
}
