#include "clipboard/TransponderLine.h"
#include "PartsPlannedFor.h"
#include "base/Errors.h"
#include "lang/Catalogue.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace velmora;

namespace {

// Fills a row by column name, so the cases need no slot numbers. Columns not listed stay absent,
// which is different from holding 0. The result of findColumn is used at once, so each name has to
// be a column of that kind.
TransponderRow row(Kind kind, std::initializer_list<std::pair<const char*, int>> values,
                   const char* comment = "") {
    TransponderRow r;
    for (auto [column, value] : values)
        r.ints.set(findColumn(kindDesc(kind).transponder, column)->slot, value);
    r.comment = comment;
    return r;
}

} // namespace

TEST(TransponderLine, LinesOfEachKind) {
    struct Case {
        Kind kind;
        TransponderRow row;
        const char* line;
    };
    // An active line starts with five blanks, the width of "<!-- ", so active and inactive tags
    // line up. A column holding 0 is written, an absent one is left out, and the order is the
    // kind's own: the terrestrial row sets TConst before TSystem, yet system comes out first.
    // Comments lose their outer blanks, and & is escaped while < and > stay as they are.
    const Case cases[] = {
        {Kind::Satellite,
         row(Kind::Satellite, {{"MyActive", 1},
                               {"frequency", 10729000},
                               {"symbol_rate", 22000000},
                               {"polarization", 0},
                               {"fec_inner", 2},
                               {"system", 1},
                               {"modulation", 2}}),
         R"(     <transponder frequency="10729000" symbol_rate="22000000" polarization="0" fec_inner="2" system="1" modulation="2"/>)"},
        // Absent active flag is inactive; optional columns in clipboard order (pls_mode before pls_code).
        {Kind::Satellite,
         row(Kind::Satellite,
             {{"frequency", 1}, {"pls_code", 7}, {"pls_mode", 1}, {"Pilot", 2}, {"RollOff", 3}}, "x"),
         R"(<!-- <transponder frequency="1" pls_mode="1" pls_code="7" pilot="2" rolloff="3"/> --><!-- x -->)"},
        {Kind::Cable, row(Kind::Cable, {{"CActive", 1}, {"CFrequency", -5}, {"CSystem", 0}}, " both "),
         R"(     <transponder frequency="-5" system="0"/><!-- both -->)"},
        {Kind::Terrestrial,
         row(Kind::Terrestrial, {{"TActive", 0}, {"TFrequency", 474000000}, {"TConst", 2}, {"TSystem", 1}},
             "R&D <a>"),
         R"(<!-- <transponder centre_frequency="474000000" system="1" constellation="2"/> --><!-- R&amp;D <a> -->)"},
        {Kind::Atsc, row(Kind::Atsc, {{"AActive", 1}, {"AFrequency", 57000000}, {"AModulation", 7}}),
         R"(     <transponder frequency="57000000" modulation="7"/>)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buildTransponderLine(kindDesc(c.kind), c.row), c.line);
    // The text is built from pointers to rows, and each line, the last one included, ends with CR
    // LF.
    const TransponderRow a = cases[4].row, b = cases[4].row;
    EXPECT_EQ(buildClipboardText(kindDesc(Kind::Atsc), {&a, &b}),
              std::string(cases[4].line) + "\r\n" + cases[4].line + "\r\n");
}

TEST(TransponderLine, RecognisesOnlyTransponderLines) {
    const std::string text =
        "\t\t<transponder frequency=\"1\" polarization=\"0\" />\r\n"  // from a tuning file, tabs in front
        "<!-- plain comment -->\n"                                    // no tag: skipped
        "\t\t<!-- <transponder frequency=\"2\"/> --> <!-- note -->\r" // inactive line of a file
        "<sat name=\"x\">\n"
        "  <transponder frequency=\"3\" remark\n" // no "/>": up to the end
        "<!-- <transponder frequency=\"4\"\n"     // no "-->": up to the end
        "<Transponder frequency=\"5\"/>\n";       // case matters
    const auto lines = recogniseTransponderLines(text);
    // Of the seven lines, four count: the plain comment, the sat tag and the capitalised
    // Transponder are passed over without an error.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].transponder, "<transponder frequency=\"1\" polarization=\"0\" />");
    EXPECT_EQ(lines[0].comment, "");
    // The comment signs around an inactive tag stay in the transponder part, since they are what
    // marks it as inactive. Whatever follows them is the comment part.
    EXPECT_EQ(lines[1].transponder, "<!-- <transponder frequency=\"2\"/> -->");
    // Kept raw here, with its leading blank and its signs; cleaning it up is left to
    // parseTransponderLine.
    EXPECT_EQ(lines[1].comment, " <!-- note -->");
    EXPECT_EQ(lines[2].transponder, "<transponder frequency=\"3\" remark");
    EXPECT_EQ(lines[3].transponder, "<!-- <transponder frequency=\"4\"");
}

// Every kind of line break, alone and mixed, in any place: each ends exactly one line.
TEST(TransponderLine, LineBreaksOfEveryKind) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines; // the transponder parts, in order
    };
    // The third line is an inactive one, so that the breaks are also tried next to a closing
    // "-->".
    const std::string a = "<transponder frequency=\"1\"/>", b = "<transponder frequency=\"2\"/>",
                      c = "<!-- <transponder frequency=\"3\"/> -->";
    // An unseen break would leave two tags on one line. The cases with one kind of break nowhere,
    // or just at the very start or end, cover texts where a search for the next CR or LF finds
    // nothing or finds it far away.
    const Case cases[] = {
        {"LF only, CR nowhere", a + "\n" + b + "\n" + c, {a, b, c}},
        {"CR only, LF nowhere", a + "\r" + b + "\r" + c + "\r", {a, b, c}},
        {"CR LF, then LF, then a lone CR", a + "\r\n" + b + "\n" + c + "\r", {a, b, c}},
        {"LF then CR is two breaks", a + "\n\r" + b, {a, b}},
        {"a CR only at the very end", a + "\n" + b + "\n" + c + "\r", {a, b, c}},
        {"a CR only at the start", "\r" + a + "\n" + b, {a, b}},
        {"empty lines of every break between", a + "\r\n\r\n\n\r\r" + b, {a, b}},
        {"no break at all", a, {a}},
        {"breaks only", "\r\n\n\r", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<std::string> got;
        for (const TransponderLineParts& line : recogniseTransponderLines(k.text))
            got.push_back(line.transponder);
        EXPECT_EQ(got, k.lines);
    }
}

TEST(TransponderLine, TokensMatchNamesAsSubstrings) {
    const KindDesc& sat = kindDesc(Kind::Satellite);
    const KindDesc& cable = kindDesc(Kind::Cable);
    // A line of another kind is refused whole (ALineOfAnotherKindIsRefused); one of this kind's
    // names inside a longer one still takes its value, as lines of old versions have it.
    const TransponderRow t = parseTransponderLine(
        cable, {R"(<transponder frequency="1" my_symbol_rate="2" modulation="4"/>)", ""});
    EXPECT_EQ(t.ints.get(findColumn(cable.transponder, "CSymRate")->slot), 2);
    EXPECT_EQ(t.extra, " my_symbol_rate=\"2\"");
    EXPECT_THROW(
        parseTransponderLine(
            sat,
            {R"(<transponder centre_frequency="474000000" bandwidth="0" system="1" inversion="2"/>)", ""}),
        VelmoraError);
    // A free word and a quoted token with blanks carry no value; the last match wins.
    const TransponderRow w = parseTransponderLine(
        sat, {R"(<transponder frequency="5" "frequency of mine" frequency="6" polarization />)",
              " <!-- a &amp; b --> tail"});
    EXPECT_EQ(w.ints.get(kFrequencySlot), 6);
    EXPECT_FALSE(w.ints.has(findColumn(sat.transponder, "polarization")->slot));
    EXPECT_EQ(w.comment, "a & b");
    EXPECT_THROW(parseTransponderLine(sat, {R"(<transponder frequency="" />)", ""}), ConversionError);
    EXPECT_THROW(parseTransponderLine(sat, {R"(<transponder frequency="12/>)", ""}), ConversionError);
}

TEST(TransponderLine, CopyAndPasteIntoAnotherEntryKeepsEverything) {
    for (Kind kind : kAllKinds) {
        const KindDesc& desc = kindDesc(kind);
        TuningTables dm;
        const int from = dm.insertEntry(kind, dm.newEntry(kind));
        EntryRow other = dm.newEntry(kind);
        other.texts[kNameSlot] = "zzz";
        dm.insertEntry(kind, other);
        std::vector<TransponderRow> made;
        for (int i = 0; i < 3; ++i) {
            TransponderRow t = dm.newTransponder(kind);
            // Columns without an attribute have no place in the line and could not come back, so
            // they are not filled. The numbers differ by row and slot: row 2, slot 3 holds 203, so
            // a value that lands in the wrong row or column shows.
            for (const ColumnDesc& c : desc.transponder.columns)
                if (c.attribute)
                    t.ints.set(c.slot, 100 * i + c.slot);
            // Rows 0 and 2 are inactive and row 1 is active, so both forms of the line make the
            // round trip.
            t.ints.set(desc.transponder.activeSlot, i % 2);
            // One row has no comment, one has "&" and "--", which XML does not allow as they stand
            // inside a comment, and one has outer blanks.
            t.comment = i == 0 ? "" : (i == 1 ? "R&D -- x" : " spaced ");
            dm.insertTransponder(kind, from, t);
        }
        std::vector<const TransponderRow*> rows;
        // Bound by reference, so the pointers lead to the stored rows and not to a loop copy. They
        // are last used when the text is built, before the paste changes the tables.
        for (const TransponderRow& t : dm.data(kind).entries[from].transponders)
            rows.push_back(&t);
        const std::string text = buildClipboardText(desc, rows);

        // The target is looked up by its id instead of relying on the position it was inserted at.
        const int to = dm.findEntry(kind, other.id);
        const PasteResult r = pasteTransponders(dm, kind, to, text);
        EXPECT_EQ(r.recognised, 3);
        EXPECT_EQ(r.added, 3);
        EXPECT_EQ(r.error, "");
        const auto& src = dm.data(kind).entries[from].transponders;
        const auto& dst = dm.data(kind).entries[to].transponders;
        ASSERT_EQ(dst.size(), 3u);
        // The entry's count is kept apart from the list of rows, so it is checked on its own.
        EXPECT_EQ(dm.data(kind).entries[to].count, 3);
        for (size_t i = 0; i < 3; ++i) {
            // Presence is compared as well as the values, because a column that is absent and one
            // that holds 0 give different lines.
            EXPECT_EQ(dst[i].ints.present, src[i].ints.present);
            for (int s = 0; s < kMaxTransponderSlots; ++s)
                EXPECT_EQ(dst[i].ints.get(s), src[i].ints.get(s));
            // The blanks added around a comment by the copy do not come back.
            EXPECT_EQ(dst[i].comment, i == 2 ? "spaced" : src[i].comment);
            // A pasted row is a new row with an id of its own, not a second one with the id of its
            // source.
            EXPECT_NE(dst[i].id, src[i].id);
        }
    }
}

TEST(TransponderLine, PasteStopsAtTheFirstBadLine) {
    TuningTables dm;
    const int e = dm.insertEntry(Kind::Satellite, dm.newEntry(Kind::Satellite));
    const std::string text = "<transponder frequency=\"1\" polarization=\"0\"/>\r\n"
                             "<transponder frequency=\"2\" polarization=\"0\"/>\r\n"
                             "<transponder frequency=\"1\" polarization=\"0\"/>\r\n"
                             "<transponder frequency=\"3\" polarization=\"0\"/>\r\n";
    std::vector<TuningTables::ViewEvent> events;
    // Added after insertEntry, so that the list holds the events of the paste alone.
    dm.addViewListener([&](TuningTables::ViewEvent ev) { events.push_back(ev); });
    const PasteResult r = pasteTransponders(dm, Kind::Satellite, e, text);
    EXPECT_EQ(r.recognised, 4);
    // The third line repeats the frequency and polarization of the first, so the paste ends there.
    // The two rows before it stay, the good fourth line is not tried, and recognised still counts
    // all four.
    EXPECT_EQ(r.added, 2);
    EXPECT_NE(r.error.find("Key violation"), std::string::npos);
    EXPECT_EQ(dm.data(Kind::Satellite).entries[e].transponders.size(), 2u);
    EXPECT_EQ(dm.data(Kind::Satellite).entries[e].count, 2);
    // However many lines, the views are detached once.
    EXPECT_EQ(events, (std::vector<TuningTables::ViewEvent>{TuningTables::ViewEvent::Disconnect,
                                                            TuningTables::ViewEvent::Connect}));

    // A duplicate before a line that cannot be read is the error that stops the paste.
    const PasteResult both = pasteTransponders(dm, Kind::Satellite, e,
                                               "<transponder frequency=\"5\" polarization=\"0\"/>\r\n"
                                               "<transponder frequency=\"2\" polarization=\"0\"/>\r\n"
                                               "<transponder frequency=\"x\" polarization=\"0\"/>\r\n");
    // Frequency 5 is added, then 2 clashes with a row left by the first paste, so duplicates are
    // judged against the whole entry and not just within one text. The count goes from 2 to 3, and
    // the unreadable "x" after it is not reported.
    EXPECT_EQ(both.added, 1);
    EXPECT_NE(both.error.find("Key violation"), std::string::npos);
    EXPECT_EQ(dm.data(Kind::Satellite).entries[e].count, 3);

    const PasteResult bad = pasteTransponders(dm, Kind::Satellite, e, "<transponder frequency=\"7x\"/>");
    EXPECT_EQ(bad.added, 0);
    // The message quotes the value as it stood in the line. A value that merely starts with a
    // number is refused, not cut down to 7.
    EXPECT_EQ(bad.error, "'7x' is not a valid integer value");
    // A text without any transponder line is no error; it just recognises nothing.
    EXPECT_EQ(pasteTransponders(dm, Kind::Satellite, e, "no lines here\r\n").recognised, 0);
}

// A text of thousands of lines is read in parts at once, one per processor: wherever its first bad
// line or duplicate stands, before, at or after a cut between parts, the paste keeps exactly the
// lines before it and counts every line.
TEST(TransponderLine, ALongPasteStopsWhereOneReadingStops) {
    // Enough lines to pass the size check below for the largest processor count tried.
    constexpr int kLines = 6000;
    struct Case {
        const char* what;
        int badAt;       // a value that cannot be read; -1: none
        int duplicateAt; // the key of line 10 again; -1: none
        const char* lineEnd;
        int added;
        const char* error;
    };
    const char* unreadable = "'12x' is not a valid integer value";
    const Case cases[] = {
        {"every line good", -1, -1, "\n", kLines, ""},
        {"every line good, CR LF", -1, -1, "\r\n", kLines, ""},
        {"bad first line", 0, -1, "\n", 0, unreadable},
        {"bad last line", kLines - 1, -1, "\r\n", kLines - 1, unreadable},
        {"bad line in the first half", 1000, -1, "\n", 1000, unreadable},
        {"bad line in the second half", 5000, -1, "\r\n", 5000, unreadable},
        {"duplicate in the second half", -1, 4500, "\n", 4500, "Key violation"},
        {"bad line in the first half, duplicate in the second", 1000, 4000, "\n", 1000, unreadable},
        {"duplicate in the first half, bad line in the second", 4000, 1000, "\r\n", 1000, "Key violation"},
    };
    for (unsigned processors : {2u, 3u, 4u}) {
        // A named object, so it lives to the end of the loop body, through all the pastes made for
        // this processor count.
        PartsPlannedFor planned(processors);
        std::vector<Case> all(std::begin(cases), std::end(cases));
        // Bad lines all around the places where the text is cut.
        for (unsigned cut = 1; cut < processors; ++cut)
            for (int at = kLines * int(cut) / int(processors) - 6;
                 at <= kLines * int(cut) / int(processors) + 6; ++at)
                all.push_back({"bad line near a cut", at, -1, at % 2 ? "\n" : "\r\n", at, unreadable});
        for (const Case& c : all) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.badAt) + ", parts for " +
                         std::to_string(processors) + " processors");
            std::string text;
            for (int i = 0; i < kLines; ++i) {
                // Line i carries frequency i and the polarization is the same throughout, so the
                // keys differ except where a duplicate is asked for. The frequency also tells
                // later which line a row came from.
                const std::string frequency =
                    i == c.badAt ? "12x" : std::to_string(i == c.duplicateAt ? 10 : i);
                text += "<transponder frequency=\"" + frequency +
                        "\" symbol_rate=\"27500000\" polarization=\"0\" fec_inner=\"3\" system=\"1\" "
                        "modulation=\"2\"/> <!-- note " +
                        std::to_string(i) + " -->" + c.lineEnd;
            }
            // Guards the test itself: a shorter text might be read in fewer parts, and the cuts
            // would go untested. For 4 processors the bound is 4 * 131072 = 524288 bytes; at about
            // 130 bytes a line, 6000 lines give roughly 780000.
            ASSERT_GT(text.size(), processors * 128u * 1024u) << "long enough to be read in as many parts";
            TuningTables dm;
            const int e = dm.insertEntry(Kind::Satellite, dm.newEntry(Kind::Satellite));
            const PasteResult r = pasteTransponders(dm, Kind::Satellite, e, text);
            // Lines after the stop are counted as well, so this is kLines in each case, even when
            // the first line is bad.
            EXPECT_EQ(r.recognised, kLines);
            EXPECT_EQ(r.added, c.added);
            // An expected text is compared as the start of the message, since a key violation may
            // say more. An empty one needs its own branch: as a prefix it would match any error.
            if (*c.error)
                EXPECT_EQ(r.error.substr(0, std::string(c.error).size()), c.error);
            else
                EXPECT_EQ(r.error, "");
            const auto& rows = dm.data(Kind::Satellite).entries[e].transponders;
            // ASSERT and not EXPECT, because the loop below indexes rows up to this size.
            ASSERT_EQ(rows.size(), static_cast<size_t>(c.added));
            const int frequency = findColumn(kindDesc(Kind::Satellite).transponder, "frequency")->slot;
            for (int i = 0; i < c.added; ++i) {
                // Row i holding frequency i shows that the parts were joined in text order, with
                // no line lost, doubled or swapped at a cut.
                ASSERT_EQ(rows[i].ints.get(frequency), i);
                // The note carries the line number too, so a comment attached to a neighbouring
                // row would be found.
                ASSERT_EQ(rows[i].comment.str(), "note " + std::to_string(i));
            }
        }
    }
}

