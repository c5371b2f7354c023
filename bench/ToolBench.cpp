// velmora-tool as whole processes, interleaved with the floor walk of the same file, and the
// memory peaks of info and resave.
#include "BenchFiles.h"
#include "Measure.h"
#include "Targets.h"

#include <algorithm>
#include <cstdio>

namespace velmora::bench {
namespace {

// The figures of one command in round order; the same index in both lists belongs to the same run.
struct Runs {
    std::vector<double> ms;
    std::vector<double> peakKb;
};

// The test for an empty list has to come first, since both ways of indexing need at least one
// element.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Every round runs each command once, starting with a different one each time.
std::vector<Runs> rotate(const std::vector<std::vector<std::string>>& commands) {
    std::vector<Runs> runs(commands.size());
    const int count = rounds();
    for (int r = 0; r < count; ++r)
        for (size_t k = 0; k < commands.size(); ++k) {
            // With three commands the rounds go 0 1 2, then 1 2 0, then 2 0 1. Results are filed
            // under c, the command, and not under k, its place in the round.
            const size_t c = (k + static_cast<size_t>(r)) % commands.size();
            const ChildRun run = runChild(commands[c]);
            if (run.exitCode != 0)
                std::printf("  %s failed (%d)\n", commands[c][0].c_str(), run.exitCode);
            runs[c].ms.push_back(run.ms);
            runs[c].peakKb.push_back(static_cast<double>(run.peakKb));
        }
    return runs;
}

void compare(const char* file, const std::string& path, bool times) {
    const std::string out = folder() + "/resaved.xml";
    const std::vector<Runs> runs = rotate({{VELMORA_FLOOR_WALK, path},
                                           {VELMORA_TOOL, "info", path},
                                           {VELMORA_TOOL, "resave", path, out},
                                           {VELMORA_KEPT_READ, path}});
    const double floorMs = median(runs[0].ms), infoMs = median(runs[1].ms), resaveMs = median(runs[2].ms);
    const double infoKb = median(runs[1].peakKb), resaveKb = median(runs[2].peakKb);
    const double keptKb = median(runs[3].peakKb);
    char detail[160];
    if (times) {
        std::snprintf(detail, sizeof detail, "%.0f ms / %.0f ms", infoMs, floorMs);
        reportTarget(std::string("velmora-tool info / floor walk, whole process (") + file + ")",
                     infoMs / floorMs, 1.0, detail);
        std::snprintf(detail, sizeof detail, "%.0f ms / %.0f ms", resaveMs, floorMs);
        reportTarget(std::string("velmora-tool resave / floor walk, whole process (") + file + ")",
                     resaveMs / floorMs, 1.6, detail);
    }
    // A save streams: it adds little to the reading it builds on, which keeps the file's text.
    std::snprintf(detail, sizeof detail, "%.1f MiB / %.1f MiB (floor walk %.1f MiB)", resaveKb / 1024,
                  keptKb / 1024, median(runs[0].peakKb) / 1024);
    reportTarget(std::string("peak memory of resave / of a read keeping the text (") + file + ")",
                 resaveKb / keptKb, 1.25, detail);
    // info saves nothing and keeps no text: about the file's size less.
    std::snprintf(detail, sizeof detail, "%.1f MiB / %.1f MiB", infoKb / 1024, keptKb / 1024);
    reportTarget(std::string("peak memory of info / of a read keeping the text (") + file + ")",
                 infoKb / keptKb, 0.75, detail);
}

// velmora-tool diff of two large lists against info of both: the comparison itself may cost at
// most what reading the two files costs.
void diffTarget() {
    const std::string& a = satellitesPath();
    const std::string& b = satellitesNewerPath();
    std::vector<double> diffMs, infoMs;
    for (int r = 0; r < rounds(); ++r) {
        const ChildRun diff = runChild({VELMORA_TOOL, "diff", a, b});
        if (diff.exitCode != 1)
            std::printf("  velmora-tool diff answered %d, not 1\n", diff.exitCode);
        const ChildRun ia = runChild({VELMORA_TOOL, "info", a});
        const ChildRun ib = runChild({VELMORA_TOOL, "info", b});
        diffMs.push_back(diff.ms);
        infoMs.push_back(ia.ms + ib.ms);
    }
    char detail[160];
    std::snprintf(detail, sizeof detail, "%.0f ms / %.0f ms", median(diffMs), median(infoMs));
    reportTarget("velmora-tool diff / info of both files, whole processes (" + rowsText() +
                     " transponders each)",
                 median(diffMs) / median(infoMs), 2.0, detail);
}

} // namespace

void toolTargets() {
    if (wanted("velmora-tool diff")) {
        std::puts("\nvelmora-tool diff:");
        diffTarget();
    }
    if (!wanted("velmora-tool") && !wanted("peak memory of"))
        return;
    std::puts("\nvelmora-tool, whole processes:");
    compare("UTF-8", satellitesPath(), true);
    compare("UTF-16", satellitesUtf16Path(), false);
}

} // namespace velmora::bench
