/*
 * Reads each text of one table twice with parseInt32, as plain decimal and with hexadecimal
 * allowed, and compares both results.
 */
#include "base/IntegerText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace velmora;

// One reading of whole numbers for the tuning files (decimal) and the settings file (hexadecimal
// too): what each takes and what each refuses.
TEST(IntegerText, ReadsWhatTheFilesWriteAndRefusesTheRest) {
    // An empty optional means the text is refused. "$10" is refused as decimal but gives 16 when
    // hexadecimal is allowed.
    struct Case {
        std::string text;
        std::optional<int32_t> decimal;
        std::optional<int32_t> decimalOrHex;
    };
    const std::optional<int32_t> none;
    // The entries at the edges of the range show that nothing wraps: 0x80000000 is 2147483648, one
    // above the maximum, and is refused instead of turning negative.
    const Case cases[] = {
        {"0", 0, 0},
        {"192", 192, 192},
        {"+7", 7, 7},
        {"-1190", -1190, -1190},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", INT32_MIN, INT32_MIN},
        {"2147483648", none, none},
        {"-2147483649", none, none},
        {"99999999999999999999999", none, none},
        {"0x1F", none, 31},
        {"0XfF", none, 255},
        {"$10", none, 16},
        {"-0x10", none, -16},
        {"0x", none, none},
        {"$", none, none},
        {"0x7FFFFFFF", none, INT32_MAX},
        {"0x80000000", none, none},
        {"1f", none, none},
        {"", none, none},
        {"-", none, none},
        {"+", none, none},
        {" 1", none, none},
        {"1 ", none, none},
        {"1.5", none, none},
        {"10.719 GHz", none, none},
        {"--1", none, none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseInt32(c.text), c.decimal) << c.text;
        EXPECT_EQ(parseInt32(c.text, IntegerForms::DecimalOrHex), c.decimalOrHex) << c.text;
    }
}
