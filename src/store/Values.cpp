/*
 * Reads single values from text, throwing ConversionError for what is neither a number nor a truth
 * value, and counts, cuts and groups characters; parseBoolean falls back on parseInteger.
 */
#include "store/Values.h"

#include "base/Errors.h"
#include "base/IntegerText.h"

#include <cctype>

namespace velmora {

int32_t parseInteger(std::string_view text) {
    if (const std::optional<int32_t> value = parseInt32(text))
        return *value;
    throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
}

bool parseBoolean(std::string_view text) {
    auto equalsNoCase = [&](std::string_view word) {
        if (text.size() != word.size())
            return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
                return false;
        return true;
    };
    if (equalsNoCase("true"))
        return true;
    if (equalsNoCase("false"))
        return false;
    // Caught and thrown anew so that the message speaks of a boolean, not of an integer; "-5"
    // gives true.
    try {
        return parseInteger(text) != 0;
    } catch (const ConversionError&) {
        throw ConversionError("'" + std::string(text) + "' is not a valid boolean value");
    }
}

static bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

std::string cutText(std::string_view text, int maxChars) {
    if (maxChars <= 0)
        return {};
    if (text.size() <= static_cast<size_t>(maxChars))
        return std::string(text);
    int chars = 0;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        // The loop ends only at the first byte of a further character, so the last one kept stays
        // whole: "aéb" cut to 2 stops at byte 3.
        if (!isContinuation(static_cast<unsigned char>(text[i]))) {
            if (chars == maxChars)
                break;
            ++chars;
        }
    }
    return std::string(text.substr(0, i));
}

size_t charCount(std::string_view text) {
    size_t n = 0;
    for (char c : text)
        if (!isContinuation(static_cast<unsigned char>(c)))
            ++n;
    return n;
}

std::string groupedNumber(int32_t value) {
    // Widened before the sign changes, as the lowest int32_t has no positive counterpart in 32
    // bits.
    std::string digits = std::to_string(value < 0 ? -int64_t(value) : int64_t(value));
    std::string out;
    const size_t lead = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 10729000 lead is 2, so blanks go in at i = 2 and 5. At i = 1 the unsigned difference
        // wraps to a multiple of 3, and only i >= lead keeps a blank out.
        if (i != 0 && (i - lead) % 3 == 0 && i >= lead)
            out += ' ';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

} // namespace velmora
