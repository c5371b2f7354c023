// Saving when the system says no (a disk that fills up during the write, a folder without write
// permission, a folder that vanished) and to targets a plain replace would harm (a read-only file,
// a pipe, a device, a dangling link, a file with several hard links). Each save fails with an
// error that names the file, leaves the old file byte for byte and leaves no temporary file
// behind. The targets a save must handle (a link, another user's file, the longest file name, a
// temporary file a killed save left) save correctly.
#include "ChildProcess.h"
#include "TempDir.h"
#include "base/Errors.h"
#include "base/SafeFile.h"
#include "store/TuningTables.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

const std::string kOld =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites><sat name=\"old\"/></satellites>\n";

// A file whose table is large enough that writing it takes many blocks.
std::string writeLargeSource(const TempDir& dir) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites><sat name=\"S\" position=\"192\">";
    for (int i = 0; i < 2000; ++i)
        xml +=
            "<transponder frequency=\"" + std::to_string(10700000 + i) +
            "\" symbol_rate=\"27500000\" polarization=\"0\" fec_inner=\"3\" system=\"1\" modulation=\"2\"/>";
    xml += "</sat></satellites>";
    return dir.write("source.xml", xml);
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The save in a child process (so that limits and a changed user stay there); the child's output
// is the error text, or "saved".
std::string saveInChild(const std::string& source, const std::string& target,
                        const std::function<void()>& prepare) {
    const ChildOutcome outcome = runInChild([&] {
        TuningTables dm;
        dm.load(Kind::Satellite, source);
        prepare();
        try {
            dm.save(Kind::Satellite, target);
        } catch (const FileError& e) {
            return std::string(e.what());
        }
        return std::string("saved");
    });
    if (!outcome.exited || outcome.code != 0)
        return "child failed: " + outcome.describe();
    return outcome.out;
}

} // namespace

TEST(SaveFault, OldFileSurvivesAndNoTemporaryFileStays) {
    TempDir dir;
    // The folder and the file must be reachable by the unprivileged user below.
    fs::permissions(dir.path(), fs::perms(0755));
    const fs::path folder = dir.path() / "files";
    fs::create_directory(folder);
    const std::string target = (folder / "satellites.xml").string();
    const std::string source = writeLargeSource(dir);

    struct Case {
        const char* name;
        std::function<void()> arrange; // in this process, before the save
        std::function<void()> inChild; // in the saving process, just before the save
        std::string reason;
        bool folderRemains;
    };
    const Case cases[] = {
        // A file size limit makes write() fail part way through the temporary file, as a disk
        // that fills up does; unlike a full disk it works for root and in any file system.
        {"disk fills during the write", [] {},
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{8192, 8192};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         std::strerror(EFBIG), true},
        // Permission bits do not stop root, so when the tests run as root the saving process
        // becomes the unprivileged user "nobody" first.
        {"folder without write permission",
         [&] {
             fs::permissions(folder / "satellites.xml", fs::perms(0666));
             fs::permissions(folder, fs::perms(0555));
         },
         [] {
             if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                 _exit(3);
         },
         std::strerror(EACCES), true},
        {"folder vanished", [&] { fs::remove_all(folder); }, [] {}, std::strerror(ENOENT), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms(0755));
        dir.write("files/satellites.xml", kOld);
        c.arrange();

        const std::string result = saveInChild(source, target, c.inChild);
        EXPECT_NE(result.find("\"" + target + "\""), std::string::npos) << result;
        EXPECT_NE(result.find(c.reason), std::string::npos) << result;
        if (c.folderRemains) {
            EXPECT_EQ(readFile(target), kOld);
            EXPECT_EQ(namesIn(folder), std::vector<std::string>{"satellites.xml"});
        } else {
            EXPECT_FALSE(fs::exists(folder));
        }
        const std::vector<std::string> top = c.folderRemains ? std::vector<std::string>{"files", "source.xml"}
                                                             : std::vector<std::string>{"source.xml"};
        EXPECT_EQ(namesIn(dir.path()), top);
        if (fs::exists(folder))
            fs::permissions(folder, fs::perms(0755));
    }
}

namespace {

// Permission bits do not stop root: a save that must meet them runs as "nobody" when the tests
// run as root.
void becomeNobody() {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        _exit(3);
}

} // namespace

