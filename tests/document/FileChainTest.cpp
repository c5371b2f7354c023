#include "document/FileChain.h"
#include "TempDir.h"
#include "ZipBuilder.h"
#include "base/Settings.h"
#include "document/DeleteEntryEdit.h"
#include "document/Document.h"
#include "document/FilePrompts.h"
#include "document/IntroEdit.h"
#include "document/SaveEntryEdit.h"
#include "document/SaveTransponderEdit.h"
#include "lang/Catalogue.h"
#include "store/KindDetect.h"
#include "store/TextEncoding.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// The macro is a string literal joined to the folder at compile time; the closing slash lets the
// tests append a bare file name.
const std::string kCorpus = VELMORA_CORPUS "/openpli/";

// An edit of the kind (its intro comment), which sets the changed marker.
void edit(Document& d, Kind kind) {
    ASSERT_TRUE(d.apply(kind, std::make_unique<IntroEdit>(std::vector<std::string>{"edited"})));
}

// Answers from a script and records every text; a question or save dialog nobody scripted fails the
// test.
class ScriptedPrompts : public FilePrompts {
public:
    // Taken from the front, one for each question: true is Yes, false is No.
    std::deque<bool> answers;
    // Answers of the Yes/No/Cancel questions; without one they take the next of answers.
    std::deque<Answer> guardAnswers;
    // Paths for the save dialog, taken from the front; an empty string plays a cancelled dialog.
    std::deque<std::string> targets;
    std::vector<std::string> errors, informations, questions;
    std::vector<Kind> openedKinds;
    // Goes up with beginWait and down with endWait, so it is zero again only if the two were
    // called equally often. The fixture checks that at the end of a test, including the paths
    // where an open or save was refused.
    int waitDepth = 0;
    int progressCalls = 0;

