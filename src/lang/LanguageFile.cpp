#include "lang/LanguageFile.h"

#include "base/Errors.h"
#include "lang/Catalogue.h"
#include "store/CodeTables.h"
#include "store/XmlInput.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <string_view>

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

void LanguageFile::DocFree::operator()(_xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

LanguageFile::LanguageFile() = default;
LanguageFile::~LanguageFile() = default;

void LanguageFile::open(const std::filesystem::path& path, int language, const MessageSink& report) {
    // The selection points into the document, so both go together.
    close();

    // No network, no document type declaration, only a regular file of a sane size: the file is
    // data, nothing more.
    // A file that is there but cannot be read is not called missing: the user would look for it.
    std::string fault;
    try {
        XmlInput input(path.string(), kMaxLanguageFileBytes);
        m_doc.reset(input.readDocument());
        if (!m_doc)
            fault = withNumber(text(Msg::msgErrLangBroken), input.errorLine());
    } catch (const XmlSyntaxError& e) {
        m_doc.reset();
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
    if (!m_doc) {
        report(fault);
        return;
    }
    const xmlNode* root = xmlDocGetRootElement(m_doc.get());
    if (root == nullptr || std::strcmp(reinterpret_cast<const char*>(root->name), "Languages") != 0) {
        report(text(Msg::msgErrFileLang));
        m_doc.reset();
        return;
    }
    m_language = firstChildElement(root, languageElementName(language));
}

std::optional<std::string> LanguageFile::lookup(std::string_view group, std::string_view key) const {
    if (m_language == nullptr)
        return std::nullopt;
    const xmlNode* groupNode = firstChildElement(m_language, group);
    if (groupNode == nullptr)
        return std::nullopt;
    const xmlNode* keyNode = firstChildElement(groupNode, key);
    if (keyNode == nullptr)
        return std::nullopt;
    const xmlNode* content = keyNode->children;
    if (content == nullptr)
        return std::string();
    if (content->next != nullptr)
        return std::nullopt;
    if (content->type != XML_TEXT_NODE && content->type != XML_CDATA_SECTION_NODE)
        return std::nullopt;
    return std::string(content->content ? reinterpret_cast<const char*>(content->content) : "");
}

void LanguageFile::close() {
    m_language = nullptr;
    m_doc.reset();
}

} // namespace velmora
