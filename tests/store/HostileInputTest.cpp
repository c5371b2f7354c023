// Hostile files through the reader and through `velmora-tool info`. Each file gives a clear error,
// or the right tables where it is in fact a readable tuning file; neither path crashes, hangs,
// runs away with memory, or reads a file the document points at. Every run happens in a child
// process under a time and memory limit, so a failure shows up as a failed case, not a stuck run.
#include "ChildProcess.h"
#include "TempDir.h"
#include "base/Errors.h"
#include "store/TuningTables.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

using namespace velmora;

namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// What a referenced local file holds: a transponder, so that any expansion of it would show as
// an extra row, and a marker that must never appear in any output.
const std::string kSecretMarker = "VELMORA-SECRET-3f9c";
// The marker sits in a comment behind the transponder, so the content can be recognised by the
// marker or by the frequency 424242.
const std::string kSecret =
    "<transponder frequency=\"424242\" symbol_rate=\"1\" polarization=\"0\" fec_inner=\"0\" "
    "system=\"0\" modulation=\"0\"/><!-- " +
    kSecretMarker + " -->";

const char* const kDoctype = "holds a document type declaration";

std::string satellites(const std::string& body) {
    return "<satellites>" + body + "</satellites>\n";
}

// Declares l0 as "ha" and l1 to l9 as ten references each to the entity before. A single &l9;
// would thus expand to 10^9 copies of "ha", about 2 GB and far above kMemoryCeilingKb, from less
// than 1 KB of text.
std::string laughs() {
    std::string dtd = "<!DOCTYPE satellites [<!ENTITY l0 \"ha\">";
    for (int i = 1; i < 10; ++i) {
        dtd += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            dtd += "&l" + std::to_string(i - 1) + ";";
        dtd += "\">";
    }
    return dtd + "]>";
}

// One input with its expected outcome. The bytes and the path come from functions because the
// paths in the temporary folder are known only once the test has made it. When path is set, the
// test does not call bytes.
struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> bytes;
    // Expected: the error text's part for the reader and for the tool, or (both empty) a file
    // that loads with these counts.
    const char* readerError;
    // The test picks its branch by readerError alone, so a refused file needs both texts filled
    // in: an empty toolError would be found in whatever the tool prints.
    const char* toolError;
    int entries = 0;
    int transponders = 0;
    // A target that is not a plain file with the bytes: the path to read instead.
    std::function<std::string(const TempDir&)> path = nullptr;
};

// Writes UTF-32 little-endian by putting three zero bytes behind each character, which holds for
// ASCII text only. The mark is built with its length of 4, since a string made from the bare
// literal would end at the first zero byte, after FF FE.
std::string utf32(const std::string& text) {
    std::string s("\xFF\xFE\0\0", 4);
    for (char c : text)
        s += std::string{c, '\0', '\0', '\0'};
    return s;
}

