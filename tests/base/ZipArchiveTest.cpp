/*
 * Runs ZipArchive against archives built on the spot with the ZipBuilder helpers, and
 * PrivateTempFolder against real folders and a real child process. A typical archive test writes
 * its zip into the fixture's folder, opens it, extracts by entry index to a path it chooses, then
 * looks at the bytes, the error text or the absence of the output file. Two pieces of state
 * outlive the objects and have to be put back by the test that changes them: the stop request with
 * its poll, and the TMPDIR variable that decides where temporary folders are made.
 */
#include "base/ZipArchive.h"
#include "TempDir.h"
#include "ZipBuilder.h"
#include "base/Errors.h"
#include "base/PrivateTempFolder.h"
#include "base/StopRequest.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    return readFile(p.string());
}

class ZipArchiveTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test has a folder of its own and names
    // such as a.zip or out.xml can repeat between tests without meeting.
    TempDir dir;
    fs::path at(const std::string& name) const { return dir / name; }
};

} // namespace

TEST_F(ZipArchiveTest, ListsEntriesInArchiveOrderAndExtractsTheirBytes) {
    const std::string zipPath = at("a.zip");
    test::writeZip(
        zipPath,
        {{"satellites.xml", "<satellites/>"}, {"notes.txt", "hello"}, {"sub/cables.xml", "<cables/>"}});
    ZipArchive zip(zipPath);
    ASSERT_EQ(zip.entryCount(), 3u);
    EXPECT_EQ(zip.entryName(0), "satellites.xml");
    EXPECT_EQ(zip.entryName(1), "notes.txt");
    EXPECT_EQ(zip.entryName(2), "sub/cables.xml");
    // The output path is the caller's alone: the entry's own folder part plays no role, so sub
    // need not exist for entry 2.
    zip.extract(2, at("out.xml"));
    EXPECT_EQ(slurp(at("out.xml")), "<cables/>");
}

