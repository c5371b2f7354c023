#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// Which ways of writing a whole number are taken.
enum class IntegerForms {
    Decimal,      // an optional sign, then decimal digits: the attributes of the tuning files
    DecimalOrHex, // the same, or hexadecimal after "0x", "0X" or "$": the settings file
};

// A whole number as the program's files write it, and nothing else: no blank, no other character.
// A value outside 32 bits is refused, never wrapped around. Nothing when the text is no such
// number.
std::optional<int32_t> parseInt32(std::string_view text, IntegerForms forms = IntegerForms::Decimal);

} // namespace velmora
