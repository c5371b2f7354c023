// The worst shapes for libxml2 (many attributes, many and long comments, long values and tags,
// deep nesting), each made by a generator at two sizes. A shape past a bound is refused with its
// file, line and bound, and libxml2 gets no more of the file than what comes before the bound:
// the same number of bytes at both sizes, so its work does not grow with the attack. A shape
// within the bounds is read whole, with work in proportion to its bytes. Tests count bytes and
// events; they never time anything.
#include "store/XmlShapeGuard.h"
#include "TempDir.h"
#include "base/Errors.h"
#include "base/StopRequest.h"
#include "store/KindDetect.h"
#include "store/TuningTables.h"
#include "store/XmlInput.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace velmora;

namespace {

using Limit = XmlSyntaxError::Limit;

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n"
                          "<sat name=\"A\" flags=\"0\" position=\"192\">\n";
const std::string kTail = "</sat>\n</satellites>\n";
const std::string kTransponder = "<transponder frequency=\"10714000\" symbol_rate=\"22000000\" "
                                 "polarization=\"0\" fec_inner=\"4\" system=\"0\" modulation=\"1\"/>\n";

struct Shape {
    const char* name;
    std::function<std::string(size_t n)> make; // n: how much of the shape
    Limit refused;                             // None: read whole
    long line = 0;                             // of the refusal
};

std::string repeat(const std::string& piece, size_t n) {
    std::string s;
    s.reserve(piece.size() * n);
    for (size_t i = 0; i < n; ++i)
        s += piece;
    return s;
}

std::vector<Shape> shapes() {
    return {
        {"many attributes on one transponder",
         [](size_t n) {
             std::string s = kHead + "<transponder frequency=\"1\"";
             for (size_t i = 0; i < n; ++i)
                 s += " a" + std::to_string(i) + "=\"1\"";
             return s + "/>\n" + kTail;
         },
         Limit::Attributes, 4},
        {"many attributes, one letter apart, on the root",
         [](size_t n) {
             std::string s = "<satellites";
             for (size_t i = 0; i < n; ++i)
                 s += "\n x" + std::to_string(i) + "='1'";
             return s + "/>\n";
         },
         Limit::Attributes, 258},
        {"many short comments",
         [](size_t n) {
             std::string s = kHead;
             for (size_t i = 0; i < n; ++i)
                 s += "<!--c-->" +
                      std::string(kTransponder)
                          .replace(kTransponder.find("10714000"), 8, std::to_string(10000000 + i));
             return s + kTail;
         },
         Limit::None},
        {"many attributes, within the bound, on many elements",
         [](size_t n) {
             std::string t =
                 "<transponder frequency=\"1\" symbol_rate=\"1\" polarization=\"0\" fec_inner=\"0\" "
                 "system=\"0\" modulation=\"0\"";
             for (size_t i = 0; i < 250; ++i)
                 t += " u" + std::to_string(i) + "=\"\"";
             std::string s = kHead;
             for (size_t i = 0; i < n / 50; ++i)
                 s +=
                     std::string(t).replace(t.find("\"1\""), 3, "\"" + std::to_string(i + 1) + "\"") + "/>\n";
             return s + kTail;
         },
         Limit::None},
        {"one long comment",
         [](size_t n) { return kHead + "<!--" + std::string(n * 64, 'c') + "-->\n" + kTail; },
         Limit::CommentLength, 4},
        {"one long processing instruction",
         [](size_t n) { return kHead + "<?velmora " + std::string(n * 64, 'p') + "?>\n" + kTail; },
         Limit::CommentLength, 4},
        {"one long attribute value",
         [](size_t n) {
             return kHead + "<transponder frequency=\"" + std::string(n * 64, '1') + "\"/>\n" + kTail;
         },
         Limit::AttributeLength, 4},
        {"a start tag padded with blanks",
         [](size_t n) { return kHead + "<transponder" + std::string(n * 128, ' ') + "/>\n" + kTail; },
         Limit::TagLength, 4},
        {"deep nesting", [](size_t n) { return kHead + repeat("<a>", n) + repeat("</a>", n) + kTail; },
         Limit::Depth, 4},
    };
}

// Counts what libxml2 hands over: every event stands for at least one byte of the file.
struct Counter {
    uint64_t events = 0;
};

template <typename... Args> void count(void* user, Args...) {
    ++static_cast<Counter*>(user)->events;
}

struct Parsed {
    bool wellFormed = false;
    std::optional<XmlSyntaxError> refusal;
    uint64_t parsed = 0;
    uint64_t scanned = 0;
    uint64_t events = 0;
};

Parsed parse(const std::string& path) {
    Parsed out;
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &count<const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int,
                                int, const xmlChar**>;
    sax.endElementNs = &count<const xmlChar*, const xmlChar*, const xmlChar*>;
    sax.characters = &count<const xmlChar*, int>;
    sax.comment = &count<const xmlChar*>;
    Counter counter;
    xmlParserCtxtPtr context = nullptr;
    try {
        // The root's start tag is checked when the input is made.
        XmlInput input(path);
        try {
            out.wellFormed = input.parse(sax, &counter, context);
        } catch (const XmlSyntaxError& e) {
            out.refusal = e;
        }
        out.parsed = input.bytesParsed();
        out.scanned = input.bytesScanned();
    } catch (const XmlSyntaxError& e) {
        out.refusal = e;
    }
    out.events = counter.events;
    return out;
}

} // namespace

