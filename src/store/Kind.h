#pragma once

#include "store/CodeTables.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// The tuning kinds with the numbers the whole program switches on.
enum class Kind : int { Atsc = 1, Cable = 2, Satellite = 3, Terrestrial = 4 };

constexpr Kind kAllKinds[] = {Kind::Atsc, Kind::Cable, Kind::Satellite, Kind::Terrestrial};
// How many kinds there are: the size of every per-kind array.
constexpr int kKindCount = static_cast<int>(std::size(kAllKinds));
constexpr int kindIndex(Kind k) {
    return static_cast<int>(k) - 1;
}

enum class ColumnType : uint8_t {
    Identity, // row identity, never in a file
    Integer,  // 32-bit signed, stored in an integer slot
    Boolean,  // stored in an integer slot as 0/1
    Text,     // stored in a text slot (entries only)
    Comment,  // the row's comment
    Count,    // transponder count of an entry
    Lookup,   // computed name of a code column, never stored
};

enum class WriteRule : uint8_t { Never, Always, WhenPresent };
enum class Align : uint8_t { Left, Right, Center };

struct ColumnDesc {
    const char* name; // column name, e.g. "frequency", "Inverze", "CName"
    ColumnType type;
    const char* attribute; // file attribute, nullptr when the column is not in the file
    WriteRule write;
    int8_t slot;           // integer or text slot; for Lookup the integer slot of its key column
    int16_t size;          // characters for text, comment and lookup columns
    CodeTableId codeTable; // code columns and lookups
    bool grouped;          // shown as "## ### ##0"
    Align align;
    bool emptyBoolIsFalse; // "satfeed": present but empty reads as false
    int8_t defaultValue;   // value of a new row's Boolean column, -1 when it starts absent
    int8_t writePos;       // position among the written attributes, -1 when not written
    // The English caption of a column the window lays out by itself (lang/CaptionRules.h:
    // DerivedColumn); null for the columns the window describes.
    const char* caption = nullptr;
    // A code column's code table as its line describes it (store/CodeTables.h); empty for others.
    CodeShape code{};
};

struct TableDesc {
    const char* tableName; // "tblSat", "tblSTransponder", ...
    const char* element;   // element name written to the file
    std::span<const ColumnDesc> columns;
    int intSlots;
    int textSlots;
    int activeSlot; // integer slot of the active flag of transponders, -1 for entries
    int commentSize;
    // Attribute names in the order the inactive-transponder text scan and the paste test them.
    std::span<const char* const> scanOrder;
    // Attribute names in the order a transponder line on the clipboard carries them.
    std::span<const char* const> clipOrder;
    // Bit per integer slot of the columns written even when absent (as 0), which the transponder
    // order compares as values rather than as absent.
    uint32_t alwaysWritten = 0;
};

// The integer and text slots a table's columns use, and the integer slots written even when
// absent: worked out from the columns themselves.
constexpr bool storesInteger(const ColumnDesc& c) {
    return c.type == ColumnType::Integer || c.type == ColumnType::Boolean;
}
constexpr int intSlotsOf(std::span<const ColumnDesc> columns) {
    int n = 0;
    for (const ColumnDesc& c : columns)
        if (storesInteger(c) && c.slot + 1 > n)
            n = c.slot + 1;
    return n;
}
constexpr int textSlotsOf(std::span<const ColumnDesc> columns) {
    int n = 0;
    for (const ColumnDesc& c : columns)
        if (c.type == ColumnType::Text && c.slot + 1 > n)
            n = c.slot + 1;
    return n;
}
constexpr uint32_t alwaysWrittenOf(std::span<const ColumnDesc> columns) {
    uint32_t mask = 0;
    for (const ColumnDesc& c : columns)
        if (c.write == WriteRule::Always && storesInteger(c) && c.slot >= 0)
            mask |= 1u << c.slot;
    return mask;
}

// A table of the given columns; what follows from the columns is worked out from them.
constexpr TableDesc describeTable(const char* tableName, const char* element,
                                  std::span<const ColumnDesc> columns, int activeSlot, int commentSize,
                                  std::span<const char* const> scanOrder = {},
                                  std::span<const char* const> clipOrder = {}) {
    return {tableName,  element,     columns,   intSlotsOf(columns), textSlotsOf(columns),
            activeSlot, commentSize, scanOrder, clipOrder,           alwaysWrittenOf(columns)};
}

// The same table with other columns: how a description of a test adds one.
constexpr TableDesc withColumns(const TableDesc& table, std::span<const ColumnDesc> columns) {
    return describeTable(table.tableName, table.element, columns, table.activeSlot, table.commentSize,
                         table.scanOrder, table.clipOrder);
}

// Sets each Boolean column that has a default to it: how a new row starts, whether the user adds it
// in the window or the reader meets it in a file.
template <typename Slots> void applyColumnDefaults(const TableDesc& table, Slots& ints) {
    for (const ColumnDesc& c : table.columns)
        if (c.type == ColumnType::Boolean && c.defaultValue >= 0)
            ints.set(c.slot, c.defaultValue);
}

struct KindDesc {
    Kind kind;
    const char* rootElement; // "satellites", "cables", "locations"
    const char* label;       // " satellites: " in the first status panel while the file is read or written
    const char* name;        // "satellites": the kind in texts, on its tabs and navigation item, and
                             // on velmora-tool's command line
    const char* statusLabel; // " satellites: " in the first status panel for the entry under the cursor
    const char* defaultFileName;
    const char* letter; // "S", "C", "T", "A"
    TableDesc entry;
    TableDesc transponder;
    // Entry sort: an integer slot (satellite position) or the text slot 0 (name).
    bool sortByInteger;
    int sortSlot;
    // Transponder order: integer slots compared in turn; unique means a full duplicate is refused.
    std::span<const int8_t> transponderKey;
    bool transponderKeyUnique;
    bool entryHasCountry;
    // The catalogue entry of the message when Explanation.xml has no section of the kind's name.
    const char* explanationMissing;
};

const KindDesc& kindDesc(Kind kind);
// The kind of a name ("satellites", "cables", "terrestrial", "atsc"), or nothing.
std::optional<Kind> kindByName(std::string_view name);

// Column lookup by name within a table; nullptr when absent.
const ColumnDesc* findColumn(const TableDesc& table, std::string_view name);
// Column filled by a file attribute; nullptr when the table has none of that name.
const ColumnDesc* findColumnByAttribute(const TableDesc& table, std::string_view attribute);
// The code table of the table's column with this attribute; None when it has none.
CodeTableId codeTableOf(const TableDesc& table, std::string_view attribute);

// Slots of the columns every kind has.
constexpr int kNameSlot = 0;      // entry text slot of the name
constexpr int kCountrySlot = 1;   // entry text slot of the country code
constexpr int kFlagsSlot = 0;     // entry integer slot of the flags
constexpr int kFrequencySlot = 0; // transponder integer slot of the frequency

} // namespace velmora
