/*
 * Checks that ZipWriter replaces its target only on commit, and reads the result back through
 * ZipArchive.
 */
#include "base/ZipWriter.h"
#include "TempDir.h"
#include "base/Errors.h"
#include "base/ZipArchive.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace velmora;

TEST(ZipWriter, WritesEntriesInOrderAndTouchesTheTargetOnlyOnCommit) {
    TempDir dir;
    const std::string target = dir.write("out.zip", "old bytes");
    const std::string a = dir.write("a", "first entry");
    {
        // This writer goes out of scope without a commit, which must discard its entry and leave
        // the target's old bytes.
        ZipWriter writer(target);
        writer.addFile("a.xml", a);
        // Abandoned: the old file stays.
    }
    EXPECT_EQ(readFile(target), "old bytes");
    {
        ZipWriter writer(target);
        writer.addFile("sub/a.xml", a);
        std::filesystem::remove(a); // the writer keeps a copy of its own
        writer.addFolder("empty/");
        writer.commit();
    }
    ZipArchive zip(target);
    ASSERT_EQ(zip.entryCount(), 2u);
    EXPECT_EQ(zip.entryName(0), "sub/a.xml");
    EXPECT_EQ(zip.entryName(1), "empty/");
    zip.extract(0, dir.file("back"));
    EXPECT_EQ(readFile(dir.file("back")), "first entry");
}

TEST(ZipWriter, AMissingSourceOrAnUnwritableTargetIsAnError) {
    TempDir dir;
    ZipWriter writer(dir.file("out.zip"));
    EXPECT_THROW(writer.addFile("x.xml", dir.file("missing")), VelmoraError);
    // Opening a writer on a folder raises nothing yet; the error comes from commit. A missing
    // source, by contrast, is reported by addFile itself.
    ZipWriter intoFolder(dir.path().string());
    EXPECT_THROW(intoFolder.commit(), VelmoraError);
}