TEST(XmlShapeGuard, EachWorstShapeIsReadOrRefusedWithinABoundOfItsSize) {
    const TempDir dir;
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        uint64_t parsedBefore = 0;
        for (const size_t n : {size_t{20000}, size_t{80000}}) {
            SCOPED_TRACE(n);
            const std::string bytes = shape.make(n);
            const std::string path = dir.write("shape.xml", bytes);
            const Parsed got = parse(path);
            // The guard looks at each byte once at most.
            EXPECT_LE(got.scanned, bytes.size());
            EXPECT_LE(got.parsed, bytes.size());
            if (shape.refused == Limit::None) {
                EXPECT_TRUE(got.wellFormed);
                EXPECT_FALSE(got.refusal);
                EXPECT_EQ(got.parsed, bytes.size());
                EXPECT_LE(got.events, bytes.size());
                // Read whole by the reader too, every transponder in its row.
                TuningTables tables;
                EXPECT_NO_THROW(tables.load(Kind::Satellite, path));
                continue;
            }
            ASSERT_TRUE(got.refusal);
            EXPECT_EQ(got.refusal->problem(), XmlSyntaxError::Problem::Limit);
            EXPECT_EQ(got.refusal->limit(), shape.refused);
            EXPECT_EQ(got.refusal->line(), shape.line);
            const std::string text = got.refusal->what();
            EXPECT_NE(text.find(path), std::string::npos) << text;
            EXPECT_NE(text.find("line " + std::to_string(shape.line)), std::string::npos) << text;
            EXPECT_NE(text.find(std::to_string(got.refusal->allowed())), std::string::npos) << text;
            // libxml2 never gets the shape past its bound: the same bytes at both sizes.
            EXPECT_LT(got.parsed, bytes.size());
            if (parsedBefore != 0) {
                EXPECT_EQ(got.parsed, parsedBefore);
            }
            parsedBefore = got.parsed;
            EXPECT_LE(got.parsed, XmlShapeGuard::kMaxTagLength + kHead.size() + 16);
        }
    }
}

