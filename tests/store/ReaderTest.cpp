/*
 * Writes small XML documents to a temporary directory, loads them into a TuningTables and checks
 * the rows, comments, kept markup, identities and errors that come out. Cases that need one good
 * load go through Loaded, which loads in its constructor and then offers lookups by entry index,
 * transponder index and column name. Cases that expect an exception or load more than once hold
 * their own TempDir and TuningTables. Two cases take libxml2 itself as the measure, parsing the
 * same document or the kept markup and comparing the outcome.
 */
#include "TempDir.h"
#include "base/Errors.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>

using namespace velmora;

namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The column has to exist for this kind, because the result of findColumn is dereferenced without
// a test.
int slotOf(Kind kind, const char* column) {
    return findColumn(kindDesc(kind).transponder, column)->slot;
}

// One document loaded into a store of its own, with the temporary directory kept as long as the
// store. An exception from load leaves the constructor, so documents expected to fail are loaded
// without this type.
struct Loaded {
    TempDir dir;
    TuningTables dm;
    Kind kind;
    Loaded(Kind k, const std::string& xml) : kind(k) { dm.load(k, dir.write("in.xml", xml)); }
    const std::vector<EntryRow>& entries() const { return dm.data(kind).entries; }
    const TransponderRow& trans(size_t e, size_t t) const { return entries().at(e).transponders.at(t); }
    int32_t value(size_t e, size_t t, const char* column) const {
        return trans(e, t).ints.get(slotOf(kind, column));
    }
    bool has(size_t e, size_t t, const char* column) const {
        return trans(e, t).ints.has(slotOf(kind, column));
    }
    // A row whose active slot was never set counts as inactive, the same as one set to 0; has() is
    // asked first so that get() runs only on a present value.
    bool active(size_t e, size_t t) const {
        const int s = kindDesc(kind).transponder.activeSlot;
        return trans(e, t).ints.has(s) && trans(e, t).ints.get(s);
    }
};

std::string satFile(const std::string& body) {
    return kDecl + "<satellites>\n" + body + "</satellites>\n";
}

} // namespace

