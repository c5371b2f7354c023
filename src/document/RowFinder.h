#pragma once

#include "base/InParts.h"
#include "store/CodeTables.h"
#include "store/Kind.h"
#include "store/Rows.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The find of a grid: every row's shown text, in lower case, laid end to end once (in a few parts),
// so that a keystroke is one scan of that buffer however many rows there are. A row is found when
// the typed text, in any letter case, is part of what one of its visible cells shows, or of the
// extra forms a user types for numbers: the digits without the grouping blanks ("11494000"), a
// frequency in MHz ("11494", "119.25"), a satellite position in degrees ("19.2e").
class RowFinder {
public:
    // columns: the grid's visible columns, in order. The kind decides the frequency's unit.
    RowFinder(Kind kind, std::vector<const ColumnDesc*> columns, const CodeTables& codes);

    // Builds the find text of the rows. With a stop flag that becomes true while it runs, the
    // build ends early, keeps no rows and answers false. At most maxParts parts run at once.
    bool build(const std::vector<EntryRow>& rows, const std::atomic<bool>* stop = nullptr,
               size_t maxParts = kMaxParts);
    bool build(const std::vector<TransponderRow>& rows, const std::atomic<bool>* stop = nullptr,
               size_t maxParts = kMaxParts);
    size_t rowCount() const { return m_rowCount; }

    // Rows whose text holds needle, ascending; every row for an empty needle.
    std::vector<int> match(std::string_view needle) const;
    // The same among the rows of within (ascending): what typing one more character needs.
    std::vector<int> match(std::string_view needle, const std::vector<int>& within) const;

private:
    // What one part of the rows contributes: its text and where each of its rows starts in it
    // (with the text's end last), and the number of its first row.
    struct Part {
        std::string text;
        std::vector<size_t> starts;
        size_t firstRow = 0;
        // Folded code names by column, filled as they are first needed.
        std::vector<std::vector<std::pair<int32_t, std::string>>> names;
    };
    // Rows of the part whose text holds folded, ascending.
    static std::vector<int> matchPart(const Part& part, const std::string& folded);
    template <typename Row>
    bool buildRows(const std::vector<Row>& rows, const std::atomic<bool>* stop, size_t maxParts);
    template <typename Row> void appendRow(Part& part, const Row& row) const;
    void appendNumberForms(Part& part, const ColumnDesc& c, int32_t value) const;

    Kind m_kind;
    std::vector<const ColumnDesc*> m_columns;
    const CodeTables& m_codes;
    std::vector<Part> m_parts; // in row order
    size_t m_rowCount = 0;
};

} // namespace velmora
