#include "store/CodeTables.h"

#include "ExplanationTexts.h"
#include "store/Kind.h"
#include "store/Values.h"
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// The code tables by the columns that own them.
namespace CI {
const CodeTableId stblFlag = codeTableOf(kindDesc(Kind::Satellite).entry, "flags");
const CodeTableId stblPolar = codeTableOf(kindDesc(Kind::Satellite).transponder, "polarization");
const CodeTableId stblFEC = codeTableOf(kindDesc(Kind::Satellite).transponder, "fec_inner");
const CodeTableId stblSys = codeTableOf(kindDesc(Kind::Satellite).transponder, "system");
const CodeTableId stblMod = codeTableOf(kindDesc(Kind::Satellite).transponder, "modulation");
const CodeTableId stblPLSM = codeTableOf(kindDesc(Kind::Satellite).transponder, "pls_mode");
const CodeTableId stblInv = codeTableOf(kindDesc(Kind::Satellite).transponder, "inversion");
const CodeTableId stblRoll = codeTableOf(kindDesc(Kind::Satellite).transponder, "rolloff");
const CodeTableId stblPilot = codeTableOf(kindDesc(Kind::Satellite).transponder, "pilot");
const CodeTableId ctblFlag = codeTableOf(kindDesc(Kind::Cable).entry, "flags");
const CodeTableId ctblMod = codeTableOf(kindDesc(Kind::Cable).transponder, "modulation");
const CodeTableId ctblFEC = codeTableOf(kindDesc(Kind::Cable).transponder, "fec_inner");
const CodeTableId ctblSys = codeTableOf(kindDesc(Kind::Cable).transponder, "system");
const CodeTableId ctblInv = codeTableOf(kindDesc(Kind::Cable).transponder, "inversion");
const CodeTableId ttblFlag = codeTableOf(kindDesc(Kind::Terrestrial).entry, "flags");
const CodeTableId ttblSys = codeTableOf(kindDesc(Kind::Terrestrial).transponder, "system");
const CodeTableId ttblInv = codeTableOf(kindDesc(Kind::Terrestrial).transponder, "inversion");
const CodeTableId ttblBand = codeTableOf(kindDesc(Kind::Terrestrial).transponder, "bandwidth");
const CodeTableId ttblConst = codeTableOf(kindDesc(Kind::Terrestrial).transponder, "constellation");
const CodeTableId ttblCoderate_hp = codeTableOf(kindDesc(Kind::Terrestrial).transponder, "code_rate_hp");
const CodeTableId ttblCoderate_lp = codeTableOf(kindDesc(Kind::Terrestrial).transponder, "code_rate_lp");
const CodeTableId ttblGuard = codeTableOf(kindDesc(Kind::Terrestrial).transponder, "guard_interval");
const CodeTableId ttblTransMode = codeTableOf(kindDesc(Kind::Terrestrial).transponder, "transmission_mode");
const CodeTableId ttblHierarchy =
    codeTableOf(kindDesc(Kind::Terrestrial).transponder, "hierarchy_information");
const CodeTableId atblFlag = codeTableOf(kindDesc(Kind::Atsc).entry, "flags");
const CodeTableId atblMod = codeTableOf(kindDesc(Kind::Atsc).transponder, "modulation");
const CodeTableId atblSys = codeTableOf(kindDesc(Kind::Atsc).transponder, "system");
const CodeTableId atblInv = codeTableOf(kindDesc(Kind::Atsc).transponder, "inversion");
} // namespace CI

std::string testData(const char* name) {
    return std::string(VELMORA_TEST_DATA) + "/" + name;
}

// Loads a parameter file with the English texts and returns every reported message in order.
std::vector<std::string> load(const std::string& path, CodeTables& tables) {
    std::vector<std::string> messages;
    // The tables are passed on as they are, without clearing them first, so a test can hand in
    // filled ones and see what a failed load leaves.
    loadExplanation(
        path, tables, [&](const std::string& text) { messages.push_back(text); },
        &test::englishExplanationText);
    return messages;
}

