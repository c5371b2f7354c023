#include "document/RowFinder.h"

#include "base/InParts.h"
#include "document/CellText.h"
#include "store/Values.h"

#include <algorithm>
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

// value / divisor as a decimal text without trailing zeros: 11494500 / 1000 -> "11494.5".
std::string decimal(int32_t value, int32_t divisor) {
    const int64_t v = value;
    std::string text = std::to_string(v / divisor);
    int64_t rest = (v < 0 ? -v : v) % divisor;
    if (rest == 0)
        return text;
    std::string fraction = std::to_string(rest + divisor).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (v < 0 && v / divisor == 0)
        text = "-" + text;
    return text + "." + fraction;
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
    m_text.clear();
    m_starts.clear();
    // Rows between two looks at the stop flag: a stop is seen within a millisecond or so.
    constexpr size_t kRowsPerLook = 4096;
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    // A large table is built in parts at once, one per processor, and the parts laid end to end.
    const size_t parts = std::min(partsFor(rows.size(), kRowsPerPart), std::max<size_t>(maxParts, 1));
    std::vector<Part> built(parts);
    runInParts(parts, [&](size_t p) {
        Part& part = built[p];
        const size_t from = rows.size() * p / parts, to = rows.size() * (p + 1) / parts;
        part.names.resize(m_columns.size());
        part.starts.reserve(to - from);
        part.text.reserve((to - from) * 64);
        for (size_t r = from; r < to; ++r) {
            if ((r - from) % kRowsPerLook == 0 && stopped())
                return;
            part.starts.push_back(part.text.size());
            appendRow(part, rows[r]);
        }
    });
    if (stopped())
        return false;
    size_t length = 0;
    for (const Part& part : built)
        length += part.text.size();
    m_text = std::move(built[0].text);
    m_starts = std::move(built[0].starts);
    m_text.reserve(length);
    m_starts.reserve(rows.size() + 1);
    for (size_t p = 1; p < parts; ++p) {
        const size_t offset = m_text.size();
        m_text += built[p].text;
        for (size_t start : built[p].starts)
            m_starts.push_back(start + offset);
    }
    m_starts.push_back(m_text.size());
    return true;
}

void RowFinder::appendNumberForms(Part& part, const ColumnDesc& c, int32_t value) const {
    if (c.grouped)
        appendCell(part.text, std::to_string(value));
    if (std::strcmp(c.name, "position") == 0) {
        // Satellite positions are tenths of a degree, east positive.
        appendCell(part.text, decimal(value < 0 ? -value : value, 10) + (value < 0 ? "w" : "e"));
        return;
    }
    if (c.slot == kFrequencySlot && c.type == ColumnType::Integer && c.attribute &&
        std::strstr(c.attribute, "frequency")) {
        // Satellite and cable frequencies are in kHz, terrestrial and ATSC ones in Hz.
        const bool kilohertz = m_kind == Kind::Satellite || m_kind == Kind::Cable;
        appendCell(part.text, decimal(value, kilohertz ? 1000 : 1000000));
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
            appendCell(part.text, foldCase(cellText(c, row, m_codes)));
            continue;
        }
        const std::string shown = cellText(c, row, m_codes);
        if (shown.empty())
            continue;
        appendCell(part.text, shown);
        int64_t value = 0;
        if (c.type == ColumnType::Integer && cellNumber(c, row, value))
            appendNumberForms(part, c, static_cast<int32_t>(value));
    }
}

std::vector<int> RowFinder::match(std::string_view needle) const {
    std::vector<int> rows;
    const size_t count = rowCount();
    if (needle.empty()) {
        rows.resize(count);
        for (size_t r = 0; r < count; ++r)
            rows[r] = static_cast<int>(r);
        return rows;
    }
    const std::string folded = foldCase(needle);
    const char* base = m_text.data();
    size_t pos = 0, row = 0;
    const size_t end = m_text.size();
    while (pos < end) {
        const void* hit = memmem(base + pos, end - pos, folded.data(), folded.size());
        if (!hit)
            break;
        const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - base);
        // Hits come in text order, so the row of this one lies at or after the row of the last:
        // found by steps that double from there, then a binary search within the last step. A
        // short needle hits almost every row, and then this costs a step or two per hit.
        size_t step = 1;
        while (row + step < count && m_starts[row + step] <= at)
            step *= 2;
        const auto first = m_starts.begin() + static_cast<std::ptrdiff_t>(row);
        const auto last = m_starts.begin() + static_cast<std::ptrdiff_t>(std::min(row + step, count) + 1);
        row = static_cast<size_t>(std::upper_bound(first, last, at) - m_starts.begin()) - 1;
        rows.push_back(static_cast<int>(row));
        pos = m_starts[row + 1];
        ++row;
    }
    return rows;
}

std::vector<int> RowFinder::match(std::string_view needle, const std::vector<int>& within) const {
    if (needle.empty())
        return match(needle);
    const std::string folded = foldCase(needle);
    std::vector<int> rows;
    for (int r : within) {
        if (r < 0 || static_cast<size_t>(r) >= rowCount())
            continue;
        const size_t from = m_starts[r];
        const size_t length = m_starts[r + 1] - from;
        if (memmem(m_text.data() + from, length, folded.data(), folded.size()))
            rows.push_back(r);
    }
    return rows;
}

} // namespace velmora
