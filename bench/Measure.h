#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace velmora::bench {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start);

// Rounds of the benchmark's comparisons (VELMORA_BENCH_ROUNDS, 5 by default).
int rounds();

// Two runs compared on a machine others use: run alternately, so that a disturbance hits both,
// and compared by their medians. Each function returns the milliseconds it measured itself, so
// that it can leave its preparation out.
struct Pair {
    std::vector<double> a, b;
    double medianA() const;
    double medianB() const;
    double ratio() const { return medianA() / medianB(); }
};
Pair interleave(int count, const std::function<double()>& a, const std::function<double()>& b);

// A child process (started through velmora_peak_run): its wall time, including the small
// starter, and the high-water mark of its resident memory.
struct ChildRun {
    double ms = 0;
    long peakKb = 0;
    int exitCode = -1;
    std::string output; // what it wrote on stdout
};
ChildRun runChild(const std::vector<std::string>& argv);

// The peak of this process's resident memory since the last reset, and the reset (Linux).
long peakKb();
long residentKb();
void resetPeak();

// Whether a target is to run: every one, or with VELMORA_BENCH_ONLY set only those whose text
// (as the closing table shows it) contains that text, e.g. "window paste".
bool wanted(const std::string& what);

// The median of some samples (0 for none).
double median(std::vector<double> samples);
// A target measured in milliseconds against a limit in milliseconds: the median of the samples.
void reportMsTarget(const std::string& what, const std::vector<double>& ms, double limitMs);

// One line of the closing table: a target, its measured ratio and its limit.
void reportTarget(const std::string& what, double ratio, double limit, const std::string& detail);
void printTargets();

} // namespace velmora::bench