    void error(const std::string& text) override { errors.push_back(text); }
    void information(const std::string& text) override { informations.push_back(text); }
    bool question(const std::string& text) override {
        questions.push_back(text);
        // ADD_FAILURE records the failure but does not leave the function, so an answer is still
        // needed; No is given and the front of an empty queue is never touched.
        if (answers.empty()) {
            ADD_FAILURE() << "unasked question: " << text;
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    Answer askYesNoCancel(const std::string& text) override {
        if (guardAnswers.empty())
            return question(text) ? Answer::Yes : Answer::No;
        // On the fallback path above question() records the text itself. Recording it here too
        // keeps one entry in questions for each question asked, whichever queue answers it.
        questions.push_back(text);
        const Answer a = guardAnswers.front();
        guardAnswers.pop_front();
        return a;
    }
    std::string saveTarget(Kind) override {
        // As with questions, the failure does not stop the test; the empty path then reads as a
        // cancelled dialog.
        if (targets.empty()) {
            ADD_FAILURE() << "unasked save dialog";
            return {};
        }
        std::string t = targets.front();
        targets.pop_front();
        return t;
    }
    void progress(const std::string&, const std::string&) override { ++progressCalls; }
    void beginWait() override { ++waitDepth; }
    void endWait() override { --waitDepth; }
    void opened(Kind kind) override { openedKinds.push_back(kind); }
};

// The member order matters: the document is built on the tables, and the chain on the document and
// a path inside the folder. Members are destroyed in reverse, so the chain goes before what it
// refers to, and the folder goes last.
struct Chain {
    TempDir dir;
    TuningTables tables;
    Document document{tables};
    FileChain chain{document, dir.file("Velmora.ini")};
    ScriptedPrompts prompts;
    std::vector<Document::Change> heard;

    Chain() {
        tables.defaultEncoding = "UTF-8";
        // The listener keeps a pointer to this fixture, so a Chain has to stay where it was built
        // and must not be copied.
        document.addListener([this](Document::Change c, Kind) { heard.push_back(c); });
    }
    // Runs before the members are destroyed. A leftover answer or target means that a question the
    // test counted on was never asked, which the checks in the test body could miss.
    ~Chain() {
        EXPECT_TRUE(prompts.answers.empty()) << "script not used up";
        EXPECT_TRUE(prompts.targets.empty()) << "script not used up";
        EXPECT_EQ(prompts.waitDepth, 0);
    }
    size_t entries(Kind kind) const { return tables.data(kind).entries.size(); }
    // Reads through a Settings object of its own on the same ini path, not through the chain, so
    // the value must have reached the file. A missing key gives "-", which no encoding is called.
    std::string settingsTextCode() const {
        return Settings(dir.file("Velmora.ini")).readString(ini::kGlobal, ini::kTextCode, "-");
    }
};

} // namespace

TEST(FileChainTest, OpeningATuningFileMakesItsKindCurrentAndSettled) {
    Chain c;
    edit(c.document, Kind::Satellite); // another kind's marker is not this open's business
    c.heard.clear();
    const std::string path = kCorpus + "cables.xml";
    const std::vector<Kind> opened = c.chain.open(path, c.prompts);
    EXPECT_EQ(opened, std::vector<Kind>{Kind::Cable});
    EXPECT_EQ(c.prompts.openedKinds, std::vector<Kind>{Kind::Cable});
    EXPECT_TRUE(c.prompts.errors.empty());
    EXPECT_TRUE(c.prompts.questions.empty());
    EXPECT_EQ(c.document.currentKind(), Kind::Cable);
    EXPECT_GT(c.entries(Kind::Cable), 0u);
    EXPECT_GT(c.prompts.progressCalls, 0);
    EXPECT_FALSE(c.document.isChanged(Kind::Cable));
    EXPECT_TRUE(c.document.isChanged(Kind::Satellite));
    EXPECT_EQ(c.document.statusText(Kind::Cable), "Opened file: " + path);
    EXPECT_EQ(c.document.state(Kind::Cable).path, path);
    EXPECT_EQ(c.document.state(Kind::Cable).encoding, c.tables.defaultEncoding);
    EXPECT_EQ(c.settingsTextCode(), c.tables.defaultEncoding);
    // The views hear of the new tables before the status is settled.
    ASSERT_GE(c.heard.size(), 3u);
    EXPECT_EQ(c.heard[0], Document::Change::CurrentKind);
    EXPECT_EQ(c.heard[1], Document::Change::Loaded);
}

// Every refused open shows one message and changes nothing: tables, current kind, marker, settings.
TEST(FileChainTest, ARefusedOpenChangesNothing) {
    struct Case {
        const char* what;
        std::string name;
        std::string bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"other extension", "cables.txt", "<cables/>", text(Msg::msgErrExt)},
        {"no extension", "cables", "<cables/>", text(Msg::msgErrExt)},
        {"not XML", "a.xml", "this is no xml", text(Msg::msgErrNoXml)},
        {"unknown root", "a.xml", "<?xml version=\"1.0\"?><channels/>", text(Msg::msgErrNoData)},
        {"broken after the root", "cables.xml",
         "<?xml version=\"1.0\"?>\n<cables>\n<cable name=\"x\" flags=\"0\">\n<transponder frequency=\"1\"",
         text(Msg::msgErrNoXml)},
        {"not a ZIP archive", "set.zip", "PK no archive", ""},
        // The cases a user can act on have messages of their own.
        {"empty", "a.xml", "", text(Msg::msgErrEmptyFile)},
        {"document type declaration", "a.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE cables>\n<cables/>",
         text(Msg::msgErrDoctype)},
        {"UTF-32", "a.xml", std::string("\0\0\0<\0\0\0c", 8), text(Msg::msgErrUtf32)},
        // Bytes that are not ASCII's: read, they would be told as UTF-8 and saved so.
        {"EBCDIC", "cables.xml",
         encodeText("<?xml version=\"1.0\" encoding=\"IBM037\"?>\n<cables><cable name=\"K\"/></cables>\n",
                    "IBM037"),
         text(Msg::msgErrNotAscii)},
        {"ASCII declaring EBCDIC", "cables.xml",
         "<?xml version=\"1.0\" encoding=\"IBM037\"?>\n<cables><cable name=\"K\"/></cables>\n",
         text(Msg::msgErrNotAscii)},
        {"a value that is no number", "cables.xml",
         "<?xml version=\"1.0\"?>\n<cables>\n<cable name=\"x\">\n<transponder "
         "frequency=\"1x\"/></cable></cables>",
         "cables.xml, line 4, cable network x, attribute frequency: '1x' is not a whole number."},
    };
    for (const Case& k : cases) {
        Chain c;
        c.chain.open(kCorpus + "satellites.xml", c.prompts);
        edit(c.document, Kind::Satellite);
        const size_t before = c.entries(Kind::Satellite);
        c.prompts.openedKinds.clear();
        const std::vector<Kind> opened = c.chain.open(c.dir.write(k.name, k.bytes), c.prompts);
        EXPECT_TRUE(opened.empty()) << k.what;
        ASSERT_EQ(c.prompts.errors.size(), 1u) << k.what;
        if (!k.message.empty()) {
            EXPECT_EQ(c.prompts.errors[0], k.message) << k.what;
        }
        EXPECT_TRUE(c.prompts.openedKinds.empty()) << k.what;
        EXPECT_EQ(c.document.currentKind(), Kind::Satellite) << k.what;
        EXPECT_EQ(c.entries(Kind::Satellite), before) << k.what;
        EXPECT_EQ(c.entries(Kind::Cable), 0u) << k.what;
        EXPECT_TRUE(c.document.isChanged(Kind::Satellite)) << k.what;
    }
}

