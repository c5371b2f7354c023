/*
 * Checks that loading a tuning file and saving it again gives the same bytes, apart from the one
 * comment the program adds. The tests load a file into TuningTables, change rows through its
 * methods or call dropFileLayout, save into a TempDir, and compare the result as raw text, line by
 * line, or by reading it again. Text comparisons mostly go through withoutGeneratedBy, and row
 * comparisons through rowsOf, which flattens the data into one string. Inputs are the corpus
 * files, small texts written out in the tests, and generated texts from a fixed random seed.
 */
#include "TempDir.h"
#include "store/KindDetect.h"
#include "store/TextEncoding.h"
#include "store/TuningTables.h"
#include "store/TuningWriter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace velmora;

namespace {

// Paired by index with kCorpusFiles, so both arrays need the same length and order. Satellite
// stands twice because two of the files are satellite lists.
const Kind kCorpusKinds[] = {Kind::Satellite, Kind::Satellite, Kind::Cable, Kind::Terrestrial, Kind::Atsc};
const char* const kCorpusFiles[] = {"openpli/satellites.xml", "oe-alliance/satellites.xml",
                                    "openpli/cables.xml", "openpli/terrestrial.xml", "openpli/atsc.xml"};

// VELMORA_CORPUS has to be defined as a string holding the corpus directory, without a slash at
// its end.
std::string corpus(const char* relative) {
    return std::string(VELMORA_CORPUS) + "/" + relative;
}

// The text without the program's generated-by comment (and the line end that follows it).
std::string withoutGeneratedBy(const std::string& text) {
    // Another tool may leave a comment with the same opening words, so a match counts only if " by
    // Velmora Ver. " stands before its "-->". Otherwise the search goes on one character further,
    // and the foreign comment stays in the text for the comparison.
    size_t at = text.find("<!-- This file was generated ");
    while (at != std::string::npos &&
           text.substr(at, text.find("-->", at) - at).find(" by Velmora Ver. ") == std::string::npos)
        at = text.find("<!-- This file was generated ", at + 1);
    // Without such a comment the text comes back unchanged, so the function can also be used on a
    // text that was never saved.
    if (at == std::string::npos)
        return text;
    // One line end goes with the comment: the one after it or, if none follows, the one before it.
    // CR LF is tested before the single characters, as otherwise half of the pair would stay
    // behind. For "a\r\n<!-- ... -->" at the end of a file the result is "a", which matches an
    // original without a final line end.
    size_t end = text.find("-->", at) + 3;
    if (text.compare(end, 2, "\r\n") == 0)
        end += 2;
    else if (end < text.size() && (text[end] == '\n' || text[end] == '\r'))
        ++end;
    else if (at > 1 && text.compare(at - 2, 2, "\r\n") == 0)
        return text.substr(0, at - 2) + text.substr(end);
    else if (at > 0 && (text[at - 1] == '\n' || text[at - 1] == '\r'))
        return text.substr(0, at - 1) + text.substr(end);
    // Reached when the line end after the comment was taken into end, or when the comment has no
    // line end on either side. In the second case only the comment itself goes.
    return text.substr(0, at) + text.substr(end);
}

// The search moves on by one character after each hit, so overlapping hits count too: "aa" is
// found twice in "aaa".
size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// CR, LF and CR LF each end one line, so files with any of the three line ends can be compared.
// Blank lines count: "a\r\n\r\nb" gives "a", "" and "b". A final line end adds no empty line after
// it.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(line);
            line.clear();
            // Steps over the LF of a CR LF pair, which would otherwise count as a blank line of
            // its own.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += text[i];
        }
    }
    // Text after the last line end is a line as well; several of the layouts below end without
    // one.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The lines of b that differ from a, where b has as many lines as a.
std::vector<std::string> changedLines(const std::string& a, const std::string& b) {
    // Lines are compared by position, so one inserted line would make all the following ones look
    // changed. That is why a different line count is answered with a single message such as "(10
    // lines against 11)". The message is also one element long, so a size of 1 means one changed
    // line only together with the text of that element.
    const auto la = linesOf(a), lb = linesOf(b);
    std::vector<std::string> changed;
    if (la.size() != lb.size())
        return {"(" + std::to_string(la.size()) + " lines against " + std::to_string(lb.size()) + ")"};
    for (size_t i = 0; i < la.size(); ++i)
        if (la[i] != lb[i])
            changed.push_back(lb[i]);
    return changed;
}

// The attribute must be a column of the kind's transponder description, because the result of the
// lookup is dereferenced directly.
int slotOf(Kind kind, const char* attribute) {
    return findColumnByAttribute(kindDesc(kind).transponder, attribute)->slot;
}

// The first active transponder of the entry: its index.
int firstActive(Kind kind, const EntryRow& e) {
    // A row with no value in the active slot counts as inactive, since valueOrZero gives 0 for it.
    // If the entry has no active row the result is -1, which callers must check before using it as
    // an index.
    const int slot = kindDesc(kind).transponder.activeSlot;
    for (size_t i = 0; i < e.transponders.size(); ++i)
        if (e.transponders[i].ints.valueOrZero(slot))
            return static_cast<int>(i);
    return -1;
}