// What a comment becomes depends on its place and content: text before the first transponder
// belongs to the entry, text after one belongs to that transponder, and a comment holding a
// transponder tag is a row of its own that is not active.
TEST(Reader, CommentsInEveryPosition) {
    Loaded f(Kind::Satellite, satFile(R"(
  <sat name="A" flags="0" position="192">
    <!-- entry comment -->
    <transponder frequency="100" symbol_rate="1" polarization="0" fec_inner="0" system="0" modulation="0"/>
    <!-- first --><!-- second joins -->
    <!-- <transponder frequency="200" symbol_rate="2" polarization="1" fec_inner="3" system="1" modulation="2" is_id="5"/> --><!-- behind inactive -->
    <!-- <transponder frequency="300" polarization="1" remark -->
  </sat>
  <sat name="B" position="130"><!-- <transponder frequency="1" polarization="0"/> --></sat>
  <sat name="C" position="-300"><!-- only a note --></sat>
)"));
    ASSERT_EQ(f.entries().size(), 3u);
    // In the order of the file, not sorted by position.
    EXPECT_EQ(f.entries()[2].texts[kNameSlot], "C");
    EXPECT_EQ(f.entries()[2].comment, " only a note ");
    EXPECT_EQ(f.entries()[2].count, 0);
    // A comment holding a tag in the first position is a transponder, not the entry comment.
    EXPECT_EQ(f.entries()[1].comment, "");
    ASSERT_EQ(f.entries()[1].transponders.size(), 1u);
    EXPECT_FALSE(f.active(1, 0));

    const EntryRow& a = f.entries()[0];
    EXPECT_EQ(a.comment, " entry comment ");
    ASSERT_EQ(a.count, 3);
    EXPECT_TRUE(f.active(0, 0));
    // Every comment after a transponder is kept, joined to the first.
    EXPECT_EQ(f.trans(0, 0).comment, " first   second joins ");
    EXPECT_FALSE(f.active(0, 1));
    EXPECT_EQ(f.value(0, 1, "fec_inner"), 3);
    EXPECT_EQ(f.value(0, 1, "is_id"), 5);
    EXPECT_FALSE(f.has(0, 1, "onid"));
    EXPECT_EQ(f.trans(0, 1).comment, " behind inactive ");
    // Hand-made comment: two values and the free word as its comment, the rest at defaults.
    EXPECT_EQ(f.value(0, 2, "frequency"), 300);
    EXPECT_EQ(f.value(0, 2, "polarization"), 1);
    EXPECT_FALSE(f.has(0, 2, "symbol_rate"));
    // The tag has no closing bracket, yet its attributes are read; what is left over loses its
    // outer blanks, unlike the text of an ordinary comment.
    EXPECT_EQ(f.trans(0, 2).comment, "remark");
}

// One comment yields two rows here. The free text in front of the first tag goes to the row of
// that tag, trimmed, and the second row gets an empty comment, so the text is held once.
TEST(Reader, CommentWithSeveralTransponderTagsGivesOneRowEach) {
    Loaded f(Kind::Cable, kDecl + R"(<cables><cable name="N" flags="1">
    <transponder frequency="650000" symbol_rate="6900" fec_inner="5" modulation="5" />
    <!-- SID Transponders
	<transponder frequency="362000" symbol_rate="6510" fec_inner="5" modulation="5" />
	<transponder frequency="602000" symbol_rate="6890" fec_inner="4" modulation="3" />
	-->
</cable></cables>)");
    const EntryRow& e = f.entries().at(0);
    ASSERT_EQ(e.count, 3);
    // In the order of the file.
    EXPECT_TRUE(f.active(0, 0));
    EXPECT_EQ(f.value(0, 0, "CFrequency"), 650000);
    EXPECT_EQ(f.value(0, 1, "CFrequency"), 362000);
    EXPECT_EQ(f.trans(0, 1).comment, "SID Transponders");
    EXPECT_FALSE(f.active(0, 1));
    EXPECT_EQ(f.value(0, 2, "CFrequency"), 602000);
    EXPECT_EQ(f.value(0, 2, "CFec"), 4);
    EXPECT_EQ(f.value(0, 2, "CModulation"), 3);
    EXPECT_EQ(f.trans(0, 2).comment, "");
    EXPECT_FALSE(f.active(0, 2));
}

// The second > behind the comment is character data between two elements. It must neither become
// part of the comment nor take a row, so the next transponder stays at index 1.
TEST(Reader, StrayTextIsNoTransponderAndDoesNotCount) {
    Loaded f(Kind::Terrestrial, kDecl + R"(<locations><terrestrial name="R" flags="5">
    <transponder centre_frequency="594000000" bandwidth="0" /> <!-- Ch 36 -->>
    <transponder centre_frequency="602000000" bandwidth="0" />
</terrestrial></locations>)");
    ASSERT_EQ(f.entries().at(0).count, 2);
    EXPECT_EQ(f.trans(0, 0).comment, " Ch 36 ");
    EXPECT_EQ(f.value(0, 1, "TFrequency"), 602000000);
}

TEST(Reader, SecondCommentBeforeAnyTransponderJoinsEntryComment) {
    Loaded f(Kind::Atsc, kDecl + R"(<locations><atsc name="X"><!--one--><!--two--></atsc></locations>)");
    // The join puts one blank between the texts. In CommentsInEveryPosition the two texts bring a
    // blank each of their own, which is why three stand between them there.
    EXPECT_EQ(f.entries().at(0).comment, "one two");
}

TEST(Reader, SatFeedValues) {
    Loaded f(Kind::Cable, kDecl + R"(<cables>
<cable name="a" satfeed="false"/><cable name="b" satfeed="TRUE"/><cable name="c"/>
<cable name="d" satfeed=""/><cable name="e" satfeed="2"/></cables>)");
    const int slot = findColumn(kindDesc(Kind::Cable).entry, "CSatFeed")->slot;
    struct Want {
        bool present;
        int value;
    };
    // In the order a to e: false gives 0, TRUE gives 1 in capitals too, a missing attribute stays
    // unset, an empty one is present with 0, and the number 2 gives 1.
    const Want want[] = {{true, 0}, {true, 1}, {false, 0}, {true, 0}, {true, 1}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(f.entries()[i].ints.has(slot), want[i].present) << i;
        if (want[i].present) {
            EXPECT_EQ(f.entries()[i].ints.get(slot), want[i].value) << i;
        }
    }
}

TEST(Reader, MultistreamTransponderSharingFrequencyAndPolarizationAreKept) {
    Loaded f(Kind::Satellite, satFile(R"(<sat name="S" position="1">
<transponder frequency="100" polarization="0" is_id="1" pls_code="0" pls_mode="0"/>
<transponder frequency="100" polarization="0" is_id="2" pls_code="0" pls_mode="0"/>
<transponder frequency="100" polarization="0" symbol_rate="5"/>
<transponder frequency="100" polarization="0"/>
</sat>)"));
    EXPECT_EQ(f.entries()[0].count, 4);
}

// The receiver scans an exact duplicate twice: the file opens, and the duplicates are named.
TEST(Reader, TrueDuplicatesOpenAndAreNamed) {
    TempDir dir;
    TuningTables dm;
    // Transponder rows 0 to 4 of S: 100 with is_id 1, 50, 100 with is_id 1 in a comment, 100 with
    // is_id 2, 50. Row 2 repeats row 0 although it is inactive, row 4 repeats row 1, and row 3
    // differs by is_id. T repeats row 0 under another satellite.
    const std::string dup =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<satellites><sat name=\"S\" position=\"2\">"
        "<transponder frequency=\"100\" polarization=\"0\" is_id=\"1\"/>"
        "<transponder frequency=\"50\" polarization=\"0\"/>"
        "<!-- <transponder frequency=\"100\" polarization=\"0\" is_id=\"1\"/> -->"
        "<transponder frequency=\"100\" polarization=\"0\" is_id=\"2\"/>"
        "<transponder frequency=\"50\" polarization=\"0\"/></sat>"
        "<sat name=\"T\" position=\"3\"><transponder frequency=\"100\" polarization=\"0\" is_id=\"1\"/></sat>"
        "</satellites>";
    const std::vector<DuplicateRow> found = dm.load(Kind::Satellite, dir.write("dup.xml", dup));
    const KindData& d = dm.data(Kind::Satellite);
    ASSERT_EQ(d.entries.size(), 2u);
    ASSERT_EQ(d.entries[0].transponders.size(), 5u);
    // The later ones of equal rows, in the order of the file; the other satellite's row is none.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].entryId, d.entries[0].id);
    EXPECT_EQ(found[0].transponderId, d.entries[0].transponders[2].id);
    EXPECT_EQ(found[1].transponderId, d.entries[0].transponders[4].id);
    // Cables repeat frequencies freely: nothing is a duplicate there.
    EXPECT_TRUE(
        dm.load(Kind::Cable, dir.write("c.xml", "<cables><cable name=\"C\"><transponder frequency=\"1\"/>"
                                                "<transponder frequency=\"1\"/></cable></cables>"))
            .empty());
}

// The message names the file, the line, the entry and the attribute, and says whether the value is
// no number at all or one beyond 32 bits.
TEST(Reader, ConversionErrorsNameTheValueAndChangeNothing) {
    struct Case {
        Kind kind;
        std::string xml;
        std::string message;
    };
    const Case cases[] = {
        {Kind::Satellite, satFile(R"(<sat name="S" position="19.2E"/>)"),
         "in.xml, line 3, satellite S, attribute position: '19.2E' is not a whole number"},
        {Kind::Satellite, satFile(R"(<sat name="S"><transponder frequency="4294967396"/></sat>)"),
         "in.xml, line 3, satellite S, attribute frequency: '4294967396' is out of range"},
        // Inside a commented-out transponder the same, on the value's own line.
        {Kind::Satellite, satFile(R"(<sat name="S"><!-- <transponder frequency="12x"/> --></sat>)"),
         "in.xml, line 3, satellite S, attribute frequency: '12x' is not a whole number"},
        {Kind::Satellite,
         satFile("<sat name=\"S\">\n<!-- <transponder frequency=\"1\"/>\n<transponder\n"
                 " symbol_rate=\"4294967296\"/> -->\n</sat>"),
         "in.xml, line 6, satellite S, attribute symbol_rate: '4294967296' is out of range"},
        {Kind::Cable, kDecl + R"(<cables><cable name="c" satfeed="maybe"/></cables>)",
         "in.xml, line 2, cable network c, attribute satfeed: 'maybe' is not a valid boolean value"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TuningTables dm;
        // A marker unlike the encoding of the documents: all of them declare UTF-8, so a load that
        // stored the encoding before failing would overwrite it.
        dm.defaultEncoding = "before";
        try {
            dm.load(c.kind, dir.write("in.xml", c.xml));
            ADD_FAILURE() << c.xml;
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_TRUE(dm.data(c.kind).entries.empty());
        EXPECT_EQ(dm.defaultEncoding, "before");
    }
}

TEST(Reader, BrokenFilesAreSyntaxErrors) {
    TempDir dir;
    TuningTables dm;
    EXPECT_THROW(dm.load(Kind::Satellite, dir.file("missing.xml")), XmlSyntaxError);
    EXPECT_THROW(dm.load(Kind::Satellite,
                         dir.write("cut.xml", satFile("<sat name=\"a\"><transponder frequency=\"1\""))),
                 XmlSyntaxError);
    EXPECT_THROW(dm.load(Kind::Satellite, dir.write("empty.xml", "")), XmlSyntaxError);
}

TEST(Reader, EncodingAndIntroComment) {
    struct Case {
        std::string xml;
        std::string encoding;
        std::vector<std::string> intro;
    };
    // In the first case the line breaks next to the comment marks are dropped, while the tab
    // inside the text stays. With two comments kIntroBreak stands between them as an element of
    // its own, so they can be told apart from the lines of one comment. The last case has a byte
    // order mark and single quotes, and the encoding keeps the spelling of the file, in small
    // letters.
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<!--\nline one\n\tline two\n-->\n<satellites/>",
         "iso-8859-1",
         {"line one", "\tline two"}},
        // No declaration: UTF-8; every comment before the root is part of the intro, each its own.
        {"<!-- first -->\n<!-- second -->\n<satellites/>",
         "UTF-8",
         {" first ", std::string(kIntroBreak), " second "}},
        {"<?xml version=\"1.0\"?><satellites/>", "UTF-8", {}},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding='utf-8'?>\n<satellites><!-- not intro --></satellites>",
         "utf-8",
         {}},
    };
    for (const Case& c : cases) {
        Loaded f(Kind::Satellite, c.xml);
        EXPECT_EQ(f.dm.defaultEncoding, c.encoding) << c.xml;
        EXPECT_EQ(f.dm.data(Kind::Satellite).intro, c.intro) << c.xml;
    }
}

// Names and comments are kept whole, as the receiver reads them: the column size only limits typing.
TEST(Reader, NamesAndCommentsAreKeptWhole) {
    const std::string longName(170, 'n'), longComment(250, 'c'), entryComment(150, 'e');
    Loaded f(Kind::Satellite, satFile("<sat name=\"" + longName + "\"><!--" + entryComment +
                                      "--><transponder frequency=\"1\"/><!--" + longComment + "--></sat>"));
    EXPECT_EQ(f.entries()[0].texts[kNameSlot], longName);
    EXPECT_EQ(f.entries()[0].comment, entryComment);
    EXPECT_EQ(f.trans(0, 0).comment, longComment);
}

TEST(Reader, IdentitiesContinueAcrossLoads) {
    TempDir dir;
    TuningTables dm;
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "<sat name=\"s" + std::to_string(i) + "\" position=\"" + std::to_string(i) +
               "\"><transponder frequency=\"1\"/></sat>";
    // Gives entries 1 to 10 and, on a count of their own, transponders 1 to 10. A count shared by
    // both would make the entry of the next file 21, not 11.
    dm.load(Kind::Satellite, dir.write("a.xml", satFile(ten)));
    EXPECT_EQ(dm.data(Kind::Satellite).entries.front().id, 1);
    dm.load(Kind::Satellite, dir.write("b.xml", satFile("<sat name=\"x\"/>")));
    EXPECT_EQ(dm.data(Kind::Satellite).entries.front().id, 11);
    EXPECT_EQ(dm.newTransponder(Kind::Satellite).id, 11);
    // Other kinds keep their own numbers and their data.
    EXPECT_EQ(dm.newEntry(Kind::Cable).id, 1);
}

// What libxml2 writes for a copy of the first element of that name, taken out of the whole
// document: the text an element of no entry or transponder must be kept as.
std::string libxml2Copy(const std::string& xml, const char* name) {
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    if (!doc)
        return "not well-formed";
    // A stack instead of recursion. Children are pushed from last to first, so the first child is
    // taken next and elements are visited in document order.
    std::vector<xmlNodePtr> open{xmlDocGetRootElement(doc.get())};
    while (!open.empty()) {
        xmlNodePtr node = open.back();
        open.pop_back();
        if (node->type != XML_ELEMENT_NODE)
            continue;
        // node->name is the local name without a prefix, so v:keep is found as keep.
        if (std::string(reinterpret_cast<const char*>(node->name)) == name) {
            // The deep copy (1) has no parent, so libxml2 declares on it the namespaces it
            // inherited; dumping the node in place would leave prefixes such as v undeclared.
            xmlNodePtr copy = xmlDocCopyNode(node, doc.get(), 1);
            xmlBufferPtr buffer = xmlBufferCreate();
            xmlNodeDump(buffer, doc.get(), copy, 0, 0);
            std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                             static_cast<size_t>(xmlBufferLength(buffer)));
            // The text has been copied out, so the buffer can go. The copied node is not linked
            // into the tree, so xmlFreeDoc would not free it, and it has to go while the document
            // still exists because it may share strings of the document's dictionary.
            xmlBufferFree(buffer);
            xmlFreeNode(copy);
            return text;
        }
        for (xmlNodePtr child = node->last; child; child = child->prev)
            open.push_back(child);
    }
    return "no element " + std::string(name);
}