// Unsaved data of the kind being opened: the question, and what each answer leads to.
TEST(FileChainTest, UnsavedDataIsReplacedOnlyWhenSavedOrLetGo) {
    struct Case {
        const char* what;
        bool yes;
        std::string target; // "" cancels the save dialog; "bad" names a folder that is not there
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"No lets it go", false, "-", true},
        {"Yes and saved", true, "saved.xml", true},
        // The user stopped it: the open does not go on behind a cancelled dialog.
        {"Yes and the dialog cancelled", true, "", false},
        {"Yes and the save failed", true, "bad", false},
    };
    for (const Case& k : cases) {
        Chain c;
        c.chain.open(kCorpus + "cables.xml", c.prompts);
        ASSERT_TRUE(c.document.apply(Kind::Cable, std::make_unique<DeleteEntryEdit>(0)));
        const size_t edited = c.entries(Kind::Cable);
        c.document.setCurrentKind(Kind::Atsc);
        c.prompts.answers.push_back(k.yes);
        if (k.yes)
            c.prompts.targets.push_back(k.target == "bad"  ? c.dir.file("missing/cables.xml")
                                        : k.target.empty() ? std::string()
                                                           : c.dir.file(k.target));
        const std::optional<Kind> loaded = c.chain.openXml(kCorpus + "cables.xml", c.prompts);
        EXPECT_EQ(c.prompts.questions, std::vector<std::string>{text(Msg::dlgCExit)}) << k.what;
        EXPECT_EQ(loaded.has_value(), k.replaced) << k.what;
        if (k.replaced) {
            EXPECT_EQ(c.entries(Kind::Cable), edited + 1) << k.what;
            EXPECT_FALSE(c.document.isChanged(Kind::Cable)) << k.what;
            EXPECT_EQ(c.document.currentKind(), Kind::Cable) << k.what;
        } else {
            EXPECT_EQ(c.entries(Kind::Cable), edited) << k.what;
            EXPECT_TRUE(c.document.isChanged(Kind::Cable)) << k.what;
            EXPECT_EQ(c.document.currentKind(), Kind::Atsc) << k.what;
            EXPECT_EQ(c.prompts.errors.size(), k.target == "bad" ? 1u : 0u) << k.what;
            EXPECT_TRUE(c.chain.openCancelled()) << k.what;
        }
        if (k.target == "saved.xml") {
            TuningTables again;
            again.load(Kind::Cable, c.dir.file("saved.xml"));
            EXPECT_EQ(again.data(Kind::Cable).entries.size(), edited) << k.what;
        }
    }
}

