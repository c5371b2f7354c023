/*
 * Checks which typed satellite frequencies are multiplied by 1000 and which stay as typed.
 */
#include "store/FrequencyShorthand.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(FrequencyShorthand, StrictRanges) {
    struct Case {
        int32_t typed;
        int32_t stored;
    };
    // The limits themselves stay outside: 3401 becomes 3401000, but 3400 and 4800 are unchanged.
    for (Case c : {Case{11494, 11494000},
                   {3700, 3700000},
                   {10701, 10701000},
                   {12749, 12749000},
                   {3401, 3401000},
                   {4799, 4799000},
                   {10700, 10700},
                   {12750, 12750},
                   {3400, 3400},
                   {4800, 4800},
                   {5000, 5000},
                   {0, 0},
                   {-11494, -11494},
                   {11494000, 11494000}}) {
        const auto r = satelliteFrequencyShorthand(c.typed);
        // An empty result means no change, so value_or puts the typed number back.
        EXPECT_EQ(r.value_or(c.typed), c.stored) << c.typed;
    }
}