// Elements of no entry or transponder are written back as libxml2 writes a copy of them: their
// namespaces declared, text and attribute values escaped, character references where the file
// declares no encoding.
TEST(Reader, ElementsOfNoEntryAreKeptAsLibxml2WritesThem) {
    struct Case {
        const char* what;
        std::string head;    // declaration and root start tag
        std::string element; // the element to keep, named "keep"
        bool insideEntry;
    };
    const std::string utf8 = kDecl;
    // Some literals are split before an e because a hex escape takes all hex digits that follow,
    // so the e would become part of it. The Latin-1 case holds single bytes, F6 and DF, where the
    // UTF-8 ones hold two for the same letters.
    const Case cases[] = {
        {"empty", utf8 + "<satellites>", "<keep a=\"1\"/>", false},
        {"nested, with white space and a comment", utf8 + "<satellites>",
         "<keep>\n  <x y=\"2\">t</x>\n  <!-- c -->\n  <z></z>\n</keep>", false},
        {"CDATA and a processing instruction", utf8 + "<satellites>",
         "<keep><![CDATA[a < b & c]]><?pi some data?>after</keep>", false},
        {"references in text and attributes", utf8 + "<satellites>",
         "<keep v=\"a &amp; b &lt; c &quot;d&quot; &apos;e&apos; &#9;tab&#10;nl &#13;cr\" "
         "w=\"x&#38;y&#x26;z\" "
         "t=\"a\tb\">1 &lt; 2 &amp; 3 &gt; 0 &#13; &#233;</keep>",
         false},
        {"non-ASCII, UTF-8 declared", utf8 + "<satellites>",
         "<keep label=\"K\xC3\xB6ln\">Stra\xC3\x9F"
         "e</keep>",
         false},
        {"non-ASCII, no declaration", "<satellites>",
         "<keep label=\"K\xC3\xB6ln\">Stra\xC3\x9F"
         "e</keep>",
         false},
        {"non-ASCII, Latin-1 declared", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<satellites>",
         "<keep label=\"K\xF6ln\">Stra\xDF"
         "e</keep>",
         false},
        {"prefix declared on the root", utf8 + "<satellites xmlns:v=\"urn:v\">",
         "<v:keep v:a=\"1\"><v:inner b=\"2\"/></v:keep>", false},
        {"default namespace on the root", utf8 + "<satellites xmlns=\"urn:d\">", "<keep><x/></keep>", false},
        {"own and inherited namespaces", utf8 + "<satellites xmlns:v=\"urn:v\" xmlns:u=\"urn:u\">",
         "<keep xmlns:w=\"urn:w\" u:c=\"3\"><w:x v:b=\"2\"><v:y/></w:x></keep>", false},
        {"the xml prefix", utf8 + "<satellites>", "<keep xml:lang=\"de\" xml:space=\"preserve\"> </keep>",
         false},
        {"inside an entry", utf8 + "<satellites>", "<keep sid=\"5\" type=\"1\"><x/>&amp;</keep>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Outside an entry the element follows the last satellite and must land in tail; inside,
        // it stands before the transponder and must land in inner of that entry.
        const std::string xml =
            c.insideEntry ? c.head + "<sat name=\"A\" position=\"1\">" + c.element +
                                "<transponder frequency=\"1\"/></sat></satellites>"
                          : c.head + "<sat name=\"A\" position=\"1\"/>" + c.element + "</satellites>";
        Loaded f(Kind::Satellite, xml);
        ASSERT_EQ(f.entries().size(), 1u);
        const std::vector<std::string>& kept =
            c.insideEntry ? f.entries()[0].inner : f.dm.data(Kind::Satellite).tail;
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0], libxml2Copy(xml, "keep"));
        if (c.insideEntry) {
            EXPECT_EQ(f.entries()[0].count, 1);
        }
    }
}

