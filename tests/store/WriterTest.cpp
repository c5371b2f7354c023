/*
 * Compares what a save writes with the expected bytes: layout, framing, mended comments,
 * encodings, and the state of the old file when a save fails. The earlier tests mostly load or
 * build tables, save them to a temporary folder, and then inspect the file or load it again.
 * Loaded tables save in the encoding their file declared, while tests that build rows and save
 * them through TuningTables set defaultEncoding first. The later tests go below that level:
 * encodeText on a whole text is the reference for a TextEncoder fed in pieces, and buildTuningText
 * is the reference for writeTuningFile. A TextEncoder takes its pieces through encode and must be
 * closed with finish.
 */
#include "ColumnSlots.h"
#include "TempDir.h"
#include "base/BuildConfig.h"
#include "base/Errors.h"
#include "store/TextEncoding.h"
#include "store/TuningTables.h"
#include "store/TuningWriter.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace velmora;
using test::entrySlot;

namespace {

// Ends in a plain LF on purpose: the inputs use LF, while the saved files must come out with CR
// LF.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Everything between the declaration and the generated-by line, with CR LF shown as \n.
std::string body(const std::string& file) {
    std::string text = file;
    std::string out;
    // A CR is dropped only when an LF follows. A lone CR stays in the result and so makes the
    // comparison fail.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    // The byte order mark and the declaration share the first line, so cutting behind the first LF
    // removes both.
    const size_t start = out.find('\n') + 1;
    // Searched from the end, since the generated-by comment closes the file and the same words in
    // an earlier comment must not cut the text short.
    const size_t end = out.rfind("<!-- This file was generated");
    return out.substr(start, end - start);
}

// Reads the text and saves it in the program's own layout, as a kind that holds no file is saved
// (LayoutKeepingTest has the saves that keep the file's layout).
std::string resave(Kind kind, const std::string& xml, TuningTables* keep = nullptr) {
    TempDir dir;
    TuningTables local;
    // A caller that passes its own tables can look at the rows after the save; otherwise the local
    // ones are used.
    TuningTables& dm = keep ? *keep : local;
    dm.load(kind, dir.write("in.xml", xml));
    // Must stand between load and save. The load keeps the layout of the input, and a save that
    // still had it would follow that layout instead of the program's own.
    dropFileLayout(dm.data(kind));
    dm.save(kind, dir.file("out.xml"));
    return readFile(dir.file("out.xml"));
}

} // namespace

TEST(Writer, LayoutOfEachKind) {
    struct Case {
        Kind kind;
        std::string in;
        std::string out;
    };
    // The cases show which absent values are written anyway: position, flags of cable, terrestrial
    // and atsc entries, and the symbol rate of satellite and cable transponders come out as 0.
    // Others, such as satfeed, stay out when absent, but an empty satfeed becomes "false" and TRUE
    // becomes "true". A transponder inside a comment is read as a row and written back inside a
    // comment. An entry without rows still gets a closing tag on a line of its own.
    const Case cases[] = {
        {Kind::Satellite, kDecl + R"(<satellites><sat name="A &amp; B" flags="1"><!--word-->
<transponder frequency="11494000" polarization="1" onid="0" inversion="2"/><!-- kept -->
<!-- <transponder frequency="10700000" symbol_rate="1" polarization="0" fec_inner="0" system="0" modulation="0"/> -->
</sat></satellites>)",
         "<satellites>\n"
         "    <sat name=\"A &amp; B\" flags=\"1\" position=\"0\"><!-- word -->\n"
         "        <transponder frequency=\"11494000\" symbol_rate=\"0\" polarization=\"1\" onid=\"0\" "
         "inversion=\"2\"/><!-- kept -->\n"
         "        <!-- <transponder frequency=\"10700000\" symbol_rate=\"1\" polarization=\"0\" "
         "fec_inner=\"0\" system=\"0\" modulation=\"0\"/> -->\n"
         "    </sat>\n"
         "</satellites>\n"},
        {Kind::Cable,
         kDecl +
             R"(<cables><cable name="Net" flags="9" satfeed="TRUE" countrycode="NLD"><transponder frequency="1" system="0"/></cable>
<cable name="Empty" satfeed=""/><cable name="Bare"/></cables>)",
         "<cables>\n"
         "    <cable name=\"Net\" flags=\"9\" satfeed=\"true\" countrycode=\"NLD\">\n"
         "        <transponder frequency=\"1\" symbol_rate=\"0\" system=\"0\"/>\n"
         "    </cable>\n"
         "    <cable name=\"Empty\" flags=\"0\" satfeed=\"false\">\n    </cable>\n"
         "    <cable name=\"Bare\" flags=\"0\">\n    </cable>\n"
         "</cables>\n"},
        {Kind::Terrestrial,
         kDecl +
             R"(<locations><terrestrial name="T" countrycode="DEU"><transponder centre_frequency="5" inversion="1" plp_id="3"/></terrestrial></locations>)",
         "<locations>\n"
         "    <terrestrial name=\"T\" flags=\"0\" countrycode=\"DEU\">\n"
         "        <transponder centre_frequency=\"5\" inversion=\"1\" plp_id=\"3\"/>\n"
         "    </terrestrial>\n"
         "</locations>\n"},
        {Kind::Atsc,
         kDecl +
             R"(<locations><atsc name="A"><transponder frequency="57000000"/><!-- <transponder frequency="1" modulation="7"/> --></atsc><atsc name="B"/></locations>)",
         "<locations>\n"
         "    <atsc name=\"A\" flags=\"0\">\n"
         "        <transponder frequency=\"57000000\"/>\n"
         "        <!-- <transponder frequency=\"1\" modulation=\"7\"/> -->\n"
         "    </atsc>\n"
         "    <atsc name=\"B\" flags=\"0\">\n    </atsc>\n"
         "</locations>\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(body(resave(c.kind, c.in)), c.out);
}