// A kind the user has just let go (a download asks before it starts) is loaded without a second
// question; another kind's unsaved data is still asked about.
TEST(FileChainTest, AKindLetGoIsNotAskedAboutAgain) {
    Chain c;
    c.chain.open(kCorpus + "cables.xml", c.prompts);
    ASSERT_TRUE(c.document.apply(Kind::Cable, std::make_unique<DeleteEntryEdit>(0)));
    const size_t edited = c.entries(Kind::Cable);
    EXPECT_TRUE(c.chain.load(kCorpus + "cables.xml", c.prompts, Kind::Cable).has_value());
    EXPECT_TRUE(c.prompts.questions.empty());
    EXPECT_EQ(c.entries(Kind::Cable), edited + 1);

    ASSERT_TRUE(c.document.apply(Kind::Cable, std::make_unique<DeleteEntryEdit>(0)));
    c.prompts.answers.push_back(false);
    EXPECT_TRUE(c.chain.load(kCorpus + "cables.xml", c.prompts, Kind::Satellite).has_value());
    EXPECT_EQ(c.prompts.questions, std::vector<std::string>{text(Msg::dlgCExit)});
}

// The archive's XML entries open one after the other; anything else in it is passed over.
TEST(FileChainTest, AnArchiveOpensEveryTuningFileInIt) {
    Chain c;
    const std::string zip = c.dir.file("set.zip");
    // The broken file sits between two good ones on purpose: stopping at the first error would
    // lose the terrestrial entry.
    test::writeZip(zip, {{"readme.txt", "hello"},
                         {"etc/", ""},
                         {"etc/tuxbox/cables.xml", readFile(kCorpus + "cables.xml")},
                         {"broken.xml", "no xml at all"},
                         {"terrestrial.xml", readFile(kCorpus + "terrestrial.xml")}});
    const std::vector<Kind> opened = c.chain.open(zip, c.prompts);
    EXPECT_EQ(opened, (std::vector<Kind>{Kind::Cable, Kind::Terrestrial}));
    // The broken entry is named in one message at the end, and the entry after it still opened.
    EXPECT_EQ(c.prompts.errors, std::vector<std::string>{text(Msg::msgErrZipEntries) +
                                                         "\nbroken.xml: " + text(Msg::msgErrNoXml)});
    // Opening an entry makes its kind current, so after a whole archive the kind opened last stays
    // current.
    EXPECT_EQ(c.document.currentKind(), Kind::Terrestrial);
    const KindDocument& cables = c.document.state(Kind::Cable);
    EXPECT_EQ(cables.archive, zip);
    EXPECT_EQ(cables.archiveEntry, "etc/tuxbox/cables.xml");
    // The status names the archive and the entry, not the temporary copy.
    EXPECT_EQ(c.document.statusText(Kind::Cable), "Opened file: set.zip: etc/tuxbox/cables.xml");
    // The extracted copy is gone with its private folder once opened.
    EXPECT_FALSE(fs::exists(fs::path(cables.path).parent_path()));

    // An archive without any XML entry opens nothing and gives a single message. A second fixture
    // keeps the error of the first archive out of the comparison.
    Chain none;
    const std::string empty = none.dir.file("empty.zip");
    test::writeZip(empty, {{"readme.txt", "hello"}});
    EXPECT_TRUE(none.chain.open(empty, none.prompts).empty());
    EXPECT_EQ(none.prompts.errors, std::vector<std::string>{text(Msg::msgErrNoXml)});
}