bool allEmpty(const CodeTables& tables) {
    for (int i = 0; i < codeTableCount(); ++i)
        if (!tables[static_cast<CodeTableId>(i)].rows.empty())
            return false;
    return true;
}

// A fresh folder under the system's temp folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer that ends
        // in them; afterwards the string holds the real path.
        std::string pattern = (fs::temp_directory_path() / "velmora-codes-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~TempDir() {
        // Takes the error instead of letting remove_all throw, since an exception leaving a
        // destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    std::string write(const char* name, const std::string& content) const {
        const fs::path file = m_path / name;
        // The stream is a temporary that closes at the end of this statement, so the content is
        // written out before the path is handed back. A file of the same name is replaced.
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }
    // Only builds the path and creates nothing; an empty name gives the folder itself, which one
    // test uses as an input that is no file.
    std::string path(const char* name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

// Every parameter element of the file: section, element, table and catalogue entry when missing.
struct Param {
    const char* section;
    const char* element;
    CodeTableId table;
    // Several sections share an entry such as msgErrExpFlag, so the report puts the section in
    // front of the text: "atsc: ..." or "cables: ...".
    const char* message;
};

const Param kParams[] = {
    {"atsc", "paramflag", CI::atblFlag, "msgErrExpFlag"},
    {"atsc", "parammod", CI::atblMod, "msgErrExpMod"},
    {"atsc", "paramsys", CI::atblSys, "msgErrExpSys"},
    {"atsc", "paraminv", CI::atblInv, "msgErrExpInv"},
    {"cables", "paramflag", CI::ctblFlag, "msgErrExpFlag"},
    {"cables", "parammod", CI::ctblMod, "msgErrExpMod"},
    {"cables", "paramfec", CI::ctblFEC, "msgErrExpFEC"},
    {"cables", "paramsys", CI::ctblSys, "msgErrExpSys"},
    {"cables", "paraminv", CI::ctblInv, "msgErrExpInv"},
    {"satellites", "paramflag", CI::stblFlag, "msgErrExpFlag"},
    {"satellites", "parampolar", CI::stblPolar, "msgErrExpPolar"},
    {"satellites", "paramfec", CI::stblFEC, "msgErrExpFEC"},
    {"satellites", "paramsys", CI::stblSys, "msgErrExpSys"},
    {"satellites", "parammod", CI::stblMod, "msgErrExpMod"},
    {"satellites", "parampls", CI::stblPLSM, "msgErrExpPls"},
    {"satellites", "paraminv", CI::stblInv, "msgErrExpInv"},
    {"satellites", "paramroll", CI::stblRoll, "msgErrExpRoll"},
    {"satellites", "parampilot", CI::stblPilot, "msgErrExpPilot"},
    {"terrestrial", "paramflag", CI::ttblFlag, "msgErrExpFlag"},
    {"terrestrial", "paramsys", CI::ttblSys, "msgErrExpSys"},
    {"terrestrial", "paraminv", CI::ttblInv, "msgErrExpInv"},
    {"terrestrial", "parambandwidth", CI::ttblBand, "msgErrExpBandwidth"},
    {"terrestrial", "paramconst", CI::ttblConst, "msgErrExpConst"},
    {"terrestrial", "paramcrate_hp", CI::ttblCoderate_hp, "msgErrExpCodeRateHp"},
    {"terrestrial", "paramcrate_lp", CI::ttblCoderate_lp, "msgErrExpCodeRateLp"},
    {"terrestrial", "paramgint", CI::ttblGuard, "msgErrExpGuard"},
    {"terrestrial", "paramtmode", CI::ttblTransMode, "msgErrExpTMode"},
    {"terrestrial", "paramhinf", CI::ttblHierarchy, "msgErrExpHierarchy"},
};

// A parameter file in which every table gets the single code 7 named after the table itself,
// with the parameter element `omit` left out (nullptr: nothing left out).
std::string fileWithout(const Param* omit, const CodeTables& names) {
    std::string xml = "<?xml version=\"1.0\"?>\n<explanation>\n";
    const char* open = nullptr;
    for (const Param& p : kParams) {
        // Compares the text and not the pointers, because equal string literals need not share one
        // address.
        if (open == nullptr || std::string(open) != p.section) {
            if (open != nullptr)
                xml += std::string("</") + open + ">\n";
            open = p.section;
            xml += std::string("<") + open + ">\n";
        }
        // Compares addresses, so `omit` must point into kParams; a copy of a row would leave
        // nothing out. The section is already open at this point, so even without its first
        // element it is in the file, and only the element is reported as missing.
        if (&p == omit)
            continue;
        // For roll-off this writes <paramroll><code index="7"
        // description="stblRoll"/></paramroll>. Naming the code after its table shows later
        // whether an element landed in the right one.
        xml += std::string("<") + p.element + "><code index=\"7\" description=\"" + names[p.table].tableName +
               "\"/></" + p.element + ">\n";
    }
    // The loop closes a section only when the next one begins, so the last one is closed here.
    xml += std::string("</") + open + ">\n</explanation>\n";
    return xml;
}

} // namespace