// Everything of the rows that a file carries, in order.
std::string rowsOf(const KindData& d) {
    std::string out;
    // An empty slot is written as "-," and a stored zero as "0,", so a value that was lost and one
    // that turned into 0 both show as a difference. The parameter is generic because entries and
    // transponders pass their own slot types.
    auto ints = [&](const auto& slots, int n) {
        for (int s = 0; s < n; ++s)
            out += slots.has(s) ? std::to_string(slots.get(s)) + "," : "-,";
    };
    // Ids, origins, source places and the inner content of an entry are left out. Two separate
    // loads of the same rows therefore compare equal, but a test that cares about those fields has
    // to look at them itself.
    for (const EntryRow& e : d.entries) {
        out += "E:" + e.texts[0] + "|" + e.texts[1] + "|" + e.comment + "|" + e.extra + "|";
        ints(e.ints, kMaxEntryIntSlots);
        out += "\n";
        for (const TransponderRow& t : e.transponders) {
            out += "  T:";
            ints(t.ints, kMaxTransponderSlots);
            out += "|" + t.comment.str() + "|" + t.extra.str() + "\n";
        }
    }
    return out;
}

} // namespace

// Runs each file through load, save, load, save. The first save shows that nothing of the original
// is lost, the second that the program's own output is just as stable as input.
TEST(LayoutKeeping, EveryCorpusFileKeepsItsBytesAfterOneAndTwoSaves) {
    for (size_t i = 0; i < std::size(kCorpusFiles); ++i) {
        SCOPED_TRACE(kCorpusFiles[i]);
        TempDir dir;
        const std::string original = readFile(corpus(kCorpusFiles[i]));
        TuningTables dm;
        dm.load(kCorpusKinds[i], corpus(kCorpusFiles[i]));
        dm.save(kCorpusKinds[i], dir.file("once.xml"));
        TuningTables again;
        again.load(kCorpusKinds[i], dir.file("once.xml"));
        again.save(kCorpusKinds[i], dir.file("twice.xml"));
        const std::string once = readFile(dir.file("once.xml")), twice = readFile(dir.file("twice.xml"));
        EXPECT_EQ(occurrences(once, "This file was generated"), 1u);
        // The second save starts from a text that already holds the comment, so a count of 2 would
        // mean that comments pile up with every save.
        EXPECT_EQ(occurrences(twice, "This file was generated"), 1u);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole corpus files.
        EXPECT_TRUE(withoutGeneratedBy(once) == original);
        EXPECT_TRUE(withoutGeneratedBy(twice) == original);
        // The second save replaced the first one's line in place: one line more than the original.
        EXPECT_EQ(linesOf(twice).size(), linesOf(original).size() + 1);
        // Equal bytes alone would not show that the saved file is also read in the same way, so
        // the rows of both loads are compared too.
        EXPECT_EQ(rowsOf(again.data(kCorpusKinds[i])), rowsOf(dm.data(kCorpusKinds[i])));
    }
}

// One changed transponder changes its own line and nothing else; an added one takes the layout
// of its neighbours; a deleted one takes its line with it.
TEST(LayoutKeeping, OneEditedCorpusRowGivesOneChangedLine) {
    for (size_t i = 0; i < std::size(kCorpusFiles); ++i) {
        SCOPED_TRACE(kCorpusFiles[i]);
        const Kind kind = kCorpusKinds[i];
        TempDir dir;
        const std::string original = readFile(corpus(kCorpusFiles[i]));
        TuningTables dm;
        dm.load(kind, corpus(kCorpusFiles[i]));
        KindData& d = dm.data(kind);
        // Takes the second entry where there is one, so that text stands both before and after the
        // edited place.
        const int e = d.entries.size() > 1 ? 1 : 0;
        // The row has to be active: an inactive one is written as a comment, and its line would
        // not begin with the transponder tag expected below.
        const int t = firstActive(kind, d.entries[e]);
        ASSERT_GE(t, 0);
        // A copy, so the table changes only through updateTransponder. It keeps the row's id, by
        // which the row is found again and later deleted.
        TransponderRow row = d.entries[e].transponders[t];
        // Terrestrial files name this column "centre_frequency"; the other kinds use "frequency".
        const int freq = slotOf(kind, kind == Kind::Terrestrial ? "centre_frequency" : "frequency");
        row.ints.set(freq, row.ints.get(freq) + 1);
        dm.updateTransponder(kind, e, t, row);
        dm.save(kind, dir.file("changed.xml"));
        const auto changed = changedLines(original, withoutGeneratedBy(readFile(dir.file("changed.xml"))));
        ASSERT_EQ(changed.size(), 1u) << changed.front();
        // Finding the new value shows that the single differing line is the edited row, not some
        // other line and not the line count message of changedLines.
        EXPECT_NE(changed[0].find(std::to_string(row.ints.get(freq))), std::string::npos) << changed[0];
        // The line starts with the file's own indentation (tabs in every corpus file).
        EXPECT_EQ(changed[0].rfind("\t\t<transponder ", 0), 0u) << changed[0];

        // An added row, right after the changed one, in the layout of that line.
        TransponderRow added = row;
        // The copy needs an id of its own, or the lookup and the deletion below could not tell the
        // two rows apart. Origin 0 marks a row with no place in the file, so it is written as a
        // new line and not taken for the row it was copied from.
        added.id = dm.newTransponder(kind).id;
        added.origin = 0;
        // The value serves to find the line again. From a frequency of 346000 the changed row has
        // 346001 and the added one 346008.
        added.ints.set(freq, row.ints.get(freq) + 7);
        // findTransponder gives the index of the changed row, and one more puts the new row
        // directly behind it, where that row's line is the neighbour to copy the layout from.
        dm.insertTransponder(kind, e, added, dm.findTransponder(kind, e, row.id) + 1);
        dm.save(kind, dir.file("added.xml"));
        const auto lines = linesOf(withoutGeneratedBy(readFile(dir.file("added.xml"))));
        // Counted against the original, not the previous save: changing a row keeps the number of
        // lines, and only the added row brings one more.
        ASSERT_EQ(lines.size(), linesOf(original).size() + 1);
        // The search includes the equals sign and both quotes, so a longer number that merely
        // contains these digits does not match.
        const auto addedLine = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find("=\"" + std::to_string(added.ints.get(freq)) + "\"") != std::string::npos;
        });
        ASSERT_NE(addedLine, lines.end());
        EXPECT_EQ(addedLine->rfind("\t\t<transponder ", 0), 0u) << *addedLine;
        // It closes its tag as the changed row's line does (" />" in most corpus files, "/>" in atsc.xml).
        EXPECT_EQ(addedLine->find(" />") == std::string::npos, changed[0].find(" />") == std::string::npos)
            << *addedLine;

        // Both rows gone: the file less the changed row's line.
        dm.deleteTransponders(kind, e, {row.id, added.id});
        // The added row never had a line in the original, so deleting both leaves exactly one line
        // fewer: that of the corpus row.
        dm.save(kind, dir.file("deleted.xml"));
        EXPECT_EQ(linesOf(withoutGeneratedBy(readFile(dir.file("deleted.xml")))).size(),
                  linesOf(original).size() - 1);
    }
}

