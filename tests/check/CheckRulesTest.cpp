/*
 * Feeds small tuning files and the real lists through the reader and the rule checker, and
 * compares the findings with expected rule ids and lines. The path is the same throughout:
 * readTuningFile gives the data and the ids of its rows, checkAll gives findings that point to
 * rows by id, and the read outcome turns an id back into a line. Further tests pass the findings
 * to applyFixes, which changes the data in place, and check the data again, or pass them to
 * findingMessage together with the entries that the ids belong to.
 */
#include "TempDir.h"
#include "check/Checker.h"
#include "check/FindingText.h"
#include "check/Fixes.h"
#include "store/TuningReader.h"

#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <string>
#include <vector>

using namespace velmora;

namespace {

// A small file: line 1 the declaration, line 2 the root, then the body's lines.
std::string fileOf(Kind kind, const std::string& body) {
    // The root element comes from the kind's description, so the same helper serves all kinds. The
    // body has to end with a newline, or the closing tag would land on its last line.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + kindDesc(kind).rootElement + ">\n" +
           body + "</" + kindDesc(kind).rootElement + ">\n";
}

// Keeps the read outcome beside the findings, because a finding holds only ids and the outcome is
// needed to turn them into lines.
struct Checked {
    ReadOutcome read;
    std::vector<Finding> findings;
    // "LINE rule-id" per finding, in the order of the check.
    std::vector<std::string> places() const {
        std::vector<std::string> out;
        // A finding is either about an entry or about one of its transponders, and onEntry decides
        // which id is looked up.
        for (const Finding& f : findings)
            out.push_back(std::to_string(f.onEntry ? read.entryLine(f.entryId)
                                                   : read.transponderLine(f.transponderId)) +
                          " " + ruleInfo(f.rule).id);
        // Sorted as text and not by number, so "11 unknown-code" comes before "9 position-range".
        // The expected lists have to be written in that order.
        std::sort(out.begin(), out.end());
        return out;
    }
};

Checked check(Kind kind, const std::string& body) {
    // The folder lives only as long as this call; what is returned has to come from memory, not
    // from the file.
    TempDir dir;
    const std::string path = dir.write("t.xml", fileOf(kind, body));
    int32_t entries = 0, transponders = 0;
    Checked c;
    c.read = readTuningFile(kindDesc(kind), path, entries, transponders);
    c.findings = checkAll(kindDesc(kind), c.read.data);
    return c;
}

const char* const kSat = "\t<sat name=\"19.2E Astra\" flags=\"1\" position=\"192\">\n";
// One call makes exactly one line, which lets the expected line numbers be counted from the calls.
std::string tp(const std::string& attributes) {
    return "\t\t<transponder " + attributes + " />\n";
}
// A row that breaks no rule by itself. It has no is_id, so a second row with the same frequency
// and polarization does give a finding, as the case with one frequency twice shows.
const std::string kGood =
    "frequency=\"11494000\" symbol_rate=\"22000000\" polarization=\"0\" fec_inner=\"4\" "
    "system=\"0\" modulation=\"1\"";

struct Case {
    const char* what;
    Kind kind;
    std::string body;
    std::vector<std::string> expected; // sorted "LINE rule-id"
};

} // namespace

