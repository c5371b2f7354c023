#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The 28 code tables that give numeric tuning codes a display name.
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
    ctblFEC,
    ctblSys,
    ctblInv,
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
    atblSys,
    atblInv,
    None,
};

constexpr int kCodeTableCount = static_cast<int>(CodeTableId::None);

struct CodeRow {
    int32_t value;
    std::string name;
};

struct CodeTable {
    const char* tableName;   // e.g. "stblPolar"
    const char* valueColumn; // e.g. "PolarValue"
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

    // The name of code in table id (first matching row), cut to maxChars characters; empty when
    // the code is not in the table or id is CodeTableId::None.
    std::string lookup(CodeTableId id, int32_t code, int maxChars) const;

    // Empties every table; names, columns and sizes stay.
    void clear();

private:
    std::array<CodeTable, kCodeTableCount> m_tables;
};

// Receives one finished message text (already in the user's language, ready for a message box).
using MessageSink = std::function<void(const std::string& text)>;
// The current catalogue text of a message entry, e.g. text("msgErrExpFlag").
using TextFn = std::function<std::string(const char* entryName)>;

// Explanation.xml is read only up to this size; anything larger is treated as a broken file.
inline constexpr uint64_t kMaxExplanationBytes = uint64_t(50) << 20;

// Empties the code tables and fills them from an Explanation.xml file.
// - File missing, not a regular file, larger than kMaxExplanationBytes, not well-formed XML or
//   with a document type declaration: msgErrXmlExp is reported once, every table stays empty.
// - A section (atsc, cables, satellites, terrestrial) missing: its message, its tables stay empty.
// - A parameter element missing: "<section>: " + its message, that table stays empty.
// - A code element whose "index" is missing or not a decimal integer is skipped without a message:
//   one bad line must not cost the user the rest of the names.
// Never throws by itself (only what report or text throw passes through); libxml2 prints nothing.
void loadExplanation(const std::string& path, CodeTables& tables, const MessageSink& report,
                     const TextFn& text);

} // namespace velmora