// Layouts a hand-made file may have: each is kept byte for byte, and a changed and an added row
// follow it.
TEST(LayoutKeeping, TableOfLayouts) {
    // Each case gives the whole input and the two lines expected after the edits. The lines are
    // compared in full, including indentation, quote style, attribute order and the blank before
    // the closing.
    struct Case {
        const char* name;
        std::string text;
        const char* changedLine; // the first transponder with symbol_rate 27500
        const char* addedLine;   // a row added behind it (frequency 12000)
    };
    // Between them the cases vary line ends, byte order mark, declaration, indentation, quotes,
    // attribute order and the end of the file. In the last one a comment shares the line of the
    // first row: it must stay on the changed line and must not be copied to the added one.
    const Case cases[] = {
        {"tabs, CR LF, BOM, blank before />",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<satellites>\r\n\t<sat name=\"A\" "
         "flags=\"0\" "
         "position=\"192\">\r\n\t\t<transponder frequency=\"11000\" symbol_rate=\"22000\" polarization=\"0\" "
         "/>\r\n\r\n\t\t<transponder frequency=\"11500\" symbol_rate=\"22000\" polarization=\"1\" "
         "/>\r\n\t</sat>\r\n</satellites>\r\n",
         "\t\t<transponder frequency=\"11000\" symbol_rate=\"27500\" polarization=\"0\" />",
         "\t\t<transponder frequency=\"12000\" symbol_rate=\"27500\" polarization=\"0\" />"},
        {"spaces, LF, no BOM, />",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n  <sat name=\"A\" position=\"192\">\n    "
         "<transponder frequency=\"11000\" symbol_rate=\"22000\" polarization=\"0\"/>\n    <transponder "
         "frequency=\"11500\" symbol_rate=\"22000\" polarization=\"1\"/>\n  </sat>\n</satellites>\n",
         "    <transponder frequency=\"11000\" symbol_rate=\"27500\" polarization=\"0\"/>",
         "    <transponder frequency=\"12000\" symbol_rate=\"27500\" polarization=\"0\"/>"},
        {"CR only, single quotes, attributes in another order",
         "<?xml version='1.0' encoding='UTF-8'?>\r<satellites>\r <sat position='192' name='A'>\r  "
         "<transponder "
         "polarization='0' frequency='11000' symbol_rate='22000'/>\r  <transponder polarization='1' "
         "frequency='11500' symbol_rate='22000'/>\r </sat>\r</satellites>",
         "  <transponder polarization='0' frequency='11000' symbol_rate='27500'/>",
         "  <transponder polarization='0' frequency='12000' symbol_rate='27500'/>"},
        {"a declaration without an encoding",
         "<?xml version=\"1.0\"?>\n<satellites>\n<sat name=\"A\" position=\"192\">\n<transponder "
         "frequency=\"11000\" symbol_rate=\"22000\" polarization=\"0\"/>\n</sat>\n</satellites>\n",
         "<transponder frequency=\"11000\" symbol_rate=\"27500\" polarization=\"0\"/>",
         "<transponder frequency=\"12000\" symbol_rate=\"27500\" polarization=\"0\"/>"},
        {"no declaration, blank lines, comments, no line end at the end",
         "<!-- list -->\n\n<satellites>\n\n\t<sat name=\"A\" position=\"192\"> <!-- home "
         "-->\n\n\t\t<transponder "
         "frequency=\"11000\" symbol_rate=\"22000\" polarization=\"0\" /> <!-- first -->\n\n\t\t<transponder "
         "frequency=\"11500\" symbol_rate=\"22000\" polarization=\"1\" />\n\t</sat>\n</satellites>",
         "\t\t<transponder frequency=\"11000\" symbol_rate=\"27500\" polarization=\"0\" /> <!-- first -->",
         "\t\t<transponder frequency=\"12000\" symbol_rate=\"27500\" polarization=\"0\" />"},
    };
    const int rate = slotOf(Kind::Satellite, "symbol_rate");
    const int freq = slotOf(Kind::Satellite, "frequency");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TuningTables dm;
        dm.load(Kind::Satellite, dir.write("in.xml", c.text));
        dm.save(Kind::Satellite, dir.file("same.xml"));
        const std::string same = readFile(dir.file("same.xml"));
        EXPECT_TRUE(withoutGeneratedBy(same) == c.text) << same;
        // Looks at the saved text with the generated-by comment still in it. The mark has to be
        // the very first thing in the file, and a comment written in front of it would go
        // unnoticed once withoutGeneratedBy had removed it.
        EXPECT_EQ(same.rfind("\xEF\xBB\xBF", 0) == 0, c.text.rfind("\xEF\xBB\xBF", 0) == 0);

        KindData& d = dm.data(Kind::Satellite);
        TransponderRow row = d.entries[0].transponders[0];
        // Every case starts with 22000 here, so the edit is a real change, and only this attribute
        // may differ in the line.
        row.ints.set(rate, 27500);
        dm.updateTransponder(Kind::Satellite, 0, 0, row);
        dm.save(Kind::Satellite, dir.file("changed.xml"));
        const auto changed = changedLines(c.text, withoutGeneratedBy(readFile(dir.file("changed.xml"))));
        ASSERT_EQ(changed.size(), 1u) << changed.front();
        EXPECT_EQ(changed[0], c.changedLine);

        TransponderRow added = row;
        added.id = dm.newTransponder(Kind::Satellite).id;
        added.origin = 0;
        // The row was copied together with its comment. Without this reset the last case would
        // write "<!-- first -->" behind the added row as well.
        added.comment = "";
        added.ints.set(freq, 12000);
        // Index 1 is directly behind the edited row, also in the case that has only one
        // transponder.
        dm.insertTransponder(Kind::Satellite, 0, added, 1);
        dm.save(Kind::Satellite, dir.file("added.xml"));
        // The generated-by comment may stay in this time, because the test looks for one exact
        // line and does not compare the whole file.
        const auto lines = linesOf(readFile(dir.file("added.xml")));
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(c.addedLine)), lines.end())
            << readFile(dir.file("added.xml"));
    }
}