// The reader and the kind detection (which reads the root with the pull reader) refuse the same
// shapes with the same message; the bounds hold in UTF-16 as well.
TEST(XmlShapeGuard, TheReaderAndTheDetectionRefuseWithFileLineAndBound) {
    const TempDir dir;
    std::string attributes = "<satellites";
    for (int i = 0; i < 300; ++i)
        attributes += " a" + std::to_string(i) + "=\"1\"";
    attributes += "/>\n";
    std::string utf16 = "\xFF\xFE";
    for (const char c : "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + attributes)
        if (c != '\0')
            utf16 += std::string{c, '\0'};
    for (const std::string& bytes : {attributes, utf16}) {
        const std::string path = dir.write("root.xml", bytes);
        TuningTables tables;
        try {
            tables.load(Kind::Satellite, path);
            ADD_FAILURE() << "read";
        } catch (const XmlSyntaxError& e) {
            EXPECT_EQ(e.limit(), Limit::Attributes);
            EXPECT_NE(std::string(e.what()).find("more than 256 attributes on one element"),
                      std::string::npos)
                << e.what();
        }
    }
}

// The bounds leave room: a real file's largest shapes are far inside them, and a shape just at a
// bound is read.
TEST(XmlShapeGuard, AShapeJustAtEachBoundIsRead) {
    const TempDir dir;
    std::string t = "<transponder frequency=\"" + std::string(XmlShapeGuard::kMaxAttributeLength, '1') + "\"";
    for (uint64_t i = 1; i < XmlShapeGuard::kMaxAttributes; ++i)
        t += " a" + std::to_string(i) + "=\"\"";
    t += "/>\n";
    const std::string comment = "<!--" + std::string(XmlShapeGuard::kMaxCommentLength, '.') + "-->\n";
    // The root, the entry and 62 more: 64 deep.
    const std::string bytes = kHead + t + comment + repeat("<a>", 62) + repeat("</a>", 62) + kTail;
    const Parsed got = parse(dir.write("edge.xml", bytes));
    EXPECT_FALSE(got.refusal) << (got.refusal ? got.refusal->what() : "");
    EXPECT_TRUE(got.wellFormed);
}

// The guard's fast loops for ASCII-compatible bytes against its plain path, which UTF-16 takes:
// random markup, fed in pieces of random size, gives the same breach (bound, line and place) or
// none in both. Values stay short, so the byte-counted bounds are not what decides.
TEST(XmlShapeGuard, TheFastLoopsAgreeWithThePlainPath) {
    const char* const tokens[] = {"<a", " b=\"x\"",  " c='>'", "=",    ">",  "</a>", "/>",
                                  "\n", "<!--",      "-->",    "-",    "\"", "'",    "<?p",
                                  "?>", "<![CDATA[", "]]>",    "text", " ",  "/"};
    std::mt19937 random(33);
    for (int round = 0; round < 400; ++round) {
        // A '<' first, by which the guard knows UTF-16 without a byte-order mark.
        std::string text = "<r>";
        const int length = 50 + static_cast<int>(random() % 2000);
        for (int i = 0; i < length; ++i)
            text += tokens[random() % (sizeof tokens / sizeof *tokens)];
        // Many attributes or deep nesting now and then, so that breaches come up.
        if (round % 3 == 0)
            text.insert(random() % text.size(), "<z" + repeat(" q=''", 300) + ">");
        if (round % 3 == 1)
            text.insert(random() % text.size(), repeat("<d>", 70));
        std::string wide;
        for (const char c : text)
            wide += std::string{c, '\0'};
        auto run = [&](const std::string& bytes, bool whole) {
            XmlShapeGuard guard(bytes.substr(0, 4));
            std::optional<XmlShapeGuard::Breach> breach;
            for (size_t at = 0; at < bytes.size() && !breach;) {
                const size_t n =
                    whole ? bytes.size() : std::min<size_t>(1 + random() % 97, bytes.size() - at);
                breach = guard.scan(bytes.data() + at, n);
                at += n;
            }
            return breach;
        };
        const auto fast = run(text, round % 2 == 0);
        const auto plain = run(wide, true);
        SCOPED_TRACE(round);
        ASSERT_EQ(fast.has_value(), plain.has_value()) << text;
        if (!fast)
            continue;
        EXPECT_EQ(fast->limit, plain->limit);
        EXPECT_EQ(fast->line, plain->line);
        EXPECT_EQ(fast->offset * 2, plain->offset);
    }
}

// A stop request ends the kind detection and the reading at their next piece, with Stopped and
// nothing read; the poll runs at every piece of a long file.
TEST(XmlShapeGuard, AStopRequestEndsTheReadingAtItsNextPiece) {
    const TempDir dir;
    std::string bytes = kHead;
    for (int i = 0; i < 20000; ++i)
        bytes +=
            std::string(kTransponder).replace(kTransponder.find("10714000"), 8, std::to_string(10000000 + i));
    const std::string path = dir.write("satellites.xml", bytes + kTail);
    StopRequest::request();
    EXPECT_THROW(detectKind(path), Stopped);
    TuningTables tables;
    EXPECT_THROW(tables.load(Kind::Satellite, path), Stopped);
    StopRequest::clear();
    int polls = 0;
    StopRequest::setPoll([&] {
        if (++polls == 5)
            StopRequest::request();
    });
    EXPECT_THROW(tables.load(Kind::Satellite, path), Stopped);
    EXPECT_EQ(polls, 5);
    EXPECT_TRUE(tables.data(Kind::Satellite).entries.empty());
    StopRequest::setPoll(nullptr);
    StopRequest::clear();
    EXPECT_EQ(detectKind(path).status, Detection::Found);
    tables.load(Kind::Satellite, path);
    EXPECT_EQ(tables.data(Kind::Satellite).entries.at(0).transponders.size(), 20000u);
}
