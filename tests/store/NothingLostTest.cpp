/*
 * Loads the corpus files, saves them and checks that nothing a receiver or a person reads in them
 * has changed. Each case resaves a file through a fresh store, and three of the four feed the
 * result through a second time, so a loss that shows only on the program's own output is caught
 * too. The results are judged from outside the store, through readAsReceiver, commentWords or the
 * raw text.
 */
#include "ReceiverModel.h"
#include "TempDir.h"
#include "base/Errors.h"
#include "store/TuningTables.h"
#include "store/TuningWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using namespace velmora;
using test::readAsReceiver;

namespace {

struct CorpusFile {
    const char* path;
    Kind kind;
};

const CorpusFile kCorpus[] = {
    {"openpli/satellites.xml", Kind::Satellite},
    {"oe-alliance/satellites.xml", Kind::Satellite},
    {"openpli/cables.xml", Kind::Cable},
    {"openpli/terrestrial.xml", Kind::Terrestrial},
    {"openpli/atsc.xml", Kind::Atsc},
};

std::string corpus(const char* relative) {
    return std::string(VELMORA_CORPUS) + "/" + relative;
}

// Reads a file into a fresh store and writes it to out, as a user opening and saving it does.
void resave(Kind kind, const std::string& in, const std::string& out) {
    // A new store for each call keeps rows or the encoding of an earlier load from hiding
    // something the file itself lost.
    TuningTables dm;
    dm.load(kind, in);
    dm.save(kind, out);
}

// Counts transponders, not hits: the || gives 0 or 1 for each string. A blank must follow the
// value, so system=-1 does not match system=-10, and it must stand at the start or behind a blank,
// so it does not match the tail of a longer name.
size_t countOf(const std::vector<test::ReceiverEntry>& entries, const std::string& value) {
    size_t n = 0;
    for (const auto& e : entries)
        for (const std::string& t : e.transponders)
            n += t.find(" " + value + " ") != std::string::npos || t.rfind(value + " ", 0) == 0;
    return n;
}

} // namespace

TEST(NothingLost, TheReceiverReadsEveryCorpusFileTheSameAfterTwoSaves) {
    for (const CorpusFile& f : kCorpus) {
        SCOPED_TRACE(f.path);
        TempDir dir;
        const auto original = readAsReceiver(f.kind, corpus(f.path));
        // Two empty results would compare equal, so a corpus file that yields no entries must stop
        // the test here.
        ASSERT_FALSE(original.empty());
        resave(f.kind, corpus(f.path), dir.file("once.xml"));
        resave(f.kind, dir.file("once.xml"), dir.file("twice.xml"));
        EXPECT_TRUE(readAsReceiver(f.kind, dir.file("once.xml")) == original);
        EXPECT_TRUE(readAsReceiver(f.kind, dir.file("twice.xml")) == original);
    }
}

TEST(NothingLost, TerrestrialTranspondersKeepTheirAutomaticSystemAndConstellation) {
    TempDir dir;
    const std::string in = corpus("openpli/terrestrial.xml");
    resave(Kind::Terrestrial, in, dir.file("t.xml"));
    const auto before = readAsReceiver(Kind::Terrestrial, in);
    const auto after = readAsReceiver(Kind::Terrestrial, dir.file("t.xml"));
    // The transponders without a system are tried as DVB-T and then DVB-T2 by the receiver.
    EXPECT_EQ(countOf(before, "system=-1"), 938u);
    EXPECT_EQ(countOf(after, "system=-1"), 938u);
    EXPECT_EQ(countOf(after, "constellation=3"), countOf(before, "constellation=3"));
}

TEST(NothingLost, EveryWordOfEveryCommentSurvivesTwoSaves) {
    for (const CorpusFile& f : kCorpus) {
        SCOPED_TRACE(f.path);
        TempDir dir;
        resave(f.kind, corpus(f.path), dir.file("once.xml"));
        resave(f.kind, dir.file("once.xml"), dir.file("twice.xml"));
        // Words of the source count up and words of the second save count down: a word found three
        // times before and twice after ends at 1 and is reported. Added words end below zero and
        // pass.
        std::map<std::string, int> missing;
        for (const std::string& w : test::commentWords(corpus(f.path)))
            ++missing[w];
        for (const std::string& w : test::commentWords(dir.file("twice.xml")))
            --missing[w];
        std::string lost;
        for (const auto& [word, count] : missing)
            if (count > 0)
                lost += word + " ";
        EXPECT_EQ(lost, "");
    }
}

TEST(NothingLost, TheNamedCommentsOfTheCorpusAreWrittenAtTheirPlace) {
    struct Case {
        const char* file;
        Kind kind;
        const char* comment; // text of a comment of the file
        const char* before;  // what follows it in the written file
    };
    const Case cases[] = {
        {"openpli/atsc.xml", Kind::Atsc, "transponder parameters:", "<locations>"},
        {"openpli/cables.xml", Kind::Cable, "Dutch cable providers. Based on the work of Alex1970 21-02-2025",
         "<cable name=\"Caiway 2000 Hendrik-Ido Ambacht en Albrandswaard\""},
        {"openpli/terrestrial.xml", Kind::Terrestrial, "Data manipulated and organised by Prl.",
         "<terrestrial name=\"All regions, Australia, (DVB-T)\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        resave(c.kind, corpus(c.file), dir.file("once.xml"));
        resave(c.kind, dir.file("once.xml"), dir.file("twice.xml"));
        const std::string text = readFile(dir.file("twice.xml"));
        const size_t at = text.find(c.comment);
        ASSERT_NE(at, std::string::npos);
        const size_t close = text.find("-->", at);
        ASSERT_NE(close, std::string::npos);
        // Only white space between the comment and what it belongs to.
        const size_t next = text.find_first_not_of(" \t\r\n", close + 3);
        // Compares only as many characters as c.before has, so the tag may go on with more
        // attributes. On a mismatch up to 200 characters from the end of the comment are printed.
        EXPECT_EQ(text.compare(next, std::strlen(c.before), c.before), 0) << text.substr(close, 200);
    }
}