// Every rule on a file made to break it, and the files that must give no finding at all; the lines
// are those of the rows in the file.
TEST(CheckRules, EachFaultIsFoundOnItsLine) {
    const std::vector<Case> cases = {
        {"a clean satellite list",
         Kind::Satellite,
         kSat + tp(kGood) +
             tp("frequency=\"11538000\" symbol_rate=\"22000000\" polarization=\"1\" fec_inner=\"2\" "
                "system=\"1\" "
                "modulation=\"2\"") +
             tp("frequency=\"11538000\" symbol_rate=\"22000000\" polarization=\"0\" fec_inner=\"2\" "
                "system=\"1\" "
                "modulation=\"2\" is_id=\"1\"") +
             tp("frequency=\"11538000\" symbol_rate=\"22000000\" polarization=\"0\" fec_inner=\"2\" "
                "system=\"1\" "
                "modulation=\"2\" is_id=\"2\"") +
             tp("frequency=\"19700000\" symbol_rate=\"27500000\" polarization=\"3\" system=\"1\" "
                "modulation=\"5\" "
                "fec_inner=\"4\"") +
             "\t</sat>\n",
         {}},
        {"symbol rate in kS/s, Ka band in MHz, a negative frequency",
         Kind::Satellite,
         kSat + tp("frequency=\"11494000\" symbol_rate=\"27500\" polarization=\"0\"") +
             tp("frequency=\"19700\" symbol_rate=\"27500000\" polarization=\"0\"") +
             tp("frequency=\"-5\" symbol_rate=\"27500000\" polarization=\"1\"") + "\t</sat>\n",
         {"4 symbol-rate-unit", "5 frequency-unit", "6 receiver-skips"}},
        {"what the receiver skips",
         Kind::Satellite,
         kSat + tp("frequency=\"11494000\" symbol_rate=\"0\" polarization=\"0\"") +
             tp("frequency=\"11495000\" symbol_rate=\"27500000\"") +
             tp("symbol_rate=\"27500000\" polarization=\"0\"") + "\t</sat>\n",
         {"4 receiver-skips", "5 receiver-skips", "6 receiver-skips"}},
        {"a symbol rate no transponder has, a code outside its table, a frequency in no band",
         Kind::Satellite,
         kSat + tp("frequency=\"11494000\" symbol_rate=\"99999999\" polarization=\"0\"") +
             tp("frequency=\"11495000\" symbol_rate=\"27500000\" polarization=\"7\"") +
             tp("frequency=\"13553000\" symbol_rate=\"27500000\" polarization=\"1\"") + "\t</sat>\n",
         {"4 symbol-rate-range", "5 unknown-code", "6 frequency-band"}},
        {"DVB-S with 8PSK, a rate 8PSK lacks, multistream on DVB-S",
         Kind::Satellite,
         kSat +
             tp("frequency=\"11494000\" symbol_rate=\"27500000\" polarization=\"0\" system=\"0\" "
                "modulation=\"2\"") +
             tp("frequency=\"11495000\" symbol_rate=\"27500000\" polarization=\"0\" system=\"1\" "
                "modulation=\"2\" "
                "fec_inner=\"1\"") +
             tp("frequency=\"11496000\" symbol_rate=\"27500000\" polarization=\"0\" is_id=\"4\"") +
             "\t</sat>\n",
         {"4 system-modulation", "5 system-modulation", "6 multistream-without-s2"}},
        {"two satellites at one position, a position beyond a turn, a name of another place, flags",
         Kind::Satellite,
         kSat + tp(kGood) + "\t</sat>\n\t<sat name=\"Astra 1\" flags=\"0\" position=\"192\">\n" + tp(kGood) +
             "\t</sat>\n\t<sat name=\"far\" flags=\"0\" position=\"3700\">\n\t</sat>\n" +
             "\t<sat name=\"13.0E Hot Bird\" flags=\"16\" position=\"130\">\n\t</sat>\n" +
             "\t<sat name=\"30.0W Hispasat\" flags=\"0\" position=\"-310\">\n\t</sat>\n",
         {"11 unknown-code", "13 name-position", "6 duplicate-position", "9 position-range"}},
        {"one frequency twice without an id",
         Kind::Satellite,
         kSat + tp(kGood) + tp("frequency=\"11494000\" symbol_rate=\"27500000\" polarization=\"0\"") +
             "\t</sat>\n",
         {"5 same-frequency-no-id"}},
        {"cable frequencies in Hz and MHz, symbol rate in kS/s, a name twice, a copy",
         Kind::Cable,
         "\t<cable name=\"Net\" flags=\"9\">\n\t\t<transponder frequency=\"386000000\" "
         "symbol_rate=\"6900000\" />\n"
         "\t\t<transponder frequency=\"394\" symbol_rate=\"6900000\" />\n"
         "\t\t<transponder frequency=\"402000\" symbol_rate=\"6900\" />\n"
         "\t\t<transponder frequency=\"410000\" symbol_rate=\"6900000\" modulation=\"3\" />\n"
         "\t\t<transponder frequency=\"410000\" symbol_rate=\"6900000\" modulation=\"5\" />\n"
         "\t\t<transponder frequency=\"418000\" symbol_rate=\"6900000\" modulation=\"5\" />\n"
         "\t\t<transponder frequency=\"418000\" symbol_rate=\"6900000\" modulation=\"5\" />\n"
         "\t\t<!-- first line of a comment\n"
         "\t\t<transponder frequency=\"418000\" symbol_rate=\"6900000\" modulation=\"5\" /> -->\n"
         "\t</cable>\n\t<cable name=\"Net\" flags=\"9\">\n\t</cable>\n",
         {"10 duplicate-transponder", "12 inactive-duplicate", "14 duplicate-name", "4 frequency-unit",
          "5 frequency-unit", "6 symbol-rate-unit"}},
        {"terrestrial: a PLP on DVB-T, kHz and MHz, out of band, one frequency twice",
         Kind::Terrestrial,
         "\t<terrestrial name=\"Region\" flags=\"5\">\n"
         "\t\t<transponder centre_frequency=\"538000000\" system=\"0\" plp_id=\"1\" />\n"
         "\t\t<transponder centre_frequency=\"474000\" />\n"
         "\t\t<transponder centre_frequency=\"482\" />\n"
         "\t\t<transponder centre_frequency=\"300000000\" />\n"
         "\t\t<transponder centre_frequency=\"610000000\" system=\"1\" plp_id=\"0\" />\n"
         "\t\t<transponder centre_frequency=\"610000000\" system=\"1\" plp_id=\"1\" />\n"
         "\t\t<transponder centre_frequency=\"610000000\" system=\"0\" />\n"
         "\t\t<transponder centre_frequency=\"626000000\" system=\"0\" bandwidth=\"0\" />\n"
         "\t\t<transponder centre_frequency=\"626000000\" system=\"0\" bandwidth=\"1\" />\n"
         "\t</terrestrial>\n",
         {"12 same-frequency-no-id", "4 plp-on-dvbt", "5 frequency-unit", "6 frequency-unit",
          "7 frequency-band"}},
        {"ATSC: kHz and a modulation outside its table; a clean cable list",
         Kind::Atsc,
         "\t<atsc name=\"US\" flags=\"0\">\n\t\t<transponder frequency=\"57000\" modulation=\"6\" />\n"
         "\t\t<transponder frequency=\"63000000\" modulation=\"9\" />\n"
         "\t\t<transponder frequency=\"69000000\" modulation=\"5\" />\n\t</atsc>\n",
         {"4 frequency-unit", "5 unknown-code"}},
        {"a clean cable list",
         Kind::Cable,
         "\t<cable name=\"Net\" flags=\"9\" countrycode=\"AUT\">\n"
         "\t\t<transponder frequency=\"51000\" symbol_rate=\"6900000\" fec_inner=\"9\" modulation=\"6\" />\n"
         "\t\t<transponder frequency=\"862000\" symbol_rate=\"5360537\" system=\"1\" />\n\t</cable>\n",
         {}},
    };
    for (const Case& c : cases) {
        const Checked got = check(c.kind, c.body);
        // An expectation that does not end the test, so one broken case does not hide the others;
        // the text in what tells them apart.
        EXPECT_EQ(got.places(), c.expected) << c.what;
    }
}

