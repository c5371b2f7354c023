#include "store/CodeTables.h"

#include "base/Errors.h"
#include "store/Values.h"
#include "store/XmlInput.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <memory>
#include <span>

namespace velmora {

namespace {

struct TableShape {
    const char* tableName;
    const char* valueColumn;
    const char* nameColumn;
    int nameSize;
};

// In the order of CodeTableId.
constexpr TableShape kShapes[kCodeTableCount] = {
    {"stblFlag", "FlagValue", "FlagName", 40},
    {"stblPolar", "PolarValue", "PolarName", 20},
    {"stblFEC", "FECValue", "FECName", 20},
    {"stblSys", "SysValue", "SysName", 10},
    {"stblMod", "ModValue", "ModName", 10},
    {"stblPLSM", "PLSMValue", "PLSMName", 10},
    {"stblInv", "InvValue", "InvName", 10},
    {"stblRoll", "RollValue", "RollName", 20},
    {"stblPilot", "PilotValue", "PilotName", 10},
    {"ctblFlag", "FlagValue", "FlagName", 40},
    {"ctblMod", "ModValue", "ModName", 10},
    {"ctblSys", "SysValue", "SysName", 10},
    {"ctblFEC", "FecValue", "FecName", 20},
    {"ttblFlag", "FlagValue", "FlagName", 40},
    {"ttblSys", "SysValue", "SysName", 10},
    {"ttblInv", "InvValue", "InvName", 10},
    {"ttblBand", "BandValue", "BandName", 10},
    {"ttblConst", "ConstValue", "ConstName", 10},
    {"ttblCoderate_hp", "CodeRateHpValue", "CodeRateHpName", 10},
    {"ttblCoderate_lp", "CodeRateLpValue", "CodeRateLpName", 10},
    {"ttblGuard", "GuardValue", "GuardName", 10},
    {"ttblTransMode", "TransModeValue", "TransModeName", 10},
    {"ttblHierarchy", "HierarchyValue", "HierarchyName", 10},
    {"atblFlag", "FlagValue", "FlagName", 40},
    {"atblMod", "ModValue", "ModName", 10},
};

// One parameter element of a section and the table it fills.
struct ParamEntry {
    const char* element;
    CodeTableId table;
    const char* missingMessage;
};

struct SectionEntry {
    const char* element;
    const char* missingMessage;
    std::span<const ParamEntry> params;
};

using CI = CodeTableId;

constexpr ParamEntry kAtscParams[] = {
    {"paramflag", CI::atblFlag, "msgErrExpFlag"},
    {"parammod", CI::atblMod, "msgErrExpMod"},
};

constexpr ParamEntry kCableParams[] = {
    {"paramflag", CI::ctblFlag, "msgErrExpFlag"},
    {"parammod", CI::ctblMod, "msgErrExpMod"},
    {"paramfec", CI::ctblFEC, "msgErrExpFEC"},
    {"paramsys", CI::ctblSys, "msgErrExpSys"},
};

constexpr ParamEntry kSatelliteParams[] = {
    {"paramflag", CI::stblFlag, "msgErrExpFlag"},    {"parampolar", CI::stblPolar, "msgErrExpPolar"},
    {"paramfec", CI::stblFEC, "msgErrExpFEC"},       {"paramsys", CI::stblSys, "msgErrExpSys"},
    {"parammod", CI::stblMod, "msgErrExpMod"},       {"parampls", CI::stblPLSM, "msgErrExpPls"},
    {"paraminv", CI::stblInv, "msgErrExpInv"},       {"paramroll", CI::stblRoll, "msgErrExpRoll"},
    {"parampilot", CI::stblPilot, "msgErrExpPilot"},
};

constexpr ParamEntry kTerrestrialParams[] = {
    {"paramflag", CI::ttblFlag, "msgErrExpFlag"},
    {"paramsys", CI::ttblSys, "msgErrExpSys"},
    {"paraminv", CI::ttblInv, "msgErrExpInv"},
    {"parambandwidth", CI::ttblBand, "msgErrExpBandwidth"},
    {"paramconst", CI::ttblConst, "msgErrExpConst"},
    {"paramcrate_hp", CI::ttblCoderate_hp, "msgErrExpCodeRateHp"},
    {"paramcrate_lp", CI::ttblCoderate_lp, "msgErrExpCodeRateLp"},
    {"paramgint", CI::ttblGuard, "msgErrExpGuard"},
    {"paramtmode", CI::ttblTransMode, "msgErrExpTMode"},
    {"paramhinf", CI::ttblHierarchy, "msgErrExpHierarchy"},
};

// The order in which sections and parameters are read is the order of the messages the user sees.
constexpr SectionEntry kSections[] = {
    {"atsc", "msgErrExpAtsc", kAtscParams},
    {"cables", "msgErrExpCables", kCableParams},
    {"satellites", "msgErrExpSatellites", kSatelliteParams},
    {"terrestrial", "msgErrExpTerrestrial", kTerrestrialParams},
};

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
        const XmlText description = attribute(child, "description");
        std::string name;
        if (description)
            name = cutText(reinterpret_cast<const char*>(description.get()), table.nameSize);
        table.rows.push_back(CodeRow{value, std::move(name)});
    }
}

} // namespace

const std::string* CodeTable::find(int32_t code) const {
    for (const CodeRow& row : rows)
        if (row.value == code)
            return &row.name;
    return nullptr;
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
    const std::string* name = (*this)[id].find(code);
    return name ? cutText(*name, maxChars) : std::string();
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

    for (const SectionEntry& section : kSections) {
        const xmlNode* sectionNode = firstChildNamed(root, section.element);
        if (sectionNode == nullptr) {
            report(text(section.missingMessage));
            continue;
        }
        const std::string prefix = std::string(section.element) + ": ";
        for (const ParamEntry& param : section.params) {
            const xmlNode* paramNode = firstChildNamed(sectionNode, param.element);
            if (paramNode == nullptr) {
                report(prefix + text(param.missingMessage));
                continue;
            }
            readCodes(paramNode, tables[param.table]);
        }
    }
}

} // namespace velmora
