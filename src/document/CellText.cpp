#include "document/CellText.h"

#include "store/Values.h"

#include <climits>
#include <cstdint>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>

namespace velmora {
namespace {

std::string number(const ColumnDesc& c, int32_t v) {
    return c.grouped ? groupedNumber(v) : std::to_string(v);
}

// The text of a cell of either row. An entry passes its transponder count and its texts; a
// transponder passes null for both, as its table has neither a count nor a text column.
template <typename Row>
std::string textOf(const ColumnDesc& c, const Row& row, const int32_t* count, const std::string* texts,
                   const CodeTables& codes) {
    switch (c.type) {
    case ColumnType::Identity:
        return std::to_string(row.id);
    case ColumnType::Count:
        return count ? number(c, *count) : std::string();
    case ColumnType::Integer:
        return row.ints.has(c.slot) ? number(c, row.ints.get(c.slot)) : std::string();
    case ColumnType::Text:
        return texts ? texts[c.slot] : std::string();
    case ColumnType::Comment:
        return row.comment;
    case ColumnType::Lookup:
        return row.ints.has(c.slot) ? codes.lookup(c.codeTable, row.ints.get(c.slot), c.size) : std::string();
    case ColumnType::Boolean:
        return {};
    }
    return {};
}

// The integer behind a cell of either row; count as for textOf.
template <typename Row>
bool numberOf(const ColumnDesc& c, const Row& row, const int32_t* count, int64_t& value) {
    switch (c.type) {
    case ColumnType::Identity:
        value = row.id;
        return true;
    case ColumnType::Count:
        if (count == nullptr)
            return false;
        value = *count;
        return true;
    case ColumnType::Integer:
    case ColumnType::Boolean:
        if (!row.ints.has(c.slot))
            return false;
        value = row.ints.get(c.slot);
        return true;
    case ColumnType::Text:
    case ColumnType::Comment:
    case ColumnType::Lookup:
        return false;
    }
    return false;
}

} // namespace

std::string cellText(const ColumnDesc& c, const EntryRow& row, const CodeTables& codes) {
    return textOf(c, row, &row.count, row.texts, codes);
}

std::string cellText(const ColumnDesc& c, const TransponderRow& row, const CodeTables& codes) {
    return textOf(c, row, nullptr, nullptr, codes);
}

bool cellNumber(const ColumnDesc& c, const EntryRow& row, int64_t& value) {
    return numberOf(c, row, &row.count, value);
}

bool cellNumber(const ColumnDesc& c, const TransponderRow& row, int64_t& value) {
    return numberOf(c, row, nullptr, value);
}

namespace {

// ICU's case map for full case folding, one per thread: a map is not to be shared while in use.
UCaseMap* foldMap() {
    struct Map {
        UCaseMap* map = nullptr;
        Map() {
            UErrorCode status = U_ZERO_ERROR;
            map = ucasemap_open(nullptr, U_FOLD_CASE_DEFAULT, &status);
            if (U_FAILURE(status))
                map = nullptr;
        }
        ~Map() {
            if (map)
                ucasemap_close(map);
        }
    };
    thread_local const Map map;
    return map.map;
}

} // namespace

std::string foldCase(std::string_view text) {
    // Most names and every number are ASCII: those are folded here, without a call into ICU.
    size_t ascii = 0;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80)
        ++ascii;
    std::string out(text);
    for (size_t i = 0; i < ascii; ++i)
        if (out[i] >= 'A' && out[i] <= 'Z')
            out[i] = static_cast<char>(out[i] + 32);
    if (ascii == text.size())
        return out;
    UCaseMap* map = foldMap();
    if (!map || text.size() > size_t(INT32_MAX / 4))
        return out;
    // Folding may lengthen a text (ß is ss, ŉ is ʼn); the first try leaves room for most of that.
    const auto rest = text.substr(ascii);
    std::string folded(rest.size() + rest.size() / 2 + 8, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucasemap_utf8FoldCase(map, folded.data(), static_cast<int32_t>(folded.size()),
                                           rest.data(), static_cast<int32_t>(rest.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        folded.assign(static_cast<size_t>(length), '\0');
        status = U_ZERO_ERROR;
        length = ucasemap_utf8FoldCase(map, folded.data(), length, rest.data(),
                                       static_cast<int32_t>(rest.size()), &status);
    }
    if (U_FAILURE(status))
        return out;
    folded.resize(static_cast<size_t>(length));
    out.resize(ascii);
    out += folded;
    return out;
}

} // namespace velmora