TEST(CodeTables, EveryCodeColumnsTableHasItsNamesAndSize) {
    struct Shape {
        CodeTableId id;
        const char* table;
        const char* value;
        const char* name;
        int size;
    };
    const Shape shapes[] = {
        {CI::stblFlag, "stblFlag", "FlagValue", "FlagName", 40},
        {CI::stblPolar, "stblPolar", "PolarValue", "PolarName", 20},
        {CI::stblFEC, "stblFEC", "FECValue", "FECName", 20},
        {CI::stblSys, "stblSys", "SysValue", "SysName", 10},
        {CI::stblMod, "stblMod", "ModValue", "ModName", 10},
        {CI::stblPLSM, "stblPLSM", "PLSMValue", "PLSMName", 10},
        {CI::stblInv, "stblInv", "InvValue", "InvName", 10},
        {CI::stblRoll, "stblRoll", "RollValue", "RollName", 20},
        {CI::stblPilot, "stblPilot", "PilotValue", "PilotName", 10},
        {CI::ctblFlag, "ctblFlag", "FlagValue", "FlagName", 40},
        {CI::ctblMod, "ctblMod", "ModValue", "ModName", 10},
        {CI::ctblFEC, "ctblFEC", "FecValue", "FecName", 20},
        {CI::ctblSys, "ctblSys", "SysValue", "SysName", 10},
        {CI::ctblInv, "ctblInv", "InvValue", "InvName", 10},
        {CI::ttblFlag, "ttblFlag", "FlagValue", "FlagName", 40},
        {CI::ttblSys, "ttblSys", "SysValue", "SysName", 10},
        {CI::ttblInv, "ttblInv", "InvValue", "InvName", 10},
        {CI::ttblBand, "ttblBand", "BandValue", "BandName", 10},
        {CI::ttblConst, "ttblConst", "ConstValue", "ConstName", 10},
        {CI::ttblCoderate_hp, "ttblCoderate_hp", "CodeRateHpValue", "CodeRateHpName", 10},
        {CI::ttblCoderate_lp, "ttblCoderate_lp", "CodeRateLpValue", "CodeRateLpName", 10},
        {CI::ttblGuard, "ttblGuard", "GuardValue", "GuardName", 10},
        {CI::ttblTransMode, "ttblTransMode", "TransModeValue", "TransModeName", 10},
        {CI::ttblHierarchy, "ttblHierarchy", "HierarchyValue", "HierarchyName", 10},
        {CI::atblFlag, "atblFlag", "FlagValue", "FlagName", 40},
        {CI::atblMod, "atblMod", "ModValue", "ModName", 10},
        {CI::atblSys, "atblSys", "SysValue", "SysName", 20},
        {CI::atblInv, "atblInv", "InvValue", "InvName", 10},
    };
    ASSERT_EQ(std::size(shapes), size_t(codeTableCount()));
    const CodeTables tables;
    for (const Shape& s : shapes) {
        const CodeTable& t = tables[s.id];
        EXPECT_STREQ(t.tableName, s.table);
        EXPECT_STREQ(t.valueColumn, s.value) << s.table;
        EXPECT_STREQ(t.nameColumn, s.name) << s.table;
        EXPECT_EQ(t.nameSize, s.size) << s.table;
        EXPECT_TRUE(t.rows.empty()) << s.table;
    }
}

