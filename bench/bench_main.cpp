// velmora_bench: every speed and memory target of the program in one run, each as a ratio to what
// it is measured against, runs interleaved so that a busy machine disturbs both sides alike.
//
//   build/bench/velmora_bench                 (VELMORA_BENCH_ROUNDS=N for more rounds than 5)
//   VELMORA_BENCH_ONLY=copy build/bench/velmora_bench           the copy's targets alone
//   VELMORA_BENCH_ONLY="window paste" build/bench/velmora_bench   the window's paste alone
// (only the targets whose text holds the given text, and none of the Google Benchmark figures)
#include "Measure.h"
#include "Targets.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef VELMORA_BENCH_WINDOW
#include <QApplication>
#endif

int main(int argc, char** argv) {
    using namespace velmora::bench;
#ifdef VELMORA_BENCH_WINDOW
    // The window runs on the offscreen platform: no display is needed, nothing shows.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return windowChild(argv[2]);
#endif
    if (const char* only = std::getenv("VELMORA_BENCH_ONLY"); !only || !*only) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    coreTargets();
    toolTargets();
    checkTargets();
#ifdef VELMORA_BENCH_WINDOW
    windowTargets();
    startupTargets();
#endif
    printTableMemory();
    printTargets();
    return 0;
}
