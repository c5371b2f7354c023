/*
 * Checks what a tuning file keeps when it is loaded and saved: comments, unknown elements and
 * attributes, absent attributes and the encoding. Most tests pass a small document through
 * resaveText, often twice, so that the second round reads what the first one wrote and a change
 * that grows with each save shows up. They then compare the written text, cut down by body, or
 * look into the tables of the last round. The tests on encodings and on the intro comment mostly
 * work on TuningTables directly, since they need several files, edited tables or a save that
 * fails.
 */
#include "ColumnSlots.h"
#include "ReceiverModel.h"
#include "TempDir.h"
#include "base/Errors.h"
#include "store/TextEncoding.h"
#include "store/TuningTables.h"
#include "store/TuningWriter.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The written file from the root on, with CR LF shown as \n and without the generated-by line.
std::string body(const std::string& file) {
    // Folds CR LF into \n but keeps a CR that stands alone. The result then starts after the first
    // line break, which drops the declaration, and ends before the last generated-by comment.
    // Without such a comment end is npos, and substr runs to the end of the text.
    std::string out;
    for (size_t i = 0; i < file.size(); ++i)
        if (!(file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n'))
            out += file[i];
    const size_t start = out.find('\n') + 1;
    const size_t end = out.rfind("<!-- This file was generated");
    return out.substr(start, end - start);
}

// Reads and saves the text; the saves write the program's own layout, as for data that holds no
// file (the file's layout is kept by LayoutKeepingTest).
std::string resaveText(Kind kind, const std::string& xml, TuningTables* keep = nullptr, int saves = 1) {
    TempDir dir;
    TuningTables local;
    // With keep, the caller can inspect the tables after the last round; without it they are
    // thrown away. The same object serves all rounds, so a load has to replace what the round
    // before left in it.
    TuningTables& dm = keep ? *keep : local;
    std::string in = dir.write("in.xml", xml);
    for (int i = 0; i < saves; ++i) {
        // The order matters: the load brings in the layout of the file, and it must be dropped
        // before the save, or the save would follow that layout. As the output becomes the next
        // input, saves = 2 shows whether a written file comes out the same again. At least one
        // round is needed, since out.xml is read at the end.
        dm.load(kind, in);
        dropFileLayout(dm.data(kind));
        dm.save(kind, dir.file("out.xml"));
        in = dir.write("in.xml", readFile(dir.file("out.xml")));
    }
    return readFile(dir.file("out.xml"));
}

// Moves on by one character after a hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(KeptAsWritten, CommentsBetweenEntriesGoWithTheEntryThatFollows) {
    const std::string in = kDecl + R"(<!-- first -->
<!-- second
  of two -->
<satellites>
<!-- about B --><sat name="B" position="20"/>
<!-- about A, one --><!-- about A, two -->
<sat name="A" position="10"/>
<!-- at the end -->
</satellites>
<!-- after the root -->)";
    // Comments ahead of the root become the intro, those between entries stay with the next entry,
    // and those after the last entry or after the root keep their places. The entries also stay in
    // file order, B before A, although A has the smaller position.
    TuningTables dm;
    const std::string out = resaveText(Kind::Satellite, in, &dm, 2);
    EXPECT_EQ(body(out), "<!--\n first \n-->\n"
                         "<!--\n second\n  of two \n-->\n"
                         "<satellites>\n"
                         "    <!-- about B -->\n"
                         "    <sat name=\"B\" flags=\"0\" position=\"20\">\n    </sat>\n"
                         "    <!-- about A, one -->\n"
                         "    <!-- about A, two -->\n"
                         "    <sat name=\"A\" flags=\"0\" position=\"10\">\n    </sat>\n"
                         "    <!-- at the end -->\n"
                         "</satellites>\n"
                         "<!-- after the root -->\n");
    // The Intro Comment page shows both comments, parted by the break line.
    EXPECT_EQ(dm.data(Kind::Satellite).intro,
              (std::vector<std::string>{" first ", std::string(kIntroBreak), " second", "  of two "}));
    // The second round reads a file that already has the generated-by comment. It must be
    // recognised and replaced; kept like other comments, it would be there twice.
    EXPECT_EQ(occurrences(out, "This file was generated"), 1u);
}