// The likely meaning a fix writes, and which fixes count as safe.
TEST(CheckRules, FixesWriteTheLikelyMeaning) {
    // Two rows with five faults in all, one of them the position of the satellite. Frequency and
    // symbol rate are multiplied by 1000, and the position 3300 goes a full turn of 3600 back to
    // -300.
    const Checked got =
        check(Kind::Satellite,
              std::string("\t<sat name=\"x\" flags=\"0\" position=\"3300\">\n") +
                  tp("frequency=\"11494\" symbol_rate=\"27500\" polarization=\"0\" modulation=\"2\"") +
                  tp("frequency=\"11495000\" symbol_rate=\"27500000\" polarization=\"0\" system=\"1\" "
                     "modulation=\"2\" fec_inner=\"1\"") +
                  "\t</sat>\n");
    std::vector<std::string> fixes;
    for (const Finding& f : got.findings)
        fixes.push_back(std::string(ruleInfo(f.rule).id) + " " + std::to_string(f.fix.value) +
                        (f.fix.safe ? " safe" : ""));
    // Sorted so that the comparison does not depend on the order in which the rules run.
    std::sort(fixes.begin(), fixes.end());
    EXPECT_EQ(fixes, (std::vector<std::string>{"frequency-unit 11494000 safe", "position-range -300 safe",
                                               "symbol-rate-unit 27500000 safe", "system-modulation 0",
                                               "system-modulation 1 safe"}));

    // A copy, because applyFixes writes into the data it is given and got is constant.
    KindData data = got.read.data;
    const std::vector<Finding> applied = applyFixes(kindDesc(Kind::Satellite), data, got.findings, true);
    // Of the five fixes the four marked safe are applied. The one left out is a system-modulation
    // fix, and the check that follows finds just that fault again.
    EXPECT_EQ(applied.size(), 4u);
    const std::vector<Finding> after = checkAll(kindDesc(Kind::Satellite), data);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].rule, Rule::SystemModulation);
    EXPECT_EQ(data.entries[0].ints.get(checkSlots(Kind::Satellite).position), -300);
    // Slot 0 of a transponder row holds the frequency, now 11494 * 1000.
    EXPECT_EQ(data.entries[0].transponders[0].ints.get(0), 11494000);
}