TEST(Writer, FileFraming) {
    const std::string out = resave(Kind::Satellite, kDecl + "<satellites/>");
    // These three bytes are the UTF-8 byte order mark, which stands before the declaration.
    EXPECT_EQ(out.substr(0, 3), "\xEF\xBB\xBF");
    // 52 is the 38 characters of the declaration, 2 for CR LF and 12 for the root tag. The root is
    // written as an opening tag although the input had the short form.
    EXPECT_EQ(out.substr(3, 52), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<satellites>");
    // Every line ends in CR LF, the last one too.
    EXPECT_EQ(out.substr(out.size() - 6), " -->\r\n");
    EXPECT_NE(out.find("\r\n<!-- This file was generated "), std::string::npos);
    EXPECT_NE(out.find(" by " VELMORA_VERSION_TEXT "   email: "), std::string::npos);
    // Counts the line feeds and, apart from them, those with a CR directly before. Equal counts
    // mean that no bare LF slipped in.
    size_t lf = 0, crlf = 0;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] == '\n') {
            ++lf;
            crlf += i > 0 && out[i - 1] == '\r';
        }
    EXPECT_EQ(lf, crlf);
}

TEST(Writer, TextThatWouldBreakTheXmlReadsBackAsTyped) {
    TempDir dir;
    TuningTables dm;
    EntryRow sat = dm.newEntry(Kind::Satellite);
    sat.texts[kNameSlot] = "Say \"hi\" <to> R&D";
    // Two hyphens in a row may not stand inside an XML comment, nor may its text end in a hyphen
    // right before the closing mark. This text has both, and an early closing mark as well.
    sat.comment = "a -- b & c --> d-";
    TransponderRow t = dm.newTransponder(Kind::Satellite);
    t.ints.set(0, 10729000);
    t.comment = "x--y";
    const int e = dm.insertEntry(Kind::Satellite, sat);
    dm.insertTransponder(Kind::Satellite, e, t);
    dm.data(Kind::Satellite).intro = {"intro -- with & and <tags>", "-->"};
    dm.defaultEncoding = "UTF-8";
    // More than one round, because mending must settle: the first save turns "--" into "- -", and
    // the later ones must not add further blanks.
    for (int round = 0; round < 3; ++round) {
        dm.save(Kind::Satellite, dir.file("out.xml"));
        dm.load(Kind::Satellite, dir.file("out.xml"));
    }
    const EntryRow& back = dm.data(Kind::Satellite).entries.at(0);
    EXPECT_EQ(back.texts[kNameSlot], "Say \"hi\" <to> R&D");
    // The blanks at both ends are those the save put between the text and the comment marks. The
    // load keeps them as part of the text, and the next save finds them there and adds no more.
    EXPECT_EQ(back.comment, " a - - b & c - -> d- ");
    EXPECT_EQ(back.transponders.at(0).comment, " x- -y ");
    EXPECT_EQ(dm.data(Kind::Satellite).intro,
              (std::vector<std::string>{"intro - - with & and <tags>", "- ->"}));
}

