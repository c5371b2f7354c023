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

using CI = CodeTableId;

// Each code table once, in the order of CodeTableId: its names and name size, and where
// Explanation.xml holds it (the kind's section, its element, the message when it is missing).
// Within a section the tables are read in this order, which is the order of the messages.
struct TableShape {
    CodeTableId id;
    const char* tableName;
    const char* valueColumn;
    const char* nameColumn;
    int nameSize;
    Kind kind;
    const char* element;
    const char* missingMessage;
};

constexpr Kind S = Kind::Satellite, C = Kind::Cable, T = Kind::Terrestrial, A = Kind::Atsc;

constexpr TableShape kShapes[] = {
    {CI::stblFlag, "stblFlag", "FlagValue", "FlagName", 40, S, "paramflag", "msgErrExpFlag"},
    {CI::stblPolar, "stblPolar", "PolarValue", "PolarName", 20, S, "parampolar", "msgErrExpPolar"},
    {CI::stblFEC, "stblFEC", "FECValue", "FECName", 20, S, "paramfec", "msgErrExpFEC"},
    {CI::stblSys, "stblSys", "SysValue", "SysName", 10, S, "paramsys", "msgErrExpSys"},
    {CI::stblMod, "stblMod", "ModValue", "ModName", 10, S, "parammod", "msgErrExpMod"},
    {CI::stblPLSM, "stblPLSM", "PLSMValue", "PLSMName", 10, S, "parampls", "msgErrExpPls"},
    {CI::stblInv, "stblInv", "InvValue", "InvName", 10, S, "paraminv", "msgErrExpInv"},
    {CI::stblRoll, "stblRoll", "RollValue", "RollName", 20, S, "paramroll", "msgErrExpRoll"},
    {CI::stblPilot, "stblPilot", "PilotValue", "PilotName", 10, S, "parampilot", "msgErrExpPilot"},
    {CI::ctblFlag, "ctblFlag", "FlagValue", "FlagName", 40, C, "paramflag", "msgErrExpFlag"},
    {CI::ctblMod, "ctblMod", "ModValue", "ModName", 10, C, "parammod", "msgErrExpMod"},
    {CI::ctblFEC, "ctblFEC", "FecValue", "FecName", 20, C, "paramfec", "msgErrExpFEC"},
    {CI::ctblSys, "ctblSys", "SysValue", "SysName", 10, C, "paramsys", "msgErrExpSys"},
    {CI::ctblInv, "ctblInv", "InvValue", "InvName", 10, C, "paraminv", "msgErrExpInv"},
    {CI::ttblFlag, "ttblFlag", "FlagValue", "FlagName", 40, T, "paramflag", "msgErrExpFlag"},
    {CI::ttblSys, "ttblSys", "SysValue", "SysName", 10, T, "paramsys", "msgErrExpSys"},
    {CI::ttblInv, "ttblInv", "InvValue", "InvName", 10, T, "paraminv", "msgErrExpInv"},
    {CI::ttblBand, "ttblBand", "BandValue", "BandName", 10, T, "parambandwidth", "msgErrExpBandwidth"},
    {CI::ttblConst, "ttblConst", "ConstValue", "ConstName", 10, T, "paramconst", "msgErrExpConst"},
    {CI::ttblCoderate_hp, "ttblCoderate_hp", "CodeRateHpValue", "CodeRateHpName", 10, T, "paramcrate_hp",
     "msgErrExpCodeRateHp"},
    {CI::ttblCoderate_lp, "ttblCoderate_lp", "CodeRateLpValue", "CodeRateLpName", 10, T, "paramcrate_lp",
     "msgErrExpCodeRateLp"},
    {CI::ttblGuard, "ttblGuard", "GuardValue", "GuardName", 10, T, "paramgint", "msgErrExpGuard"},
    {CI::ttblTransMode, "ttblTransMode", "TransModeValue", "TransModeName", 10, T, "paramtmode",
     "msgErrExpTMode"},
    {CI::ttblHierarchy, "ttblHierarchy", "HierarchyValue", "HierarchyName", 10, T, "paramhinf",
     "msgErrExpHierarchy"},
    {CI::atblFlag, "atblFlag", "FlagValue", "FlagName", 40, A, "paramflag", "msgErrExpFlag"},
    {CI::atblMod, "atblMod", "ModValue", "ModName", 10, A, "parammod", "msgErrExpMod"},
    {CI::atblSys, "atblSys", "SysValue", "SysName", 20, A, "paramsys", "msgErrExpSys"},
    {CI::atblInv, "atblInv", "InvValue", "InvName", 10, A, "paraminv", "msgErrExpInv"},
};

constexpr bool inIdOrder() {
    for (size_t i = 0; i < std::size(kShapes); ++i)
        if (static_cast<size_t>(kShapes[i].id) != i)
            return false;
    return std::size(kShapes) == static_cast<size_t>(kCodeTableCount);
}
static_assert(inIdOrder(), "one shape per code table, in the order of CodeTableId");

// The sections of the file, one per kind, are named as the kind is ("atsc", "cables", ...) and read in
// kind order; the message when one is missing is in the kind's description.

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

struct XmlCharFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlText = std::unique_ptr<xmlChar, XmlCharFree>;

// Element names are compared exactly, so "x:atsc" is not "atsc".
bool isElementNamed(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && (node->ns == nullptr || node->ns->prefix == nullptr) &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// When several children share a name, the first one counts.
const xmlNode* firstChildNamed(const xmlNode* parent, const char* name) {
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next)
        if (isElementNamed(child, name))
            return child;
    return nullptr;
}

XmlText attribute(const xmlNode* node, const char* name) {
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

CodeTables::CodeTables() {
    for (int i = 0; i < kCodeTableCount; ++i) {
        const TableShape& shape = kShapes[i];
        m_tables[i] = CodeTable{shape.tableName, shape.valueColumn, shape.nameColumn, shape.nameSize, {}};
    }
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
        for (const TableShape& shape : kShapes) {
            if (shape.kind != kind)
                continue;
            const xmlNode* paramNode = firstChildNamed(sectionNode, shape.element);
            if (paramNode == nullptr) {
                report(prefix + text(shape.missingMessage));
                continue;
            }
            readCodes(paramNode, tables[shape.id]);
        }
    }
}

} // namespace velmora
