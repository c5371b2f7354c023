/*
 * Times functions and child processes, reads this process's memory figures and keeps the list of
 * measured targets. A comparison collects paired samples through interleave, takes their medians
 * and passes the ratio to reportTarget, which prints it at once and stores it. printTargets
 * repeats the stored lines and therefore has to come after the measurements. The settings come
 * from environment variables that are read again on each call.
 */
#include "Measure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora::bench {

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void reportMsTarget(const std::string& what, const std::vector<double>& ms, double limitMs) {
    const double m = median(ms);
    char text[64];
    std::snprintf(text, sizeof text, "%.0f ms / %.0f ms", m, limitMs);
    // Dividing by the limit makes 1.0 the bound: 40 ms against 50 ms gives 0.80. The text is
    // rounded but the ratio is not, so 50.3 ms can read "50 ms / 50 ms" and still miss.
    reportTarget(what, m / limitMs, 1.0, text);
}

namespace {

long statusField(const char* name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    // The colon belongs to the key so that a name which merely begins another field's name does
    // not match. strtol then skips the blanks before the number and stops at the unit.
    const std::string key = std::string(name) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return 0;
}

struct Target {
    std::string what;
    double ratio, limit;
    std::string detail;
};
std::vector<Target>& targets() {
    static std::vector<Target> all;
    return all;
}

} // namespace

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int rounds() {
    const char* env = std::getenv("VELMORA_BENCH_ROUNDS");
    const int n = env ? std::atoi(env) : 0;
    // Zero, negative numbers and text without a number fall back to 5, so there is at least one
    // sample to take a median of.
    return n > 0 ? n : 5;
}

bool wanted(const std::string& what) {
    const char* only = std::getenv("VELMORA_BENCH_ONLY");
    // An empty variable counts as unset. Otherwise it must occur in the target's text exactly,
    // case included.
    return !only || !*only || what.find(only) != std::string::npos;
}

double Pair::medianA() const {
    return median(a);
}
double Pair::medianB() const {
    return median(b);
}

// Entry i of both vectors comes from the same round. With 5 rounds a goes first in three of them
// and b in two.
Pair interleave(int count, const std::function<double()>& a, const std::function<double()>& b) {
    Pair p;
    for (int i = 0; i < count; ++i) {
        // Which one goes first alternates too: the second of two runs may find warmer caches.
        if (i % 2 == 0) {
            p.a.push_back(a());
            p.b.push_back(b());
        } else {
            p.b.push_back(b());
            p.a.push_back(a());
        }
    }
    return p;
}

ChildRun runChild(const std::vector<std::string>& argv) {
    ChildRun run;
    // The process id keeps two benchmark processes apart, but calls within one process share the
    // name, so they must run one after another.
    const std::string peakFile = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                 "/velmora-bench-peak-" + std::to_string(::getpid());
    std::vector<std::string> full{VELMORA_PEAK_RUN, peakFile};
    full.insert(full.end(), argv.begin(), argv.end());
    // args points into the strings of full, which must not change until the process is started.
    std::vector<char*> args;
    for (const std::string& a : full)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return run;
    }
    char buf[4096];
    ssize_t n;
    // Reading comes before waiting, since a child that fills the pipe would block and never exit.
    // The loop ends only when every write end is closed, which is why the parent closes its own
    // copy first.
    while ((n = ::read(out[0], buf, sizeof buf)) > 0)
        run.output.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.ms = msSince(start);
    // A child ended by a signal gives -1, the same value as one that could not be started.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after the wait, when the starter has finished; if the file is not there, peakKb
    // stays 0.
    std::ifstream peak(peakFile);
    peak >> run.peakKb;
    std::remove(peakFile.c_str());
    return run;
}

long peakKb() {
    return statusField("VmHWM");
}
long residentKb() {
    return statusField("VmRSS");
}

void resetPeak() {
    // Writing 5 to clear_refs sets the high-water mark back to the present resident size.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void reportTarget(const std::string& what, double ratio, double limit, const std::string& detail) {
    targets().push_back({what, ratio, limit, detail});
    std::printf("  %-58s %6.2f  (target <= %.2f)  %s\n", what.c_str(), ratio, limit, detail.c_str());
    // Flushed so that progress shows during long runs even when the output goes to a pipe or a
    // file.
    std::fflush(stdout);
}

void printTargets() {
    std::puts("\ntargets (median ratios over the rounds):");
    for (const Target& t : targets())
        std::printf("  %-4s %-58s %6.2f  <= %.2f   %s\n", t.ratio <= t.limit ? "met" : "MISS", t.what.c_str(),
                    t.ratio, t.limit, t.detail.c_str());
}

} // namespace velmora::bench