TEST(Writer, CommentPartInTheFileAndOnTheClipboardLine) {
    struct Case {
        const char* comment;
        CommentPlace place;
        const char* part;
    };
    constexpr auto File = CommentPlace::File;
    constexpr auto Line = CommentPlace::ClipboardLine;
    // An empty comment adds nothing, not even the marks. Otherwise a blank is put in at an end
    // that has none, so "x" and " both " each end up with one blank on either side.
    for (const Case& c : {
             Case{"", File, ""},
             Case{"", Line, ""},
             Case{"x", File, "<!-- x -->"},
             Case{"x", Line, "<!-- x -->"},
             Case{" both ", File, "<!-- both -->"},
             Case{" both ", Line, "<!-- both -->"},
             // Any white space parts the text from the marks in a file, only a blank on a line.
             Case{"\nlines\n", File, "<!--\nlines\n-->"},
             Case{"\ttab\r", File, "<!--\ttab\r-->"},
             Case{"\ttab\r", Line, "<!-- \ttab\r -->"},
             // A file mends "--"; a line keeps the text for the paste to give back.
             Case{"a--b -->", File, "<!-- a- -b - -> -->"},
             Case{"a--b -->", Line, "<!-- a--b --> -->"},
         }) {
        // Starts with text already in place, to show that the function appends and does not
        // replace.
        std::string out = "<tag/>";
        appendCommentPart(out, c.comment, c.place);
        EXPECT_EQ(out, std::string("<tag/>") + c.part) << c.comment;
    }
}

TEST(Writer, IntroCommentIsTrimmedInTheEditorToo) {
    TempDir dir;
    TuningTables dm;
    dm.defaultEncoding = "UTF-8";
    dm.insertEntry(Kind::Atsc, dm.newEntry(Kind::Atsc));
    // A reference into the tables, so the checks below see how the save itself changed the lines.
    auto& intro = dm.data(Kind::Atsc).intro;
    // The two empty lines at the front and the one at the end go, and the two real lines stay. In
    // the file the comment marks stand on lines of their own.
    intro = {"", "", "one", "two", ""};
    dm.save(Kind::Atsc, dir.file("a.xml"));
    EXPECT_EQ(intro, (std::vector<std::string>{"one", "two"}));
    EXPECT_NE(readFile(dir.file("a.xml")).find("?>\r\n<!--\r\none\r\ntwo\r\n-->\r\n<locations>"),
              std::string::npos);
    // Nothing is left of these lines after trimming, so no comment at all may stand between the
    // declaration and the root.
    intro = {"", ""};
    dm.save(Kind::Atsc, dir.file("a.xml"));
    EXPECT_TRUE(intro.empty());
    EXPECT_NE(readFile(dir.file("a.xml")).find("?>\r\n<locations>"), std::string::npos);
}

TEST(Writer, Iso88591NamesKeepTheirBytes) {
    const std::string in = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<cables><cable name=\"K\xF6ln "
                           "M\xFCnchen \xC5\"/></cables>";
    const std::string out = resave(Kind::Cable, in);
    // 43 characters of declaration and 2 for CR LF. The comparison starts at byte 0, so it also
    // shows that this encoding gets no byte order mark and that its name keeps the spelling of the
    // input.
    EXPECT_EQ(out.substr(0, 45), "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n");
    EXPECT_NE(out.find("name=\"K\xF6ln M\xFCnchen \xC5\""), std::string::npos);
}