TEST(CodeTables, FindTakesTheFirstRowAndLookupCutsToTheColumn) {
    CodeTables tables;
    tables[CI::stblRoll].rows = {{0, "0.35"}, {3, "Automatic roll-off"}, {3, "second"}};
    // "Circular Right" in Czech letters: cut by characters, never inside one.
    tables[CI::stblPolar].rows = {{3, "Kruhov\xC3\xA1 prav\xC3\xA1"}};

    ASSERT_NE(tables[CI::stblRoll].find(3), nullptr);
    EXPECT_EQ(*tables[CI::stblRoll].find(3), "Automatic roll-off");
    EXPECT_EQ(tables[CI::stblRoll].find(1), nullptr);

    struct Case {
        CodeTableId id;
        int32_t code;
        int width;
        const char* expected;
    };
    for (const Case& c : {
             Case{CI::stblRoll, 3, 20, "Automatic roll-off"},
             Case{CI::stblRoll, 3, 10, "Automatic "}, // RollOffLookup is narrower than RollName
             Case{CI::stblRoll, 0, 10, "0.35"}, Case{CI::stblRoll, 1, 10, ""}, // not in the table
             Case{CI::stblPolar, 3, 7, "Kruhov\xC3\xA1"},                      // 7 characters in 8 bytes
             Case{CI::stblFEC, 3, 20, ""},                                     // empty table
             Case{CodeTableId::None, 3, 20, ""}, // a column without a code table
         })
        EXPECT_EQ(tables.lookup(c.id, c.code, c.width), c.expected) << int(c.id) << " " << c.code;

    tables.clear();
    EXPECT_TRUE(allEmpty(tables));
    EXPECT_STREQ(tables[CI::stblRoll].tableName, "stblRoll");
    EXPECT_EQ(tables[CI::stblRoll].nameSize, 20);
}

TEST(CodeTables, ShippedExplanationFillsEveryTableWithoutAMessage) {
    CodeTables tables;
    const std::vector<std::string> messages =
        load(std::string(VELMORA_SOURCE_DATA) + "/Explanation.xml", tables);
    EXPECT_TRUE(messages.empty()) << messages.front();

    // No name may have been cut: each must fit its column as written in the file.
    struct Case {
        CodeTableId id;
        int32_t code;
        const char* name;
    };
    for (const Case& c : {
             Case{CI::stblPolar, 2, "Circular Left"},
             Case{CI::stblPolar, 3, "Circular Right"},
             Case{CI::stblFEC, 9, "9/10"},
             Case{CI::stblFEC, 15, "None"},
             Case{CI::stblSys, 1, "DVB-S2"},
             Case{CI::stblMod, 4, "16APSK"},
             Case{CI::stblPLSM, 2, "Combo"},
             Case{CI::stblInv, 2, "Auto"},
             Case{CI::stblRoll, 2, "0.20"},
             Case{CI::stblPilot, 1, "On"},
             Case{CI::ctblMod, 6, "Auto (6)"},
             Case{CI::ctblSys, 1, "Annex C"},
             Case{CI::ctblFEC, 10, "6/7"},
             Case{CI::ttblSys, -1, "DVB-T/T2"},
             Case{CI::ttblInv, 0, "Off"},
             Case{CI::ttblBand, 5, "1.712 MHz"},
             Case{CI::ttblConst, 4, "QAM256"},
             Case{CI::ttblCoderate_hp, 9, "4/5"},
             Case{CI::ttblCoderate_lp, 5, "Auto"},
             Case{CI::ttblGuard, 7, "19/256"},
             Case{CI::ttblTransMode, 6, "32k"},
             Case{CI::ttblHierarchy, 3, "4"},
             Case{CI::atblMod, 7, "16VSB"},
             Case{CI::atblSys, 1, "DVB-C Annex B"},
             Case{CI::atblInv, 2, "Auto"},
             Case{CI::ctblInv, 1, "On"},
         })
        EXPECT_EQ(tables.lookup(c.id, c.code, 40), c.name) << tables[c.id].tableName << " " << c.code;

    // The flags are a bit mask: every combination is listed in every kind and names its bits.
    const char* bitWords[] = {"scan", "BAT", "ONIT", "NITs"};
    for (CodeTableId flags : {CI::atblFlag, CI::ctblFlag, CI::stblFlag, CI::ttblFlag}) {
        ASSERT_EQ(tables[flags].rows.size(), 16u) << tables[flags].tableName;
        for (int32_t value = 0; value < 16; ++value) {
            const std::string* name = tables[flags].find(value);
            ASSERT_NE(name, nullptr) << tables[flags].tableName << " " << value;
            for (int bit = 0; bit < 4; ++bit) {
                const bool named = name->find(bitWords[bit]) != std::string::npos ||
                                   (bit == 0 && name->find("Scan") != std::string::npos);
                EXPECT_EQ(named, (value & (1 << bit)) != 0) << *name;
            }
        }
        EXPECT_EQ(*tables[flags].find(0), "None");
        EXPECT_EQ(*tables[flags].find(5), "Network scan + Use ONIT");
    }

    for (int i = 0; i < codeTableCount(); ++i)
        EXPECT_FALSE(tables[static_cast<CodeTableId>(i)].rows.empty())
            << tables[static_cast<CodeTableId>(i)].tableName;
}

