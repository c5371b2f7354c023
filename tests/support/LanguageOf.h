#pragma once

#include "lang/Catalogue.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora::test {

// The texts of a made-up language, by (group, key).
using LanguageTexts = std::map<std::pair<std::string, std::string>, std::string>;

// A language given as (group, key) -> text; every other key is not found.
inline LanguageLookup languageOf(LanguageTexts texts) {
    return [texts = std::move(texts)](std::string_view group,
                                      std::string_view key) -> std::optional<std::string> {
        const auto it = texts.find({std::string(group), std::string(key)});
        if (it == texts.end())
            return std::nullopt;
        return it->second;
    };
}

} // namespace velmora::test
