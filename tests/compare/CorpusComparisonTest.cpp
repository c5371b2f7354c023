// The two real satellite lists of the corpus compared: the counts are written here and checked
// against count_differences.py, which counts on its own with Python's XML parser.
#include "compare/Comparison.h"
#include "compare/Merge.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

using namespace velmora;

namespace {

// Both paths need VELMORA_CORPUS defined by the build as a string.
const std::string kOpenpli = std::string(VELMORA_CORPUS) + "/openpli/satellites.xml";
const std::string kOeAlliance = std::string(VELMORA_CORPUS) + "/oe-alliance/satellites.xml";

// Gives what the command writes to standard output. If popen fails the pipe is null, the loop does
// not run and the deleter is not called, so the result is empty and cannot match the expected
// text.
std::string run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 256> buffer;
    // fgets takes at most 255 characters at a time; longer lines arrive in pieces and are joined
    // here.
    while (pipe && fgets(buffer.data(), int(buffer.size()), pipe.get()))
        out += buffer.data();
    return out;
}

TEST(CorpusComparison, OpenpliAgainstOeAllianceCountsAsWrittenAndAsCountedApart) {
    TuningTables a, b;
    a.load(Kind::Satellite, kOpenpli);
    b.load(Kind::Satellite, kOeAlliance);
    const Comparison c =
        compareTables(Kind::Satellite, a.data(Kind::Satellite), b.data(Kind::Satellite), 2000);
    const ComparisonSummary& s = c.summary;
    EXPECT_EQ(s.entriesAdded, 7u);
    EXPECT_EQ(s.entriesRemoved, 3u);
    EXPECT_EQ(s.entriesRenamed, 8u);
    EXPECT_EQ(s.entriesChanged, 0u);
    EXPECT_EQ(s.transpondersAdded, 255u);
    EXPECT_EQ(s.transpondersRemoved, 211u);
    EXPECT_EQ(s.transpondersChanged, 116u);
    EXPECT_EQ(s.transpondersSwitched, 0u);
    // 208 satellites and 3368 transponders become 212 and 3412.
    EXPECT_EQ(208 + s.entriesAdded - s.entriesRemoved, 212u);
    EXPECT_EQ(3368 + s.transpondersAdded - s.transpondersRemoved, 3412u);

    // Must match the script's output byte for byte: "entries 7 3 8 0" and "transponders 255 211
    // 116 0", each ending in a newline.
    std::ostringstream ours;
    ours << "entries " << s.entriesAdded << " " << s.entriesRemoved << " " << s.entriesRenamed << " "
         << s.entriesChanged << "\ntransponders " << s.transpondersAdded << " " << s.transpondersRemoved
         << " " << s.transpondersChanged << " " << s.transpondersSwitched << "\n";
    EXPECT_EQ(run(std::string(VELMORA_PYTHON) + " " + VELMORA_COMPARE_TESTS + "/count_differences.py " +
                  kOpenpli + " " + kOeAlliance),
              ours.str());
}

TEST(CorpusComparison, MergingWithRemovalsMakesMineMeanWhatTheOtherListMeans) {
    TuningTables a, b;
    a.load(Kind::Satellite, kOpenpli);
    b.load(Kind::Satellite, kOeAlliance);
    // A reference into a, so applyMerge changes the table in place and the comparison afterwards
    // sees the merged state.
    KindData& mine = a.data(Kind::Satellite);
    const KindData& theirs = b.data(Kind::Satellite);
    MergeOptions options;
    options.tolerance = 2000;
    // Without this, the 3 satellites and 211 transponders that the other list lacks would stay in
    // mine and the meanings would differ.
    options.takeRemovals = true;
    const MergePlan plan = planMerge(Kind::Satellite, mine, theirs, options);
    applyMerge(Kind::Satellite, mine, plan, a.entryCounter(Kind::Satellite),
               a.transponderCounter(Kind::Satellite));
    // sameMeaning() is false for a rename too, so this also shows that the 8 new names were taken.
    const ComparisonSummary after = compareTables(Kind::Satellite, mine, theirs, 2000).summary;
    // Renamed satellites took their new names; what stays is their comments (none differ).
    EXPECT_TRUE(after.sameMeaning()) << after.transpondersAdded << " " << after.transpondersRemoved << " "
                                     << after.transpondersChanged << " " << after.entriesRenamed;
}

} // namespace
