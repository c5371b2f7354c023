#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmora {

// The language numbers kept in the settings file.
inline constexpr int kLangEnglish = 0;
inline constexpr int kLangCzech = 1;
inline constexpr int kLangGerman = 2;
inline constexpr int kLangRussian = 3;
inline constexpr int kLangSerbian = 4;

// The element of Languages.xml that holds a language: "English", "Czech", "German", "Russian" or
// "Serbian". Any other number means English.
std::string_view languageElementName(int language);

// Languages.xml is read only up to this size (the shipped file is far below 1 MB); anything larger
// is not a language file and is treated as a broken one.
inline constexpr uint64_t kMaxLanguageFileBytes = uint64_t(50) << 20;

// The parsed language file Languages.xml and the language selected in it.
//
// The file's root element is Languages; its children are language elements, theirs are groups, and
// theirs are keys holding one text each. Only element names and key texts count: attributes,
// comments and processing instructions around them are ignored, names compare exactly, and of two
// siblings with the same name the first one counts.
class LanguageFile {
public:
    // Receives the text of a message box the user must see.
    using MessageSink = std::function<void(const std::string& text)>;

    LanguageFile();
    ~LanguageFile();
    LanguageFile(const LanguageFile&) = delete;
    LanguageFile& operator=(const LanguageFile&) = delete;

    // Loads the file and selects the language with this number.
    //
    // The previous document and selection go first, so a failed load leaves no language selected and
    // every text falls back to English. A file that is missing, unreadable, not a regular file, larger than
    // kMaxLanguageFileBytes, with a document type declaration or not well-formed XML
    // shows the current text of msgErrXmlLang; a root element other than Languages shows
    // msgErrFileLang. Neither stops the caller. A language the file does not hold is not reported:
    // nothing is selected then. The file is read without network access, without loading external
    // DTDs and without substituting entities; an entity reference makes its key unusable.
    void open(const std::filesystem::path& path, int language, const MessageSink& report);

    // The text of a key of a group in the selected language. Nothing when no language is selected,
    // or the group or key is missing, or the key holds anything but character data: plain text or a
    // single CDATA section. An empty key element yields the empty text.
    std::optional<std::string> lookup(std::string_view group, std::string_view key) const;

    bool hasLanguage() const { return m_texts != nullptr; }

    // Lets the document and the selection go; every lookup fails until the next open.
    void close();

    // The selected language's keys, "group" NUL "key", each with its text or nothing (a key that
    // holds more than character data). Read once per file and language: the start reads the file
    // twice (messages first, then every caption), a later open of the unchanged file takes the
    // texts read before.
    using Texts = std::unordered_map<std::string, std::optional<std::string>>;

private:
    std::shared_ptr<const Texts> m_texts;
};

} // namespace velmora