TEST(SaveFault, TargetsThatMustNotBeReplacedAreRefused) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms(0755));
    const fs::path folder = dir.path() / "files";
    const std::string source = writeLargeSource(dir);

    struct Case {
        const char* name;
        std::function<std::string()> arrange; // makes the target, returns the path to save to
        std::function<void()> inChild;
        std::string reason;
        std::vector<std::string> namesAfter; // what the folder holds afterwards
    };
    const std::string target = (folder / "satellites.xml").string();
    const Case cases[] = {
        {"read-only file in a writable folder",
         [&] {
             dir.write("files/satellites.xml", kOld);
             fs::permissions(folder, fs::perms(0777));
             fs::permissions(target, fs::perms(0444));
             return target;
         },
         becomeNobody,
         "file is read-only",
         {"satellites.xml"}},
        // Opening a pipe nobody reads for writing would block for ever: the save must not try.
        {"pipe",
         [&] {
             mkfifo(target.c_str(), 0644);
             return target;
         },
         [] {},
         "not a regular file",
         {"satellites.xml"}},
        {"device", [] { return std::string("/dev/full"); }, [] {}, "not a regular file", {}},
        {"symbolic link to a file that does not exist",
         [&] {
             fs::create_symlink(folder / "gone.xml", target);
             return target;
         },
         [] {},
         "symbolic link to a file that does not exist",
         {"satellites.xml"}},
        {"file with a second hard link",
         [&] {
             dir.write("files/satellites.xml", kOld);
             fs::create_hard_link(target, folder / "backup.xml");
             return target;
         },
         [] {},
         "2 hard links",
         {"backup.xml", "satellites.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms(0755));
        const std::string path = c.arrange();
        const fs::file_status before = fs::symlink_status(path);

        const std::string result = saveInChild(source, path, c.inChild);
        EXPECT_NE(result.find("\"" + path + "\""), std::string::npos) << result;
        EXPECT_NE(result.find(c.reason), std::string::npos) << result;
        EXPECT_EQ(fs::symlink_status(path).type(), before.type());
        if (fs::is_regular_file(fs::symlink_status(path))) {
            EXPECT_EQ(readFile(path), kOld);
        }
        if (!c.namesAfter.empty()) {
            EXPECT_EQ(namesIn(folder), c.namesAfter);
        }
        if (fs::exists(folder / "backup.xml")) {
            EXPECT_EQ(readFile((folder / "backup.xml").string()), kOld);
        }
    }
}

TEST(SaveFault, LinksOwnersLongNamesAndLeftoversAreHandled) {
    TempDir dir;
    const std::string source = writeLargeSource(dir);
    const fs::path folder = dir.path() / "files";
    fs::create_directory(folder);
    TuningTables dm;
    dm.load(Kind::Satellite, source);
    const std::string saved = [&] {
        const std::string probe = (dir.path() / "probe.xml").string();
        dm.save(Kind::Satellite, probe);
        const std::string bytes = readFile(probe);
        fs::remove(probe);
        return bytes;
    }();

    {
        SCOPED_TRACE("a file name of 255 bytes");
        const std::string name = std::string(251, 's') + ".xml";
        dm.save(Kind::Satellite, (folder / name).string());
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{name});
        fs::remove(folder / name);
    }
    {
        SCOPED_TRACE("a symbolic link stays a link to the replaced file");
        dir.write("files/real.xml", kOld);
        fs::create_symlink("real.xml", folder / "link.xml");
        dm.save(Kind::Satellite, (folder / "link.xml").string());
        EXPECT_TRUE(fs::is_symlink(folder / "link.xml"));
        EXPECT_EQ(readFile((folder / "real.xml").string()).size(), saved.size());
        fs::remove(folder / "link.xml");
        fs::remove(folder / "real.xml");
    }
    {
        SCOPED_TRACE("hidden temporary files a killed save left are removed, a running save's are not");
        const std::string target = (folder / "satellites.xml").string();
        dir.write("files/satellites.xml", kOld);
        const std::string prefix = temporaryNamePrefix("satellites.xml");
        const std::string stale = dir.write("files/" + prefix + "Ab12Cd", std::string(4096, 'x'));
        const std::string held = dir.write("files/" + prefix + "Zz99Yy", "in use");
        const std::string other = dir.write("files/" + temporaryNamePrefix("cables.xml") + "Ab12Cd", "other");
        const int lock = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        // The lock must be another process's: a save in a child.
        EXPECT_EQ(saveInChild(source, target, [] {}), "saved");
        ::close(lock);
        EXPECT_FALSE(fs::exists(stale));
        EXPECT_TRUE(fs::exists(held));
        EXPECT_TRUE(fs::exists(other));
        EXPECT_EQ(readFile(target).size(), saved.size());
        fs::remove(held);
        fs::remove(other);
        fs::remove(target);
    }
    {
        SCOPED_TRACE("owner, group and permissions of another user's file are kept");
        if (geteuid() != 0)
            GTEST_SKIP() << "only root can save a file that belongs to another user";
        const std::string target = dir.write("files/users.xml", kOld);
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
        fs::permissions(target, fs::perms(0640));
        dm.save(Kind::Satellite, target);
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(readFile(target).size(), saved.size());
    }
}