// The receiver offers cable networks and terrestrial regions in the order of the file and scans
// the first one on a receiver whose setting was never changed: a save keeps that order.
TEST(LayoutKeeping, CablesAndTerrestrialEntriesKeepTheFilesOrder) {
    // Only these two kinds are checked, as they are the ones whose file order matters to the
    // receiver.
    for (const auto& [file, kind] : {std::pair{"openpli/cables.xml", Kind::Cable},
                                     std::pair{"openpli/terrestrial.xml", Kind::Terrestrial}}) {
        SCOPED_TRACE(file);
        TempDir dir;
        TuningTables dm;
        dm.load(kind, corpus(file));
        std::vector<std::string> before;
        for (const EntryRow& e : dm.data(kind).entries)
            before.push_back(e.texts[kNameSlot]);
        // The file is not in name order, so keeping its order shows.
        EXPECT_FALSE(std::is_sorted(before.begin(), before.end()));
        // Also when every entry is written anew in the program's own layout.
        for (const bool ownLayout : {false, true}) {
            // The file's layout has to be tried first: the table is loaded once for both passes,
            // and after dropFileLayout the places in the file are gone from it.
            if (ownLayout)
                dropFileLayout(dm.data(kind));
            dm.save(kind, dir.file("out.xml"));
            TuningTables again;
            again.load(kind, dir.file("out.xml"));
            std::vector<std::string> after;
            for (const EntryRow& e : again.data(kind).entries)
                after.push_back(e.texts[kNameSlot]);
            EXPECT_EQ(after, before);
        }
    }
}

// A comment (or an empty element of the other kind's entry name) before the first entry: the
// saved file opens again as the same kind, with the same rows.
TEST(LayoutKeeping, ACommentBeforeTheFirstEntryOpensAgainForEveryKind) {
    // Names run from B to A, so a writer that sorted them would be noticed. Terrestrial and ATSC
    // files share the root element "locations", so the root alone cannot tell them apart. The
    // terrestrial case puts an empty "atsc" element first, which must not decide the kind.
    const std::pair<Kind, std::string> cases[] = {
        {Kind::Satellite, "<satellites><!-- c --><sat name=\"B\" position=\"2\"/><!-- d --><sat name=\"A\" "
                          "position=\"1\"/></satellites>"},
        {Kind::Cable, "<cables><!-- c --><cable name=\"B\"/><!-- d --><cable name=\"A\"/></cables>"},
        {Kind::Terrestrial,
         "<locations><!-- c --><atsc/><?pi x?><terrestrial name=\"B\"><transponder centre_frequency=\"1\"/>"
         "</terrestrial><!-- d --><terrestrial name=\"A\"/></locations>"},
        {Kind::Atsc, "<locations><!-- c --><atsc name=\"B\"/><!-- d --><atsc name=\"A\"/></locations>"},
    };
    for (const auto& [kind, text] : cases) {
        SCOPED_TRACE(text);
        for (const bool ownLayout : {false, true}) {
            TempDir dir;
            const std::string in = dir.write("in.xml", text);
            // The input itself must be recognised first, otherwise a failure after the save would
            // say nothing about the writer.
            ASSERT_EQ(detectKind(in).status, Detection::Found);
            ASSERT_EQ(detectKind(in).kind, kind);
            TuningTables dm;
            dm.load(kind, in);
            if (ownLayout)
                dropFileLayout(dm.data(kind));
            dm.save(kind, dir.file("out.xml"));
            const Detection d = detectKind(dir.file("out.xml"));
            ASSERT_EQ(d.status, Detection::Found) << readFile(dir.file("out.xml"));
            EXPECT_EQ(d.kind, kind);
            TuningTables again;
            again.load(kind, dir.file("out.xml"));
            // Two entries also means that the empty "atsc" element of the terrestrial case was not
            // read as an entry.
            ASSERT_EQ(again.data(kind).entries.size(), 2u);
            EXPECT_EQ(again.data(kind).entries[0].texts[kNameSlot], "B");
        }
    }
}

