// SIGINT and SIGTERM stop a long read of `velmora-tool info` and `resave`: the tool ends with the
// signal's status (128 + its number), says so, and writes nothing. The signal is made to arrive
// before the reading starts, deterministically: the child blocks it, raises it and starts the tool,
// which takes it the moment it unblocks it.
#include "ChildProcess.h"
#include "TempDir.h"
#include "ZipBuilder.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string satellites(int transponders) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n<sat name=\"A\" position=\"192\">\n";
    for (int i = 0; i < transponders; ++i)
        s += "<transponder frequency=\"" + std::to_string(10000000 + i) +
             "\" symbol_rate=\"27500000\" polarization=\"0\" fec_inner=\"3\"/>\n";
    return s + "</sat>\n</satellites>\n";
}

ChildOutcome runWithPendingSignal(int signal, const std::vector<std::string>& argv) {
    return runInChild([&]() -> std::string {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        sigprocmask(SIG_BLOCK, &set, nullptr);
        raise(signal);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        return "exec failed";
    });
}

} // namespace

TEST(ToolStop, ASignalStopsTheReadAndNothingIsWritten) {
    const TempDir dir;
    const std::string in = dir.write("satellites.xml", satellites(20000));
    const std::string zip = dir.file("both.zip");
    velmora::test::writeZip(zip, {{"satellites.xml", satellites(20000)}, {"more.xml", satellites(10)}});
    for (const int signal : {SIGTERM, SIGINT}) {
        for (const std::string& input : {in, zip}) {
            SCOPED_TRACE(signal);
            SCOPED_TRACE(input);
            const ChildOutcome info = runWithPendingSignal(signal, {VELMORA_TOOL, "info", input});
            ASSERT_TRUE(info.exited) << info.describe();
            EXPECT_EQ(info.code, 128 + signal) << info.describe();
            EXPECT_NE(info.err.find("Stopped by signal " + std::to_string(signal)), std::string::npos)
                << info.err;

            const std::string out = dir.file(input == zip ? "out.zip" : "out.xml");
            const ChildOutcome resave = runWithPendingSignal(signal, {VELMORA_TOOL, "resave", input, out});
            ASSERT_TRUE(resave.exited) << resave.describe();
            EXPECT_EQ(resave.code, 128 + signal) << resave.describe();
            EXPECT_FALSE(fs::exists(out));
        }
    }
    // Without a signal the same file reads.
    const ChildOutcome plain = runProgram({VELMORA_TOOL, "info", in});
    EXPECT_EQ(plain.code, 0) << plain.describe();
    EXPECT_NE(plain.out.find("transponders: 20000"), std::string::npos) << plain.out;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"both.zip", "satellites.xml"}));
}