// Every row of every corpus file, copied and pasted, is the same row: every attribute the kind
// has a column for, those it has none for (kept from the file), the active flag and the comment.
TEST(TransponderLine, EveryCorpusRowCopiesWhole) {
    const std::pair<const char*, Kind> files[] = {
        {"openpli/satellites.xml", Kind::Satellite},
        {"oe-alliance/satellites.xml", Kind::Satellite},
        {"openpli/cables.xml", Kind::Cable},
        {"openpli/terrestrial.xml", Kind::Terrestrial},
        {"openpli/atsc.xml", Kind::Atsc},
    };
    for (const auto& [file, kind] : files) {
        SCOPED_TRACE(file);
        TuningTables dm;
        dm.load(kind, std::string(VELMORA_CORPUS) + "/" + file);
        const KindDesc& desc = kindDesc(kind);
        size_t rows = 0;
        for (const EntryRow& e : dm.data(kind).entries)
            for (const TransponderRow& t : e.transponders) {
                const std::string line = buildTransponderLine(desc, t);
                const auto parts = recogniseTransponderLines(line);
                ASSERT_EQ(parts.size(), 1u) << line;
                const TransponderRow back = parseTransponderLine(desc, parts[0]);
                ASSERT_EQ(back.ints.present, t.ints.present) << line;
                for (int s = 0; s < kMaxTransponderSlots; ++s)
                    ASSERT_EQ(back.ints.get(s), t.ints.get(s)) << line;
                ASSERT_EQ(back.extra, t.extra) << line;
                // The line parts its comment from the marks by blanks, which the paste takes off.
                std::string_view comment = t.comment.view();
                while (!comment.empty() && comment.front() == ' ')
                    comment.remove_prefix(1);
                while (!comment.empty() && comment.back() == ' ')
                    comment.remove_suffix(1);
                ASSERT_EQ(back.comment.view(), comment) << line;
                ++rows;
            }
        EXPECT_GT(rows, 200u);
    }
}

