/*
 * Checks how a language file is opened and how texts are looked up in it. Opening picks one
 * language by number and reports trouble through a message sink; afterwards a lookup by group and
 * key gives the text or nothing. The tests use prepared files from the test data folder, or files
 * they write to a temporary folder when the content has to change or the file has to be unusual.
 * The reported messages come from the shared catalogue, so the fixture resets it around each test.
 */
#include "lang/LanguageFile.h"
#include "TempDir.h"
#include "lang/Catalogue.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace velmora;

namespace {

const std::string kData = VELMORA_TEST_DATA;

// Collects the messages a file object reports. The sink holds a pointer to this object, so the
// object has to stay alive and in place while the sink can be called.
struct Shown {
    std::vector<std::string> texts;
    LanguageFile::MessageSink sink() {
        return [this](const std::string& text) { texts.push_back(text); };
    }
};

// The expected messages are read from the catalogue, and one test fills it, so its start texts are
// restored on both sides of each test.
class LanguageFileTest : public ::testing::Test {
protected:
    void SetUp() override { resetToDefaults(); }
    void TearDown() override { resetToDefaults(); }
};

struct LookupCase {
    const char* what;
    int language;
    const char* group;
    const char* key;
    // No value means the lookup finds no text, and the caller may fall back to English. An empty
    // string means the key is there with an empty text, which is a result of its own.
    std::optional<std::string> expected;
};

} // namespace

TEST_F(LanguageFileTest, LooksUpKeysByTheRulesOfTheFile) {
    // A key gives a text only when its element holds a single piece of text, a single CDATA
    // section or nothing at all; mixing in a comment, a child element or a second piece gives no
    // value. Names match by case, and of repeated keys or groups only the first is looked at, so a
    // key found only in a second group of the same name is missing. Numbers outside 0 to 4 select
    // English, but 3 is a valid language that this file lacks, so it gives nothing.
    const std::vector<LookupCase> cases = {
        {"plain text", 1, "Msg", "Plain", "Soubor není typu xml."},
        {"empty element is the empty text", 1, "Msg", "Empty", ""},
        {"self-closed element is the empty text", 1, "Msg", "SelfClosed", ""},
        {"one CDATA section", 1, "Msg", "Cdata", "a <b> & \"c\""},
        {"blanks at both ends are kept", 1, "Msg", "Padded", "  Začátek ftp spojení "},
        {"escapes are text", 1, "Msg", "Escaped", "R&D A"},
        {"attributes are ignored", 1, "Msg", "WithAttribute", "Text s atributem"},
        {"text and CDATA side by side", 1, "Msg", "TextAndCdata", std::nullopt},
        {"text with a comment", 1, "Msg", "TextAndComment", std::nullopt},
        {"a comment alone", 1, "Msg", "OnlyComment", std::nullopt},
        {"an element inside", 1, "Msg", "Nested", std::nullopt},
        {"blank lines around CDATA", 1, "Msg", "BlankAroundCdata", std::nullopt},
        {"of two keys the first counts", 1, "Msg", "Twice", "první"},
        {"of two groups the first counts", 1, "Msg", "OnlySecondGroup", std::nullopt},
        {"names are case-sensitive", 1, "Msg", "PLAIN", std::nullopt},
        {"small letters name another key", 1, "Msg", "plain", "small letters"},
        {"key under another group", 1, "Lines", "Plain", std::nullopt},
        {"another group of the same language", 1, "Lines", "DownStart", "Začátek ftp spojení s přijímačem "},
        {"missing key", 1, "Msg", "ErrCon", std::nullopt},
        {"missing group", 1, "Dialog", "OpenTitle", std::nullopt},
        {"language without groups", 2, "Msg", "ErrExt", std::nullopt},
        {"missing language", 3, "Msg", "ErrExt", std::nullopt},
        {"English element", 0, "Msg", "ErrExt", "English from the file"},
        {"number above 4 selects English", 5, "Msg", "ErrExt", "English from the file"},
        {"negative number selects English", -1, "Msg", "ErrExt", "English from the file"},
    };
    for (const LookupCase& c : cases) {
        Shown shown;
        LanguageFile file;
        file.open(kData + "/languages-lookup.xml", c.language, shown.sink());
        // A language, group or key that is not in a readable file is no error: nothing is
        // reported, and the lookup simply comes back without a value.
        EXPECT_TRUE(shown.texts.empty()) << c.what;
        EXPECT_EQ(file.lookup(c.group, c.key), c.expected) << c.what;
    }
}