TEST(CodeTables, OnlySatellitesSectionReportsTheOtherThreeInOrder) {
    CodeTables tables;
    const std::vector<std::string> messages = load(testData("explanation-only-satellites.xml"), tables);
    // A missing section gives one message and not one for each parameter in it: three messages
    // stand for 16 empty tables. The text says Explanation.xml although the file loaded here has
    // another name.
    const std::vector<std::string> expected = {
        "There is no Atsc section in the Explanation.xml file.",
        "There is no Cables section in the Explanation.xml file.",
        "There is no Terrestrial section in the Explanation.xml file.",
    };
    EXPECT_EQ(messages, expected);

    for (const Param& p : kParams) {
        const bool satellite = std::string(p.section) == "satellites";
        // The file's parampilot element is empty: an empty table and no message.
        const bool filled = satellite && p.table != CI::stblPilot;
        // Checked in both directions: a table that should be filled must have rows, and one
        // outside the satellites section must have none.
        EXPECT_EQ(!tables[p.table].rows.empty(), filled) << tables[p.table].tableName;
    }
    EXPECT_EQ(tables.lookup(CI::stblFlag, 9, 40), "Network scan + Skip known NITs");
    EXPECT_EQ(tables.lookup(CI::stblFEC, 3, 20), "3/4");
}

TEST(CodeTables, CodesKeepFileOrderSkipCommentsAndUnusableIndexes) {
    CodeTables tables;
    load(testData("explanation-only-satellites.xml"), tables);

    // Comments are skipped; a code without an index or with a non-decimal one is left out; a
    // missing description gives an empty name; any element name counts as a code; the second
    // parampolar element is ignored.
    const std::vector<CodeRow>& polar = tables[CI::stblPolar].rows;
    // ASSERT, because the loop below uses the row number as an index into two arrays of five.
    ASSERT_EQ(polar.size(), 5u);
    // The codes are neither sorted nor freed of duplicates: 2 stands here twice and 1 comes last,
    // as in the file.
    const int32_t values[] = {0, 2, 2, 3, 1};
    const char* names[] = {"Horizontal", "Circular Left", "Second with index 2", "", "Vertical"};
    for (size_t i = 0; i < polar.size(); ++i) {
        EXPECT_EQ(polar[i].value, values[i]) << i;
        EXPECT_EQ(polar[i].name, names[i]) << i;
    }
    // Two codes with one index: the first one's name is shown.
    EXPECT_EQ(tables.lookup(CI::stblPolar, 2, 20), "Circular Left");
    EXPECT_EQ(tables[CI::stblPolar].find(5), nullptr);

    // Descriptions are cut to the name column (20 for roll-off), counted in characters.
    const std::vector<CodeRow>& roll = tables[CI::stblRoll].rows;
    ASSERT_EQ(roll.size(), 2u);
    EXPECT_EQ(roll[0].name, "twenty-five characte");
    EXPECT_EQ(charCount(roll[1].name), 20u);
    // Twenty letters of two bytes each make 40 bytes; a cut counted in bytes would have left only
    // ten of them.
    EXPECT_EQ(roll[1].name.size(), 40u);
    // And the grid's roll-off column is narrower still.
    EXPECT_EQ(tables.lookup(CI::stblRoll, 0, 10), "twenty-fiv");
}

