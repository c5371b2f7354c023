/*
 * Tests opening, listing and unpacking zip archives, and a private temporary folder. The archive
 * tests build a real zip in a temporary directory, open it, and check the entries, the extracted
 * bytes and what is on disk after a refusal. Entries are addressed by index, so their order in the
 * builder call matters.
 */
#include "base/ZipArchive.h"
#include "TempDir.h"
#include "ZipBuilder.h"
#include "base/Errors.h"
#include "base/PrivateTempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    return readFile(p.string());
}

// GoogleTest builds a new fixture object for each test, so no test meets the files of another.
class ZipArchiveTest : public ::testing::Test {
protected:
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
    // The target path is the caller's: the stored name "sub/cables.xml" has no say in where the
    // bytes go.
    zip.extract(2, at("out.xml"));
    EXPECT_EQ(slurp(at("out.xml")), "<cables/>");
}

TEST(ZipArchiveNames, OnlyTheLastPathComponentIsKept) {
    // Backslashes separate like slashes, whatever the platform. A name ending in a separator gives
    // an empty result, which callers must expect.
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
    EXPECT_THROW(zip.extract(0, at("satellites.xml")), VelmoraError);
    // Both texts have three bytes, so the content is compared rather than the size.
    EXPECT_EQ(slurp(at("satellites.xml")), "old");
}

TEST_F(ZipArchiveTest, RefusesAnEntryLargerThanTheLimitAndLeavesNoFile) {
    const std::string zipPath = at("big.zip");
    test::writeZip(zipPath, {{"big.xml", std::string(5000, 'x')}, {"small.xml", std::string(100, 'y')}});
    ZipArchive zip(zipPath);
    try {
        zip.extract(0, at("big.xml"), 4096);
        FAIL() << "no error";
    } catch (const VelmoraError& e) {
        EXPECT_NE(std::string(e.what()).find("big.xml"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(at("big.xml")));
    // Same limit, same archive object: 100 bytes fit into 4096 where 5000 did not, and the earlier
    // refusal does not stop later entries.
    zip.extract(1, at("small.xml"), 4096);
    EXPECT_EQ(fs::file_size(at("small.xml")), 100u);
}

TEST_F(ZipArchiveTest, ArchiveThatCannotBeOpenedNamesTheFile) {
    { std::ofstream(at("fake.zip")) << "this is not an archive"; }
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
    std::string path;
    {
        PrivateTempFolder folder;
        path = folder.path();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask drops the file type bits; 0700 leaves access to the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        fs::create_directory(fs::path(path) / "sub");
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the folder goes.
        std::ofstream(fs::path(path) / "sub" / "x.xml") << "x";
        PrivateTempFolder other;
        // Both folders exist at this moment, so they cannot share a path.
        EXPECT_NE(other.path(), path);
    }
    EXPECT_FALSE(fs::exists(path));
}
