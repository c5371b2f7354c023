// `velmora-tool resave` killed with SIGKILL at random moments while it writes a large file: the
// target is afterwards either the old file or the complete new one, never a cut or mixed file.
// The temporary file has no name while it is written, so a kill leaves nothing behind; only a kill
// in the moment between naming it and the rename can leave a hidden file (".velmora-…") that no
// file dialog lists and that does not end in ".xml", and the next save of the same target removes
// it. Both are checked.
#include "ChildProcess.h"
#include "TempDir.h"
#include "base/SafeFile.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string largeSatellites() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n";
    for (int s = 0; s < 60; ++s) {
        xml += "<sat name=\"S" + std::to_string(s) + "\" flags=\"1\" position=\"" + std::to_string(s * 10) +
               "\">\n";
        for (int t = 0; t < 1500; ++t)
            xml += "<transponder frequency=\"" + std::to_string(10700000 + t * 10) +
                   "\" symbol_rate=\"27500000\" polarization=\"" + std::to_string(t % 2) +
                   "\" fec_inner=\"3\" system=\"1\" modulation=\"2\"/>\n";
        xml += "</sat>\n";
    }
    return xml + "</satellites>\n";
}

// The saved file with its time of writing blanked, so two complete saves compare equal.
std::string withoutTimestamp(const std::string& bytes) {
    static const std::regex stamp("generated [0-9T:-]+ by");
    return std::regex_replace(bytes, stamp, "generated - by");
}

pid_t startResave(const std::string& in, const std::string& out) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl(VELMORA_TOOL, VELMORA_TOOL, "resave", in.c_str(), out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Whether the process has a file of the folder open: the temporary file, named or not (an unnamed
// one shows in /proc as "FOLDER/#INODE (deleted)").
bool writesInto(pid_t pid, const fs::path& folder) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const fs::path target = fs::read_symlink(e.path(), ec);
        if (!ec && target.string().rfind(folder.string() + "/", 0) == 0)
            return true;
    }
    return false;
}

// Waits for the process to start writing (its temporary file is open) or to end.
bool waitForWriting(pid_t pid, const fs::path& folder) {
    for (;;) {
        if (writesInto(pid, folder))
            return true;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace

TEST(KillDuringResave, TargetIsOldOrCompleteNeverCut) {
    TempDir dir;
    const std::string in = dir.write("in.xml", largeSatellites());
    const fs::path folder = dir.path() / "target";
    fs::create_directory(folder);
    const std::string out = (folder / "out.xml").string();
    const std::string old = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites/>\n";

    // One complete save gives the new bytes and how long writing takes, to aim the kills at.
    std::ofstream(out, std::ios::binary) << old;
    const pid_t first = startResave(in, out);
    ASSERT_TRUE(waitForWriting(first, folder));
    const auto writeStart = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(first, &status, 0);
    const auto window = std::chrono::steady_clock::now() - writeStart;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string complete = withoutTimestamp(readFile(out));
    ASSERT_GT(complete.size(), 9u << 20);

    std::mt19937 random(20);
    int killedWhileWriting = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::ofstream(out, std::ios::binary | std::ios::trunc) << old;
        const pid_t pid = startResave(in, out);
        if (waitForWriting(pid, folder)) {
            std::uniform_int_distribution<long> delay(
                0, std::chrono::duration_cast<std::chrono::microseconds>(window).count());
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            killedWhileWriting += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        }
        const std::string now = readFile(out);
        EXPECT_TRUE(now == old || withoutTimestamp(now) == complete)
            << "target has " << now.size() << " bytes";
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name == "out.xml")
                continue;
            EXPECT_TRUE(name.rfind(velmora::temporaryNamePrefix("out.xml"), 0) == 0 &&
                        name.substr(name.size() - 4) != ".xml")
                << name;
        }
    }
    // A complete save removes whatever the killed ones left.
    const pid_t last = startResave(in, out);
    waitpid(last, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"out.xml"});
    // The kills must have hit the writing process, or the rounds showed nothing.
    EXPECT_GT(killedWhileWriting, 0);
}