TEST_F(LanguageFileTest, OfTwoElementsOfALanguageTheFirstCounts) {
    Shown shown;
    LanguageFile file;
    file.open(kData + "/languages-lookup.xml", kLangCzech, shown.sink());
    EXPECT_EQ(file.lookup("Msg", "Plain"), "Soubor není typu xml.");
}

TEST_F(LanguageFileTest, NamesTheLanguageElements) {
    // 0 to 4 are the known languages. A number outside that range, on either side, gives English
    // instead of an error.
    const std::vector<std::pair<int, std::string_view>> cases = {
        {0, "English"}, {1, "Czech"},   {2, "German"},   {3, "Russian"},
        {4, "Serbian"}, {5, "English"}, {-1, "English"}, {1000, "English"},
    };
    for (const auto& [number, name] : cases)
        EXPECT_EQ(languageElementName(number), name) << number;
}

// A file that is there but broken is said to be broken, with its line, not missing.
std::string brokenAt(int line) {
    // Works on a copy, so the catalogue text keeps its placeholder. The text must contain "%1":
    // without it the search gives no position, and replace throws std::out_of_range.
    std::string t = text(Msg::msgErrLangBroken);
    return t.replace(t.find("%1"), 2, std::to_string(line));
}

TEST_F(LanguageFileTest, ReportsAFileThatCannotServe) {
    struct Case {
        const char* file;
        std::string message;
    };
    // Three different messages: a file that cannot be read counts as missing, one that is not well
    // formed is reported with the line of the error, and one with an unsuitable root has a message
    // of its own. The wordings are read after the fixture's reset, so the first is the start
    // wording without the "Error: " prefix.
    const std::vector<Case> cases = {
        {"no-such-languages.xml", text(Msg::msgErrXmlLang)},
        {"broken-languages.xml", brokenAt(4)},
        {"broken-languages-root.xml", text(Msg::msgErrFileLang)},
        // A folder where the file should be cannot be read either.
        {"corpus", text(Msg::msgErrXmlLang)},
    };
    for (const Case& c : cases) {
        Shown shown;
        LanguageFile file;
        file.open(kData + "/" + c.file, kLangEnglish, shown.sink());
        // Stops the test when the count is wrong, because the next check reads the first message
        // and there might be none.
        ASSERT_EQ(shown.texts.size(), 1u) << c.file;
        EXPECT_EQ(shown.texts[0], c.message) << c.file;
        EXPECT_FALSE(file.hasLanguage()) << c.file;
        EXPECT_EQ(file.lookup("Msg", "ErrExt"), std::nullopt) << c.file;
    }
}

TEST_F(LanguageFileTest, TheFirstMissingFileMessageHasNoErrorPrefix) {
    Shown shown;
    LanguageFile file;
    file.open(kData + "/no-such-languages.xml", kLangEnglish, shown.sink());
    // Filling the messages between the two opens changes the stored wording. The second report
    // shows the new one, so the text is fetched when the trouble occurs and not kept in the file
    // object.
    applyMessageTexts(noLanguageLookup());
    file.open(kData + "/no-such-languages.xml", kLangEnglish, shown.sink());
    EXPECT_EQ(shown.texts, (std::vector<std::string>{
                               "Languages.xml does not exist. The program will only use English.",
                               "Error: Languages.xml does not exist. The program will only use English.",
                           }));
}

// Opening replaces the earlier state even when it fails. If the old texts stayed, the program
// would go on in a language whose file it had just reported as broken.
TEST_F(LanguageFileTest, AFailedReloadForgetsTheEarlierLanguage) {
    Shown shown;
    LanguageFile file;
    file.open(kData + "/languages-lookup.xml", kLangCzech, shown.sink());
    ASSERT_TRUE(file.hasLanguage());
    file.open(kData + "/broken-languages.xml", kLangCzech, shown.sink());
    // The first open succeeded silently, so the single message comes from the broken file.
    EXPECT_EQ(shown.texts.size(), 1u);
    EXPECT_EQ(file.lookup("Msg", "Plain"), std::nullopt);

    // A failure does not spoil the object: it can load a good file again, and close then forgets
    // the language just as a failed open does.
    file.open(kData + "/languages-lookup.xml", kLangCzech, shown.sink());
    file.close();
    EXPECT_FALSE(file.hasLanguage());
    EXPECT_EQ(file.lookup("Msg", "Plain"), std::nullopt);
}

