/*
 * Checks the table of program messages and the functions that fill it from a language. Each entry
 * ties a message number to a group, a name, an English text and, for nearly all, a key in the
 * language file. A fill function walks one group, asks the lookup for each key and stores the
 * answer or the English text, which text() then returns. Those stored texts are shared by the
 * whole process, so the fixture resets them around each test.
 */
#include "lang/Catalogue.h"

#include "LanguageOf.h"
#include "base/BuildConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace velmora;

namespace {

using Texts = test::LanguageTexts;
using test::languageOf;

// A language that has every key of every group, as "<group>/<key>".
std::optional<std::string> everyKey(std::string_view group, std::string_view key) {
    // The answer repeats the question, for example "Msg/ErrExt", so a text that landed in the
    // wrong entry can be told from the right one.
    return std::string(group) + "/" + std::string(key);
}

// Restores the start texts before and after each test, because the fill functions change state
// that outlives the test.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { resetToDefaults(); }
    void TearDown() override { resetToDefaults(); }
};

} // namespace

// The order of the table is part of its contract: the numeric value of a message is its index, and
// the groups lie one after another without gaps.
TEST_F(Catalogue, HasItsGroupsInOrder) {
    const auto entries = catalogueEntries();
    // The sum of the group sizes below: 3 + 41 + 89 + 155 + 73 = 361. The test stops here on a
    // mismatch, since the loop indexes the table by these sizes and could run past its end.
    ASSERT_EQ(entries.size(), 361u);
    struct Group {
        MsgGroup group;
        const char* prefix;
        size_t size;
    };
    // Runs on across the groups instead of restarting, so the status bar texts begin at 3, the
    // dialogs at 44, the messages at 133 and the lines at 288.
    size_t at = 0;
    for (Group g : {Group{MsgGroup::Window, "wnd", 3},
                    {MsgGroup::StatusBar, "sb", 41},
                    {MsgGroup::Dialog, "dlg", 89},
                    {MsgGroup::Msg, "msg", 155},
                    {MsgGroup::Lines, "lin", 73}}) {
        for (size_t i = 0; i < g.size; ++i, ++at) {
            const CatalogueEntry& entry = entries[at];
            EXPECT_EQ(entry.group, g.group) << entry.name;
            EXPECT_EQ(std::string_view(entry.name).substr(0, std::string_view(g.prefix).size()), g.prefix);
            EXPECT_EQ(static_cast<size_t>(entry.msg), at) << entry.name;
            EXPECT_EQ(msgByName(entry.name), entry.msg) << entry.name;
            // Compares addresses: the accessor has to return the table's own entry and not a copy
            // of it.
            EXPECT_EQ(&catalogueEntry(entry.msg), &entry);
        }
    }
    // Names match only in full and in the same case. The start of an existing name, its capital
    // form and the empty name all find nothing.
    EXPECT_EQ(msgByName("msgErrEx"), std::nullopt);
    EXPECT_EQ(msgByName("MSGERREXT"), std::nullopt);
    EXPECT_EQ(msgByName(""), std::nullopt);
}

TEST_F(Catalogue, KeysFollowTheirGroupsRules) {
    struct Case {
        Msg msg;
        const char* key;
    };
    // Window and status bar keys shown here keep the whole name. Dialog keys are mixed: dlgSatF8
    // keeps its prefix while dlgTransF8 is looked up as TransF8, so a dialog key cannot be worked
    // out from its name.
    for (Case c : {Case{Msg::wndMainCapt, "wndMainCapt"},
                   {Msg::sbStatus, "sbStatus"},
                   {Msg::dlgSatF8, "dlgSatF8"},
                   {Msg::dlgSExit, "dlgSExit"},
                   {Msg::dlgTransF8, "TransF8"},
                   {Msg::dlgOpenTitle, "OpenTitle"},
                   {Msg::dlgSaveLogFilter, "SaveLogFilter"},
                   {Msg::msgErrExt, "ErrExt"},
                   {Msg::msgNoSatItem, "NoSatItem"},
                   {Msg::linFtpConOK, "FtpConOK"},
                   {Msg::linRecRstNo, "RecRstNo"}})
        EXPECT_STREQ(catalogueEntry(c.msg).key, c.key) << catalogueEntry(c.msg).name;

    std::vector<std::string> keyless;
    for (const CatalogueEntry& entry : catalogueEntries()) {
        // A null key marks an entry with no text in the language file. It has to be sorted out
        // before the key is compared as a string.
        if (!entry.key) {
            keyless.push_back(entry.name);
            continue;
        }
        const std::string name = entry.name;
        // Only these two groups follow one rule throughout, the name without its three-letter
        // prefix: msgErrExt gives ErrExt. The other groups are covered by the samples above.
        if (entry.group == MsgGroup::Msg || entry.group == MsgGroup::Lines) {
            EXPECT_EQ(entry.key, name.substr(3)) << name;
        }
    }
    EXPECT_EQ(keyless, (std::vector<std::string>{"msgNoATSCItem", "msgNoCableItem", "msgNoTerrItem"}));
}

