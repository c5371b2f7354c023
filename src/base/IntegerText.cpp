/*
 * Reads a whole number in one left-to-right pass: sign, optional hexadecimal prefix, then digits
 * gathered in a 64-bit value, wide enough to hold an out-of-range result until it is refused.
 */
#include "base/IntegerText.h"

namespace velmora {

std::optional<int32_t> parseInt32(std::string_view text, IntegerForms forms) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (forms == IntegerForms::DecimalOrHex) {
        if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
            base = 16;
            i += 2;
        } else if (text.substr(i, 1) == "$") {
            base = 16;
            ++i;
        }
    }
    // Refuses text that has no digits: empty text, a lone "-", or "0x" with nothing after it when
    // hexadecimal is taken.
    if (i == text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        // Stops as soon as the value cannot fit any more, however many digits follow.
        if (value > int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // 2147483648 gets through the loop because "-2147483648" is valid; without the minus sign it
    // is refused here.
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace velmora