// Files from other systems carry their extensions in capitals: the letter case does not matter,
// neither for the file nor for the entries of an archive.
TEST(FileChainTest, ExtensionsInAnyLetterCaseOpen) {
    Chain c;
    EXPECT_EQ(c.chain.open(c.dir.write("CABLES.XML", readFile(kCorpus + "cables.xml")), c.prompts),
              std::vector<Kind>{Kind::Cable});
    const std::string zip = c.dir.file("Backup.ZIP");
    // Both the archive's name and the entry's name are in mixed case, so the two extension checks
    // are tested by one open.
    test::writeZip(zip, {{"Terrestrial.Xml", readFile(kCorpus + "terrestrial.xml")}});
    EXPECT_EQ(c.chain.open(zip, c.prompts), std::vector<Kind>{Kind::Terrestrial});
    EXPECT_EQ(c.prompts.errors, std::vector<std::string>{});
}

TEST(FileChainTest, SavingWritesTheKindSettlesItAndPutsTheCursorBack) {
    Chain c;
    c.chain.open(kCorpus + "satellites.xml", c.prompts);
    KindData& d = c.tables.data(Kind::Satellite);
    c.document.setCursor(Kind::Satellite, {3, 2});
    const int32_t entryId = d.entries[3].id;
    const int32_t transId = d.entries[3].transponders[2].id;
    edit(c.document, Kind::Satellite);
    // The views hand over their texts before the write: the intro comment box here.
    c.document.addListener([&](Document::Change change, Kind kind) {
        if (change == Document::Change::Writing && kind == Kind::Satellite)
            d.intro = {"", "from the box", ""};
    });
    const std::string target = c.dir.file("out.xml");
    c.prompts.targets.push_back(target);
    EXPECT_EQ(c.chain.saveCurrent(c.prompts), FileChain::SaveOutcome::Saved);
    EXPECT_FALSE(c.document.isChanged(Kind::Satellite));
    EXPECT_EQ(c.document.statusText(Kind::Satellite), "File saved as: " + target);
    EXPECT_EQ(c.document.state(Kind::Satellite).path, target);
    const KindCursor cursor = c.document.cursor(Kind::Satellite);
    EXPECT_EQ(d.entries[cursor.entry].id, entryId);
    EXPECT_EQ(d.entries[cursor.entry].transponders[cursor.transponder].id, transId);
    EXPECT_NE(readFile(target).find("from the box"), std::string::npos);
    // The writer drops the empty first and last intro lines.
    EXPECT_EQ(d.intro, std::vector<std::string>{"from the box"});
}

TEST(FileChainTest, ASaveThatDoesNotHappenKeepsTheMarker) {
    Chain c;
    c.chain.open(kCorpus + "atsc.xml", c.prompts);
    edit(c.document, Kind::Atsc);

    c.prompts.targets.push_back("");
    EXPECT_EQ(c.chain.saveCurrent(c.prompts), FileChain::SaveOutcome::Cancelled);
    EXPECT_TRUE(c.document.isChanged(Kind::Atsc));

    // A file already there stays exactly as it was when the write fails.
    const std::string target = c.dir.write("atsc.xml", "keep me");
    c.tables.setEncoding(Kind::Atsc, "no-such-encoding");
    c.prompts.targets.push_back(target);
    c.prompts.answers.push_back(true); // replace the file that is there
    EXPECT_EQ(c.chain.saveCurrent(c.prompts), FileChain::SaveOutcome::Failed);
    EXPECT_TRUE(c.document.isChanged(Kind::Atsc));
    EXPECT_EQ(c.prompts.errors.size(), 1u);
    EXPECT_EQ(readFile(target), "keep me");
    EXPECT_EQ(c.document.statusText(Kind::Atsc), text(Msg::sbMainChange));

    c.tables.deleteAll(Kind::Atsc);
    EXPECT_EQ(c.chain.saveCurrent(c.prompts), FileChain::SaveOutcome::Empty);
    EXPECT_EQ(c.prompts.informations, std::vector<std::string>{text(Msg::msgDBEmptySt)});
}

