// The base a comparison is three-way with: the file each kind was last loaded from, kept by the
// file chain.
#include "TempDir.h"
#include "document/Document.h"
#include "document/FileChain.h"
#include "document/FilePrompts.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Answers nothing: these loads ask no question.
class QuietPrompts : public FilePrompts {
public:
    std::vector<std::string> errors;
    void error(const std::string& text) override { errors.push_back(text); }
    void information(const std::string&) override {}
    bool question(const std::string&) override { return false; }
    Answer askYesNoCancel(const std::string&) override { return Answer::No; }
    std::string saveTarget(Kind) override { return {}; }
    void progress(const std::string&, const std::string&) override {}
    void beginWait() override {}
    void endWait() override {}
    void opened(Kind) override {}
};

const std::string kA = "<satellites><sat name=\"A\" flags=\"0\" position=\"1\"/></satellites>\n";
const std::string kB = "<satellites><sat name=\"B\" flags=\"0\" position=\"2\"/></satellites>\n";

TEST(KeptBase, EachLoadKeepsItsFileAndAFailedOneKeepsTheLastGood) {
    TempDir dir;
    TuningTables tables;
    Document document(tables);
    FileChain chain(document, dir.file("Velmora.ini"));
    QuietPrompts prompts;
    EXPECT_EQ(chain.keptBase(Kind::Satellite), std::nullopt); // off until given a folder
    chain.keepBasesIn(dir.file("bases"));
    EXPECT_EQ(chain.keptBase(Kind::Satellite), std::nullopt);

    ASSERT_TRUE(chain.load(dir.write("a.xml", kA), prompts));
    ASSERT_TRUE(chain.keptBase(Kind::Satellite));
    EXPECT_EQ(readFile(*chain.keptBase(Kind::Satellite)), kA);
    ASSERT_TRUE(chain.load(dir.write("b.xml", kB), prompts));
    EXPECT_EQ(readFile(*chain.keptBase(Kind::Satellite)), kB);

    // A file that does not read changes nothing, its base neither.
    EXPECT_FALSE(chain.load(dir.write("broken.xml", "<satellites><sat"), prompts));
    EXPECT_FALSE(prompts.errors.empty());
    EXPECT_EQ(readFile(*chain.keptBase(Kind::Satellite)), kB);
    // Each kind keeps its own.
    EXPECT_EQ(chain.keptBase(Kind::Cable), std::nullopt);
}

TEST(KeptBase, ABaseThatCannotBeWrittenIsNoneRatherThanAnOldOne) {
    TempDir dir;
    TuningTables tables;
    Document document(tables);
    FileChain chain(document, dir.file("Velmora.ini"));
    QuietPrompts prompts;
    chain.keepBasesIn(dir.file("bases"));
    ASSERT_TRUE(chain.load(dir.write("a.xml", kA), prompts));
    ASSERT_TRUE(chain.keptBase(Kind::Satellite));
    // The folder becomes a file: the next copy fails, and the old base must not stand for B.
    std::filesystem::remove_all(dir.file("bases"));
    dir.write("bases", "not a folder");
    ASSERT_TRUE(chain.load(dir.write("b.xml", kB), prompts));
    EXPECT_EQ(chain.keptBase(Kind::Satellite), std::nullopt);
    EXPECT_EQ(tables.data(Kind::Satellite).entries.at(0).texts[kNameSlot], "B");
}

} // namespace