TEST(KeptAsWritten, IntroCommentsAreWrittenAsTheEditorHoldsThem) {
    TempDir dir;
    TuningTables dm;
    dm.defaultEncoding = "UTF-8";
    dm.insertEntry(Kind::Atsc, dm.newEntry(Kind::Atsc));
    const std::string brk(kIntroBreak);
    // Empty lines at both ends of a comment go, and breaks with nothing between them shrink to
    // one. The nine lines here become "one", the break and "two". The save also changes the
    // tables, so the editor and the file hold the same text afterwards.
    dm.data(Kind::Atsc).intro = {"", "one", "", brk, brk, "", brk, "two", ""};
    dm.save(Kind::Atsc, dir.file("a.xml"));
    EXPECT_EQ(dm.data(Kind::Atsc).intro, (std::vector<std::string>{"one", brk, "two"}));
    EXPECT_NE(readFile(dir.file("a.xml")).find("<!--\r\none\r\n-->\r\n<!--\r\ntwo\r\n-->\r\n<locations>"),
              std::string::npos);
}

TEST(KeptAsWritten, LongCommentsAreNotCut) {
    const std::string longText(450, 'x');
    const std::string in = kDecl + "<cables><cable name=\"N\"><!--" + longText +
                           "--><transponder frequency=\"1\" symbol_rate=\"2\"/><!--" + longText +
                           "--><!--y--></cable></cables>";
    TuningTables dm;
    resaveText(Kind::Cable, in, &dm, 2);
    const EntryRow& e = dm.data(Kind::Cable).entries.at(0);
    // The writer's blanks around the text are all a save adds.
    EXPECT_EQ(e.comment, " " + longText + " ");
    // The two comments behind the transponder are joined into one, with a single blank between the
    // long text and y.
    EXPECT_EQ(e.transponders.at(0).comment, " " + longText + " y ");
}

TEST(KeptAsWritten, ElementsThatAreNoEntriesOrTranspondersStayAsWritten) {
    // Holds both sorts of element: other and tp are taken as an entry and its transponder, and
    // come out under the names sat and transponder. The elements meta, service and info are no
    // entries or transponders and keep their text, child elements and place. The root keeps its
    // attributes and its namespace declaration.
    const std::string in = kDecl + R"(<satellites xmlns:v="urn:v" v:list="7" version="2">
<meta version="1"/>
<sat name="B" position="20"><service sid="5" type="1"><x/></service><transponder frequency="1" symbol_rate="2" polarization="0"/></sat>
<other name="A" position="10"><tp frequency="3" symbol_rate="4" polarization="1"/></other>
<info>text &amp; more</info>
</satellites>)";
    TuningTables dm;
    const std::string out = resaveText(Kind::Satellite, in, &dm, 2);
    EXPECT_EQ(body(out), "<satellites xmlns:v=\"urn:v\" v:list=\"7\" version=\"2\">\n"
                         "    <meta version=\"1\"/>\n"
                         "    <sat name=\"B\" flags=\"0\" position=\"20\">\n"
                         "        <service sid=\"5\" type=\"1\"><x/></service>\n"
                         "        <transponder frequency=\"1\" symbol_rate=\"2\" polarization=\"0\"/>\n"
                         "    </sat>\n"
                         "    <sat name=\"A\" flags=\"0\" position=\"10\">\n"
                         "        <transponder frequency=\"3\" symbol_rate=\"4\" polarization=\"1\"/>\n"
                         "    </sat>\n"
                         "    <info>text &amp; more</info>\n"
                         "</satellites>\n");
    const auto& entries = dm.data(Kind::Satellite).entries;
    ASSERT_EQ(entries.size(), 2u);
    // The service element must not be counted as a second transponder beside the real one.
    EXPECT_EQ(entries[0].transponders.size(), 1u);
}

TEST(KeptAsWritten, InactiveTranspondersKeepAttributesOfNoColumn) {
    // To the XML parser all this is plain comment text, so it may hold things that no real element
    // could: a prefix without a declaration, a bare "<", a reference to character 0 and an
    // undeclared entity. Those four attributes are left out on saving, since the transponder could
    // not be read as an element with them.
    const std::string in = kDecl + R"(<locations><terrestrial name="T">
<!-- <transponder centre_frequency="474000000" plp_id="2" note="a&amp;b" x:y="1" bad="<" nul="&#0;" e="&e;" bandwidth="1"/> Ch 21 -->
</terrestrial></locations>)";
    TuningTables dm;
    const std::string out = resaveText(Kind::Terrestrial, in, &dm, 2);
    // Attributes with a column come first, in the writer's order, so bandwidth moves ahead of
    // plp_id; note follows them. The text behind the element, "Ch 21", becomes a comment of its
    // own.
    EXPECT_NE(body(out).find("<!-- <transponder centre_frequency=\"474000000\" bandwidth=\"1\" plp_id=\"2\" "
                             "note=\"a&amp;b\"/> --><!-- Ch 21 -->"),
              std::string::npos)
        << body(out);
    // plp_id has a column; note has none and is kept as written.
    EXPECT_EQ(dm.data(Kind::Terrestrial).entries.at(0).transponders.at(0).extra, " note=\"a&amp;b\"");
    EXPECT_EQ(dm.data(Kind::Terrestrial)
                  .entries.at(0)
                  .transponders.at(0)
                  .ints.get(test::transponderSlot(Kind::Terrestrial, "TPlpId")),
              2);
}

