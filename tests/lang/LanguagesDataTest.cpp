// Checks the shipped Languages.xml itself: complete, nothing unknown, and every text usable by the
// rule that shows it.

#include "base/BuildConfig.h"
#include "lang/CaptionRules.h"
#include "lang/Catalogue.h"
#include "lang/LanguageFile.h"
#include "lang/WordCaption.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace velmora;

namespace {

const std::string kFile = std::string(VELMORA_SOURCE_DATA) + "/Languages.xml";
const std::vector<int> kLanguages = {kLangEnglish, kLangCzech, kLangGerman, kLangRussian, kLangSerbian};

// Names come back in document order and repeats are kept, so comparing the result with an expected
// list reveals a doubled or misplaced element. Text nodes, such as the line breaks between
// elements, and comments are passed over.
std::vector<std::string> childElementNames(const xmlNode* parent) {
    std::vector<std::string> names;
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            names.emplace_back(reinterpret_cast<const char*>(child->name));
    return names;
}

// Returns the first element of that name, or null when there is none, so callers must test the
// result before using it. The pointer belongs to the document and is valid only as long as that
// is.
const xmlNode* childNamed(const xmlNode* parent, const std::string& name) {
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(child->name))
            return child;
    return nullptr;
}

// Every text of one language, by group and key, read through the program's own lookup.
struct Language {
    // An empty optional records that the lookup found nothing, which is different from a text that
    // is present but empty.
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> texts;

    // A pair that was not loaded and a lookup without result both give "<missing>". An empty text
    // is returned as it is, so a test can tell the two cases apart.
    std::string text(std::string_view group, std::string_view key) const {
        const auto it = texts.find({std::string(group), std::string(key)});
        return it != texts.end() && it->second ? *it->second : "<missing>";
    }
};

// The texts are copied into the map, so they stay usable after the LanguageFile is gone. A message
// shown while opening marks the test as failed but does not stop it; the lookups still run.
Language load(int language) {
    LanguageFile file;
    std::vector<std::string> shown;
    file.open(kFile, language, [&shown](const std::string& text) { shown.push_back(text); });
    EXPECT_TRUE(shown.empty()) << languageElementName(language);
    Language loaded;
    for (const LanguageKey& key : languageFileKeys())
        loaded.texts[{std::string(key.group), std::string(key.key)}] = file.lookup(key.group, key.key);
    return loaded;
}

// The cast matters for UTF-8: where char is signed, the first byte of a letter such as "Č" (0xC4)
// would be -60 and count as a blank.
bool startsBlank(const std::string& text) {
    return !text.empty() && static_cast<unsigned char>(text.front()) <= 32;
}
bool endsBlank(const std::string& text) {
    return !text.empty() && static_cast<unsigned char>(text.back()) <= 32;
}