TEST_F(Catalogue, StartsInEnglish) {
    struct Case {
        Msg msg;
        std::string english;
    };
    for (const Case& c :
         {Case{Msg::wndMainCapt, std::string(VELMORA_VERSION_TEXT " written by ") + VELMORA_AUTHOR},
          {Msg::wndDocCapt, VELMORA_VERSION_TEXT " - documentation"},
          {Msg::sbStatus, " Format: "},
          {Msg::dlgOpenFilter, "Tuning files and archives|*.xml;*.zip|All files|*"},
          {Msg::dlgSaveLogFilter, "Text files|*.txt|Log files|*.log|All files|*"},
          {Msg::msgErrExt, "Error: The file being opened is not of type xml or zip."},
          {Msg::msgNoTerrItem, "First, get the appropriate Terrestrial item."},
          {Msg::linDownStart, "Starting an ftp connection to the receiver "},
          {Msg::linTelnetCon,
           "I'm trying to communicate with the telnet protocol - I wait a maximum of 15 seconds."},
          {Msg::linRecRstNo, "Receiver restart failed."}}) {
        // The literals check the table itself, and the second comparison checks that the current
        // text starts out equal to it.
        EXPECT_EQ(catalogueEntry(c.msg).english, c.english);
        EXPECT_EQ(text(c.msg), c.english);
    }
    // msgErrXmlLang is left out because it starts with a wording that differs from its English
    // table text; the next test covers it.
    for (const CatalogueEntry& entry : catalogueEntries())
        if (entry.msg != Msg::msgErrXmlLang) {
            EXPECT_EQ(text(entry.msg), entry.english) << entry.name;
        }
}

// The message starts without "Error: " and takes the prefixed table text once the messages are
// filled, even from a lookup that finds nothing. A reset has to bring the short wording back, or
// the result of a test would depend on what ran before it.
TEST_F(Catalogue, MissingLanguageFileTextChangesOnceTheMessagesAreFilled) {
    EXPECT_EQ(text(Msg::msgErrXmlLang), "Languages.xml does not exist. The program will only use English.");
    applyMessageTexts(noLanguageLookup());
    EXPECT_EQ(text(Msg::msgErrXmlLang),
              "Error: Languages.xml does not exist. The program will only use English.");
    resetToDefaults();
    EXPECT_EQ(text(Msg::msgErrXmlLang), "Languages.xml does not exist. The program will only use English.");
}

TEST_F(Catalogue, WindowCaptionsFollowTheVersionText) {
    // Taken once and read again after each fill, so this also requires text() to return a
    // reference that stays valid and shows the new text.
    const std::string& doc = text(Msg::wndDocCapt);
    // The language holds only what follows the version, and the fill puts the version in front. An
    // empty text therefore leaves the bare version as the caption, while a missing key brings the
    // full English caption.
    applyWindowTexts(
        languageOf({{{"Window", "wndDocCapt"}, " - Dokumentation"}, {{"Window", "wndMainCapt"}, ""}}));
    EXPECT_EQ(doc, VELMORA_VERSION_TEXT " - Dokumentation");
    EXPECT_EQ(text(Msg::wndMainCapt), VELMORA_VERSION_TEXT);
    EXPECT_EQ(text(Msg::wndClipCapt), VELMORA_VERSION_TEXT " - the contents of the clipboard");

    applyWindowTexts(noLanguageLookup());
    EXPECT_EQ(doc, VELMORA_VERSION_TEXT " - documentation");
    EXPECT_EQ(text(Msg::wndMainCapt), std::string(VELMORA_VERSION_TEXT " written by ") + VELMORA_AUTHOR);
}