// The initialisers are positional: name, bytes, the two error texts, the two counts, path. A case
// that sets path therefore has to spell out the counts 0, 0 before it.
std::vector<Case> cases() {
    return {
        {"binary garbage",
         [](const TempDir&) {
             // The fixed seed gives the same 65536 bytes on each run, so a failure can be
             // repeated.
             std::mt19937 random(8);
             std::string s(1 << 16, '\0');
             for (char& c : s)
                 c = static_cast<char>(random());
             return s;
         },
         "is not well-formed XML", "The file being opened is not of type xml."},
        {"cut off inside a tag",
         [](const TempDir&) {
             return kDecl + "<satellites><sat name=\"A\" position=\"1\"><transponder frequency=\"1";
         },
         "is not well-formed XML", "is not well-formed XML"},
        // Any document type declaration is refused before libxml2 reads a byte of it: no entity
        // can be declared, expanded or fetched.
        {"entity expansion bomb in an attribute",
         [](const TempDir&) { return kDecl + laughs() + satellites("<sat name=\"&l9;\" position=\"1\"/>"); },
         kDoctype, kDoctype},
        {"entity expansion bomb in text",
         [](const TempDir&) {
             return kDecl + laughs() + satellites("<sat name=\"A\" position=\"1\">&l9;</sat>");
         },
         kDoctype, kDoctype},
        {"quadratic blow-up: a 10 KB entity referenced 1100 times in a name",
         [](const TempDir&) {
             // 1100 references to an entity of 10240 characters would make a name of 11,264,000
             // bytes from a file of about 16 KB. No entity refers to another one, so a limit on
             // nesting depth alone would not catch it.
             std::string name;
             for (int i = 0; i < 1100; ++i)
                 name += "&big;";
             return kDecl + "<!DOCTYPE satellites [<!ENTITY big \"" + std::string(10240, 'x') + "\">]>" +
                    satellites("<sat name=\"" + name + "\" position=\"1\"/>");
         },
         kDoctype, kDoctype},
        {"internal entity as an attribute value",
         [](const TempDir&) {
             return kDecl + "<!DOCTYPE satellites [<!ENTITY f \"11000000\">]>" +
                    satellites("<sat name=\"A\" position=\"1\"><transponder frequency=\"&f;\"/></sat>");
         },
         kDoctype, kDoctype},
        {"external entity to a local file",
         [](const TempDir& dir) {
             return kDecl + "<!DOCTYPE satellites [<!ENTITY x SYSTEM \"file://" + dir.file("secret.txt") +
                    "\">]>" + satellites("<sat name=\"A\" position=\"1\">&x;</sat>");
         },
         kDoctype, kDoctype},
        {"external entity to a pipe nobody writes (opening it would block)",
         [](const TempDir& dir) {
             // The test creates this pipe and opens no writer for it. Opening it for reading would
             // wait for one, so a parser that followed the reference would run into the time limit
             // of the child process.
             return kDecl + "<!DOCTYPE satellites [<!ENTITY x SYSTEM \"" + dir.file("fifo") + "\">]>" +
                    satellites("<sat name=\"A\" position=\"1\">&x;</sat>");
         },
         kDoctype, kDoctype},
        {"external parameter entity and external DTD",
         [](const TempDir& dir) {
             // Two ways out of the document at once: the external subset names the pipe, and the
             // parameter entity %p; would pull in the secret file while the declarations are still
             // being read.
             return kDecl + "<!DOCTYPE satellites SYSTEM \"" + dir.file("fifo") +
                    "\" [<!ENTITY % p SYSTEM \"" + dir.file("secret.txt") + "\"> %p;]>" +
                    satellites("<sat name=\"A\" position=\"1\"/>");
         },
         kDoctype, kDoctype},
        {"external entity in an attribute",
         [](const TempDir& dir) {
             return kDecl + "<!DOCTYPE satellites [<!ENTITY x SYSTEM \"" + dir.file("secret.txt") + "\">]>" +
                    satellites("<sat name=\"&x;\" position=\"1\"/>");
         },
         kDoctype, kDoctype},
        {"internal DTD with a default attribute",
         [](const TempDir&) {
             // The second sat has no position of its own. If the declaration were honoured, it
             // would get the default "x", a value that stands nowhere in the element.
             return kDecl +
                    "<!DOCTYPE satellites [<!ELEMENT satellites ANY><!ATTLIST sat position CDATA \"x\">]>" +
                    satellites("<sat name=\"A\" position=\"7\"><transponder frequency=\"1\"/></sat><sat "
                               "name=\"B\"/>");
         },
         kDoctype, kDoctype},
        {"10 000 nested elements",
         [](const TempDir&) {
             std::string s = kDecl + "<satellites><sat name=\"A\" position=\"1\">";
             for (int i = 0; i < 10000; ++i)
                 s += "<a>";
             for (int i = 0; i < 10000; ++i)
                 s += "</a>";
             return s + "</sat></satellites>";
         },
         "line 2 has elements nested more than 64 deep", "line 2 has elements nested more than 64 deep"},
        {"50 MB attribute value",
         [](const TempDir&) {
             // 50u << 20 is 52,428,800 bytes, 800 times the limit of 65536 that the message names.
             return kDecl + "<satellites><sat name=\"" + std::string(50u << 20, 'A') +
                    "\" position=\"1\"/></satellites>";
         },
         "line 2 has an attribute value longer than 65536 bytes",
         "line 2 has an attribute value longer than 65536 bytes"},
        {"encoding name nobody knows",
         [](const TempDir&) {
             return "<?xml version=\"1.0\" encoding=\"x-velmora-unknown\"?>\n" +
                    satellites("<sat name=\"A\"/>");
         },
         "Unsupported encoding x-velmora-unknown", "Unsupported encoding x-velmora-unknown"},
        {"UTF-8 that is not valid",
         [](const TempDir&) { return kDecl + satellites("<sat name=\"\xC3\x28\" position=\"1\"/>"); },
         "not proper UTF-8", "not proper UTF-8"},
        {"UTF-8 mark, declared iso-8859-1",
         [](const TempDir&) {
             // The name is written in UTF-8, as the mark says. Decoded by the declared iso-8859-1,
             // its two-byte letter would turn into two characters, so the contradiction has to be
             // reported and not settled by a guess.
             return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n" +
                    satellites("<sat name=\"K\xC3\xB6ln\" position=\"1\"/>");
         },
         "starts with a UTF-8 byte-order mark but declares the encoding iso-8859-1",
         "starts with a UTF-8 byte-order mark but declares the encoding iso-8859-1"},
        {"UTF-16 mark, declared UTF-8",
         [](const TempDir&) {
             // The text really is UTF-16LE, made by putting a zero byte behind each ASCII
             // character. The one thing that disagrees with the mark is the declared name, UTF-8,
             // which comes from kDecl.
             const std::string text = kDecl + satellites("<sat name=\"A\" position=\"1\"/>");
             std::string s = "\xFF\xFE";
             for (char c : text)
                 s += std::string{c, '\0'};
             return s;
         },
         "starts with a UTF-16LE byte-order mark but declares the encoding UTF-8",
         "starts with a UTF-16LE byte-order mark but declares the encoding UTF-8"},
        {"empty file", [](const TempDir&) { return std::string(); }, "is empty", "is empty"},
        {"nothing but blanks", [](const TempDir&) { return std::string(" \r\n\t\n"); }, "is empty",
         "is empty"},
        {"UTF-32 with a byte-order mark",
         [](const TempDir&) {
             // The declaration names UTF-32 as well, so mark, bytes and name agree; the refusal is
             // about the encoding itself.
             return utf32("<?xml version=\"1.0\" encoding=\"UTF-32\"?>\n" + satellites(""));
         },
         "UTF-32", "UTF-32"},
        {"a folder", [](const TempDir&) { return std::string(); }, "is a folder", "is a folder", 0, 0,
         [](const TempDir& dir) { return dir.file("folder"); }},
        {"a pipe nobody writes (reading it would block)", [](const TempDir&) { return std::string(); },
         "not a regular file", "not a regular file", 0, 0,
         [](const TempDir& dir) { return dir.file("fifo"); }},
        {"a device that never ends", [](const TempDir&) { return std::string(); }, "not a regular file",
         "not a regular file", 0, 0, [](const TempDir&) { return std::string("/dev/zero"); }},
        {"namespace declarations and prefixed attributes on entries and transponders",
         [](const TempDir&) {
             // One of the files that load: the attributes with a prefix and the namespace
             // declaration must not keep the entry or its transponder from being counted.
             return kDecl + satellites("<sat xmlns:v=\"urn:v\" v:note=\"n\" name=\"A\" position=\"1\">"
                                       "<transponder frequency=\"5\" v:seen=\"1\"/></sat>");
         },
         "", "", 1, 1},
        {"UTF-8 mark, declared utf-8 (agrees)",
         [](const TempDir&) {
             // The counterpart of the iso-8859-1 case above. The declared name is in lower case,
             // which must still count as agreeing with the mark.
             return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" +
                    satellites(
                        "<sat name=\"K\xC3\xB6ln\" position=\"1\"><transponder frequency=\"5\"/></sat>");
         },
         "", "", 1, 1},
    };
}

