/*
 * Tests the two shorthand functions, which multiply a short typed number up to the stored unit and
 * return std::nullopt when the number is to stand as typed. The first test walks the edges of the
 * satellite ranges, the second the factors per kind and the symbol rates.
 */
#include "store/FrequencyShorthand.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(FrequencyShorthand, StrictRanges) {
    struct Case {
        int32_t typed;
        int32_t stored;
    };
    // The ranges are open at both ends: 10701 and 12749 are multiplied by 1000, while 10700 and
    // 12750 stay as typed.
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
                   {19700, 19700000},
                   {17301, 17301000},
                   {30999, 30999000},
                   {17300, 17300},
                   {31000, 31000},
                   {11494000, 11494000}}) {
        const auto r = satelliteFrequencyShorthand(c.typed);
        // Without a result value_or gives back the typed number, so 3400 compares with 3400.
        EXPECT_EQ(r.value_or(c.typed), c.stored) << c.typed;
    }
}

// Every kind's frequency in megahertz, and symbol rates in kS/s, as listings print them.
TEST(FrequencyShorthand, EveryKindAndTheSymbolRate) {
    EXPECT_EQ(frequencyShorthand(Kind::Cable, 386), 386000);
    // A value already in the stored unit gets no second factor.
    EXPECT_EQ(frequencyShorthand(Kind::Cable, 386000), std::nullopt);
    EXPECT_EQ(frequencyShorthand(Kind::Cable, 1218), std::nullopt);
    EXPECT_EQ(frequencyShorthand(Kind::Terrestrial, 474), 474000000);
    EXPECT_EQ(frequencyShorthand(Kind::Atsc, 57), 57000000);
    EXPECT_EQ(frequencyShorthand(Kind::Atsc, 1002), std::nullopt);
    EXPECT_EQ(frequencyShorthand(Kind::Satellite, 19700), 19700000);
    EXPECT_EQ(symbolRateShorthand(Kind::Satellite, 27500), 27500000);
    EXPECT_EQ(symbolRateShorthand(Kind::Cable, 6900), 6900000);
    EXPECT_EQ(symbolRateShorthand(Kind::Satellite, 100000), std::nullopt);
    EXPECT_EQ(symbolRateShorthand(Kind::Satellite, 0), std::nullopt);
    EXPECT_EQ(symbolRateShorthand(Kind::Terrestrial, 6900), std::nullopt);
}
