#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The number mask that follows the text of a grid footer: digits grouped by threes with spaces, at
// least one digit.
inline constexpr std::string_view kFooterNumberMask = "## ### ##0";

// The display format of a footer summary item: the translated text, then the number mask.
std::string footerFormat(std::string_view text);

// A footer value shown in a display format. The text before the number mask is shown as it stands,
// so a translation may hold digits, "#", dots or commas without their turning into placeholders. A
// format that does not end in the number mask is followed by the grouped number all the same.
std::string renderFooter(std::string_view format, std::int64_t value);

} // namespace velmora