// Cancel keeps the unsaved data and stops an archive's open before its next entries.
TEST(FileChainTest, CancelKeepsTheDataAndStopsTheWholeArchive) {
    Chain c;
    c.chain.open(kCorpus + "atsc.xml", c.prompts);
    ASSERT_TRUE(c.document.apply(Kind::Atsc, std::make_unique<DeleteEntryEdit>(0)));
    const std::string zip = c.dir.file("set.zip");
    test::writeZip(zip, {{"atsc.xml", readFile(kCorpus + "atsc.xml")},
                         {"terrestrial.xml", readFile(kCorpus + "terrestrial.xml")}});
    c.prompts.guardAnswers.push_back(FilePrompts::Answer::Cancel);
    EXPECT_TRUE(c.chain.open(zip, c.prompts).empty());
    EXPECT_TRUE(c.chain.openCancelled());
    EXPECT_EQ(c.entries(Kind::Atsc), 2u);
    EXPECT_EQ(c.entries(Kind::Terrestrial), 0u);
    EXPECT_TRUE(c.document.isChanged(Kind::Atsc));
    EXPECT_EQ(c.document.currentKind(), Kind::Atsc);
    EXPECT_TRUE(c.prompts.errors.empty());
}

// A comment character the kind's encoding lacks: No writes nothing, Yes writes UTF-8 and the kind
// keeps it.
TEST(FileChainTest, AnUnencodableCommentAsksForUtf8) {
    Chain c;
    const std::string in = c.dir.write("c.xml", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                                                "<cables><cable name=\"K\xF6ln\"/></cables>");
    c.chain.open(in, c.prompts);
    EntryRow changed = c.tables.data(Kind::Cable).entries.at(0);
    changed.transponders.clear();
    changed.comment = "\xD0\x9C";
    ASSERT_TRUE(c.document.apply(Kind::Cable, std::make_unique<SaveEntryEdit>(std::move(changed))));
    const std::string target = c.dir.write("out.xml", "old");
    c.prompts.targets.push_back(target);
    c.prompts.answers.push_back(true); // replace the file that is there
    c.prompts.answers.push_back(false);
    EXPECT_EQ(c.chain.saveCurrent(c.prompts), FileChain::SaveOutcome::Cancelled);
    EXPECT_EQ(readFile(target), "old");
    ASSERT_EQ(c.prompts.questions.size(), 2u);
    EXPECT_EQ(
        c.prompts.questions[1],
        "The character \"\xD0\x9C\" (U+041C) in the comment of \"K\xC3\xB6ln\" cannot be written in the "
        "encoding iso-8859-1: in a comment a character reference is no character. Do you want to save "
        "this file in UTF-8 instead? No cancels the save and writes nothing.");
    EXPECT_TRUE(c.document.isChanged(Kind::Cable));

    c.prompts.targets.push_back(target);
    c.prompts.answers.push_back(true);
    c.prompts.answers.push_back(true);
    EXPECT_EQ(c.chain.saveCurrent(c.prompts), FileChain::SaveOutcome::Saved);
    EXPECT_NE(readFile(target).find("encoding=\"UTF-8\""), std::string::npos);
    EXPECT_NE(readFile(target).find("\xD0\x9C"), std::string::npos);
    EXPECT_EQ(c.tables.encodingOf(Kind::Cable), "UTF-8");
}

