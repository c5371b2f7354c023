// Inputs the fuzzers under fuzz/ found, cut down to the smallest that shows the fault, each with
// the behaviour that now holds.
#include "TempDir.h"
#include "base/Errors.h"
#include "store/KindDetect.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

using namespace velmora;

// An encoding iconv knows but that does not write "<?xml" as plain text (UTF-7 writes "<" as
// "+ADw-"). The file reads, since its bytes are plain ASCII; saving it in its own encoding used to
// write a file that nothing could open again, the editor included. Now the save is refused
// before anything is written, and encodings whose declaration reads back still save.
TEST(FuzzFindings, SaveRefusesAnEncodingWhoseDeclarationWouldNotReadBack) {
    struct Case {
        const char* encoding;
        bool saves;
    };
    const Case cases[] = {{"UTF7", false},  {"UTF-7", false},     {"IBM037", false},
                          {"UTF-16", true}, {"iso-8859-1", true}, {"UTF-8", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        TempDir dir;
        TuningTables dm;
        dm.defaultEncoding = c.encoding;
        EntryRow entry = dm.newEntry(Kind::Terrestrial);
        entry.texts[kNameSlot] = "T";
        dm.insertEntry(Kind::Terrestrial, std::move(entry));
        const std::string out = dir.file("out.xml");
        if (!c.saves) {
            try {
                dm.save(Kind::Terrestrial, out);
                FAIL() << "saved";
            } catch (const EncodingError& e) {
                EXPECT_NE(std::string(e.what()).find(c.encoding), std::string::npos) << e.what();
            }
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        dm.save(Kind::Terrestrial, out);
        const Detection d = detectKind(out);
        ASSERT_EQ(d.status, Detection::Found);
        EXPECT_EQ(d.kind, Kind::Terrestrial);
        TuningTables again;
        again.load(Kind::Terrestrial, out);
        EXPECT_EQ(again.defaultEncoding, c.encoding);
        ASSERT_EQ(again.data(Kind::Terrestrial).entries.size(), 1u);
        EXPECT_EQ(again.data(Kind::Terrestrial).entries[0].texts[kNameSlot], "T");
    }
}

// The found file itself: it loaded, and its save was refused, since UTF-7 writes the declaration
// in other bytes than ASCII. It is refused at open now, by detection and reading alike, with
// nothing of the tables changed.
TEST(FuzzFindings, Utf7FileIsRefusedAtOpen) {
    TempDir dir;
    const std::string in = dir.write(
        "in.xml",
        "<?xml version=\"1.\" encoding=\"UTF7\"?><locations><terrestrial></terrestrial></locations>");
    const Detection d = detectKind(in);
    EXPECT_EQ(d.status, Detection::NotXml);
    EXPECT_EQ(d.problem, XmlSyntaxError::Problem::NotAscii);
    TuningTables dm;
    dm.defaultEncoding = "before";
    try {
        dm.load(Kind::Terrestrial, in);
        ADD_FAILURE() << "read";
    } catch (const XmlSyntaxError& e) {
        EXPECT_EQ(e.problem(), XmlSyntaxError::Problem::NotAscii);
    }
    EXPECT_EQ(dm.defaultEncoding, "before");
    EXPECT_TRUE(dm.data(Kind::Terrestrial).entries.empty());
}

// A bare <transponder/> is a transponder (the receiver reads it as one). It was also kept as an
// element the reader did not understand, so a save wrote it twice and the saved file held one
// transponder more than the file it came from.
TEST(FuzzFindings, BareTransponderElementIsReadOnceAndSavedOnce) {
    TempDir dir;
    const std::string in =
        dir.write("in.xml", "<cables>\n<cable name=\"C\" flags=\"9\">\n"
                            "<transponder frequency=\"114000\" symbol_rate=\"6900000\"/>\n<transponder />\n"
                            "</cable>\n</cables>\n");
    TuningTables dm;
    dm.load(Kind::Cable, in);
    ASSERT_EQ(dm.data(Kind::Cable).entries.at(0).transponders.size(), 2u);
    const std::string out = dir.file("out.xml");
    dm.save(Kind::Cable, out);
    TuningTables again;
    again.load(Kind::Cable, out);
    EXPECT_EQ(again.data(Kind::Cable).entries.at(0).transponders.size(), 2u);
}