// Some attributes are written even when the input lacks them, with the value 0: frequency,
// symbol_rate and polarization for satellite, for example. Others, such as is_id, inversion or
// plp_id, appear only where they were given. An absent one must not come back as 0, as that would
// state a value the file never had.
TEST(KeptAsWritten, AbsentTransponderAttributesStayAbsent) {
    struct Case {
        Kind kind;
        std::string in;
        std::string written;
    };
    const Case cases[] = {
        {Kind::Satellite,
         "<satellites><sat name=\"S\"><transponder frequency=\"1\"/><transponder "
         "is_id=\"3\"/></sat></satellites>",
         "<transponder frequency=\"1\" symbol_rate=\"0\" polarization=\"0\"/>\n"
         "        <transponder frequency=\"0\" symbol_rate=\"0\" polarization=\"0\" is_id=\"3\"/>"},
        {Kind::Cable,
         "<cables><cable name=\"C\"><transponder frequency=\"1\" inversion=\"1\"/></cable></cables>",
         "<transponder frequency=\"1\" symbol_rate=\"0\" inversion=\"1\"/>"},
        {Kind::Terrestrial,
         "<locations><terrestrial name=\"T\"><transponder centre_frequency=\"1\" plp_id=\"1\"/><!-- "
         "<transponder centre_frequency=\"2\"/> --></terrestrial></locations>",
         "<transponder centre_frequency=\"1\" plp_id=\"1\"/>\n        <!-- <transponder "
         "centre_frequency=\"2\"/> -->"},
        {Kind::Atsc, "<locations><atsc name=\"A\"><transponder modulation=\"7\"/></atsc></locations>",
         "<transponder frequency=\"0\" modulation=\"7\"/>"},
    };
    for (const Case& c : cases) {
        // The second round reads the zeros the first one wrote; they must not bring in further
        // attributes.
        const std::string out = resaveText(c.kind, kDecl + c.in, nullptr, 2);
        EXPECT_NE(body(out).find(c.written), std::string::npos) << body(out);
    }
}

TEST(KeptAsWritten, BigEndianUtf16StaysBigEndian) {
    // The declaration says UTF-16 without a byte order, so the order has to be remembered from the
    // bytes of the file for the save to use it again.
    const std::string utf8 =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<cables><cable name=\"Köln\"/></cables>";
    for (const bool big : {true, false}) {
        SCOPED_TRACE(big);
        const std::string bytes = encodeText(utf8, big ? "UTF-16BE" : "UTF-16LE");
        const std::string bom = big ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
        TuningTables dm;
        const std::string out = resaveText(Kind::Cable, bytes, &dm, 2);
        EXPECT_EQ(out.substr(0, 2), bom);
        EXPECT_EQ(dm.data(Kind::Cable).entries.at(0).texts[kNameSlot], "Köln");
        // The declared name stays the plain UTF-16 for both orders; the mark alone tells them
        // apart.
        EXPECT_EQ(sniffDeclaration(out).encoding, "UTF-16");
    }
}

TEST(KeptAsWritten, EachKindIsSavedInTheEncodingOfItsOwnFile) {
    TempDir dir;
    TuningTables dm;
    dm.defaultEncoding = "UTF-8";
    // \xF6 is the single byte for the letter in iso-8859-1. The check on the saved file looks for
    // that same byte, as UTF-8 would need two.
    dm.load(
        Kind::Cable,
        dir.write(
            "c.xml",
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<cables><cable name=\"K\xF6ln\"/></cables>"));
    dm.load(Kind::Terrestrial,
            dir.write("t.xml", kDecl + "<locations><terrestrial name=\"T\"/></locations>"));
    // The default was set before the loads, and neither file's encoding replaces it; the cable
    // file's encoding is held for its kind alone.
    EXPECT_EQ(dm.defaultEncoding, "UTF-8");
    EXPECT_EQ(dm.encodingOf(Kind::Cable), "iso-8859-1");
    dm.save(Kind::Cable, dir.file("c2.xml"));
    EXPECT_EQ(sniffDeclarationOfFile(dir.file("c2.xml")).encoding, "iso-8859-1");
    EXPECT_NE(readFile(dir.file("c2.xml")).find("K\xF6ln"), std::string::npos);
    // A kind that holds no file is written in the settings' encoding.
    dm.defaultEncoding = "windows-1250";
    dm.insertEntry(Kind::Atsc, dm.newEntry(Kind::Atsc));
    EXPECT_EQ(dm.encodingOf(Kind::Atsc), "windows-1250");
    dm.save(Kind::Atsc, dir.file("a.xml"));
    EXPECT_EQ(sniffDeclarationOfFile(dir.file("a.xml")).encoding, "windows-1250");
}