TEST_F(Catalogue, EachEntryIsFilledOnItsOwn) {
    Texts german;
    for (const CatalogueEntry& entry : catalogueEntries())
        if (entry.group == MsgGroup::Msg && entry.key && std::string_view(entry.key) != "ErrExt")
            german[{"Msg", entry.key}] = std::string("de:") + entry.key;
    // Three texts that test the edges: one under a group the entry does not belong to, one under
    // the name a keyless entry would have had, and an empty one. The last replaces the "de:" text
    // set by the loop, so it has to come after it.
    german[{"Lines", "ErrExt"}] = "under the wrong group";
    german[{"Msg", "NoATSCItem"}] = "never asked";
    german[{"Msg", "ErrCon"}] = "";
    applyMessageTexts(languageOf(german));

    // Walks the whole table and not just the messages, so a fill that touched another group would
    // show. Keyless entries and msgErrExt have to remain English, and the empty text has to be
    // kept as it is.
    for (const CatalogueEntry& entry : catalogueEntries()) {
        std::string expected = entry.english;
        if (entry.msg == Msg::msgErrCon)
            expected = "";
        else if (entry.group == MsgGroup::Msg && entry.key && entry.msg != Msg::msgErrExt)
            expected = std::string("de:") + entry.key;
        EXPECT_EQ(text(entry.msg), expected) << entry.name;
    }

    // Filling again without the language brings English back.
    applyMessageTexts(noLanguageLookup());
    EXPECT_EQ(text(Msg::msgErrCon), "Connection failed. Incorrect Username / Password.");
}

// Records the questions each fill function asks and compares them with the keyed entries of its
// group in table order. A key asked twice, skipped, out of order or from another group makes the
// lists differ.
TEST_F(Catalogue, FillingAsksForItsOwnGroupInOrderAndSkipsKeylessEntries) {
    using Fill = void (*)(const LanguageLookup&);
    struct Case {
        Fill fill;
        MsgGroup group;
    };
    for (Case c : {Case{applyWindowTexts, MsgGroup::Window},
                   {applyStatusBarTexts, MsgGroup::StatusBar},
                   {applyDialogTexts, MsgGroup::Dialog},
                   {applyMessageTexts, MsgGroup::Msg},
                   {applyLineTexts, MsgGroup::Lines}}) {
        std::vector<std::string> asked, expected;
        for (const CatalogueEntry& entry : catalogueEntries())
            if (entry.group == c.group && entry.key)
                expected.push_back(std::string(groupName(c.group)) + "/" + entry.key);
        c.fill([&](std::string_view group, std::string_view key) {
            asked.push_back(std::string(group) + "/" + std::string(key));
            return everyKey(group, key);
        });
        EXPECT_EQ(asked, expected) << groupName(c.group);
    }
    // Every group is filled now: each keyed entry holds its language text.
    for (const CatalogueEntry& entry : catalogueEntries()) {
        std::string expected = entry.english;
        // Window texts carry the version in front of the language text, the others are stored as
        // found.
        if (entry.key)
            expected = (entry.group == MsgGroup::Window ? VELMORA_VERSION_TEXT : "") +
                       *everyKey(groupName(entry.group), entry.key);
        EXPECT_EQ(text(entry.msg), expected) << entry.name;
    }
    EXPECT_EQ(std::string(groupName(MsgGroup::Dialog)), "Dialog");
}

// An exception for one key leaves that entry in English and does not end the fill: other entries
// of the group still get their language text.
TEST_F(Catalogue, ALookupThatBreaksOnOneKeyOnlyCostsThatKey) {
    applyLineTexts([](std::string_view group, std::string_view key) -> std::optional<std::string> {
        if (key == "FtpConOK")
            throw std::runtime_error("damaged key element");
        return everyKey(group, key);
    });
    EXPECT_EQ(text(Msg::linFtpConOK), "Connection to receiver established.");
    EXPECT_EQ(text(Msg::linFtpConTime), "Lines/FtpConTime");
    EXPECT_EQ(text(Msg::linRecRstNo), "Lines/RecRstNo");
}
