/*
 * Runs one table of label texts through splitCaptionWords() and wordCaption(), checking the words
 * found, the lines they are laid out in and the top position of the label.
 */
#include "lang/WordCaption.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace velmora;

TEST(WordCaption, LaysOutOneToThreeWords) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> words;
        std::optional<std::string> caption;
        int top;
    };
    // One word stays on one line with top 25. Two or three words take two lines with top 8, the
    // first word alone and the others below it. No words, or four, give no caption, though the
    // split itself has no such limit. A quote opens a quoted word only at the start of a word, and
    // a doubled quote inside it stands for one.
    const std::vector<Case> cases = {
        {"one word", "Rate:", {"Rate:"}, "Rate:", 25},
        {"two words", "Symbol Rate:", {"Symbol", "Rate:"}, "Symbol\nRate:", 8},
        {"three words", "Code Rate hp:", {"Code", "Rate", "hp:"}, "Code\nRate hp:", 8},
        {"four words", "Code Rate high priority:", {"Code", "Rate", "high", "priority:"}, std::nullopt, 0},
        {"empty", "", {}, std::nullopt, 0},
        {"blanks only", " \t\r\n", {}, std::nullopt, 0},
        {"blanks around and between", "\t Symbol \r\n  Rate: ", {"Symbol", "Rate:"}, "Symbol\nRate:", 8},
        {"quoted", "\"Symbol Rate:\"", {"Symbol Rate:"}, "Symbol Rate:", 25},
        {"quoted and plain", "\"T2MI PLP\" ID:", {"T2MI PLP", "ID:"}, "T2MI PLP\nID:", 8},
        {"doubled quote inside quotes", "\"a \"\"b\"\"\" c", {"a \"b\"", "c"}, "a \"b\"\nc", 8},
        {"quote inside a word", "5\" dish", {"5\"", "dish"}, "5\"\ndish", 8},
        {"word right after closing quote", "\"ab\"cd", {"ab", "cd"}, "ab\ncd", 8},
        {"unclosed quote runs to the end", "\"Symbol Rate:", {"Symbol Rate:"}, "Symbol Rate:", 25},
        {"empty quotes are one empty word", "\"\"", {""}, "", 25},
        {"no-break space joins", "Symbol\u00A0Rate:", {"Symbol\u00A0Rate:"}, "Symbol\u00A0Rate:", 25},
        {"Cyrillic", "Символьная скорость:", {"Символьная", "скорость:"}, "Символьная\nскорость:", 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitCaptionWords(c.text), c.words) << c.what;
        const std::optional<WordCaption> caption = wordCaption(c.text);
        // Stops on a difference because both optionals are read below. In rows without a caption
        // the top of 0 is only a filler and is never compared.
        ASSERT_EQ(caption.has_value(), c.caption.has_value()) << c.what;
        if (!caption)
            continue;
        EXPECT_EQ(caption->text(), *c.caption) << c.what;
        EXPECT_EQ(caption->labelTop(), c.top) << c.what;
    }
}
