/*
 * Builds a footer format by appending the number mask to a text, and renders one by cutting off
 * that mask, if present, and appending the number with its digits grouped.
 */
#include "lang/FooterFormat.h"

namespace velmora {

std::string footerFormat(std::string_view text) {
    std::string format(text);
    format += kFooterNumberMask;
    return format;
}

std::string renderFooter(std::string_view format, std::int64_t value) {
    std::string_view text = format;
    if (text.ends_with(kFooterNumberMask))
        text.remove_suffix(kFooterNumberMask.size());

    const bool negative = value < 0;
    // Unsigned, so that the smallest value has a magnitude too.
    std::uint64_t magnitude =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in wherever a multiple of three digits remains: 1234567 gets one before
        // indexes 1 and 4, giving "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ' ';
        grouped += digits[i];
    }
    std::string shown(text);
    if (negative)
        shown += '-';
    shown += grouped;
    return shown;
}

} // namespace velmora