TEST(CodeTables, EachMissingParameterElementGivesOneMessageWithItsKind) {
    const TempDir dir;
    const CodeTables names;
    for (const Param& omitted : kParams) {
        // The same file is written anew in each round, so a round sees only its own omission.
        const std::string path = dir.write("Explanation.xml", fileWithout(&omitted, names));
        CodeTables tables;
        const std::vector<std::string> messages = load(path, tables);
        ASSERT_EQ(messages.size(), 1u) << omitted.section << "/" << omitted.element;
        EXPECT_EQ(messages[0],
                  std::string(omitted.section) + ": " + test::englishExplanationText(omitted.message));
        // Every other element filled its own table, and only that one.
        for (const Param& p : kParams) {
            // A table name can be longer than its own name column, so the expected text is cut as
            // well: "ttblCoderate_hp" has 15 characters and a column of 10, which leaves
            // "ttblCodera".
            if (&p == &omitted)
                EXPECT_TRUE(tables[p.table].rows.empty()) << names[p.table].tableName;
            else
                EXPECT_EQ(tables.lookup(p.table, 7, 40),
                          cutText(names[p.table].tableName, names[p.table].nameSize))
                    << omitted.element;
        }
    }
}

// Missing, broken and refused files: besides not-well-formed XML, a document type declaration,
// anything but a regular file (a device that never ends, a pipe nobody writes) and a file above the
// size limit. A file that is there but broken or too large is not called missing.
TEST(CodeTables, MissingOrBrokenFileReportsOnceAndLeavesEveryTableEmpty) {
    const TempDir dir;
    ASSERT_EQ(mkfifo(dir.path("fifo.xml").c_str(), 0600), 0);
    const std::string big = dir.write("big.xml", "");
    fs::copy_file(testData("explanation-only-satellites.xml"), big, fs::copy_options::overwrite_existing);
    fs::resize_file(big, kMaxExplanationBytes + 1);
    const std::string missing = "Explanation.xml does not exist. I can't load the parameters.";
    auto brokenAt = [](int line) {
        return "Explanation.xml is broken at line " + std::to_string(line) +
               ", so it is not read. I can't load the parameters.";
    };
    const std::pair<std::string, std::string> cases[] = {
        {dir.path("Explanation.xml"), missing}, // not there
        {testData("broken-explanation.xml"), brokenAt(8)},
        {dir.write("empty.xml", ""), brokenAt(1)},
        {dir.path(""), missing}, // a folder
        {dir.write(
             "doctype.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE Explanation [<!ENTITY n \"FEC\">]>\n" +
                                [] {
                                    std::ifstream in(testData("explanation-only-satellites.xml"));
                                    std::string all((std::istreambuf_iterator<char>(in)), {});
                                    return all.substr(all.find("?>") + 2);
                                }()),
         brokenAt(2)},
        {"/dev/zero", missing},
        {dir.path("fifo.xml"), missing},
        {big, "Explanation.xml is larger than 50 MB, so it is not read. I can't load the parameters."},
    };
    for (const auto& [path, expected] : cases) {
        CodeTables tables;
        // Filled from an earlier load: nothing of it may survive.
        load(testData("explanation-only-satellites.xml"), tables);
        ASSERT_FALSE(allEmpty(tables));

        testing::internal::CaptureStderr();
        const std::vector<std::string> messages = load(path, tables);
        const std::string printed = testing::internal::GetCapturedStderr();

        EXPECT_EQ(messages, std::vector<std::string>{expected}) << path;
        EXPECT_TRUE(allEmpty(tables)) << path;
        EXPECT_EQ(printed, "") << path;
    }
}