// Whatever loads saves and loads again as the same kind with the same rows, and a second save gives
// the same bytes: for the save that keeps the file's layout, for the program's own layout, after
// changes, additions, deletions and sorting, and in another encoding.
TEST(LayoutKeeping, EveryWriterPathReadsBackTheSame) {
    // With a fixed seed the generator gives the same sequence on each run, so a failing round can
    // be repeated. Adding, removing or reordering a pick call changes all texts generated after
    // it.
    std::mt19937 random(27);
    // Gives a number from 0 to n - 1, so n must be at least 1. A test such as pick(4) == 0 is true
    // about one time in four.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* const eols[] = {"\n", "\r\n", "\r"};
    const char* const indents[] = {"\t", "  ", ""};
    // 48 rounds over four kinds give each kind twelve texts.
    for (int round = 0; round < 48; ++round) {
        const Kind kind = kAllKinds[round % 4];
        const KindDesc& desc = kindDesc(kind);
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string eol = eols[pick(3)];
        const std::string indent = indents[pick(3)];
        const char q = pick(2) ? '"' : '\'';
        const std::string close = pick(2) ? " />" : "/>";
        const char* freqName = kind == Kind::Terrestrial ? "centre_frequency" : "frequency";
        std::string text = pick(2) ? std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + eol : "";
        if (pick(2))
            text += "<!-- intro " + std::to_string(round) + " -->" + eol;
        text += std::string("<") + desc.rootElement + ">" + eol;
        const int entries = 1 + pick(4);
        for (int e = 0; e < entries; ++e) {
            if (pick(3) == 0)
                text += indent + "<!-- before " + std::to_string(e) + " -->" + eol;
            // The names run from E0 to E8 and are drawn freely, so two entries of one file can
            // have the same name.
            text += indent + "<" + desc.entry.element + " name=" + q + "E" + std::to_string(pick(9)) + q +
                    " flags=" + q + "0" + q + ">";
            if (pick(3) == 0)
                text += "<!-- entry -->";
            text += eol;
            // From 0 to 4 rows, so entries without any transponder occur as well.
            const int rows = pick(5);
            for (int t = 0; t < rows; ++t) {
                // No two rows of a text share a value, since rows are 10 apart, entries 100 apart,
                // and the random part is at most 4. The third row of the second entry, for
                // example, gets 200 + 20 plus 0 to 4, so 220 to 224.
                const std::string f = std::to_string(100 * (e + 1) + 10 * t + pick(5));
                std::string tag = std::string("<transponder ") + freqName + "=" + q + f + q;
                if (kind == Kind::Satellite)
                    tag += std::string(" symbol_rate=") + q + "27500" + q + " polarization=" + q +
                           std::to_string(t % 2) + q;
                // No column has this attribute, so it tests that unknown attributes come through
                // every path.
                if (pick(4) == 0)
                    tag += std::string(" x_note=") + q + "n" + q;
                tag += close;
                // A commented-out tag stands for an inactive row. The ordinary comment that may
                // follow it on the same line must not be mixed up with it.
                if (pick(4) == 0)
                    tag = "<!-- " + tag + " -->";
                text += indent + indent + tag;
                if (pick(3) == 0)
                    text += " <!-- c" + std::to_string(t) + " -->";
                text += eol;
            }
            text += indent + "</" + desc.entry.element + ">" + eol;
        }
        text += std::string("</") + desc.rootElement + ">" + eol;

        // Path 0 saves untouched data, 1 uses the program's own layout, 2 edits, 3 sorts and 4
        // changes the encoding. Each loads the text anew into its own table and directory, so no
        // path sees the changes of another.
        for (int path = 0; path < 5; ++path) {
            SCOPED_TRACE("path " + std::to_string(path));
            TempDir dir;
            TuningTables dm;
            dm.load(kind, dir.write("in.xml", text));
            KindData& d = dm.data(kind);
            // Taken before the path makes its changes, as the state to compare the saved file
            // with.
            const std::string readRows = rowsOf(d);
            if (path == 1)
                dropFileLayout(d);
            if (path == 2 && !d.entries.empty()) {
                // A changed entry and a changed, an added and a deleted transponder.
                EntryRow changed = d.entries[0];
                changed.texts[kNameSlot] += "x";
                dm.updateEntry(kind, 0, changed);
                // The reference is taken after updateEntry and last used before insertEntry, so no
                // change to the list of entries falls between.
                auto& rows = d.entries[0].transponders;
                if (!rows.empty()) {
                    TransponderRow row = rows[0];
                    row.ints.set(kFrequencySlot, row.ints.valueOrZero(kFrequencySlot) + 3);
                    dm.updateTransponder(kind, 0, 0, row);
                    TransponderRow extra = dm.newTransponder(kind);
                    extra.ints.set(kFrequencySlot, 99999);
                    dm.insertTransponder(kind, 0, extra);
                    // Deletes whichever row stands last after the insertion. The block runs only
                    // with at least one row, and one was just added, so the entry keeps at least
                    // one.
                    dm.deleteTransponders(kind, 0, {d.entries[0].transponders.back().id});
                }
                // Only the name is set, which tests writing an entry that has no place in the file
                // and otherwise holds its starting values.
                EntryRow fresh = dm.newEntry(kind);
                fresh.texts[kNameSlot] = "New";
                dm.insertEntry(kind, fresh);
            }
            if (path == 3) {
                dm.sortEntries(kind);
                for (int e = 0; e < static_cast<int>(d.entries.size()); ++e)
                    dm.sortTransponders(kind, e);
            }
            // The generated texts are plain ASCII, so the new encoding can hold them and the rows
            // must come back unchanged.
            if (path == 4)
                dm.setEncoding(kind, "ISO-8859-1");
            dm.save(kind, dir.file("one.xml"));
            // The kind is detected from the file alone before loading, because load is told the
            // kind and would not show that detection still works.
            const Detection first = detectKind(dir.file("one.xml"));
            ASSERT_EQ(first.status, Detection::Found) << readFile(dir.file("one.xml"));
            ASSERT_EQ(first.kind, kind);
            TuningTables again;
            again.load(kind, dir.file("one.xml"));
            // Paths 2 and 3 change the rows or their order, and the own layout of path 1 can fill
            // in columns that are always written. For these three the test is that the next save
            // and load change nothing more.
            if (path == 0 || path == 4) {
                EXPECT_EQ(rowsOf(again.data(kind)), readRows) << text;
            }
            again.save(kind, dir.file("two.xml"));
            TuningTables third;
            third.load(kind, dir.file("two.xml"));
            EXPECT_EQ(rowsOf(third.data(kind)), rowsOf(again.data(kind)));
            EXPECT_TRUE(withoutGeneratedBy(readFile(dir.file("two.xml"))) ==
                        withoutGeneratedBy(readFile(dir.file("one.xml"))))
                << readFile(dir.file("one.xml")) << "\n----\n"
                << readFile(dir.file("two.xml"));
        }
    }
}