// A backslash separates folders just as a slash does; on Linux the fifth name would otherwise
// count as one long file name. A name that ends in a separator has no last component and gives the
// empty string.
TEST(ZipArchiveNames, OnlyTheLastPathComponentIsKept) {
    const std::pair<const char*, const char*> cases[] = {
        {"satellites.xml", "satellites.xml"},
        {"folder/cables.xml", "cables.xml"},
        {"../../etc/Velmora.ini.xml", "Velmora.ini.xml"},
        {"/etc/passwd.xml", "passwd.xml"},
        {"..\\..\\evil.xml", "evil.xml"},
        {"dir/", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ZipArchive::lastPathComponent(name), expected) << name;
}

TEST_F(ZipArchiveTest, NeverReplacesAnExistingFile) {
    const std::string zipPath = at("a.zip");
    test::writeZip(zipPath, {{"satellites.xml", "new"}});
    { std::ofstream(at("satellites.xml")) << "old"; }
    ZipArchive zip(zipPath);
    // The old bytes are compared after the throw because an extraction that truncated the target
    // first, or deleted it while cleaning up, would throw as well.
    EXPECT_THROW(zip.extract(0, at("satellites.xml")), VelmoraError);
    EXPECT_EQ(slurp(at("satellites.xml")), "old");
}

TEST_F(ZipArchiveTest, RefusesAnEntryLargerThanTheLimitAndLeavesNoFile) {
    const std::string zipPath = at("big.zip");
    test::writeZip(zipPath, {{"big.xml", std::string(5000, 'x')}, {"small.xml", std::string(100, 'y')}});
    ZipArchive zip(zipPath);
    try {
        // The limit is per call and in bytes: 5000 is over 4096, so this entry fails, while the
        // 100 bytes of the next one pass under the same limit. The second extraction also shows
        // that a refusal leaves the open archive usable.
        zip.extract(0, at("big.xml"), 4096);
        FAIL() << "no error";
    } catch (const VelmoraError& e) {
        EXPECT_NE(std::string(e.what()).find("big.xml"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(at("big.xml")));
    zip.extract(1, at("small.xml"), 4096);
    EXPECT_EQ(fs::file_size(at("small.xml")), 100u);
}

TEST_F(ZipArchiveTest, ArchiveThatCannotBeOpenedNamesTheFile) {
    { std::ofstream(at("fake.zip")) << "this is not an archive"; }
    // One file exists but is no archive, the other does not exist at all; for both the constructor
    // itself throws, so no half-open ZipArchive ever reaches a caller.
    for (const std::string& path : {at("fake.zip").string(), at("missing.zip").string()}) {
        try {
            ZipArchive zip(path);
            FAIL() << "opened " << path;
        } catch (const VelmoraError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(PrivateTempFolderTest, IsPrivateAndGoesWithItsContent) {
    // Kept outside the inner scope, because the path is looked up again after the folder object is
    // gone.
    std::string path;
    {
        PrivateTempFolder folder;
        path = folder.path();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // A folder with a file inside makes the destructor remove a tree; removing only an empty
        // folder would leave the path behind.
        fs::create_directory(fs::path(path) / "sub");
        std::ofstream(fs::path(path) / "sub" / "x.xml") << "x";
        // Both objects are alive here, so the second cannot reuse the path of the first.
        PrivateTempFolder other;
        EXPECT_NE(other.path(), path);
    }
    EXPECT_FALSE(fs::exists(path));
}

// A thousand directory entries for one entry's data would unpack it a thousand times: no entry
// whose data overlap another's is unpacked, and nothing is written for them.
TEST_F(ZipArchiveTest, EntriesWhoseDataOverlapAreRefused) {
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back("satellites" + std::to_string(i) + ".xml");
    test::writeOverlappingZip(at("overlap.zip").string(), std::string(1 << 20, 'x'), names);
    ZipArchive zip(at("overlap.zip").string());
    ASSERT_EQ(zip.entryCount(), 1000u);
    // The first entry is refused like the later ones: it does not win the shared data by coming
    // first. With 1 MiB behind each of 1000 names, unpacking them all would write about 1000 MiB.
    for (size_t i : {size_t{0}, size_t{1}, size_t{999}}) {
        EXPECT_TRUE(zip.overlaps(i));
        try {
            zip.extract(i, at("out.xml").string());
            ADD_FAILURE() << "unpacked " << i;
        } catch (const VelmoraError& e) {
            EXPECT_NE(std::string(e.what()).find("overlap the data of another entry"), std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(fs::exists(at("out.xml")));
    }
    EXPECT_EQ(zip.unpacked(), 0u);

    // One name for the data is a plain archive.
    test::writeOverlappingZip(at("single.zip").string(), "<satellites/>", {"satellites.xml"});
    ZipArchive single(at("single.zip").string());
    EXPECT_FALSE(single.overlaps(0));
    single.extract(0, at("single.xml").string());
    EXPECT_EQ(slurp(at("single.xml")), "<satellites/>");
    // Entries libzip wrote side by side do not overlap.
    test::writeZip(at("plain.zip").string(),
                   {{"a.xml", "a"}, {"b.xml", "b"}, {"c.xml", std::string(70000, 'c')}});
    ZipArchive plain(at("plain.zip").string());
    for (size_t i = 0; i < plain.entryCount(); ++i)
        EXPECT_FALSE(plain.overlaps(i)) << i;
}

// What one archive unpacks in all is bounded: the entry that would pass the budget is refused
// (its partial file removed), and so is every entry after it.
TEST_F(ZipArchiveTest, TheArchiveUnpacksNoMoreThanItsBudget) {
    std::vector<test::ZipEntry> entries;
    for (int i = 0; i < 5; ++i)
        entries.push_back(
            {"e" + std::to_string(i) + ".xml", std::string(300000, static_cast<char>('a' + i))});
    test::writeZip(at("many.zip").string(), entries);
    ZipArchive zip(at("many.zip").string());
    // Three entries of 300000 bytes make 900000 and fit. The fourth would bring the total to
    // 1200000, past the budget, and the fifth would not fit into the remaining 100000 either.
    zip.setBudget(1000000);
    for (size_t i = 0; i < 3; ++i)
        zip.extract(i, at("e" + std::to_string(i)).string());
    for (size_t i = 3; i < 5; ++i) {
        const std::string target = at("e" + std::to_string(i)).string();
        EXPECT_THROW(zip.extract(i, target), ArchiveBudgetError) << i;
        EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_LE(zip.unpacked(), 1000000u);
    EXPECT_EQ(ZipArchive::kMaxArchiveTotal, uint64_t(512) << 20);
}

// A stop request ends an extraction within 64 KiB, whether it comes before or during it; the
// partial file goes.
TEST_F(ZipArchiveTest, AStopRequestEndsAnExtraction) {
    test::writeZip(at("big.zip").string(), {{"satellites.xml", std::string(4 << 20, 's')}});
    ZipArchive zip(at("big.zip").string());
    int polls = 0;
    // The poll is called from within extract, and its third call raises the request, so the stop
    // arrives while the extraction is already running.
    StopRequest::setPoll([&] {
        if (++polls == 3)
            StopRequest::request();
    });
    EXPECT_THROW(zip.extract(0, at("out.xml").string()), Stopped);
    // The poll refers to the local counter, so it must be taken out before this function returns.
    // Taking it out here also keeps the second extraction from counting.
    StopRequest::setPoll(nullptr);
    EXPECT_EQ(polls, 3);
    // At most 64 KiB per poll gives 3 * 65536 = 196608 bytes, out of an entry of 4194304.
    EXPECT_LE(zip.unpacked(), uint64_t(3) * 65536);
    EXPECT_FALSE(fs::exists(at("out.xml")));
    // The request stays set until it is cleared, and the next extraction would stop as well. That
    // one can use the same path only because the partial file is gone, since extract refuses an
    // existing target.
    StopRequest::clear();
    zip.extract(0, at("out.xml").string());
    EXPECT_EQ(fs::file_size(at("out.xml")), 4u << 20);
}

// A run killed while it unpacked (kill -9: no destructor ran) leaves its folder; the next start
// removes it, and every folder still in use, not this user's, not a folder of this program or too
// young to tell stays.
TEST(PrivateTempFolderTest, FoldersOfDeadRunsAreRemovedAtStart) {
    const TempDir base;
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied because the setenv below may invalidate the text getenv returned. Afterwards oldTmp
    // only tells whether the variable was set at all. The change comes before the fork so that the
    // child makes its folder under base too.
    const std::string saved = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", base.path().c_str(), 1);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        PrivateTempFolder folder;
        // The unnamed stream is closed at the end of this statement, which matters because _exit
        // flushes no streams.
        std::ofstream(folder.path() + "/satellites.xml") << std::string(100000, 'x');
        const std::string path = folder.path() + "\n";
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], path.data(), path.size());
        ::_exit(0); // as a killed process: the folder stays
    }
    ::close(pipeFds[1]);
    char buffer[512] = {};
    // The parent has closed its own write end, so a child that dies before writing gives end of
    // file here and not a read that waits forever.
    const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer - 1);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_GT(got, 0);
    // Drops the newline the child put after the path.
    const std::string dead = std::string(buffer, static_cast<size_t>(got) - 1);
    ASSERT_TRUE(fs::exists(dead + "/satellites.xml"));

    const PrivateTempFolder live;
    std::ofstream(live.path() + "/cables.xml") << "x";
    fs::create_directory(base / "velmora-old001"); // an older version's, two hours old
    const timespec old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (base / "velmora-old001").c_str(), old, 0), 0);
    fs::create_directory(base / "velmora-young1"); // just made, not locked yet
    fs::create_directory(base / "velmora-test-abcdef");
    fs::create_directory(base / "elsewhere");
    // The link's target is made two hours old below, so a check that followed the link would take
    // it for an abandoned folder.
    fs::create_directory_symlink(base / "elsewhere", base / "velmora-link01");
    ASSERT_EQ(::utimensat(AT_FDCWD, (base / "elsewhere").c_str(), old, 0), 0);
    if (::geteuid() == 0) {
        fs::create_directory(base / "velmora-other1");
        ASSERT_EQ(::utimensat(AT_FDCWD, (base / "velmora-other1").c_str(), old, 0), 0);
        ASSERT_EQ(::chown((base / "velmora-other1").c_str(), 65534, 65534), 0);
    }

    // The two are the child's folder, removed although it is only moments old, and velmora-old001,
    // removed for its age.
    EXPECT_EQ(PrivateTempFolder::removeAbandoned(), 2);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_FALSE(fs::exists(base / "velmora-old001"));
    EXPECT_TRUE(fs::exists(live.path() + "/cables.xml"));
    for (const char* kept : {"velmora-young1", "velmora-test-abcdef", "velmora-link01", "elsewhere"})
        EXPECT_TRUE(fs::exists(base / kept)) << kept;
    if (::geteuid() == 0) {
        EXPECT_TRUE(fs::exists(base / "velmora-other1"));
    }
    if (oldTmp)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// A directory the overlap check cannot follow to an entry's data (here a local header that is not
// one) unpacks nothing, and says so.
TEST_F(ZipArchiveTest, ADirectoryThatCannotBeFollowedUnpacksNothing) {
    test::writeZip(at("plain.zip").string(),
                   {{"satellites.xml", "<satellites/>"}, {"cables.xml", "<cables/>"}});
    std::string bytes = slurp(at("plain.zip"));
    // The search starts at 4 to pass over the signature of the first local header at offset 0, so
    // it finds that of the second entry.
    const size_t second = bytes.find("PK\x03\x04", 4);
    ASSERT_NE(second, std::string::npos);
    // One byte is replaced in place, so no offset moves and the archive still opens and lists both
    // entries.
    bytes[second + 2] = 'X';
    { std::ofstream(at("broken.zip"), std::ios::binary) << bytes; }
    ZipArchive zip(at("broken.zip").string());
    ASSERT_EQ(zip.entryCount(), 2u);
    try {
        // The header of entry 0 is intact, yet it is refused too: one entry that cannot be
        // followed blocks the whole archive.
        zip.extract(0, at("satellites.xml").string());
        ADD_FAILURE() << "unpacked";
    } catch (const VelmoraError& e) {
        EXPECT_NE(std::string(e.what()).find("directory cannot be followed"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(at("satellites.xml")));
}