TEST(CodeTables, MessagesComeFromTheCurrentCatalogue) {
    const TempDir dir;
    const CodeTables names;
    // The second row of kParams is the atsc modulation element, so exactly the entry msgErrExpMod
    // is asked for.
    const std::string path = dir.write("Explanation.xml", fileWithout(&kParams[1], names));
    CodeTables tables;
    std::vector<std::string> messages;
    // Calls loadExplanation directly because load() always supplies the English texts. This source
    // returns the entry's name in brackets, which shows that the message is built from whatever
    // the caller's function returns, with the section still put in front.
    loadExplanation(
        path, tables, [&](const std::string& text) { messages.push_back(text); },
        [](const char* entry) { return std::string("[") + entry + "]"; });
    EXPECT_EQ(messages, std::vector<std::string>{"atsc: [msgErrExpMod]"});
}

// The shipped file names every code in every language, within its table's name size, so that no
// name is cut and no language falls back to English; the translated names tell the codes of a
// table apart as the English ones do.
TEST(CodeTables, ShippedExplanationNamesEveryCodeInEveryLanguage) {
    const std::string path = std::string(VELMORA_SOURCE_DATA) + "/Explanation.xml";
    std::ifstream in(path, std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), {});
    CodeTables tables;
    ASSERT_TRUE(load(path, tables).empty());

    // The raw attributes of each code element, section by section, element by element: the loader
    // cuts a long name, so the length is judged on the text as written.
    size_t codes = 0;
    for (const Param& p : kParams) {
        const size_t section = xml.find(std::string("<") + p.section + ">");
        ASSERT_NE(section, std::string::npos) << p.section;
        const size_t begin = xml.find(std::string("<") + p.element + ">", section);
        const size_t end = xml.find(std::string("</") + p.element + ">", begin);
        ASSERT_NE(end, std::string::npos) << p.section << "/" << p.element;
        const std::string block = xml.substr(begin, end - begin);
        const CodeTable& table = tables[p.table];
        size_t rows = 0;
        for (size_t at = block.find("<code "); at != std::string::npos; at = block.find("<code ", at + 1)) {
            const std::string element = block.substr(at, block.find("/>", at) - at);
            ASSERT_LT(rows, table.rows.size()) << table.tableName;
            const CodeRow& row = table.rows[rows++];
            for (int language = 0; language < kCodeNameLanguages; ++language) {
                const std::string key = std::string(" ") + kCodeNameAttributes[language] + "=\"";
                const size_t value = element.find(key);
                ASSERT_NE(value, std::string::npos)
                    << table.tableName << " " << row.value << " " << kCodeNameAttributes[language];
                const size_t start = value + key.size();
                const std::string name = element.substr(start, element.find('"', start) - start);
                EXPECT_FALSE(name.empty()) << table.tableName << " " << row.value;
                EXPECT_LE(charCount(name), size_t(table.nameSize))
                    << table.tableName << " " << row.value << " " << name;
                EXPECT_EQ(row.nameIn(language), name) << table.tableName << " " << row.value;
            }
            ++codes;
        }
        EXPECT_EQ(rows, table.rows.size()) << table.tableName;
        for (int language = 0; language < kCodeNameLanguages; ++language)
            for (size_t a = 0; a < table.rows.size(); ++a)
                for (size_t b = a + 1; b < table.rows.size(); ++b)
                    EXPECT_NE(table.rows[a].nameIn(language), table.rows[b].nameIn(language))
                        << table.tableName << " " << kCodeNameAttributes[language];
    }
    EXPECT_GT(codes, 150u);

    // A few names as a receiver's menu in the language gives them (Serbian in Latin letters, as
    // the program's Serbian texts are).
    struct Case {
        CodeTableId id;
        int32_t code;
        int language;
        const char* name;
    };
    for (const Case& c : {
             Case{CI::stblPolar, 1, 2, "Vertikal"},
             Case{CI::stblPolar, 2, 1, "Kruhov\xC3\xA1 lev\xC3\xA1"},
             Case{CI::stblPolar, 3, 3,
                  "\xD0\x9A\xD1\x80\xD1\x83\xD0\xB3\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F "
                  "\xD0\xBF\xD1\x80\xD0\xB0\xD0\xB2\xD0\xB0\xD1\x8F"}, // Круговая правая
             Case{CI::stblPolar, 0, 4, "Horizontalna"},
             Case{CI::ctblInv, 0, 2, "Aus"},
             Case{CI::ttblFlag, 1, 2, "Netzwerksuche"},
             Case{CI::stblFEC, 15, 2, "Keine"},
             Case{CI::stblFEC, 3, 3, "3/4"},
             Case{CI::stblPilot, 2, 3, "\xD0\x90\xD0\xB2\xD1\x82\xD0\xBE"}, // Авто
             Case{CI::ttblBand, 0, 0, "8 MHz"},
         })
        EXPECT_EQ(tables[c.id].row(c.code)->nameIn(c.language), c.name) << tables[c.id].tableName;
}