// A file in an encoding that is not UTF-8 keeps its bytes; saved in another encoding, only the
// declaration changes in what is plain ASCII.
TEST(LayoutKeeping, OtherEncodingsKeepTheirBytes) {
    // \xF6 is the single byte for o with diaeresis in ISO-8859-1. The same byte is not valid UTF-8
    // at this place, so a file read in the wrong encoding could not come back the same.
    const std::string latin1 =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<cables>\n\t<cable name=\"K\xF6ln\" "
        "flags=\"0\">\n\t\t<transponder frequency=\"1\" symbol_rate=\"2\" />\n\t</cable>\n</cables>\n";
    TempDir dir;
    TuningTables dm;
    dm.load(Kind::Cable, dir.write("c.xml", latin1));
    dm.save(Kind::Cable, dir.file("same.xml"));
    EXPECT_TRUE(withoutGeneratedBy(readFile(dir.file("same.xml"))) == latin1);
    dm.setEncoding(Kind::Cable, "UTF-8");
    dm.save(Kind::Cable, dir.file("utf8.xml"));
    // Builds the expected UTF-8 file by hand from two changes: the ten characters of the encoding
    // name, and the one byte F6, which becomes the two bytes C3 B6.
    std::string expected = latin1;
    expected.replace(expected.find("iso-8859-1"), 10, "UTF-8");
    expected.replace(expected.find("\xF6"), 1, "\xC3\xB6");
    EXPECT_TRUE(withoutGeneratedBy(readFile(dir.file("utf8.xml"))) == expected)
        << readFile(dir.file("utf8.xml"));
    // UTF-16 with its mark: read, kept, written again in UTF-16.
    const std::string utf16 = encodeText(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<cables><cable name=\"K\xC3\xB6ln\"/></cables>\n",
        "UTF-16LE");
    // The same table is loaded again. The encoding set above belongs to the previous data, so this
    // file has to be saved in its own.
    dm.load(Kind::Cable, dir.write("u.xml", utf16));
    dm.save(Kind::Cable, dir.file("u2.xml"));
    const std::string saved = readFile(dir.file("u2.xml"));
    // withoutGeneratedBy searches for single-byte text and would find nothing in UTF-16. Comparing
    // the beginning works instead, and also shows that whatever the save adds comes after the
    // whole original text.
    EXPECT_TRUE(saved.substr(0, utf16.size()) == utf16);
    // Without a mark, in either byte order: the same, and told as what it declares.
    for (const char* order : {"UTF-16LE", "UTF-16BE"}) {
        SCOPED_TRACE(order);
        const std::string bare = encodeText(
            "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<cables><cable name=\"K\xC3\xB6ln\"/></cables>\n",
            order);
        dm.load(Kind::Cable, dir.write("bare.xml", bare));
        EXPECT_EQ(dm.data(Kind::Cable).encoding, "UTF-16");
        dm.save(Kind::Cable, dir.file("bare2.xml"));
        EXPECT_TRUE(readFile(dir.file("bare2.xml")).substr(0, bare.size()) == bare);
    }
}

