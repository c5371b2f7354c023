// What a save keeps beyond the bytes: the access list and extended attributes of the file it
// replaces (or the save is refused rather than widen access), a save on a file system without
// modes (a failing fchmod stands in for FAT), and the temporary files of several saves at once
// where O_TMPFILE is missing, none of which may take another's.
#include "TempDir.h"
#include "base/Errors.h"
#include "base/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <vector>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// Puts the stand-in calls in place for one test and the real ones back afterwards.
class Calls {
public:
    explicit Calls(SaveSystemCalls calls) { saveSystemCalls() = calls; }
    ~Calls() { saveSystemCalls() = SaveSystemCalls{}; }
    Calls(const Calls&) = delete;
    Calls& operator=(const Calls&) = delete;
};

int noUnnamedFiles(const char*, int, mode_t) {
    errno = EOPNOTSUPP;
    return -1;
}

int noModes(int, mode_t) {
    errno = ENOSYS;
    return -1;
}

int modeRefused(int, mode_t) {
    errno = EPERM;
    return -1;
}

int noAttributes(int, const char*, const void*, size_t, int) {
    errno = ENOTSUP;
    return -1;
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// The access list as getfacl prints it, without the header of names.
std::string accessList(const std::string& path) {
    return run("getfacl -cp '" + path + "' 2>/dev/null");
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

std::string attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("<none>") : std::string(value, static_cast<size_t>(n));
}

// The files of the folder other than the target: what a save left behind.
std::vector<std::string> leftovers(const TempDir& dir, const std::string& target) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename() != target)
            names.push_back(e.path().filename().string());
    return names;
}

// Whether the folder's file system takes access lists and user attributes (and setfacl is there).
bool rightsWork(const TempDir& dir) {
    const std::string probe = dir.write("probe", "");
    const bool works = std::system(("setfacl -m u:nobody:r '" + probe + "' 2>/dev/null").c_str()) == 0 &&
                       ::setxattr(probe.c_str(), "user.velmora", "1", 1, 0) == 0;
    fs::remove(probe);
    return works;
}

} // namespace

// `setfacl -m g::---,u:nobody:rw`: the mode's group bits hold the mask (rw), so a save that only
// copied the mode gave the group read and write.
TEST(SafeFileRights, AccessListAndAttributesAreKept) {
    const TempDir dir;
    if (!rightsWork(dir))
        GTEST_SKIP() << "no access lists or user attributes here";
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "O_TMPFILE" : "named temporary file");
        const Calls calls(unnamed ? SaveSystemCalls{} : SaveSystemCalls{&noUnnamedFiles, nullptr, nullptr});
        const std::string target = dir.write("satellites.xml", "old");
        ::chmod(target.c_str(), 0640);
        ASSERT_EQ(std::system(("setfacl -m g::---,u:nobody:rw '" + target + "'").c_str()), 0);
        ASSERT_EQ(::setxattr(target.c_str(), "user.velmora.origin", "receiver", 8, 0), 0);
        const std::string list = accessList(target);
        const mode_t mode = modeOf(target);
        ASSERT_NE(list.find("user:nobody:rw-"), std::string::npos) << list;

        writeFileAtomically(target, "new");
        EXPECT_EQ(readFile(target), "new");
        EXPECT_EQ(accessList(target), list);
        EXPECT_EQ(modeOf(target), mode);
        EXPECT_EQ(attribute(target, "user.velmora.origin"), "receiver");
        EXPECT_TRUE(leftovers(dir, "satellites.xml").empty());
        fs::remove(target);
    }
}

// The folder's default list gives a new file rights of its own; a file that had none keeps none.
TEST(SafeFileRights, TheFoldersDefaultListDoesNotWidenAReplacedFile) {
    const TempDir dir;
    if (!rightsWork(dir))
        GTEST_SKIP() << "no access lists or user attributes here";
    const std::string target = dir.write("cables.xml", "old");
    ::chmod(target.c_str(), 0600);
    ASSERT_EQ(std::system(("setfacl -d -m u:nobody:rw '" + dir.path().string() + "'").c_str()), 0);
    const std::string list = accessList(target);
    ASSERT_EQ(list.find("nobody"), std::string::npos) << list;
    writeFileAtomically(target, "new");
    EXPECT_EQ(accessList(target), list);
    EXPECT_EQ(modeOf(target), 0600u);
}