// Duplicates reach the check from a paste or from a file read with them; the later copy goes.
TEST(CheckRules, ExactCopiesAreFoundAndTheLaterOneDeleted) {
    const Checked got = check(Kind::Satellite, kSat + tp(kGood) + "\t</sat>\n");
    KindData data = got.read.data;
    TransponderRow copy = data.entries[0].transponders[0];
    // The id is the only difference between the two rows. It has to be unique, since it is how the
    // finding and the deletion tell the copy from the original.
    copy.id = 99;
    data.entries[0].transponders.push_back(copy);
    const std::vector<Finding> findings = checkAll(kindDesc(Kind::Satellite), data);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].rule, Rule::DuplicateTransponder);
    // The finding points to the later row, the one to be deleted, and otherId to the row that
    // stays.
    EXPECT_EQ(findings[0].transponderId, 99);
    EXPECT_EQ(findings[0].otherId, data.entries[0].transponders[0].id);
    applyFixes(kindDesc(Kind::Satellite), data, findings, true);
    ASSERT_EQ(data.entries[0].transponders.size(), 1u);
    // The copy was pushed straight into the vector without touching count, so this checks that
    // count agrees with the rows after the deletion.
    EXPECT_EQ(data.entries[0].count, 1);
    EXPECT_NE(data.entries[0].transponders[0].id, 99);

    // A commented-out copy of an active row is left over; the receiver never reads it.
    copy.id = 100;
    // With the active slot at 0 the same copy stands for a commented-out row, and the rule changes
    // from DuplicateTransponder to InactiveDuplicate.
    copy.ints.set(checkSlots(Kind::Satellite).active, 0);
    data.entries[0].transponders.push_back(copy);
    const std::vector<Finding> inactive = checkAll(kindDesc(Kind::Satellite), data);
    ASSERT_EQ(inactive.size(), 1u);
    EXPECT_EQ(inactive[0].rule, Rule::InactiveDuplicate);
    EXPECT_TRUE(inactive[0].inactive);
    // The entries come from the changed data: row 100 exists only there, and got.read.data knows
    // nothing of it.
    EXPECT_EQ(findingMessage(kindDesc(Kind::Satellite), inactive[0], data.entries),
              "inactive transponder 11 494 000 H: repeats active transponder 11 494 000 H");
}

// Messages name the entry's transponder as the grid shows it and the attribute.
TEST(CheckRules, MessagesNameTransponderAndAttribute) {
    const Checked got =
        check(Kind::Satellite,
              kSat + tp("frequency=\"11494000\" symbol_rate=\"27500\" polarization=\"1\"") + "\t</sat>\n");
    // Asserted, not just expected, because the next check reads the first finding and would run
    // past the end of an empty list.
    ASSERT_EQ(got.findings.size(), 1u);
    // Numbers are grouped in threes, polarization 1 is shown as V, and the suggested value is the
    // symbol rate times 1000.
    EXPECT_EQ(findingMessage(kindDesc(Kind::Satellite), got.findings[0], got.read.data.entries),
              "transponder 11 494 000 V: symbol_rate 27 500 looks like kS/s: did you mean 27 500 000?");
    // The escape takes exactly four hex digits, so this is the dash U+2013 followed by "1 218",
    // not a longer code.
    EXPECT_EQ(bandList(Kind::Cable), "47\u20131 218 MHz");
}