// A second open of the same file and language takes the texts read before; a file rewritten in
// place, as large as before and within the same tick of the file clock, is read anew, and so is
// another language of it.
TEST_F(LanguageFileTest, ReadsAFileAgainWhenItsBytesChanged) {
    TempDir dir;
    const std::filesystem::path path = dir.path() / "Languages.xml";
    // Both versions of the file have the same size: "one" and "two" take three bytes each, "jedna"
    // takes five, and so does "dvě_", where ě takes two bytes in UTF-8 and the underscore fills up
    // the fifth. A check by size alone could not tell them apart.
    const auto write = [&](const char* english, const char* czech) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are
        // written out before the next open reads the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << "<Languages><English><Msg><Plain>" << english << "</Plain></Msg></English><Czech><Msg><Plain>"
            << czech << "</Plain></Msg></Czech></Languages>";
    };
    Shown shown;
    write("one", "jedna");
    LanguageFile first;
    first.open(path, kLangEnglish, shown.sink());
    EXPECT_EQ(first.lookup("Msg", "Plain"), "one");
    // A second object on the same path, so that reuse across objects is tested and not just within
    // one.
    LanguageFile again;
    again.open(path, kLangEnglish, shown.sink());
    EXPECT_EQ(again.lookup("Msg", "Plain"), "one");
    again.open(path, kLangCzech, shown.sink());
    EXPECT_EQ(again.lookup("Msg", "Plain"), "jedna");

    write("two", "dvě_");
    again.open(path, kLangEnglish, shown.sink());
    EXPECT_EQ(again.lookup("Msg", "Plain"), "two");
    // The other language has to be read anew as well; its earlier text "jedna" belongs to the old
    // bytes of the file.
    again.open(path, kLangCzech, shown.sink());
    EXPECT_EQ(again.lookup("Msg", "Plain"), "dvě_");
    // The texts read before stay with the file object that holds them.
    EXPECT_EQ(first.lookup("Msg", "Plain"), "one");

    // With the file gone, the texts read before must not stand in for it. The sink is shared by
    // all opens of this test, so the one message also shows that the earlier ones were silent.
    std::filesystem::remove(path);
    again.open(path, kLangEnglish, shown.sink());
    EXPECT_FALSE(again.hasLanguage());
    EXPECT_EQ(shown.texts.size(), 1u);
}

TEST_F(LanguageFileTest, ReadsTheEncodingTheFileDeclares) {
    Shown shown;
    LanguageFile file;
    file.open(kData + "/languages-latin1.xml", kLangGerman, shown.sink());
    EXPECT_TRUE(shown.texts.empty());
    // The umlaut and the sharp s are single bytes in Latin-1. They compare equal to this literal
    // only if they were converted by the declared encoding.
    EXPECT_EQ(file.lookup("Msg", "ErrExt"), "Grüße aus Latin-1");
}

// A language file has no use for a document type declaration: one makes the whole file unusable,
// so no entity of it is ever expanded or fetched.
TEST_F(LanguageFileTest, DocumentTypeDeclarationRefusesTheFile) {
    Shown shown;
    LanguageFile file;
    file.open(kData + "/broken-languages-entity.xml", kLangEnglish, shown.sink());
    EXPECT_EQ(shown.texts, std::vector<std::string>{brokenAt(2)});
    EXPECT_FALSE(file.hasLanguage());
    EXPECT_EQ(file.lookup("Msg", "Inner"), std::nullopt);
    EXPECT_EQ(file.lookup("Msg", "Plain"), std::nullopt);
}

// Only a regular file within the size limit is read: a device that never ends and a pipe nobody
// writes are refused at once.
TEST_F(LanguageFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    TempDir dir;
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. The type of the file has to be settled without waiting, or this test would hang.
    ASSERT_EQ(mkfifo(dir.file("fifo.xml").c_str(), 0600), 0);
    std::filesystem::copy_file(kData + "/languages-lookup.xml", dir.file("big.xml"));
    // Grows a copy of a usable language file to one byte past the limit, the smallest size that
    // has to be refused. The added bytes are zeros.
    std::filesystem::resize_file(dir.file("big.xml"), kMaxLanguageFileBytes + 1);
    std::string large = text(Msg::msgErrLangLarge);
    large.replace(large.find("%1"), 2, "50");
    // Only the oversized regular file gets the message about size, with 50 filled in as the limit.
    // The device, the pipe and the folder are reported with the same text as a missing file.
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", text(Msg::msgErrXmlLang)},
        {dir.file("fifo.xml"), text(Msg::msgErrXmlLang)},
        {dir.file("big.xml"), large},
        {dir.path().string(), text(Msg::msgErrXmlLang)},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        Shown shown;
        LanguageFile file;
        file.open(path, kLangCzech, shown.sink());
        // Comparing the whole list requires exactly one message for each path, so a refusal must
        // not be followed by a second report about broken content.
        EXPECT_EQ(shown.texts, std::vector<std::string>{expected});
        EXPECT_FALSE(file.hasLanguage());
    }
}
