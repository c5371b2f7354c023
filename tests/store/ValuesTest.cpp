/*
 * Pins down how text becomes numbers and booleans, how text is shortened, and how numbers are
 * grouped for display, checking exact results and exact error messages. The tests share no state,
 * so their order does not matter.
 */
#include "store/Values.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(Values, IntegersWithinThirtyTwoBits) {
    struct Case {
        const char* text;
        int32_t value;
    };
    for (Case c : {Case{"0", 0},
                   {"10729000", 10729000},
                   {"-300", -300},
                   {"+7", 7},
                   {"2147483647", INT32_MAX},
                   {"-2147483648", INT32_MIN}})
        EXPECT_EQ(parseInteger(c.text), c.value) << c.text;
}

TEST(Values, NonIntegersAreConversionErrors) {
    // The whole text must be a number: a blank at either end, a lone sign, a fraction or a hex
    // prefix fails, and 2147483648 is one past INT32_MAX.
    for (const char* text : {"", "-", "12a", "a12", " 12", "12 ", "1.5", "0x10", "2147483648", "-2147483649",
                             "99999999999999999999"}) {
        try {
            parseInteger(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(Values, Booleans) {
    EXPECT_TRUE(parseBoolean("TRUE"));
    EXPECT_TRUE(parseBoolean("true"));
    EXPECT_FALSE(parseBoolean("False"));
    EXPECT_FALSE(parseBoolean("0"));
    // Any number but zero counts as true, even a negative one.
    EXPECT_TRUE(parseBoolean("-3"));
    try {
        parseBoolean("yes");
        ADD_FAILURE();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'yes' is not a valid boolean value");
    }
}

TEST(Values, CutTextCountsCharactersNotBytes) {
    EXPECT_EQ(cutText(std::string(170, 'x'), 160), std::string(160, 'x'));
    // Each character here takes two bytes, so keeping 2 characters keeps 4 bytes and splits none.
    EXPECT_EQ(cutText("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(cutText("abc", 10), "abc");
    EXPECT_EQ(charCount("\xC3\xA9x"), 2u);
}

TEST(Values, GroupedNumbers) {
    EXPECT_EQ(groupedNumber(10729000), "10 729 000");
    EXPECT_EQ(groupedNumber(0), "0");
    EXPECT_EQ(groupedNumber(999), "999");
    EXPECT_EQ(groupedNumber(1000), "1 000");
    EXPECT_EQ(groupedNumber(-1234567), "-1 234 567");
}
