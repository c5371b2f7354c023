#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// A decimal integer with an optional sign, within 32 bits; anything else throws ConversionError
// with "'<text>' is not a valid integer value".
int32_t parseInteger(std::string_view text);
// "true"/"false" in any letter case, or an integer (0 false, anything else true); anything else
// throws ConversionError with "'<text>' is not a valid boolean value".
bool parseBoolean(std::string_view text);

// The text cut to at most maxChars characters (UTF-8 code points), never splitting a character.
std::string cutText(std::string_view text, int maxChars);
// Number of characters (code points) of a UTF-8 text.
size_t charCount(std::string_view text);

// Decimal digits grouped by three with a blank between groups ("## ### ##0"): 10729000 -> "10 729 000".
std::string groupedNumber(int32_t value);

} // namespace velmora
