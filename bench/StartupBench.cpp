// The editor's start-up against the smallest Qt Widgets program: both started as whole processes,
// warm (after a first untimed start of each), timed from the start of the process to its first
// painted frame, which the preloaded velmora_first_frame library reports.
#include "BenchFiles.h"
#include "Measure.h"
#include "Targets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace velmora::bench {
namespace {

// The environment of the started programs: this one's, with the frame watcher preloaded, the
// platform of VELMORA_BENCH_PLATFORM (offscreen unless given: "xcb" with a display measures the
// real window system) and a program folder of their own.
std::vector<std::string> childEnvironment(const std::string& home) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        for (const char* skip : {"LD_PRELOAD=", "QT_QPA_PLATFORM=", "VELMORA_HOME="})
            if (entry.rfind(skip, 0) == 0)
                goto next;
        env.push_back(entry);
    next:;
    }
    const char* platform = std::getenv("VELMORA_BENCH_PLATFORM");
    env.push_back(std::string("QT_QPA_PLATFORM=") + (platform && *platform ? platform : "offscreen"));
    env.push_back(std::string("LD_PRELOAD=") + VELMORA_FIRST_FRAME);
    env.push_back("VELMORA_HOME=" + home);
    return env;
}

// Milliseconds from the start of the program to its first painted frame; negative when it painted
// none or painted another window first (a message of a failed start).
double firstFrameMs(const char* program, const std::string& window,
                    const std::vector<std::string>& environment) {
    std::vector<char*> env;
    for (const std::string& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};
    int out[2];
    if (::pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return -1;
    }
    std::string output;
    char buf[256];
    double ms = -1;
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) {
        output.append(buf, static_cast<size_t>(n));
        if (ms < 0 && output.find('\n') != std::string::npos)
            ms = msSince(start);
    }
    if (output != "frame " + window + "\n")
        return -1;
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

} // namespace

void startupTargets() {
    const std::string target = "start-up to the first painted frame / a one-label Qt program";
    if (!wanted(target))
        return;
    const std::string home = folder() + "/startup-home";
    std::filesystem::create_directories(home);
    for (const char* name : {"/Explanation.xml", "/Languages.xml"})
        std::filesystem::copy_file(std::string(VELMORA_SOURCE_DATA) + name, home + name,
                                   std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> env = childEnvironment(home);
    // The first start of each reads its files from the disk; the target is the warm start.
    if (firstFrameMs(VELMORA_EDITOR, "FMain", env) < 0 || firstFrameMs(VELMORA_HELLO, "", env) < 0) {
        std::puts("  start-up: a program painted no frame; target not measured");
        return;
    }
    bool failed = false;
    const auto timed = [&](const char* program, const char* window) {
        return [&, program, window] {
            const double ms = firstFrameMs(program, window, env);
            failed = failed || ms < 0;
            return ms;
        };
    };
    const Pair p = interleave(4 * rounds(), timed(VELMORA_EDITOR, "FMain"), timed(VELMORA_HELLO, ""));
    if (failed) {
        std::puts("  start-up: a program painted no frame; target not measured");
        return;
    }
    char detail[128];
    std::snprintf(detail, sizeof detail, "%.1f ms / %.1f ms, warm", p.medianA(), p.medianB());
    reportTarget(target, p.ratio(), 1.5, detail);
}

} // namespace velmora::bench