// The reader's verdict as one line: the counts, or the error text.
std::string readInChild(const std::string& path) {
    // Works on tables of its own and turns a VelmoraError into text, so a refused file is a normal
    // result of the child. Another kind of exception is not caught here and does not become a
    // verdict.
    TuningTables dm;
    try {
        dm.load(Kind::Satellite, path);
    } catch (const VelmoraError& e) {
        return std::string("error: ") + e.what();
    }
    size_t transponders = 0;
    for (const EntryRow& e : dm.data(Kind::Satellite).entries)
        transponders += e.transponders.size();
    // Names and entry comments go into the verdict so that the test can search them for the
    // marker: text fetched from the secret file into either of them would show up.
    std::string names;
    for (const EntryRow& e : dm.data(Kind::Satellite).entries)
        names += e.texts[kNameSlot] + e.comment + " ";
    // The two count lines have the same wording as those of the tool's info command, so the test
    // can compare both outputs with one string. The names come last because the test compares the
    // beginning of the verdict.
    return "entries: " + std::to_string(dm.data(Kind::Satellite).entries.size()) +
           "\ntransponders: " + std::to_string(transponders) + "\nnames: " + names;
}

// In kilobytes, the unit of maxRssKb: 786432 KB are 768 MB. That leaves room for the 50 MB
// attribute but not for an expanded entity bomb.
constexpr long kMemoryCeilingKb = 768 * 1024;

} // namespace

