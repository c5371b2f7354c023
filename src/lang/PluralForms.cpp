#include "lang/PluralForms.h"

#include "lang/LanguageFile.h"

#include <vector>

namespace velmora {
namespace {

size_t formIndex(long long n, int language) {
    const long long a = n < 0 ? -n : n;
    switch (language) {
    case kLangCzech:
        return a == 1 ? 0 : (a >= 2 && a <= 4) ? 1 : 2;
    case kLangRussian:
    case kLangSerbian: {
        const long long last = a % 10, lastTwo = a % 100;
        // 21 and 101 take the first form, but 11 and 111 do not; likewise 22 takes the second form
        // and 12 the third.
        if (last == 1 && lastTwo != 11)
            return 0;
        if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
            return 1;
        return 2;
    }
    default:
        return a == 1 ? 0 : 1;
    }
}

} // namespace

std::string pluralForm(std::string_view forms, long long n, int language) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = forms.find('|', start);
        parts.push_back(
            forms.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    // There is at least one part, even for an empty text, so the subtraction cannot wrap.
    const size_t index = std::min(formIndex(n, language), parts.size() - 1);
    return std::string(parts[index]);
}

std::string fillPlaceholders(std::string_view text, std::initializer_list<std::string_view> args) {
    return fillPlaceholders(text, std::vector<std::string_view>(args));
}

std::string fillPlaceholders(std::string_view text, const std::vector<std::string_view>& args) {
    std::string out;
    out.reserve(text.size() + 32);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                out += args[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace velmora