// Cuts at each bar and keeps empty parts: "Logs|*.log" gives "Logs" and "*.log", and "Logs|" gives
// "Logs" and an empty string. An empty filter gives one empty part, so the result has at least one
// element.
std::vector<std::string> filterParts(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = filter.find('|', start);
        // Without a further bar, the length is npos minus start, which is still larger than the
        // rest of the string, so substr simply takes everything up to the end.
        parts.push_back(filter.substr(start, bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

} // namespace

TEST(LanguagesData, HoldsTheFiveLanguagesWithEveryGroupAndKeyOnceAndNothingElse) {
    // The document is parsed directly here, not through LanguageFile, because the lookup could not
    // reveal unknown or doubled elements. The node pointers taken below stay valid only while doc
    // holds the tree.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(xmlReadFile(kFile.c_str(), nullptr, XML_PARSE_NONET),
                                                   xmlFreeDoc);
    ASSERT_TRUE(doc) << kFile;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    ASSERT_STREQ(reinterpret_cast<const char*>(root->name), "Languages");
    EXPECT_EQ(childElementNames(root),
              (std::vector<std::string>{"English", "Czech", "German", "Russian", "Serbian"}));

    // Within a group the keys keep the order of languageFileKeys(). The map sorts the groups
    // themselves by name, so their order in the file is compared with languageFileGroups()
    // instead.
    std::map<std::string, std::vector<std::string>> expected;
    for (const LanguageKey& key : languageFileKeys())
        expected[std::string(key.group)].emplace_back(key.key);
    std::size_t keyCount = 0;
    for (const auto& [group, keys] : expected)
        keyCount += keys.size();
    // The total is pinned, so adding or removing a key in the tables means changing this number
    // and all five languages together.
    EXPECT_EQ(keyCount, 519u);

    for (int language : kLanguages) {
        const std::string name(languageElementName(language));
        const xmlNode* element = childNamed(root, name);
        ASSERT_NE(element, nullptr) << name;
        std::vector<std::string> groups(languageFileGroups().begin(), languageFileGroups().end());
        EXPECT_EQ(childElementNames(element), groups) << name;
        for (const std::string& group : groups) {
            const xmlNode* groupNode = childNamed(element, group);
            ASSERT_NE(groupNode, nullptr) << name << "/" << group;
            // In the order of the program's tables, each once: a missing, unknown or doubled key shows.
            EXPECT_EQ(childElementNames(groupNode), expected[group]) << name << "/" << group;
        }
    }
}

TEST(LanguagesData, EveryTextIsReadableAndKeepsTheBlanksAndSeparatorsOfEnglish) {
    // English is the yardstick and also the first language in the loop. A text missing there
    // therefore ends the test before any other language is compared with it.
    const Language english = load(kLangEnglish);
    for (int language : kLanguages) {
        const Language loaded = load(language);
        const std::string name(languageElementName(language));
        for (const LanguageKey& key : languageFileKeys()) {
            const std::string where = name + "/" + std::string(key.group) + "/" + std::string(key.key);
            const std::string text = loaded.text(key.group, key.key);
            // This check has to stop the test: "<missing>" is an ordinary string and would
            // otherwise pass the checks for empty texts and blanks below.
            ASSERT_NE(text, "<missing>") << where;
            EXPECT_FALSE(text.empty()) << where;
            const std::string original = english.text(key.group, key.key);
            // Dated log lines, status texts followed by a file name or encoding, key hints and window
            // captions after the version text all depend on these blanks.
            EXPECT_EQ(startsBlank(text), startsBlank(original)) << where << " [" << text << "]";
            EXPECT_EQ(endsBlank(text), endsBlank(original)) << where << " [" << text << "]";
            // The version text is put directly in front of these captions, so the leading blank is
            // required here by itself and not merely because English has one.
            if (key.group == "Window") {
                EXPECT_TRUE(text.starts_with(" ")) << where;
            }
        }
    }
}

TEST(LanguagesData, WordRuleTextsHaveOneToThreeWords) {
    for (int language : kLanguages) {
        const Language loaded = load(language);
        for (const CaptionRule& rule : captionRules()) {
            // Only the two word kinds are laid out by wordCaption; the other kinds put no limit on
            // the number of words. An empty result means that the text cannot be laid out.
            if (rule.kind != CaptionKind::Words && rule.kind != CaptionKind::WordsPosition)
                continue;
            const std::string text = loaded.text(captionGroupName(rule.group), rule.key);
            EXPECT_TRUE(wordCaption(text).has_value())
                << languageElementName(language) << "/" << rule.key << " [" << text << "]";
        }
    }
}

TEST(LanguagesData, DialogFiltersPairDescriptionsWithTheEnglishPatterns) {
    const Language english = load(kLangEnglish);
    for (int language : kLanguages) {
        const Language loaded = load(language);
        for (const char* key : {"OpenFilter", "SaveXmlFilter", "SaveLogFilter"}) {
            const std::vector<std::string> parts = filterParts(loaded.text("Dialog", key));
            const std::vector<std::string> originals = filterParts(english.text("Dialog", key));
            const std::string where = std::string(languageElementName(language)) + "/" + key;
            // A filter is a row of description and pattern pairs, so an odd number of parts means
            // a lost or extra bar. The equal count asserted next keeps originals[i] within its
            // range.
            ASSERT_EQ(parts.size() % 2, 0u) << where;
            ASSERT_EQ(parts.size(), originals.size()) << where;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                EXPECT_FALSE(parts[i].empty()) << where << " part " << i;
                // Parts are counted from zero, so the odd ones are the patterns, which must match
                // English exactly. The even ones are descriptions and may be translated freely.
                if (i % 2 == 1) {
                    EXPECT_EQ(parts[i], originals[i]) << where << " pattern " << i;
                }
            }
        }
    }
}

TEST(LanguagesData, EnglishRepeatsTheEnglishDefaults) {
    const Language english = load(kLangEnglish);
    for (const CatalogueEntry& entry : catalogueEntries()) {
        // An entry without a key has no text in the file, so there is nothing to compare.
        if (entry.key == nullptr)
            continue;
        std::string shown = english.text(groupName(entry.group), entry.key);
        // The built-in window captions already contain the version text, while the file holds only
        // what follows it, so the two match only after it is put in front.
        if (entry.group == MsgGroup::Window)
            shown = VELMORA_VERSION_TEXT + shown;
        // The author's nickname is chosen when the program is built.
        if (entry.msg == Msg::wndMainCapt) {
            EXPECT_TRUE(shown.starts_with(VELMORA_VERSION_TEXT " written by ")) << shown;
        } else {
            EXPECT_EQ(shown, entry.english) << entry.name;
        }
    }
    for (const CaptionRule& rule : captionRules()) {
        const std::string text = english.text(captionGroupName(rule.group), rule.key);
        std::string shown = text;
        // The default of a rule is the text as it is finally displayed, so the file's text first
        // goes through the same change: word kinds are laid out, and the text of an empty grid
        // gets angle brackets, "abc" becoming "<abc>".
        switch (rule.kind) {
        case CaptionKind::Words:
        case CaptionKind::WordsPosition:
            // The substitute text makes the comparison below fail with something readable, where
            // using an empty optional would be undefined behaviour.
            shown = wordCaption(text) ? wordCaption(text)->text() : "<no layout>";
            break;
        case CaptionKind::EmptyGridText:
            shown = "<" + text + ">";
            break;
        default:
            break;
        }
        EXPECT_EQ(shown, rule.english) << rule.key;
    }
}