TEST(SafeFileRights, AnAttributeThatCannotBeCopiedRefusesTheSave) {
    const TempDir dir;
    if (!rightsWork(dir))
        GTEST_SKIP() << "no access lists or user attributes here";
    const std::string target = dir.write("terrestrial.xml", "old");
    ASSERT_EQ(std::system(("setfacl -m u:nobody:rw '" + target + "'").c_str()), 0);
    const Calls calls(SaveSystemCalls{nullptr, nullptr, &noAttributes});
    try {
        writeFileAtomically(target, "new");
        ADD_FAILURE() << "saved";
    } catch (const FileError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(target), std::string::npos) << text;
        EXPECT_NE(text.find("access list (ACL) could not be kept"), std::string::npos) << text;
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_TRUE(leftovers(dir, "terrestrial.xml").empty());
}

// FAT through FUSE says ENOSYS to every fchmod, the kernel's FAT EPERM to a mode it cannot hold:
// the save goes on as long as the new file grants nothing the old one did not.
TEST(SafeFileRights, ASaveSucceedsWhereTheModeCannotBeSet) {
    const TempDir dir;
    struct Case {
        const char* name;
        int (*fchmod)(int, mode_t);
        mode_t oldMode;
        bool saves;
    };
    const Case cases[] = {
        {"no modes at all", &noModes, 0644, true},
        {"mode refused, the new file no wider", &modeRefused, 0600, true},
        // The temporary file is made 0600; the old file let nobody write.
        {"mode refused, the new file wider", &modeRefused, 0444, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = dir.write("atsc.xml", "old");
        ::chmod(target.c_str(), c.oldMode);
        const Calls calls(SaveSystemCalls{nullptr, c.fchmod, nullptr});
        if (c.saves) {
            EXPECT_NO_THROW(writeFileAtomically(target, "new"));
            EXPECT_EQ(readFile(target), "new");
            EXPECT_EQ(modeOf(target) & ~c.oldMode, 0u);
        } else if (::geteuid() == 0) {
            // Only root may write a file without write permission at all.
            try {
                writeFileAtomically(target, "new");
                ADD_FAILURE() << "saved";
            } catch (const FileError& e) {
                EXPECT_NE(std::string(e.what()).find("would grant more than the old one"), std::string::npos)
                    << e.what();
            }
            EXPECT_EQ(readFile(target), "old");
        }
        EXPECT_TRUE(leftovers(dir, "atsc.xml").empty());
        ::chmod(target.c_str(), 0600);
        fs::remove(target);
    }
}

// Without O_TMPFILE each save makes a hidden temporary file and removes those no running save
// holds. Several writers at once: every save succeeds, the target is always one writer's whole
// bytes, and nothing is left behind.
TEST(SafeFileRights, SeveralWritersWithoutUnnamedFilesNeverTakeEachOthersFile) {
    const TempDir dir;
    const std::string target = dir.write("satellites.xml", "start");
    const Calls calls(SaveSystemCalls{&noUnnamedFiles, nullptr, nullptr});
    constexpr int kWriters = 3;
    constexpr int kRounds = 200;
    std::vector<int> failures(kWriters, 0);
    std::vector<std::string> firstFailure(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            const std::string bytes(4096, static_cast<char>('a' + w));
            for (int round = 0; round < kRounds; ++round) {
                try {
                    writeFileAtomically(target, bytes);
                } catch (const FileError& e) {
                    if (failures[w]++ == 0)
                        firstFailure[w] = e.what();
                }
            }
        });
    for (std::thread& t : writers)
        t.join();
    for (int w = 0; w < kWriters; ++w)
        EXPECT_EQ(failures[w], 0) << firstFailure[w];
    const std::string last = readFile(target);
    ASSERT_EQ(last.size(), 4096u);
    EXPECT_EQ(last, std::string(4096, last[0]));
    EXPECT_TRUE(leftovers(dir, "satellites.xml").empty());
}

TEST(SafeFileRights, ALinkLoopIsNamedAsSuch) {
    const TempDir dir;
    fs::create_symlink(dir / "b.xml", dir / "a.xml");
    fs::create_symlink(dir / "a.xml", dir / "b.xml");
    try {
        writeFileAtomically(dir.file("a.xml"), "new");
        ADD_FAILURE() << "saved";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("symbolic link that leads round in a loop"), std::string::npos)
            << e.what();
    }
}