// The shown language picks the names of lookup (the grids, the lists, find and order); find and
// the description stay the file's one name for exports; a load keeps the language; a file that
// has no name in a language (one written before the languages came, an empty attribute) shows
// its description there, cut to the table's size like every name.
TEST(CodeTables, ShownLanguageFallsBackToTheDescription) {
    const TempDir dir;
    const std::string path = dir.write(
        "Explanation.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<explanation><satellites>\n"
                           "<parampolar>\n"
                           "  <code index=\"0\" description=\"Horizontal\" sr=\"H &amp; &#x56;\"/>\n"
                           "  <code index=\"1\" description=\"Vertical\" de=\"Vertikal\" cs=\"\" "
                           "ru=\"\xD0\x92\xD0\xB5\xD1\x80\xD1\x82\"/>\n"
                           "</parampolar>\n"
                           "<paramroll><code index=\"3\" description=\"Auto\" de=\"Automatisch "
                           "gew\xC3\xA4hlter Roll-off\"/></paramroll>\n"
                           "</satellites></explanation>\n");
    CodeTables tables;
    tables.setLanguage(2);
    load(path, tables);
    EXPECT_EQ(tables.language(), 2);

    struct Case {
        int language;
        int32_t code;
        const char* shown;
    };
    for (const Case& c : {
             Case{0, 1, "Vertical"}, Case{1, 1, "Vertical"}, // an empty attribute
             Case{2, 1, "Vertikal"}, Case{3, 1, "\xD0\x92\xD0\xB5\xD1\x80\xD1\x82"},
             Case{4, 1, "Vertical"},                          // no attribute
             Case{2, 0, "Horizontal"},                        // a code without German
             Case{4, 0, "H & V"},                             // references in the text
             Case{7, 1, "Vertical"}, Case{-1, 1, "Vertical"}, // no language of the settings file
         }) {
        tables.setLanguage(c.language);
        EXPECT_EQ(tables.lookup(CI::stblPolar, c.code, 20), c.shown) << c.language << " " << c.code;
        ASSERT_NE(tables.shownName(CI::stblPolar, c.code), nullptr);
        EXPECT_EQ(*tables.shownName(CI::stblPolar, c.code), c.shown);
        // The one name of the file, whatever is shown.
        EXPECT_EQ(*tables[CI::stblPolar].find(c.code), c.code == 1 ? "Vertical" : "Horizontal");
    }
    tables.setLanguage(2);
    EXPECT_EQ(tables.shownName(CI::stblPolar, 2), nullptr);
    EXPECT_EQ(tables.shownName(CodeTableId::None, 1), nullptr);
    // Cut to the roll-off table's 20 characters (ä is one of them), and to the grid's 10.
    EXPECT_EQ(*tables.shownName(CI::stblRoll, 3), "Automatisch gew\xC3\xA4hlte");
    EXPECT_EQ(tables.lookup(CI::stblRoll, 3, 10), "Automatisc");

    // The shipped file read before the languages came: every language shows its one name.
    CodeTables old;
    load(testData("explanation-only-satellites.xml"), old);
    for (int language = 0; language < kCodeNameLanguages; ++language) {
        old.setLanguage(language);
        EXPECT_EQ(old.lookup(CI::stblPolar, 2, 20), "Circular Left") << language;
    }
}