// What a transponder element holds (comments, elements, text) stays inside it when the row is
// changed; switched off, the row becomes a comment and what it held follows it in the entry, inside
// an element of its own: its comments are no row's comment, and a comment that holds a
// transponder tag or an element with transponder attributes is no row either.
TEST(LayoutKeeping, TheContentOfAChangedTransponderElementStays) {
    // The first content has a bare ">" inside an attribute value, where a simple search for the
    // end of the tag would stop too early. The other two hold transponder tags, in a comment and
    // as a real element, that could be mistaken for rows.
    const std::string cases[] = {
        "<!-- inner note --><x a=\"1>\">t</x>\n\t\ttext",
        "<!-- old: <transponder frequency=\"12000\" symbol_rate=\"27500\" polarization=\"1\" /> and "
        "<transponder frequency=\"12100\" /> -->",
        "<transponder frequency=\"12000\" symbol_rate=\"27500\" polarization=\"1\" /><y frequency=\"3\"/>",
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content);
        const std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n\t<sat name=\"A\" "
            "flags=\"0\" position=\"192\">\n\t\t<transponder frequency=\"11000\" "
            "symbol_rate=\"22000\" polarization=\"0\" note=\"a&gt;b\">" +
            content + "</transponder>\n\t</sat>\n</satellites>\n";
        TempDir dir;
        TuningTables dm;
        dm.load(Kind::Satellite, dir.write("in.xml", text));
        // Only the outer element is a row; the transponders inside the content must not be
        // counted.
        ASSERT_EQ(dm.data(Kind::Satellite).entries.at(0).transponders.size(), 1u);
        TransponderRow row = dm.data(Kind::Satellite).entries[0].transponders[0];
        row.ints.set(slotOf(Kind::Satellite, "symbol_rate"), 27500);
        dm.updateTransponder(Kind::Satellite, 0, 0, row);
        dm.save(Kind::Satellite, dir.file("changed.xml"));
        std::string expected = text;
        // The outer tag comes first and none of the contents contains 22000, so the first hit is
        // the value that was edited.
        expected.replace(expected.find("22000"), 5, "27500");
        const std::string changed = readFile(dir.file("changed.xml"));
        EXPECT_EQ(withoutGeneratedBy(changed), expected);
        // It reads back as the same row, and a second save gives the same bytes.
        TuningTables again;
        again.load(Kind::Satellite, dir.file("changed.xml"));
        EXPECT_EQ(rowsOf(again.data(Kind::Satellite)), rowsOf(dm.data(Kind::Satellite)));
        again.save(Kind::Satellite, dir.file("twice.xml"));
        // Compared with the generated-by comment in place, so that comment has to come out the
        // same as well.
        EXPECT_EQ(readFile(dir.file("twice.xml")), changed);

        // Switched off: the comment, then what the element held; reopened, the one row the user
        // had, and a second save keeps the bytes.
        row.ints.set(kindDesc(Kind::Satellite).transponder.activeSlot, 0);
        dm.updateTransponder(Kind::Satellite, 0, 0, row);
        dm.save(Kind::Satellite, dir.file("off.xml"));
        const std::string saved = readFile(dir.file("off.xml"));
        const std::string off = withoutGeneratedBy(saved);
        // XML comments cannot be nested, so content that itself holds comments cannot go inside
        // the new one. It has to follow as an element, and the next check looks for that element
        // directly behind the comment and directly before the end of the entry.
        const size_t comment = off.find("<!-- <transponder frequency=\"11000\" symbol_rate=\"27500\"");
        ASSERT_NE(comment, std::string::npos) << off;
        EXPECT_NE(off.find("/> --><inactive-content>" + content + "</inactive-content>\n\t</sat>", comment),
                  std::string::npos)
            << off;
        TuningTables read;
        read.load(Kind::Satellite, dir.file("off.xml"));
        EXPECT_EQ(rowsOf(read.data(Kind::Satellite)), rowsOf(dm.data(Kind::Satellite)));
        // In the third case the kept content holds a real transponder element. A count of 2 would
        // mean the reader had looked inside the wrapping element.
        ASSERT_EQ(read.data(Kind::Satellite).entries.at(0).transponders.size(), 1u);
        // The kept content belongs to the entry now, not to the row, and this is where the next
        // save takes it from.
        EXPECT_FALSE(read.data(Kind::Satellite).entries[0].inner.empty());
        read.save(Kind::Satellite, dir.file("off2.xml"));
        EXPECT_EQ(readFile(dir.file("off2.xml")), saved);
    }
}

