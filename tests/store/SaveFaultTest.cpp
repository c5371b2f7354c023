// Saving when the system says no: a full device, a disk that fills up during the write, a folder
// without write permission and a folder that vanished. Each save fails with an error that names
// the file, leaves the old file byte for byte and leaves no temporary file behind.
#include "ChildProcess.h"
#include "TempDir.h"
#include "base/Errors.h"
#include "store/TDM.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

const std::string kOld = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites><sat name=\"old\"/></satellites>\n";

// A file whose table is large enough that writing it takes many blocks.
std::string writeLargeSource(const TempDir& dir) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites><sat name=\"S\" position=\"192\">";
    for (int i = 0; i < 2000; ++i)
        xml += "<transponder frequency=\"" + std::to_string(10700000 + i) +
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
std::string saveInChild(const std::string& source, const std::string& target, const std::function<void()>& prepare) {
    const ChildOutcome outcome = runInChild([&] {
        TDM dm;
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

}  // namespace

TEST(SaveFault, FullDeviceNamesTheFileAndTheReason) {
    TempDir dir;
    TDM dm;
    dm.load(Kind::Satellite, writeLargeSource(dir));
    try {
        dm.save(Kind::Satellite, "/dev/full");
        FAIL() << "saving to /dev/full succeeded";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("\"/dev/full\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENOSPC)), std::string::npos) << e.what();
    }
}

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
        std::function<void()> arrange;        // in this process, before the save
        std::function<void()> inChild;        // in the saving process, just before the save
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
        {"folder without write permission", [&] { fs::permissions(folder, fs::perms(0555)); },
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
        const std::vector<std::string> top =
            c.folderRemains ? std::vector<std::string>{"files", "source.xml"} : std::vector<std::string>{"source.xml"};
        EXPECT_EQ(namesIn(dir.path()), top);
        if (fs::exists(folder))
            fs::permissions(folder, fs::perms(0755));
    }
}
