#include "document/RowFinder.h"

#include "base/InParts.h"
#include "document/CellText.h"
#include "store/Values.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace velmora {
namespace {

// Cells are kept apart, so that a typed text never matches across two of them.
constexpr char kCellBreak = '\x1f';
// Rows below which the text is built on one thread: starting threads would cost more than it saves.
constexpr size_t kRowsPerPart = 50000;

void appendCell(std::string& text, std::string_view cell) {
    text += kCellBreak;
    text += cell;
}

// Appends a cell of v as the grid shows it: plain, or grouped by thousands ("10 744 000").
void appendNumberCell(std::string& text, int64_t v, bool grouped) {
    // The break, a sign, 19 digits and 6 group blanks.
    char cell[32];
    cell[0] = kCellBreak;
    if (!grouped) {
        text.append(cell, std::to_chars(cell + 1, cell + sizeof cell, v).ptr);
        return;
    }
    char digits[24];
    const uint64_t magnitude = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    const size_t count =
        static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    char* out = cell + 1;
    if (v < 0)
        *out++ = '-';
    const size_t lead = count % 3;
    for (size_t i = 0; i < count; ++i) {
        if (i != 0 && i >= lead && (i - lead) % 3 == 0)
            *out++ = ' ';
        *out++ = digits[i];
    }
    text.append(cell, out);
}

// Appends a cell of value / divisor as a decimal without trailing zeros: 11494500 / 1000 ->
// "11494.5", then suffix.
void appendDecimalCell(std::string& text, int32_t value, int32_t divisor, std::string_view suffix = {}) {
    text += kCellBreak;
    const int64_t v = value;
    const int64_t whole = v / divisor;
    int64_t rest = (v < 0 ? -v : v) % divisor;
    if (v < 0 && whole == 0)
        text += '-';
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr);
    if (rest != 0) {
        // rest + divisor has one digit more than divisor has zeros: the leading 1 is dropped.
        const size_t count =
            static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, rest + divisor).ptr - digits);
        size_t last = count;
        while (last > 1 && digits[last - 1] == '0')
            --last;
        text += '.';
        text.append(digits + 1, last - 1);
    }
    text += suffix;
}

// Appends a cell of text folded for the find: ASCII letters lowered in place, anything else
// through the full case folding.
void appendFoldedCell(std::string& text, std::string_view cell) {
    text += kCellBreak;
    size_t ascii = 0;
    while (ascii < cell.size() && static_cast<unsigned char>(cell[ascii]) < 0x80)
        ++ascii;
    if (ascii < cell.size()) {
        text += foldCase(cell);
        return;
    }
    const size_t from = text.size();
    text += cell;
    for (size_t i = from; i < text.size(); ++i)
        if (text[i] >= 'A' && text[i] <= 'Z')
            text[i] = static_cast<char>(text[i] + 32);
}

} // namespace

RowFinder::RowFinder(Kind kind, std::vector<const ColumnDesc*> columns, const CodeTables& codes)
    : m_kind(kind), m_columns(std::move(columns)), m_codes(codes) {}

bool RowFinder::build(const std::vector<EntryRow>& rows, const std::atomic<bool>* stop, size_t maxParts) {
    return buildRows(rows, stop, maxParts);
}

bool RowFinder::build(const std::vector<TransponderRow>& rows, const std::atomic<bool>* stop,
                      size_t maxParts) {
    return buildRows(rows, stop, maxParts);
}

template <typename Row>
bool RowFinder::buildRows(const std::vector<Row>& rows, const std::atomic<bool>* stop, size_t maxParts) {
    m_parts.clear();
    m_rowCount = 0;
    // Rows between two looks at the stop flag: a stop is seen within a millisecond or so.
    constexpr size_t kRowsPerLook = 4096;
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    // A large table is built in parts at once, one per processor.
    const size_t parts = std::min(partsFor(rows.size(), kRowsPerPart), std::max<size_t>(maxParts, 1));
    std::vector<Part> built(parts);
    runInParts(parts, [&](size_t p) {
        Part& part = built[p];
        const size_t from = rows.size() * p / parts, to = rows.size() * (p + 1) / parts;
        part.names.resize(m_columns.size());
        part.starts.reserve(to - from + 1);
        // The text's room, from what the first rows take: growing a text of many megabytes
        // would copy it and touch its pages twice.
        constexpr size_t kRowsMeasured = 256;
        part.text.reserve(std::min(to - from, kRowsMeasured) * 256);
        for (size_t r = from; r < to; ++r) {
            if ((r - from) % kRowsPerLook == 0 && stopped())
                return;
            if (r - from == kRowsMeasured)
                part.text.reserve(part.text.size() / kRowsMeasured * (to - from) * 9 / 8 + 64);
            part.starts.push_back(part.text.size());
            appendRow(part, rows[r]);
        }
    });
    if (stopped())
        return false;
    // The parts stay as they are: joining them would copy the whole text once more.
    size_t first = 0;
    for (Part& part : built) {
        part.firstRow = first;
        first += part.starts.size();
        part.starts.push_back(part.text.size());
        part.names = {};
    }
    m_parts = std::move(built);
    m_rowCount = first;
    return true;
}