TEST(Writer, CharactersTheEncodingLacksBecomeReferences) {
    TempDir dir;
    TuningTables dm;
    EntryRow e = dm.newEntry(Kind::Cable);
    e.texts[kNameSlot] = "Ελλάδα";
    dm.insertEntry(Kind::Cable, e);
    // ISO-8859-1 has no Greek letters, so the name can survive the save only as character
    // references, which the load turns back into letters.
    dm.defaultEncoding = "iso-8859-1";
    dm.save(Kind::Cable, dir.file("c.xml"));
    dm.load(Kind::Cable, dir.file("c.xml"));
    EXPECT_EQ(dm.data(Kind::Cable).entries.at(0).texts[kNameSlot], "Ελλάδα");
}

TEST(Writer, UnknownEncodingFailsBeforeWriting) {
    TempDir dir;
    TuningTables dm;
    dm.insertEntry(Kind::Satellite, dm.newEntry(Kind::Satellite));
    const std::string target = dir.write("satellites.xml", "old contents");
    // An empty encoding name is refused like an unknown one; there is no silent fallback.
    for (const char* name : {"no-such-encoding", ""}) {
        dm.defaultEncoding = name;
        EXPECT_THROW(dm.save(Kind::Satellite, target), EncodingError);
        EXPECT_EQ(readFile(target), "old contents");
    }
    // One directory entry is the old file alone, so the refused saves left no temporary file
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    // The views must be attached again even when the save ends in an exception.
    EXPECT_TRUE(dm.isConnected());
}

TEST(Writer, FailedWriteLeavesOldFileAndNoTemporary) {
    TempDir dir;
    TuningTables dm;
    dm.defaultEncoding = "UTF-8";
    dm.insertEntry(Kind::Satellite, dm.newEntry(Kind::Satellite));
    // A try block and not EXPECT_THROW, because the message has to be checked too: it must name
    // the path. ADD_FAILURE catches a save that wrongly succeeds.
    try {
        dm.save(Kind::Satellite, dir.file("gone/satellites.xml"));
        ADD_FAILURE();
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("gone/satellites.xml"), std::string::npos);
    }
    EXPECT_THROW(dm.save(Kind::Satellite, "/dev/full"), FileError);
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
    // A folder as the target must be refused as well. It is the only thing in the temporary folder
    // afterwards, which gives the count of 1 below.
    std::filesystem::create_directory(dir.file("folder.xml"));
    EXPECT_THROW(dm.save(Kind::Satellite, dir.file("folder.xml")), FileError);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Writer, AbsentPositionIsWrittenAsZeroAndReadBackAsZero) {
    TuningTables dm;
    // Passing dm keeps the tables that were saved, so the next check can look at the row behind
    // the file.
    const std::string out =
        resave(Kind::Satellite, kDecl + "<satellites><sat name=\"p\"/></satellites>", &dm);
    // Writing the 0 does not store it: the row in memory still has no position after the save.
    // Only loading the saved file gives it one.
    EXPECT_FALSE(dm.data(Kind::Satellite).entries[0].ints.has(entrySlot(Kind::Satellite, "position")));
    TempDir dir;
    dm.load(Kind::Satellite, dir.write("again.xml", out));
    EXPECT_TRUE(dm.data(Kind::Satellite).entries[0].ints.has(entrySlot(Kind::Satellite, "position")));
    EXPECT_EQ(dm.data(Kind::Satellite).entries[0].ints.get(entrySlot(Kind::Satellite, "position")), 0);
}

namespace {

// Every encoding the writer is asked for in practice, with and without a byte order of its own,
// one with shift states (ISO-2022-JP) and the name the receiver's tools use for UTF-16LE.
struct EncodingCase {
    const char* name;
    // Picks the byte order where the name leaves it open. It is set only for UTF-16 and UTF-32
    // here, since names ending in LE or BE settle it themselves.
    bool bigEndian;
};
const EncodingCase kEncodings[] = {
    {"UTF-8", false},      {"utf8", false},         {"UTF-16", false},       {"UTF-16", true},
    {"UTF-16LE", false},   {"UTF-16BE", false},     {"unicode", false},      {"UTF-32", false},
    {"UTF-32", true},      {"UTF-32LE", false},     {"UTF-32BE", false},     {"iso-8859-1", false},
    {"ISO-8859-7", false}, {"windows-1250", false}, {"windows-1251", false}, {"KOI8-R", false},
    {"CP437", false},      {"Shift_JIS", false},    {"GB18030", false},      {"ISO-2022-JP", false},
};

// The label for failure messages; it keeps the two UTF-16 and the two UTF-32 cases apart.
std::string caseName(const EncodingCase& c) {
    return std::string(c.name) + (c.bigEndian ? " big-endian" : "");
}

} // namespace

