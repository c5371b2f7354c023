#include "lang/LanguageFile.h"

#include "base/Errors.h"
#include "lang/Catalogue.h"
#include "store/CodeTables.h"
#include "store/XmlInput.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unordered_set>

namespace velmora {

// The code tables name their codes by these language numbers.
static_assert(kCodeNameLanguages == kLangSerbian + 1);
static_assert(std::string_view(kCodeNameAttributes[kLangCzech]) == "cs" &&
              std::string_view(kCodeNameAttributes[kLangGerman]) == "de" &&
              std::string_view(kCodeNameAttributes[kLangRussian]) == "ru" &&
              std::string_view(kCodeNameAttributes[kLangSerbian]) == "sr");

namespace {

const xmlNode* firstChildElement(const xmlNode* parent, std::string_view name) {
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const char* childName = reinterpret_cast<const char*>(child->name);
        if (std::strlen(childName) == name.size() && name.compare(childName) == 0)
            return child;
    }
    return nullptr;
}

// The text of a key element: nothing unless it holds character data only (plain text or one CDATA
// section); an empty element holds the empty text.
std::optional<std::string> keyText(const xmlNode* keyNode) {
    const xmlNode* content = keyNode->children;
    if (content == nullptr)
        return std::string();
    if (content->next != nullptr)
        return std::nullopt;
    if (content->type != XML_TEXT_NODE && content->type != XML_CDATA_SECTION_NODE)
        return std::nullopt;
    return std::string(content->content ? reinterpret_cast<const char*>(content->content) : "");
}

std::string textsKey(std::string_view group, std::string_view key) {
    std::string joined;
    joined.reserve(group.size() + 1 + key.size());
    joined.append(group).push_back('\0');
    joined.append(key);
    return joined;
}

// Every key of a language element; of two siblings with the same name the first counts.
LanguageFile::Texts textsOf(const xmlNode* language) {
    LanguageFile::Texts texts;
    std::unordered_set<std::string> groups;
    for (const xmlNode* group = language->children; group != nullptr; group = group->next) {
        if (group->type != XML_ELEMENT_NODE)
            continue;
        const std::string groupName = reinterpret_cast<const char*>(group->name);
        if (!groups.insert(groupName).second)
            continue;
        for (const xmlNode* key = group->children; key != nullptr; key = key->next)
            if (key->type == XML_ELEMENT_NODE)
                texts.emplace(textsKey(groupName, reinterpret_cast<const char*>(key->name)), keyText(key));
    }
    return texts;
}

// The file as last read: the same bytes and language give the same texts. The bytes, not the
// file's times, decide: a file rewritten within the clock's tick keeps its time.
struct FileStamp {
    int language = -1;
    std::string bytes;
    bool operator==(const FileStamp& o) const { return language == o.language && bytes == o.bytes; }
};

std::optional<FileStamp> stampOf(const std::filesystem::path& path, int language) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<uint64_t>(st.st_size) > kMaxLanguageFileBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    FileStamp stamp{language, std::string(static_cast<size_t>(st.st_size), '\0')};
    if (!in.read(stamp.bytes.data(), st.st_size) || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    return stamp;
}

struct LastRead {
    std::mutex mutex;
    FileStamp stamp;
    std::shared_ptr<const LanguageFile::Texts> texts;
};

LastRead& lastRead() {
    static LastRead last;
    return last;
}

// A catalogue text with its "%1" replaced by the number.
std::string withNumber(std::string pattern, long number) {
    const size_t at = pattern.find("%1");
    if (at != std::string::npos)
        pattern.replace(at, 2, std::to_string(number));
    return pattern;
}

} // namespace

std::string_view languageElementName(int language) {
    switch (language) {
    case kLangCzech:
        return "Czech";
    case kLangGerman:
        return "German";
    case kLangRussian:
        return "Russian";
    case kLangSerbian:
        return "Serbian";
    default:
        return "English";
    }
}

LanguageFile::LanguageFile() = default;
LanguageFile::~LanguageFile() = default;

void LanguageFile::open(const std::filesystem::path& path, int language, const MessageSink& report) {
    close();
    const std::optional<FileStamp> stamp = stampOf(path, language);
    if (stamp) {
        LastRead& last = lastRead();
        const std::lock_guard lock(last.mutex);
        if (last.texts && last.stamp == *stamp) {
            m_texts = last.texts;
            return;
        }
    }
    struct DocFree {
        void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
    };
    std::unique_ptr<xmlDoc, DocFree> doc;

    // No network, no document type declaration, only a regular file of a sane size: the file is
    // data, nothing more.
    // A file that is there but cannot be read is not called missing: the user would look for it.
    std::string fault;
    try {
        XmlInput input(path.string(), kMaxLanguageFileBytes);
        doc.reset(input.readDocument());
        if (!doc)
            fault = withNumber(text(Msg::msgErrLangBroken), input.errorLine());
    } catch (const XmlSyntaxError& e) {
        doc.reset();
        using P = XmlSyntaxError::Problem;
        // What is no file at all (a folder, a pipe, a device, a link that leads nowhere) is missing.
        if (e.problem() == P::Missing || e.problem() == P::Folder || e.problem() == P::NotRegular ||
            e.problem() == P::Loop)
            fault = text(Msg::msgErrXmlLang);
        else if (e.problem() == P::TooLarge)
            fault = withNumber(text(Msg::msgErrLangLarge), static_cast<long>(kMaxLanguageFileBytes >> 20));
        else
            fault = withNumber(text(Msg::msgErrLangBroken), e.line() > 0 ? e.line() : 1);
    }
    if (!doc) {
        report(fault);
        return;
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root == nullptr || std::strcmp(reinterpret_cast<const char*>(root->name), "Languages") != 0) {
        report(text(Msg::msgErrFileLang));
        return;
    }
    const xmlNode* selected = firstChildElement(root, languageElementName(language));
    if (selected == nullptr)
        return;
    m_texts = std::make_shared<const Texts>(textsOf(selected));
    if (stamp) {
        LastRead& last = lastRead();
        const std::lock_guard lock(last.mutex);
        last.stamp = *stamp;
        last.texts = m_texts;
    }
}

std::optional<std::string> LanguageFile::lookup(std::string_view group, std::string_view key) const {
    if (m_texts == nullptr)
        return std::nullopt;
    const auto found = m_texts->find(textsKey(group, key));
    return found != m_texts->end() ? found->second : std::nullopt;
}

void LanguageFile::close() {
    m_texts.reset();
}

} // namespace velmora
