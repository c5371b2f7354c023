#include "store/CodeTables.h"

#include "base/Errors.h"
#include "store/Kind.h"
#include "store/Values.h"
#include "store/XmlInput.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <span>

namespace velmora {

namespace {

// The code columns of a kind's tables, entries first: the order of its code tables' numbers, and the
// order its elements are read and missing ones reported in.
template <typename Visit> void forEachCodeColumn(Kind kind, Visit visit) {
    for (const TableDesc* table : {&kindDesc(kind).entry, &kindDesc(kind).transponder})
        for (const ColumnDesc& c : table->columns)
            if (c.code.tableName != nullptr && c.codeTable != CodeTableId::None)
                visit(c);
}

// The sections of the file, one per kind, are named as the kind is ("atsc", "cables", ...) and read in
// kind order; the message when one is missing is in the kind's description.

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Strings handed out by libxml2 are released with xmlFree, not with delete.
struct XmlCharFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlText = std::unique_ptr<xmlChar, XmlCharFree>;

// Element names are compared exactly, so "x:atsc" is not "atsc".
bool isElementNamed(const xmlNode* node, const char* name) {
    // The parser keeps a declared prefix apart from the name, so the prefix needs its own test. A
    // default namespace has a null prefix and is accepted.
    return node->type == XML_ELEMENT_NODE && (node->ns == nullptr || node->ns->prefix == nullptr) &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// When several children share a name, the first one counts.
const xmlNode* firstChildNamed(const xmlNode* parent, const char* name) {
    // Looks at direct children only, so an element of the same name deeper in the tree is not
    // found.
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next)
        if (isElementNamed(child, name))
            return child;
    return nullptr;
}

XmlText attribute(const xmlNode* node, const char* name) {
    // The result is a copy owned by the caller, or null when the attribute is absent; an empty
    // attribute is not null.
    return XmlText(xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name)));
}

void readCodes(const xmlNode* param, CodeTable& table) {
    for (const xmlNode* child = param->children; child != nullptr; child = child->next) {
        // Comments (and the white space between the lines) are not codes.
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const XmlText index = attribute(child, "index");
        if (!index)
            continue;
        int32_t value = 0;
        try {
            value = parseInteger(reinterpret_cast<const char*>(index.get()));
        } catch (const ConversionError&) {
            // A name without a usable code could never be shown; the other codes still count.
            continue;
        }
        // The names in one walk over the element's attributes (this runs at every start).
        CodeRow row{value, {}, {}};
        for (const xmlAttr* a = child->properties; a != nullptr; a = a->next) {
            if (a->ns != nullptr)
                continue;
            const char* attributeName = reinterpret_cast<const char*>(a->name);
            int language = 0;
            while (language < kCodeNameLanguages &&
                   std::strcmp(attributeName, kCodeNameAttributes[language]) != 0)
                ++language;
            if (language == kCodeNameLanguages)
                continue;
            std::string& name = language == 0 ? row.name : row.names[static_cast<size_t>(language)];
            const xmlNode* text = a->children;
            if (text == nullptr)
                continue;
            if (text->type == XML_TEXT_NODE && text->next == nullptr) {
                name = cutText(reinterpret_cast<const char*>(text->content), table.nameSize);
            } else {
                const XmlText whole(xmlNodeListGetString(child->doc, text, 1));
                if (whole)
                    name = cutText(reinterpret_cast<const char*>(whole.get()), table.nameSize);
            }
        }
        table.rows.push_back(std::move(row));
    }
}

} // namespace

const CodeRow* CodeTable::row(int32_t code) const {
    for (const CodeRow& r : rows)
        if (r.value == code)
            return &r;
    return nullptr;
}

const std::string* CodeTable::find(int32_t code) const {
    const CodeRow* r = row(code);
    return r ? &r->name : nullptr;
}

CodeTables::CodeTables() : m_tables(static_cast<size_t>(codeTableCount())) {
    for (Kind kind : kAllKinds)
        forEachCodeColumn(kind, [&](const ColumnDesc& c) {
            const CodeShape& shape = c.code;
            (*this)[c.codeTable] =
                CodeTable{shape.tableName, shape.valueColumn, shape.nameColumn, shape.nameSize, {}};
        });
}

std::string CodeTables::lookup(CodeTableId id, int32_t code, int maxChars) const {
    if (id == CodeTableId::None)
        return {};
    const std::string* name = shownName(id, code);
    return name ? cutText(*name, maxChars) : std::string();
}

const std::string* CodeTables::shownName(CodeTableId id, int32_t code) const {
    if (id == CodeTableId::None)
        return nullptr;
    const CodeRow* row = (*this)[id].row(code);
    return row ? &row->nameIn(m_language) : nullptr;
}

// Only the rows go; names and sizes from the constructor remain, so the tables can be filled
// again.
void CodeTables::clear() {
    for (CodeTable& table : m_tables)
        table.rows.clear();
}

void loadExplanation(const std::string& path, CodeTables& tables, const MessageSink& report,
                     const TextFn& text) {
    tables.clear();

    std::unique_ptr<xmlDoc, DocFree> doc;
    // No network, no document type declaration, only a regular file of a sane size: the file is
    // data, nothing more.
    // A file that is there but cannot be read is not called missing: the user would look for it.
    auto withNumber = [](std::string pattern, long number) {
        const size_t at = pattern.find("%1");
        if (at != std::string::npos)
            pattern.replace(at, 2, std::to_string(number));
        return pattern;
    };
    std::string fault = text("msgErrXmlExp");
    try {
        XmlInput input(path, kMaxExplanationBytes);
        doc.reset(input.readDocument());
        if (!doc)
            fault = withNumber(text("msgErrExpBroken"), input.errorLine());
    } catch (const XmlSyntaxError& e) {
        doc.reset();
        using P = XmlSyntaxError::Problem;
        // What is no file at all (a folder, a pipe, a device, a link that leads nowhere) is missing.
        if (e.problem() == P::TooLarge)
            fault = withNumber(text("msgErrExpLarge"), static_cast<long>(kMaxExplanationBytes >> 20));
        else if (e.problem() != P::Missing && e.problem() != P::Folder && e.problem() != P::NotRegular &&
                 e.problem() != P::Loop)
            fault = withNumber(text("msgErrExpBroken"), e.line() > 0 ? e.line() : 1);
    }
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (root == nullptr) {
        report(doc ? withNumber(text("msgErrExpBroken"), 1) : fault);
        return;
    }

    for (Kind kind : kAllKinds) {
        const char* section = kindDesc(kind).name;
        const xmlNode* sectionNode = firstChildNamed(root, section);
        if (sectionNode == nullptr) {
            report(text(kindDesc(kind).explanationMissing));
            continue;
        }
        const std::string prefix = std::string(section) + ": ";
        forEachCodeColumn(kind, [&](const ColumnDesc& c) {
            const xmlNode* paramNode = firstChildNamed(sectionNode, c.code.element);
            if (paramNode == nullptr) {
                report(prefix + text(c.code.missingMessage));
                return;
            }
            readCodes(paramNode, tables[c.codeTable]);
        });
    }
}

} // namespace velmora