// Exact duplicate transponders open, and one message names them with the grid's values.
TEST(FileChainTest, DuplicatesOpenAndAreNamedInOneMessage) {
    Chain c;
    const std::string path = c.dir.write(
        "dup.xml", "<satellites><sat name=\"Astra\" position=\"192\">"
                   "<transponder frequency=\"11494000\" symbol_rate=\"22000\" polarization=\"0\"/>"
                   "<transponder frequency=\"10700000\" symbol_rate=\"22000\" polarization=\"0\"/>"
                   "<transponder frequency=\"11494000\" symbol_rate=\"22000\" polarization=\"0\"/></sat>"
                   "<sat name=\"Hot\" position=\"130\"><transponder frequency=\"1\" polarization=\"1\"/>"
                   "<transponder frequency=\"1\" polarization=\"1\"/></sat></satellites>");
    EXPECT_EQ(c.chain.open(path, c.prompts), std::vector<Kind>{Kind::Satellite});
    EXPECT_EQ(c.tables.data(Kind::Satellite).entries.at(0).transponders.size(), 3u);
    ASSERT_EQ(c.prompts.informations.size(), 1u);
    EXPECT_EQ(c.prompts.informations[0],
              formatText(Msg::msgDuplicatesMarked, {"2", "Astra: 11 494 000 0; Hot: 1 1"}));
    EXPECT_TRUE(c.prompts.errors.empty());

    // The document keeps the repeating rows for the grid to mark, not the rows they repeat.
    const auto marked = [&](size_t entry, size_t row) {
        const EntryRow& e = c.tables.data(Kind::Satellite).entries.at(entry);
        return c.document.isOpenedDuplicate(Kind::Satellite, e.id, e.transponders.at(row));
    };
    EXPECT_FALSE(marked(0, 0));
    EXPECT_FALSE(marked(0, 1));
    EXPECT_TRUE(marked(0, 2));
    EXPECT_FALSE(marked(1, 0));
    EXPECT_TRUE(marked(1, 1));
    // A changed row is no duplicate of the file any more; undone, it is again.
    TransponderRow changed = c.tables.data(Kind::Satellite).entries[0].transponders[2];
    changed.ints.set(findColumn(kindDesc(Kind::Satellite).transponder, "symbol_rate")->slot, 27500);
    ASSERT_TRUE(c.document.apply(Kind::Satellite, std::make_unique<SaveTransponderEdit>(0, changed)));
    EXPECT_FALSE(marked(0, 2));
    c.document.undo(Kind::Satellite);
    EXPECT_TRUE(marked(0, 2));
    // The next open of the kind forgets them.
    c.chain.open(c.dir.write("plain.xml",
                             "<satellites><sat name=\"Astra\" position=\"192\">"
                             "<transponder frequency=\"1\" polarization=\"1\"/>"
                             "<transponder frequency=\"2\" polarization=\"1\"/></sat></satellites>"),
                 c.prompts);
    EXPECT_TRUE(c.document.state(Kind::Satellite).duplicates.empty());
    EXPECT_FALSE(marked(0, 1));
    EXPECT_EQ(c.prompts.informations.size(), 1u);
}

