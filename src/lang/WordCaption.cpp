/*
 * Cuts a translated caption into words and lays one to three of them out on one or two lines. The
 * splitter handles blanks and quotes; the layout depends only on the number of words it returns.
 * Quotes let a translator keep several words together as one.
 */
#include "lang/WordCaption.h"

namespace velmora {

namespace {

bool isBlank(char c) {
    // Bytes above 127 belong to multi-byte UTF-8 characters and are never blanks.
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

std::vector<std::string> splitCaptionWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    const std::size_t end = text.size();
    while (at < end && isBlank(text[at]))
        ++at;
    while (at < end) {
        std::string word;
        if (text[at] == '"') {
            ++at;
            while (at < end) {
                if (text[at] == '"') {
                    // A doubled quote is tested before a closing one: "a ""b""" in quotes yields
                    // the single word a "b".
                    if (at + 1 < end && text[at + 1] == '"') {
                        word += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                word += text[at++];
            }
        } else {
            const std::size_t start = at;
            while (at < end && !isBlank(text[at]))
                ++at;
            word.assign(text.substr(start, at - start));
        }
        words.push_back(std::move(word));
        // Blanks after a word are optional: text straight after a closing quote starts the next
        // word. Skipping them here also keeps trailing blanks from producing an empty word.
        while (at < end && isBlank(text[at]))
            ++at;
    }
    return words;
}

std::string WordCaption::text() const {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += kCaptionLineBreak;
        joined += lines[i];
    }
    return joined;
}

std::optional<WordCaption> wordCaption(std::string_view text) {
    std::vector<std::string> words = splitCaptionWords(text);
    switch (words.size()) {
    case 1:
        return WordCaption{{std::move(words[0])}};
    case 2:
        return WordCaption{{std::move(words[0]), std::move(words[1])}};
    case 3:
        // "T2MI PLP ID" becomes the lines "T2MI" and "PLP ID".
        return WordCaption{{std::move(words[0]), words[1] + " " + words[2]}};
    default:
        return std::nullopt;
    }
}

} // namespace velmora