// Attributes without a column go onto the line and come back, on active and inactive lines; old
// lines without them paste as before.
TEST(TransponderLine, AttributesWithoutAColumnTravelWithTheLine) {
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(kindDesc(kind).name);
        const KindDesc& desc = kindDesc(kind);
        for (const bool active : {true, false}) {
            TransponderRow row;
            row.ints.set(desc.transponder.activeSlot, active ? 1 : 0);
            row.ints.set(kFrequencySlot, 474000);
            row.extra = " x_plp=\"2\" note=\"a&amp;b &quot;c&quot;\"";
            row.comment = "Ch 21";
            const std::string line = buildTransponderLine(desc, row);
            EXPECT_NE(line.find(" x_plp=\"2\" note=\"a&amp;b &quot;c&quot;\""), std::string::npos) << line;
            const TransponderRow back = parseTransponderLine(desc, recogniseTransponderLines(line).at(0));
            EXPECT_EQ(back.extra, row.extra) << line;
            EXPECT_EQ(back.ints.get(kFrequencySlot), 474000);
            EXPECT_EQ(back.comment, "Ch 21");
        }
    }
    // Single quotes, as another program may write them.
    const TransponderRow single =
        parseTransponderLine(kindDesc(Kind::Cable),
                             recogniseTransponderLines("<transponder frequency='1' x='say \"hi\"'/>").at(0));
    EXPECT_EQ(single.extra, " x=\"say &quot;hi&quot;\"");
}