void RowFinder::appendNumberForms(Part& part, const ColumnDesc& c, int32_t value) const {
    if (c.grouped)
        appendNumberCell(part.text, value, false);
    if (std::strcmp(c.name, "position") == 0) {
        // Satellite positions are tenths of a degree, east positive.
        appendDecimalCell(part.text, value < 0 ? -value : value, 10, value < 0 ? "w" : "e");
        return;
    }
    if (c.slot == kFrequencySlot && c.type == ColumnType::Integer && c.attribute &&
        std::strstr(c.attribute, "frequency")) {
        // Satellite and cable frequencies are in kHz, terrestrial and ATSC ones in Hz.
        const bool kilohertz = m_kind == Kind::Satellite || m_kind == Kind::Cable;
        appendDecimalCell(part.text, value, kilohertz ? 1000 : 1000000);
    }
}

template <typename Row> void RowFinder::appendRow(Part& part, const Row& row) const {
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const ColumnDesc& c = *m_columns[i];
        if (c.type == ColumnType::Lookup) {
            if (!row.ints.has(c.slot))
                continue;
            const int32_t code = row.ints.get(c.slot);
            auto& names = part.names[i];
            auto it =
                std::find_if(names.begin(), names.end(), [code](const auto& n) { return n.first == code; });
            if (it == names.end()) {
                names.emplace_back(code, foldCase(cellText(c, row, m_codes)));
                it = names.end() - 1;
            }
            appendCell(part.text, it->second);
            continue;
        }
        if (c.type == ColumnType::Text || c.type == ColumnType::Comment) {
            appendFoldedCell(part.text, cellText(c, row, m_codes));
            continue;
        }
        // Numbers go straight into the text, as the grid shows them and in the extra forms.
        int64_t value = 0;
        if (c.type == ColumnType::Boolean || !cellNumber(c, row, value))
            continue;
        appendNumberCell(part.text, value, c.grouped && c.type != ColumnType::Identity);
        if (c.type == ColumnType::Integer)
            appendNumberForms(part, c, static_cast<int32_t>(value));
    }
}

std::vector<int> RowFinder::match(std::string_view needle) const {
    std::vector<int> rows;
    if (needle.empty()) {
        rows.resize(m_rowCount);
        for (size_t r = 0; r < m_rowCount; ++r)
            rows[r] = static_cast<int>(r);
        return rows;
    }
    if (m_parts.empty())
        return rows;
    const std::string folded = foldCase(needle);
    // Each part is searched on a thread of its own, as it was built; the rows come out in order.
    std::vector<std::vector<int>> found(m_parts.size());
    runInParts(m_parts.size(), [&](size_t p) { found[p] = matchPart(m_parts[p], folded); });
    if (found.size() == 1)
        return std::move(found[0]);
    size_t count = 0;
    for (const std::vector<int>& f : found)
        count += f.size();
    rows.reserve(count);
    for (const std::vector<int>& f : found)
        rows.insert(rows.end(), f.begin(), f.end());
    return rows;
}

std::vector<int> RowFinder::matchPart(const Part& part, const std::string& folded) {
    std::vector<int> rows;
    const char* base = part.text.data();
    const std::vector<size_t>& starts = part.starts;
    const size_t count = starts.size() - 1;
    size_t pos = 0, row = 0;
    const size_t end = part.text.size();
    while (pos < end) {
        const void* hit = memmem(base + pos, end - pos, folded.data(), folded.size());
        if (!hit)
            break;
        const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - base);
        // Hits come in text order, so the row of this one lies at or after the row of the last:
        // found by steps that double from there, then a binary search within the last step. A
        // short needle hits almost every row, and then this costs a step or two per hit.
        size_t step = 1;
        while (row + step < count && starts[row + step] <= at)
            step *= 2;
        const auto from = starts.begin() + static_cast<std::ptrdiff_t>(row);
        const auto to = starts.begin() + static_cast<std::ptrdiff_t>(std::min(row + step, count) + 1);
        row = static_cast<size_t>(std::upper_bound(from, to, at) - starts.begin()) - 1;
        rows.push_back(static_cast<int>(part.firstRow + row));
        pos = starts[row + 1];
        ++row;
    }
    return rows;
}

std::vector<int> RowFinder::match(std::string_view needle, const std::vector<int>& within) const {
    if (needle.empty())
        return match(needle);
    const std::string folded = foldCase(needle);
    std::vector<int> rows;
    size_t p = 0;
    for (int r : within) {
        if (r < 0 || static_cast<size_t>(r) >= m_rowCount)
            continue;
        const size_t row = static_cast<size_t>(r);
        // within is ascending: the part of a row is mostly the part of the row before.
        if (row < m_parts[p].firstRow || row >= m_parts[p].firstRow + m_parts[p].starts.size() - 1) {
            const auto after = std::upper_bound(m_parts.begin(), m_parts.end(), row,
                                                [](size_t v, const Part& part) { return v < part.firstRow; });
            p = static_cast<size_t>(after - m_parts.begin()) - 1;
        }
        const Part& part = m_parts[p];
        const size_t local = row - part.firstRow;
        const size_t from = part.starts[local];
        const size_t length = part.starts[local + 1] - from;
        if (memmem(part.text.data() + from, length, folded.data(), folded.size()))
            rows.push_back(r);
    }
    return rows;
}

} // namespace velmora
