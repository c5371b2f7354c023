/*
 * Prints messages to stdout and notes the time before a question gets its preset answer, so a
 * benchmark can measure the work up to that question.
 */
#include "BenchInteraction.h"

#include <cstdio>

namespace velmora::bench {

void BenchInteraction::information(const QString& text) {
    std::printf("  (message: %s)\n", qPrintable(text));
}

void BenchInteraction::error(const QString& text) {
    std::printf("  (error: %s)\n", qPrintable(text));
}

bool BenchInteraction::question(const QString&) {
    askedAt = std::chrono::steady_clock::now();
    return answer;
}

} // namespace velmora::bench
