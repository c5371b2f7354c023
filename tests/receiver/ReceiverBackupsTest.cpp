/*
 * Checks how copies of receiver files are stored, named, listed and thinned out. Each call to
 * keep() is given its own time, and copies() then returns what is left, oldest first, for a
 * receiver or for one of its files.
 */
#include "receiver/ReceiverBackups.h"
#include "ReceiverTestSupport.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Counts from a fixed moment, so names and ages do not depend on the clock when the tests run.
std::chrono::system_clock::time_point at(int minutes) {
    return std::chrono::system_clock::from_time_t(1'800'000'000) + std::chrono::minutes(minutes);
}

} // namespace

TEST(ReceiverBackups, KeepsTheNewestTwentyOfEachReceiverAndFile) {
    TempDir dir;
    const ReceiverBackups backups(dir.path() / "backups");
    const std::string box = ReceiverBackups::receiverName("192.168.0.5", 21);
    const std::string other = ReceiverBackups::receiverName("192.168.0.6", 2121);
    // Ports 21 and 22 leave the name bare, while 2121 is appended to it. Colons of an IPv6 address
    // become dashes.
    EXPECT_EQ(box, "192.168.0.5");
    EXPECT_EQ(ReceiverBackups::receiverName("192.168.0.5", 22), box);
    EXPECT_EQ(ReceiverBackups::receiverName("fe80::1", 21), "fe80--1");
    EXPECT_EQ(other, "192.168.0.6-2121");
    backups.keep(other, "satellites.xml", "other", at(0));
    // Many uploads of one file do not push out the copies of another.
    backups.keep(box, "cables.xml", "cables", at(0));
    // Copies 0 to 22 are 23 in all; with twenty kept, 0, 1 and 2 go and 3 to 22 remain.
    for (int i = 0; i < 23; ++i)
        backups.keep(box, "satellites.xml", "copy " + std::to_string(i), at(i + 1));

    const std::vector<fs::path> kept = backups.copies(box, "satellites.xml");
    ASSERT_EQ(kept.size(), ReceiverBackups::kKept);
    EXPECT_EQ(readFile(kept.front()), "copy 3");
    EXPECT_EQ(readFile(kept.back()), "copy 22");
    EXPECT_EQ(backups.copies(box, "cables.xml").size(), 1u);
    // Without a file name the list covers the whole receiver: the satellite copies plus the one of
    // cables.xml.
    EXPECT_EQ(backups.copies(box).size(), ReceiverBackups::kKept + 1);
    EXPECT_EQ(backups.copies(other).size(), 1u);
    const std::string name = kept.back().filename().string();
    EXPECT_EQ(name.rfind("192.168.0.5_satellites_", 0), 0u) << name;
    // Only the length of the date and time part is checked, so its digits may vary, for example
    // with the time zone.
    EXPECT_EQ(name.size(), std::string("192.168.0.5_satellites_YYYY-MM-DD_HH-MM-SS.xml").size()) << name;
}

TEST(ReceiverBackups, TwoCopiesInOneSecondAreBothKept) {
    TempDir dir;
    const ReceiverBackups backups(dir.path());
    const fs::path first = backups.keep("box", "atsc.xml", "first", at(0));
    // The time, receiver and file are the same as before, so the second copy needs a different
    // name, and one that still sorts after the first.
    const fs::path second = backups.keep("box", "atsc.xml", "second", at(0));
    EXPECT_NE(first, second);
    EXPECT_EQ(readFile(first), "first");
    EXPECT_EQ(readFile(second), "second");
    EXPECT_EQ(backups.copies("box"), (std::vector<fs::path>{first, second}));
}

TEST(ReceiverBackups, AFolderThatCannotBeMadeIsAFileError) {
    TempDir dir;
    // A plain file stands where a parent folder is needed, so the backup folder cannot be created.
    writeFile(dir.path() / "taken", "a file, not a folder");
    const ReceiverBackups backups(dir.path() / "taken" / "backups");
    EXPECT_THROW(backups.keep("box", "atsc.xml", "x", at(0)), FileError);
}