// A line of another kind (a satellite line pasted into a cable network) is refused whole, with a
// message that names both kinds; the lines before it are pasted.
TEST(TransponderLine, ALineOfAnotherKindIsRefused) {
    TuningTables dm;
    const int e = dm.insertEntry(Kind::Cable, dm.newEntry(Kind::Cable));
    const std::string satellite =
        "<transponder frequency=\"11494000\" symbol_rate=\"22000\" polarization=\"0\"/>";
    const PasteResult r =
        pasteTransponders(dm, Kind::Cable, e,
                          "<transponder frequency=\"1\" symbol_rate=\"2\"/>\r\n" + satellite + "\r\n" +
                              "<transponder frequency=\"3\" symbol_rate=\"4\"/>\r\n");
    EXPECT_EQ(r.recognised, 3);
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.error, formatText(Msg::msgPasteOtherKind, {"satellite", "cable network", satellite}));
    EXPECT_EQ(dm.data(Kind::Cable).entries[e].transponders.size(), 1u);
    // A terrestrial line into satellites, by its centre frequency.
    const int s = dm.insertEntry(Kind::Satellite, dm.newEntry(Kind::Satellite));
    const PasteResult t =
        pasteTransponders(dm, Kind::Satellite, s, "<transponder centre_frequency=\"474000000\"/>");
    EXPECT_EQ(t.added, 0);
    EXPECT_NE(t.error.find("terrestrial region"), std::string::npos) << t.error;
    // Found by the fuzzer: an ATSC line read for a terrestrial region throws the program's own error.
    EXPECT_THROW(
        parseTransponderLine(
            kindDesc(Kind::Terrestrial),
            recogniseTransponderLines("\t\t<transponder frequency=\"63000000\" modulation=\"6\"/>").at(0)),
        VelmoraError);
}

