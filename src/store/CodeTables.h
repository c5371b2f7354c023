#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A code table, which gives the numeric codes of one code column a display name. The tables are
// numbered by the code columns of the kind tables (store/Kind.cpp): every kind in the order of Kind,
// its entry columns before its transponder columns, each code column numbering the table its line
// describes (CodeShape). None: no code table.
enum class CodeTableId : uint8_t { None = 255 };

// How many code tables there are: one per code column of the kind tables.
int codeTableCount();

// What a code column's line says of its code table: its names and name size, and where
// Explanation.xml holds it (an element of the kind's section, the catalogue message when the element
// is missing).
struct CodeShape {
    const char* tableName = nullptr; // e.g. "stblPolar"; null: the column has no code table
    const char* valueColumn = nullptr;
    const char* nameColumn = nullptr;
    int16_t nameSize = 0;
    const char* element = nullptr;        // e.g. "parampolar"
    const char* missingMessage = nullptr; // e.g. "msgErrExpPolar"
};

// The languages a code is named in, by the language numbers of the settings file (English 0,
// Czech 1, German 2, Russian 3, Serbian 4), and the attribute of a code element of Explanation.xml
// that holds the name in each. The English name is the description: the one name of a file
// written before the other languages came, and the name that exports write whatever the user
// interface shows.
inline constexpr int kCodeNameLanguages = 5;
inline constexpr const char* kCodeNameAttributes[kCodeNameLanguages] = {"description", "cs", "de", "ru",
                                                                        "sr"};

struct CodeRow {
    int32_t value;
    std::string name; // the description, the same in every language
    // The file's names in the other languages by language number; an empty one (and the English
    // one always) is the description.
    std::array<std::string, kCodeNameLanguages> names{};

    // The name shown in a language; any number that names no language shows the description.
    const std::string& nameIn(int language) const {
        return language > 0 && language < kCodeNameLanguages && !names[static_cast<size_t>(language)].empty()
                   ? names[static_cast<size_t>(language)]
                   : name;
    }
};

struct CodeTable {
    const char* tableName;   // e.g. "stblPolar"
    const char* valueColumn; // e.g. "PolarValue"
    const char* nameColumn;  // e.g. "PolarName"
    int nameSize;
    std::vector<CodeRow> rows;

    // The first row whose value equals code; nullptr when there is none.
    const CodeRow* row(int32_t code) const;
    // Description of the first row whose value equals code (the language-independent name that
    // exports write); nullptr when there is none.
    const std::string* find(int32_t code) const;
};

class CodeTables {
public:
    CodeTables();

    CodeTable& operator[](CodeTableId id) { return m_tables[static_cast<size_t>(id)]; }
    const CodeTable& operator[](CodeTableId id) const { return m_tables[static_cast<size_t>(id)]; }

    // The name of code in table id (first matching row) in the shown language, cut to maxChars
    // characters; empty when the code is not in the table or id is CodeTableId::None.
    std::string lookup(CodeTableId id, int32_t code, int maxChars) const;
    // The same name uncut; nullptr when there is none.
    const std::string* shownName(CodeTableId id, int32_t code) const;

    // The language the names are shown in (a user-interface language number); English at first.
    // A load keeps it.
    int language() const { return m_language; }
    void setLanguage(int language) { m_language = language; }
    // The name of a row in the shown language.
    const std::string& shown(const CodeRow& row) const { return row.nameIn(m_language); }

    // Empties every table; names, columns, sizes and the language stay.
    void clear();

private:
    std::vector<CodeTable> m_tables;
    int m_language = 0;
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
// - Each code's names in the other languages come from its attributes of kCodeNameAttributes; one
//   that is missing or empty (a file written before they came) shows the description. Every name
//   is cut to its table's name size like the description.
// Never throws by itself (only what report or text throw passes through); libxml2 prints nothing.
void loadExplanation(const std::string& path, CodeTables& tables, const MessageSink& report,
                     const TextFn& text);

} // namespace velmora
