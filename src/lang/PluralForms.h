#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A text that depends on a number holds its plural forms separated by "|", in the order of the
// language's rule: English and German "one|other"; Czech "one|two to four|other"; Russian and
// Serbian "ends in 1|ends in 2 to 4|other" (11 to 14 counting as other). Returns the form for n;
// a text with fewer forms than the rule uses its last one, a text without "|" is its own form.
std::string pluralForm(std::string_view forms, long long n, int language);

// The text with "%1", "%2" ... replaced by the arguments in order.
std::string fillPlaceholders(std::string_view text, std::initializer_list<std::string_view> args);
std::string fillPlaceholders(std::string_view text, const std::vector<std::string_view>& args);

} // namespace velmora
