#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The 25 code tables that give numeric tuning codes a display name.
enum class CodeTableId : uint8_t {
    stblFlag,
    stblPolar,
    stblFEC,
    stblSys,
    stblMod,
    stblPLSM,
    stblInv,
    stblRoll,
    stblPilot,
    ctblFlag,
    ctblMod,
    ctblSys,
    ctblFEC,
    ttblFlag,
    ttblSys,
    ttblInv,
    ttblBand,
    ttblConst,
    ttblCoderate_hp,
    ttblCoderate_lp,
    ttblGuard,
    ttblTransMode,
    ttblHierarchy,
    atblFlag,
    atblMod,
    None,
};

constexpr int kCodeTableCount = static_cast<int>(CodeTableId::None);

struct CodeRow {
    int32_t value;
    std::string name;
};

struct CodeTable {
    const char* tableName;  // e.g. "stblPolar"
    const char* valueColumn;  // e.g. "PolarValue"
    const char* nameColumn;  // e.g. "PolarName"
    int nameSize;
    std::vector<CodeRow> rows;

    // Name of the first row whose value equals code; nullptr when there is none.
    const std::string* find(int32_t code) const;
};

class CodeTables {
public:
    CodeTables();

    CodeTable& operator[](CodeTableId id) { return m_tables[static_cast<size_t>(id)]; }
    const CodeTable& operator[](CodeTableId id) const { return m_tables[static_cast<size_t>(id)]; }

    // The name of code in table id, cut to maxChars characters; empty when not found.
    std::string lookup(CodeTableId id, int32_t code, int maxChars) const;

    void clear();

private:
    std::array<CodeTable, kCodeTableCount> m_tables;
};

// Fills the code tables from an Explanation.xml file. Every problem is reported through report
// (already in the user's language, ready to show in a message box); it never throws.
using MessageSink = std::function<void(const std::string& text)>;
// The current catalogue text of a message entry, by its name ("msgErrExpFlag").
using TextFn = std::function<std::string(const char* entryName)>;
void loadExplanation(const std::string& path, CodeTables& tables, const MessageSink& report, const TextFn& text);

}  // namespace velmora