// What an independent model of the files found lost or changed: each piece stays byte for byte
// after one and two saves, and also when another row of its entry is changed.
TEST(LayoutKeeping, PiecesTheReceiverIgnoresStayWhenTheirEntryChanges) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string row =
        "\t\t<transponder frequency=\"11000\" symbol_rate=\"22000\" polarization=\"0\" />\n";
    struct Case {
        const char* what;
        std::string text;
        std::string piece; // what must stay
    };
    // In the case with the unknown element the literal is split after \x9F because the "e" that
    // follows is a hex digit and would be read as part of the escape. Its &amp; and &#233; must
    // stay as they are written, not be replaced by the characters they stand for.
    const Case cases[] = {
        {"a satellite without position",
         decl + "<satellites>\n\t<sat name=\"B\" flags=\"0\">\n" + row +
             "\t</sat>\n\t<sat name=\"A\" flags=\"0\" position=\"192\">\n" + row +
             "\t</sat>\n</satellites>\n",
         "<sat name=\"B\" flags=\"0\">"},
        {"a word touching the end of a commented-out transponder",
         decl + "<satellites>\n\t<sat name=\"A\" flags=\"0\" position=\"192\">\n" + row +
             "\t\t<!-- <transponder frequency=\"12000\" polarization=\"0\"/>off-air since 2019 "
             "-->\n\t</sat>\n"
             "</satellites>\n",
         "/>off-air since 2019 -->"},
        {"prefixed and single-quoted attributes in a commented-out transponder",
         decl + "<satellites xmlns:v=\"urn:v\">\n\t<sat name=\"A\" flags=\"0\" position=\"192\">\n" + row +
             "\t\t<!-- <transponder frequency='12000' v:x=\"2\" polarization=\"0\" /> -->\n\t</sat>\n"
             "</satellites>\n",
         "<!-- <transponder frequency='12000' v:x=\"2\" polarization=\"0\" /> -->"},
        {"an unknown element in a file without a declaration",
         "<satellites>\n\t<sat name=\"A\" flags=\"0\" position=\"192\">\n\t\t<keep label=\"K\xC3\xB6ln\">"
         "Stra\xC3\x9F"
         "e &amp; &#233;</keep>\n" +
             row + "\t</sat>\n</satellites>\n",
         "<keep label=\"K\xC3\xB6ln\">Stra\xC3\x9F"
         "e &amp; &#233;</keep>"},
        {"a processing instruction and stray text",
         decl + "<satellites>\n\t<sat name=\"A\" flags=\"0\" position=\"192\">\n\t\t<?note kept?>stray\n" +
             row + "\t</sat>\n</satellites>\n",
         "<?note kept?>stray"},
        {"another program's generated-by comment",
         decl + "<satellites>\n\t<sat name=\"A\" flags=\"0\" position=\"192\">\n" + row +
             "\t</sat>\n</satellites>\n<!-- This file was generated by another tool -->\n",
         "<!-- This file was generated by another tool -->"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        TuningTables dm;
        dm.load(Kind::Satellite, dir.write("in.xml", c.text));
        dm.save(Kind::Satellite, dir.file("once.xml"));
        const std::string once = readFile(dir.file("once.xml"));
        // In the last case withoutGeneratedBy skips the other tool's comment, which lacks the
        // program's name, so this comparison covers that comment too.
        EXPECT_EQ(withoutGeneratedBy(once), c.text);
        TuningTables again;
        again.load(Kind::Satellite, dir.file("once.xml"));
        again.save(Kind::Satellite, dir.file("twice.xml"));
        EXPECT_EQ(readFile(dir.file("twice.xml")), once);
        // Another row of the entry changed: one line changes, the piece stays.
        const size_t e = dm.data(Kind::Satellite).entries.size() - 1;
        // Row 0 is the active one in every case, since the commented-out transponders stand behind
        // it.
        TransponderRow changed = dm.data(Kind::Satellite).entries[e].transponders.at(0);
        changed.ints.set(slotOf(Kind::Satellite, "symbol_rate"), 27500);
        dm.updateTransponder(Kind::Satellite, static_cast<int>(e), 0, changed);
        dm.save(Kind::Satellite, dir.file("changed.xml"));
        const std::string edited = withoutGeneratedBy(readFile(dir.file("changed.xml")));
        EXPECT_NE(edited.find(c.piece), std::string::npos) << edited;
        EXPECT_EQ(changedLines(c.text, edited).size(), 1u) << edited;
    }
}

// A reading that never saves keeps no text and no places, and reads the same rows; should it
// save all the same, it writes the program's own layout.
TEST(LayoutKeeping, AReadingWithoutTheTextKeepsNoPlaces) {
    for (size_t i = 0; i < std::size(kCorpusFiles); ++i) {
        SCOPED_TRACE(kCorpusFiles[i]);
        const Kind kind = kCorpusKinds[i];
        TuningTables kept, bare;
        // Has to be set before load, as it decides what the reading keeps.
        bare.keepFileText = false;
        kept.load(kind, corpus(kCorpusFiles[i]));
        bare.load(kind, corpus(kCorpusFiles[i]));
        EXPECT_TRUE(kept.data(kind).source);
        EXPECT_FALSE(bare.data(kind).source);
        EXPECT_TRUE(rowsOf(bare.data(kind)) == rowsOf(kept.data(kind)));
        EXPECT_EQ(bare.data(kind).encoding, kept.data(kind).encoding);
        // Zero ids and an empty row list are how rows without a place in the file look. A leftover
        // id would point into a text that was not kept.
        for (const EntryRow& e : bare.data(kind).entries) {
            ASSERT_EQ(e.source.sourceId, 0u);
            ASSERT_TRUE(e.source.rows.empty());
            for (const TransponderRow& t : e.transponders)
                ASSERT_EQ(t.origin, 0u);
        }
        TempDir dir;
        bare.save(kind, dir.file("out.xml"));
        TuningTables again;
        again.load(kind, dir.file("out.xml"));
        // Only the counts are compared. The own layout writes some columns even where a row had no
        // value, so the rows read back may hold more than the ones first read.
        EXPECT_EQ(again.data(kind).entries.size(), kept.data(kind).entries.size());
        EXPECT_EQ(again.data(kind).transponderCount(), kept.data(kind).transponderCount());
    }
}