// Text handed to the encoder in pieces comes out exactly as the whole text does, wherever the
// pieces part it: inside a character, between a character and the reference it needs, inside a
// run of Japanese that shifts the state of ISO-2022-JP.
TEST(Writer, PiecesEncodeToTheBytesOfTheWholeText) {
    // Mixes characters of one to four UTF-8 bytes from several scripts, so that cuts fall inside
    // characters of each length. The four-byte one also needs a surrogate pair in UTF-16, and the
    // single-byte encodings lack some of the others and must use references.
    const std::string text =
        "<a n=\"K\xC3\xB6ln \xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 "
        "\xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC 5 \xF0\x9F\x93\xA1 \xD0\x9C\xD0\xB8\xD1\x80\"/>\r\n";
    for (const EncodingCase& c : kEncodings) {
        SCOPED_TRACE(caseName(c));
        const std::string whole = encodeText(text, c.name, c.bigEndian);
        // Keeps the comparison from passing on an empty or badly shortened reference.
        ASSERT_GT(whole.size(), text.size() / 2);
        // Runs up to and including the full length, so the first and the last cut hand over an
        // empty piece.
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            // A new encoder for each cut, since bytes held back or a shift state from the previous
            // run would spoil the result.
            TextEncoder encoder(c.name, c.bigEndian);
            std::string bytes;
            encoder.encode(std::string_view(text).substr(0, cut), bytes);
            encoder.encode(std::string_view(text).substr(cut), bytes);
            encoder.finish(bytes);
            ASSERT_EQ(bytes, whole) << "parted at " << cut;
        }
        // The hardest split: each character of several bytes arrives in single bytes, and the
        // encoder has to hold them until it is complete.
        TextEncoder byteByByte(c.name, c.bigEndian);
        std::string bytes;
        for (char ch : text)
            byteByByte.encode(std::string_view(&ch, 1), bytes);
        byteByByte.finish(bytes);
        EXPECT_EQ(bytes, whole);
    }
}

// Bytes that are no UTF-8 fail in pieces as they fail whole, also when the last piece ends inside
// a character; unknown names fail at once.
TEST(Writer, PiecesRefuseWhatTheWholeTextRefuses) {
    // FF never occurs in UTF-8, 80 continues a character that never began, and E2 82 lacks its
    // third byte. The first literal is split because the c and d after FF would otherwise be read
    // as more hex digits.
    const std::string broken[] = {"ab\xFF"
                                  "cd",
                                  "ab\x80", "ab\xE2\x82"};
    for (const std::string& text : broken) {
        EXPECT_THROW(encodeText(text, "iso-8859-1"), EncodingError);
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            TextEncoder encoder("iso-8859-1");
            std::string bytes;
            // The three calls share one check because the cut decides which of them throws. For
            // the text that ends in E2 82 it has to be finish: until then the missing byte could
            // still arrive.
            EXPECT_THROW(
                {
                    encoder.encode(std::string_view(text).substr(0, cut), bytes);
                    encoder.encode(std::string_view(text).substr(cut), bytes);
                    encoder.finish(bytes);
                },
                EncodingError)
                << "parted at " << cut;
        }
    }
    // The constructor itself throws, before any text is handed over.
    EXPECT_THROW(TextEncoder("no-such-encoding"), EncodingError);
    EXPECT_THROW(TextEncoder(""), EncodingError);
}