// A character that the encoding lacks can be written as a reference in an attribute, but in a
// comment a reference would be read back as literal text. The save therefore has to fail, name the
// place and leave the target alone. The cases go through the five places where a comment can be
// held.
TEST(KeptAsWritten, ACommentCharacterTheEncodingLacksStopsTheSave) {
    struct Case {
        const char* where;
        UnencodableTextError::Place place;
        const char* text;
    };
    const Case cases[] = {
        {"intro", UnencodableTextError::Place::Intro, "in line 2 of the intro comment"},
        {"entry", UnencodableTextError::Place::EntryComment, "in the comment of \"K\xC3\xB6ln\""},
        {"transponder", UnencodableTextError::Place::TransponderComment,
         "in the comment of the transponder 474 of \"K\xC3\xB6ln\""},
        {"before", UnencodableTextError::Place::BeforeEntry, "in a comment before \"K\xC3\xB6ln\""},
        {"end", UnencodableTextError::Place::AtEnd, "in a comment after the last entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        TempDir dir;
        TuningTables dm;
        const std::string where = c.where;
        // Three characters of two bytes each. The error reports the first of them, D0 9C, which is
        // U+041C.
        const std::string cyr = "\xD0\x9C\xD0\xB8\xD1\x80"; // "Мир"
        // The document has a comment in all five places, so that the tables have a slot to edit
        // for each case. The places not under test hold plain ASCII, which iso-8859-1 can write,
        // so the error can come from the edited place only.
        dm.load(Kind::Cable,
                dir.write("c.xml", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<!--\nfirst\n" +
                                       std::string(where == "intro" ? cyr : "x") + "\n-->\n<cables><!--" +
                                       (where == "before" ? cyr : "b") + "--><cable name=\"K\xF6ln\"><!--" +
                                       (where == "entry" ? cyr : "e") +
                                       "--><transponder frequency=\"474\" symbol_rate=\"1\"/><!--" +
                                       (where == "transponder" ? cyr : "t") + "--></cable><!--" +
                                       (where == "end" ? cyr : "z") + "--></cables>"));
        // The file itself held the characters as references; a user or a paste puts real ones in.
        KindData& d = dm.data(Kind::Cable);
        EntryRow& e = d.entries.at(0);
        if (where == "intro")
            d.intro.at(1) = cyr;
        if (where == "before")
            e.before.at(0) = "<!--" + cyr + "-->";
        if (where == "entry")
            e.comment = cyr;
        if (where == "transponder")
            e.transponders.at(0).comment = cyr;
        if (where == "end")
            d.tail.at(0) = "<!--" + cyr + "-->";
        // The target already exists with known content, so a save that opened or emptied it before
        // finding the character would be noticed.
        const std::string target = dir.write("out.xml", "old");
        try {
            dm.save(Kind::Cable, target);
            ADD_FAILURE() << "saved";
        } catch (const UnencodableTextError& err) {
            EXPECT_EQ(err.character, "\xD0\x9C");
            EXPECT_EQ(err.place, c.place);
            EXPECT_EQ(std::string(err.what()), "The character \"\xD0\x9C\" (U+041C) " + std::string(c.text) +
                                                   " cannot be written in the encoding iso-8859-1: a comment "
                                                   "cannot hold a character reference.");
        }
        EXPECT_EQ(readFile(target), "old");
        // In UTF-8 (the user's choice) the same tables save and read back whole.
        dm.setEncoding(Kind::Cable, "UTF-8");
        // The tables are the ones whose save has just failed, so this also shows that the refusal
        // left the edited comment in them.
        dm.save(Kind::Cable, target);
        EXPECT_NE(readFile(target).find(cyr), std::string::npos);
        EXPECT_EQ(dm.encodingOf(Kind::Cable), "UTF-8");
    }
}

TEST(KeptAsWritten, AttributeValuesStillTakeCharacterReferences) {
    TempDir dir;
    TuningTables dm;
    dm.load(
        Kind::Cable,
        dir.write("c.xml",
                  "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<cables><cable name=\"x\"/></cables>"));
    // The same letter as in the test above, now in a name: the save succeeds and writes U+041C as
    // its decimal reference, 1052.
    dm.data(Kind::Cable).entries.at(0).texts[kNameSlot] = "\xD0\x9C";
    dm.save(Kind::Cable, dir.file("out.xml"));
    EXPECT_NE(readFile(dir.file("out.xml")).find("name=\"&#1052;\""), std::string::npos);
}