// Sets up the secret file, the pipe and the folder that the cases point at, then sends each case
// through the reader and through the tool, both in child processes. The limits and the search for
// leaked content apply to both outcomes; after that the expected error text decides which further
// checks run.
TEST(HostileInput, ClearErrorOrCorrectResultWithinBounds) {
    TempDir dir;
    dir.write("secret.txt", kSecret);
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder"));
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // hostile.xml is written anew for each case that has bytes, so the cases do not depend on
        // one another.
        const std::string path = c.path ? c.path(dir) : dir.write("hostile.xml", c.bytes(dir));

        const ChildOutcome read = runInChild([&] { return readInChild(path); });
        // A refused file must end with exit code 0 here too, because readInChild returns the error
        // as text. Another code or a signal means a crash or an exceeded limit, and the ASSERT
        // then ends the whole test, not just this case.
        ASSERT_TRUE(read.exited && read.code == 0) << read.describe();
        EXPECT_LT(read.maxRssKb, kMemoryCeilingKb);
        EXPECT_EQ(read.out.find(kSecretMarker), std::string::npos);
        EXPECT_EQ(read.out.find("424242"), std::string::npos);

        const ChildOutcome tool = runProgram({VELMORA_TOOL, "info", path});
        // Only a normal exit is asked for at this point, since the right exit code depends on the
        // case: 1 for a refused file, 0 for one that loads.
        ASSERT_TRUE(tool.exited) << tool.describe();
        EXPECT_LT(tool.maxRssKb, kMemoryCeilingKb);
        EXPECT_EQ((tool.out + tool.err).find(kSecretMarker), std::string::npos);

        // Looks at the first character of the text; an empty string marks a file that is expected
        // to load.
        if (*c.readerError) {
            // rfind with position 0 can match at the very start only, so this is a test for a
            // prefix. The same form is used for the counts below.
            EXPECT_EQ(read.out.rfind("error: ", 0), 0u) << read.out;
            EXPECT_NE(read.out.find(c.readerError), std::string::npos) << read.out;
            EXPECT_EQ(tool.code, 1) << tool.describe();
            EXPECT_EQ(tool.out, "");
            EXPECT_NE(tool.err.find(c.toolError), std::string::npos) << tool.err;
            // One message of ours, no line of libxml2's own.
            EXPECT_EQ(std::count(tool.err.begin(), tool.err.end(), '\n'), 1) << tool.err;
        } else {
            // The newline after the last number is part of the comparison: without it, an expected
            // 1 would also match 10 or 17.
            const std::string counts = "entries: " + std::to_string(c.entries) +
                                       "\ntransponders: " + std::to_string(c.transponders) + "\n";
            EXPECT_EQ(read.out.rfind(counts, 0), 0u) << read.out;
            EXPECT_EQ(tool.code, 0) << tool.describe();
            EXPECT_NE(tool.out.find("kind: satellites\n"), std::string::npos) << tool.out;
            EXPECT_NE(tool.out.find(counts), std::string::npos) << tool.out;
        }
    }
}

// A file the program accepts and saves must read again: namespace declarations are kept with the
// prefixed attributes that need them.
TEST(HostileInput, WhatASaveWritesReadsBack) {
    // Puts one prefix on the entry and a different one on the transponder, so that both levels
    // have to keep their own declaration. The output is then read by a second run of the tool,
    // which would refuse an attribute whose prefix is declared nowhere.
    TempDir dir;
    const std::string in = dir.write(
        "in.xml", kDecl + satellites("<sat xmlns:v=\"urn:v\" v:note=\"n\" name=\"A\" position=\"1\">"
                                     "<transponder xmlns:w=\"urn:w\" w:seen=\"1\" frequency=\"5\"/></sat>"));
    const std::string out = dir.file("out.xml");
    const ChildOutcome resave = runProgram({VELMORA_TOOL, "resave", in, out});
    ASSERT_TRUE(resave.exited && resave.code == 0) << resave.describe();
    const std::string written = readFile(out);
    // The declaration and the attribute are searched as one string, so they must stand side by
    // side in the order of the input.
    EXPECT_NE(written.find("xmlns:v=\"urn:v\" v:note=\"n\""), std::string::npos) << written;
    EXPECT_NE(written.find("xmlns:w=\"urn:w\" w:seen=\"1\""), std::string::npos) << written;
    const ChildOutcome info = runProgram({VELMORA_TOOL, "info", out});
    ASSERT_TRUE(info.exited && info.code == 0) << info.describe();
    EXPECT_NE(info.out.find("entries: 1\ntransponders: 1\n"), std::string::npos) << info.out;
}
