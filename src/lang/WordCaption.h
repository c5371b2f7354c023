#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Line break inside a caption that the word rules split into two lines.
inline constexpr std::string_view kCaptionLineBreak = "\n";

// Top edge of a word-rule label within its detail panel: a one-line caption sits level with the
// editor beside it, a two-line caption starts higher so that both lines stay beside the editor.
inline constexpr int kLabelTopOneLine = 25;
inline constexpr int kLabelTopTwoLines = 8;

// Splits a translated caption into words. Words are separated by white space (any character with a
// code of 32 or below); white space at the start and end is ignored. A word that starts with a double
// quote runs to the next lone double quote and loses both quotes; two double quotes inside it stand
// for one, and a missing closing quote ends the word at the end of the text. A double quote inside an
// unquoted word is an ordinary character.
std::vector<std::string> splitCaptionWords(std::string_view text);

// A caption of one to three words laid out on one or two lines.
struct WordCaption {
    // One line for one word; two lines for two or three words, the third word following the second
    // after one space.
    std::vector<std::string> lines;

    std::string text() const;
    int labelTop() const { return lines.size() == 1 ? kLabelTopOneLine : kLabelTopTwoLines; }
};

// The layout of a translated caption, or nothing when it has no word or more than three: such a text
// cannot be laid out on two lines, and the control keeps the caption it has.
std::optional<WordCaption> wordCaption(std::string_view text);

} // namespace velmora