namespace {

// A satellite table whose text runs to many pieces: names the encodings hold only partly (they
// become character references), comments in Latin and in the encoding's reach, inactive rows,
// kept elements and unknown attributes.
TuningTables& largeTables(TuningTables& dm) {
    // 30 satellites with 120 transponders each make 3600 rows, enough text for a save that has to
    // write many pieces.
    for (int s = 0; s < 30; ++s) {
        EntryRow sat = dm.newEntry(Kind::Satellite);
        sat.texts[kNameSlot] =
            "Sat " + std::to_string(s) + " K\xC3\xB6ln \xCE\x95\xCE\xBB \xE6\x97\xA5 \xE2\x82\xAC";
        // Runs from -150 to 140 in steps of 10, so the positions differ and negative ones occur
        // too.
        sat.ints.set(1, s * 10 - 150);
        sat.comment = "entry " + std::to_string(s);
        sat.extra = " vendor=\"x&amp;y\"";
        // The lists before and inner hold finished XML, marks included, unlike comment, which
        // holds only the text between the marks.
        sat.before = {"<!-- before " + std::to_string(s) + " -->"};
        sat.inner = {"<note a=\"1\">\n  inner\n</note>"};
        const int e = dm.insertEntry(Kind::Satellite, sat);
        for (int t = 0; t < 120; ++t) {
            TransponderRow row = dm.newTransponder(Kind::Satellite);
            // Steps of 1000 keep the frequencies apart; two rows of one satellite with the same
            // key would make insertTransponder throw.
            row.ints.set(0, 10700000 + t * 1000);
            row.ints.set(1, 27500000);
            row.ints.set(2, t % 2);
            // Each ninth row, starting with the first, is inactive: 14 of the 120.
            row.ints.set(kindDesc(Kind::Satellite).transponder.activeSlot, t % 9 != 0);
            if (t % 5 == 0)
                row.comment = "row " + std::to_string(t);
            if (t % 11 == 0)
                row.extra = " t2mi_pid=\"4096\"";
            dm.insertTransponder(Kind::Satellite, e, row);
        }
    }
    dm.data(Kind::Satellite).intro = {"first line", "", "second"};
    dm.data(Kind::Satellite).rootAttributes = " version=\"2\"";
    return dm;
}

} // namespace

// A save writes its text piece by piece; the file holds exactly the bytes of the whole text
// encoded at once, in every encoding.
TEST(Writer, StreamedSaveWritesTheBytesOfTheWholeText) {
    TempDir dir;
    TuningTables dm;
    KindData& data = largeTables(dm).data(Kind::Satellite);
    const KindDesc& kind = kindDesc(Kind::Satellite);
    // A fixed time, handed to both ways of writing. With the clock instead, the generated-by lines
    // could differ and the bytes would not match.
    const std::string at = "2026-12-14T21:00:00";
    for (const EncodingCase& c : kEncodings) {
        SCOPED_TRACE(caseName(c));
        const std::string expected = encodeText(buildTuningText(kind, data, c.name, at), c.name, c.bigEndian);
        // The floor is 262144 bytes and is checked for each encoding, so that the comparison never
        // rests on a short text.
        ASSERT_GT(expected.size(), 4u * 65536);
        int progressCalls = 0;
        writeTuningFile(
            kind, data, c.name, dir.file("out.xml"), at,
            [&](const std::string&, const std::string&) { ++progressCalls; }, c.bigEndian);
        const std::string written = readFile(dir.file("out.xml"));
        // Compared as a plain truth value, so that a failure prints the two sizes and not two
        // texts of more than 262144 bytes.
        EXPECT_TRUE(written == expected)
            << written.size() << " bytes written, " << expected.size() << " expected";
        // Progress is reported once for each of the 30 satellites, not for each transponder.
        EXPECT_EQ(progressCalls, 30);
    }
    // The encodings all save to out.xml, each replacing the file before it, so one directory entry
    // means that no temporary file was left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A fault that shows only part way through the text (bytes that are no UTF-8 in the last entry)
// stops the save after pieces were written: the old file stays as it was and nothing is left.
TEST(Writer, FaultAfterTheFirstPiecesKeepsTheOldFile) {
    TempDir dir;
    TuningTables dm;
    KindData& data = largeTables(dm).data(Kind::Satellite);
    // Written straight into the stored row, behind 29 sound entries, so the encoder meets the bad
    // byte only near the end of the text.
    data.entries.back().texts[kNameSlot] = "bad \xFF name";
    const std::string target = dir.write("satellites.xml", "old contents");
    EXPECT_THROW(writeTuningFile(kindDesc(Kind::Satellite), data, "iso-8859-1", target), EncodingError);
    EXPECT_EQ(readFile(target), "old contents");
    // Only the old file may remain: the temporary file with the pieces already written has to go
    // when the exception passes through.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