// A line is made from the description it is handed: one of a test's, with a column the program's
// cable tables do not have in its clipboard order, copies and pastes that column as well.
TEST(TransponderLine, ALineFollowsTheDescriptionItIsHanded) {
    static const std::vector<ColumnDesc> columns = [] {
        const TableDesc& cable = kindDesc(Kind::Cable).transponder;
        std::vector<ColumnDesc> c(cable.columns.begin(), cable.columns.end());
        c.push_back({"CLevel", ColumnType::Integer, "level", WriteRule::WhenPresent, 7, 0, CodeTableId::None,
                     false, Align::Right, false, -1, 6});
        return c;
    }();
    static const char* const order[] = {"frequency", "symbol_rate", "level"};
    KindDesc desc = kindDesc(Kind::Cable);
    desc.transponder = withColumns(desc.transponder, columns);
    desc.transponder.clipOrder = order;
    desc.transponder.scanOrder = order;
    TransponderRow r = row(Kind::Cable, {{"CActive", 1}, {"CFrequency", 346000}, {"CSymRate", 6900000}});
    r.ints.set(7, 12);
    const std::string line = buildTransponderLine(desc, r);
    EXPECT_EQ(line, "     <transponder frequency=\"346000\" symbol_rate=\"6900000\" level=\"12\"/>");
    // The program's own cable description has no such column: its line leaves the value out.
    EXPECT_EQ(buildTransponderLine(kindDesc(Kind::Cable), r).find("level"), std::string::npos);
    const std::vector<TransponderLineParts> parts = recogniseTransponderLines(line);
    ASSERT_EQ(parts.size(), 1u);
    const TransponderRow back = parseTransponderLine(desc, parts[0]);
    ASSERT_TRUE(back.ints.has(7));
    EXPECT_EQ(back.ints.get(7), 12);
    EXPECT_EQ(back.extra, "");
}