// A save over an existing file that is not the kind's own asks first, naming the kind that file
// holds; No writes nothing. The kind's own file is saved over without a question.
TEST(FileChainTest, ASaveAsksBeforeItReplacesAnotherFile) {
    Chain c;
    const std::string own = c.dir.write("mine.xml", "<cables><cable name=\"A\"/></cables>");
    c.chain.open(own, c.prompts);
    edit(c.document, Kind::Cable);
    const std::string sats =
        c.dir.write("satellites.xml", "<satellites><sat name=\"S\" position=\"1\"/></satellites>");
    c.prompts.targets.push_back(sats);
    c.prompts.answers.push_back(false);
    EXPECT_EQ(c.chain.saveCurrent(c.prompts), FileChain::SaveOutcome::Cancelled);
    ASSERT_EQ(c.prompts.questions.size(), 1u);
    EXPECT_EQ(c.prompts.questions[0], formatText(Msg::dlgReplaceOtherKind, {sats, "satellites", "cables"}));
    EXPECT_NE(readFile(sats).find("<satellites>"), std::string::npos);
    EXPECT_TRUE(c.document.isChanged(Kind::Cable));

    const std::string other = c.dir.write("other.xml", "some text");
    c.prompts.targets.push_back(other);
    c.prompts.answers.push_back(true);
    EXPECT_EQ(c.chain.saveCurrent(c.prompts), FileChain::SaveOutcome::Saved);
    EXPECT_EQ(c.prompts.questions.back(), formatText(Msg::dlgReplaceFile, {other}));
    EXPECT_NE(readFile(other).find("<cables>"), std::string::npos);

    // Now other.xml is the kind's own file; a file not there yet needs no question either.
    const size_t asked = c.prompts.questions.size();
    c.prompts.targets.push_back(other);
    EXPECT_EQ(c.chain.saveCurrent(c.prompts), FileChain::SaveOutcome::Saved);
    c.prompts.targets.push_back(c.dir.file("new.xml"));
    EXPECT_EQ(c.chain.saveCurrent(c.prompts), FileChain::SaveOutcome::Saved);
    EXPECT_EQ(c.prompts.questions.size(), asked);
}

// Cancel at the second question of an archive's open: the kind the first entry had replaced comes
// back whole (rows, undo steps, file name, changed marker), the second was never touched, and the
// current kind and encoding are as before.
TEST(FileChainTest, ACancelledArchiveOpenGivesBackEveryKindItTook) {
    Chain c;
    const std::string cables = c.dir.write("mine.xml", "<cables><cable name=\"Mine\"/></cables>");
    c.chain.open(cables, c.prompts);
    edit(c.document, Kind::Cable);
    const std::string sats =
        c.dir.write("sat.xml", "<satellites><sat name=\"S\" position=\"1\"/></satellites>");
    c.chain.open(sats, c.prompts);
    ASSERT_TRUE(
        c.document.apply(Kind::Satellite, std::make_unique<IntroEdit>(std::vector<std::string>{"my intro"})));
    const std::string encoding = c.tables.defaultEncoding;

    const std::string zip = c.dir.file("set.zip");
    test::writeZip(zip, {{"cables.xml", readFile(kCorpus + "cables.xml")},
                         {"satellites.xml", readFile(kCorpus + "satellites.xml")}});
    c.prompts.guardAnswers = {FilePrompts::Answer::No, FilePrompts::Answer::Cancel};
    EXPECT_TRUE(c.chain.open(zip, c.prompts).empty());
    EXPECT_TRUE(c.chain.openCancelled());
    ASSERT_EQ(c.prompts.questions.size(), 2u);

    const KindData& cableData = c.tables.data(Kind::Cable);
    ASSERT_EQ(cableData.entries.size(), 1u);
    EXPECT_EQ(cableData.entries[0].texts[kNameSlot], "Mine");
    EXPECT_EQ(cableData.intro, std::vector<std::string>{"edited"});
    EXPECT_TRUE(c.document.isChanged(Kind::Cable));
    EXPECT_TRUE(c.document.history().canUndo(Kind::Cable));
    EXPECT_EQ(c.document.state(Kind::Cable).path, cables);
    EXPECT_TRUE(c.document.state(Kind::Cable).archive.empty());
    EXPECT_EQ(c.document.cursor(Kind::Cable).entry, 0);
    EXPECT_EQ(c.tables.data(Kind::Satellite).intro, std::vector<std::string>{"my intro"});
    EXPECT_TRUE(c.document.isChanged(Kind::Satellite));
    EXPECT_EQ(c.document.currentKind(), Kind::Satellite);
    EXPECT_EQ(c.tables.defaultEncoding, encoding);
    // Undo still works on the rows it was made on, and a save writes them.
    c.document.undo(Kind::Cable);
    EXPECT_FALSE(c.document.isChanged(Kind::Cable));
}