// Attribute values read as the file means them, whichever way a character is written.
TEST(Reader, AttributeValuesReadAsTheFileMeansThem) {
    // First the written form, then its meaning; null means the file must be refused. References
    // are resolved once, so an escaped ampersand followed by #38; stays the text of a reference. A
    // literal tab or line break in an attribute becomes a blank by the rules of XML, while one
    // written as a reference stays.
    const std::pair<const char*, const char*> cases[] = {
        {"A &amp; B", "A & B"}, {"A &#38; B", "A & B"},       {"A &#x26; B", "A & B"},
        {"&amp;#38;", "&#38;"}, {"&amp;amp;&amp;", "&amp;&"}, {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"a\tb\nc", "a b c"},   {"a&#9;b&#10;c", "a\tb\nc"},  {"&#233;&#x263A;", "\xC3\xA9\xE2\x98\xBA"},
        {"&", nullptr},
    };
    for (const auto& [written, meant] : cases) {
        SCOPED_TRACE(written);
        // The same value is placed in name, which has a column, and in note, which has none, so
        // both ways of reading are tested.
        const std::string xml = satFile(std::string("<sat name=\"") + written +
                                        "\" position=\"1\">"
                                        "<transponder frequency=\"1\" note=\"" +
                                        written + "\"/></sat>");
        if (!meant) {
            TempDir dir;
            TuningTables dm;
            EXPECT_THROW(dm.load(Kind::Satellite, dir.write("in.xml", xml)), XmlSyntaxError);
            continue;
        }
        Loaded f(Kind::Satellite, xml);
        EXPECT_EQ(f.entries().at(0).texts[kNameSlot], meant);
        // An attribute of no column is kept as markup that reads back as the same value.
        const std::string kept = "<x" + f.trans(0, 0).extra.str() + "/>";
        // The kept text has to bring its own leading blank, as the element name x is put directly
        // before it. Parsing it again tests the meaning, not the exact escapes chosen.
        std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
            xmlReadMemory(kept.data(), static_cast<int>(kept.size()), nullptr, nullptr, XML_PARSE_NONET),
            xmlFreeDoc);
        ASSERT_TRUE(doc) << kept;
        // xmlGetProp returns a string the caller must release with xmlFree, which is a function
        // pointer variable in libxml2, hence the lambda as deleter.
        std::unique_ptr<xmlChar, void (*)(void*)> value(
            xmlGetProp(xmlDocGetRootElement(doc.get()), BAD_CAST "note"), [](void* p) { xmlFree(p); });
        ASSERT_TRUE(value) << kept;
        EXPECT_EQ(reinterpret_cast<const char*>(value.get()), std::string(meant)) << kept;
    }
}