// The FEC and modulation a message names are the code tables' names in their language (the
// window's), the built-in English ones without code tables (velmora-tool).
TEST(CheckRules, CodeNamesInMessagesFollowTheCodeTables) {
    const Checked got = check(Kind::Satellite, kSat +
                                                   tp("frequency=\"11494000\" symbol_rate=\"22000000\" "
                                                      "polarization=\"0\" fec_inner=\"1\" system=\"1\" "
                                                      "modulation=\"2\"") +
                                                   "\t</sat>\n");
    ASSERT_EQ(got.findings.size(), 1u);
    // The row has modulation code 2 and FEC code 1, a pair the rule rejects, so the message has to
    // name both codes. That is why the two tables below are filled with just these codes.
    ASSERT_EQ(got.findings[0].rule, Rule::SystemModulation);
    const KindDesc& sat = kindDesc(Kind::Satellite);
    const std::string english = findingMessage(sat, got.findings[0], got.read.data.entries);
    EXPECT_NE(english.find("8PSK"), std::string::npos) << english;
    EXPECT_NE(english.find("1/2"), std::string::npos) << english;
    // Names of the test's own, so that every language differs.
    CodeTables codes;
    codes[codeTableOf(kindDesc(Kind::Satellite).transponder, "fec_inner")].rows = {
        {1, "1/2", {"", "", "eins halb", "", ""}}};
    codes[codeTableOf(kindDesc(Kind::Satellite).transponder, "modulation")].rows = {
        {2, "8PSK", {"", "", "8-PSK", "", ""}}};
    // Before a language is chosen, the message with code tables must equal the one without them.
    EXPECT_EQ(findingMessage(sat, got.findings[0], got.read.data.entries, true, &codes), english);
    // Languages are counted from 0, so 2 selects the third of the five names in each row, the
    // German one.
    codes.setLanguage(2);
    const std::string german = findingMessage(sat, got.findings[0], got.read.data.entries, true, &codes);
    EXPECT_NE(german.find("eins halb"), std::string::npos) << german;
    EXPECT_NE(german.find("8-PSK"), std::string::npos) << german;
}

// The real lists: every one is read and checked; what they hold is described in the notes of the
// check (genuine findings, no code or range noise).
TEST(CheckRules, RealListsGiveOnlyTheirGenuineFindings) {
    struct Real {
        const char* file;
        Kind kind;
        std::vector<std::pair<std::string, int>> counts; // rule id, findings
    };
    // Each list is in alphabetical order of the rule id and leaves out rules without findings. The
    // counts belong to these very files: when a list is replaced by a newer one, they have to be
    // determined again.
    const std::vector<Real> lists = {
        {"/openpli/satellites.xml",
         Kind::Satellite,
         {{"frequency-band", 2}, {"same-frequency-no-id", 48}, {"system-modulation", 8}}},
        {"/oe-alliance/satellites.xml",
         Kind::Satellite,
         {{"same-frequency-no-id", 48}, {"system-modulation", 9}}},
        {"/openpli/cables.xml",
         Kind::Cable,
         {{"duplicate-name", 1}, {"duplicate-transponder", 8}, {"frequency-unit", 93}}},
        {"/openpli/terrestrial.xml",
         Kind::Terrestrial,
         {{"duplicate-transponder", 161}, {"frequency-band", 30}, {"plp-on-dvbt", 6}}},
        {"/openpli/atsc.xml", Kind::Atsc, {}},
    };
    for (const Real& r : lists) {
        int32_t entries = 0, transponders = 0;
        const ReadOutcome read =
            readTuningFile(kindDesc(r.kind), std::string(VELMORA_CORPUS) + r.file, entries, transponders);
        // The map iterates in key order, which gives the pairs the same order as the expected
        // lists. A rule enters it only with its first finding, so a count of 0 never appears.
        std::map<std::string, int> counts;
        for (const Finding& f : checkAll(kindDesc(r.kind), read.data)) {
            ++counts[ruleInfo(f.rule).id];
            // As in Checked, the id is looked up among the entries or the transponders depending
            // on onEntry. Rows stand below the declaration and the root element, so a line of 2 or
            // less means the id did not lead to a row.
            const uint32_t line =
                f.onEntry ? read.entryLine(f.entryId) : read.transponderLine(f.transponderId);
            EXPECT_GT(line, 2u) << r.file;
        }
        const std::vector<std::pair<std::string, int>> got(counts.begin(), counts.end());
        EXPECT_EQ(got, r.counts) << r.file;
    }
}
