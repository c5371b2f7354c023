// Work cut into parts: every part runs once, each on its own thread, and a failing part's exception
// reaches the caller only after every part has run.
#include "base/InParts.h"
#include "PartsPlannedFor.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

using namespace velmora;

TEST(InParts, EveryPartRunsOnceOnAThreadOfItsOwn) {
    for (size_t parts = 1; parts <= kMaxParts; ++parts) {
        SCOPED_TRACE(parts);
        std::array<int, kMaxParts> runs{};
        std::mutex lock;
        std::set<std::thread::id> threads;
        runInParts(parts, [&](size_t p) {
            ++runs[p];
            std::lock_guard<std::mutex> guard(lock);
            threads.insert(std::this_thread::get_id());
        });
        for (size_t p = 0; p < kMaxParts; ++p)
            EXPECT_EQ(runs[p], p < parts ? 1 : 0) << p;
        EXPECT_EQ(threads.size(), parts);
        EXPECT_TRUE(threads.count(std::this_thread::get_id())) << "part 0 runs on the caller's thread";
    }
}

TEST(InParts, TheFirstFailingPartIsThrownAfterAllHaveRun) {
    std::atomic<int> ran{0};
    try {
        runInParts(4, [&](size_t p) {
            ++ran;
            if (p == 1 || p == 3)
                throw std::runtime_error("part " + std::to_string(p));
        });
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "part 1");
    }
    EXPECT_EQ(ran.load(), 4);
    // A failure in the caller's own part waits for the others as well.
    ran = 0;
    EXPECT_THROW(runInParts(3,
                            [&](size_t p) {
                                ++ran;
                                if (p == 0)
                                    throw std::logic_error("first");
                            }),
                 std::logic_error);
    EXPECT_EQ(ran.load(), 3);
}

TEST(InParts, PartsFollowTheAmountAndTheProcessors) {
    struct Case {
        unsigned processors;
        size_t amount, perPart, parts;
    };
    const Case cases[] = {
        {1, 1000000, 10, 1}, // one processor: one part, however much work
        {2, 1000000, 10, 2}, {3, 1000000, 10, 3}, {16, 1000000, 10, kMaxParts},
        {8, 25, 10, 2}, // as many parts as the work fills
        {8, 9, 10, 1},       {8, 0, 10, 1},       {8, 100, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.processors) + " processors, " + std::to_string(c.amount));
        PartsPlannedFor planned(c.processors);
        EXPECT_EQ(partsFor(c.amount, c.perPart), c.parts);
    }
}
