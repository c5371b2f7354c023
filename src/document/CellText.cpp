#include "document/CellText.h"

#include "store/Values.h"

namespace velmora {
namespace {

std::string number(const ColumnDesc& c, int32_t v) {
    return c.grouped ? groupedNumber(v) : std::to_string(v);
}

// Lower case of one code point of the ranges foldCase names.
char32_t lower(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c < 0xC0)
        return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    // Latin Extended-A pairs capitals and small letters: even/odd, but odd/even from U+0139 to U+0148
    // and from U+0179 to U+017E; U+0130, U+0138, U+0149 and U+017F stand alone.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c % 2 == 0) ? c + 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x178)
        return 0xFF;
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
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

std::string foldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++i;
            continue;
        }
        // Two-byte sequences hold every letter folded here; anything else is copied as it stands.
        if ((b & 0xE0) == 0xC0 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            const char32_t c = (char32_t(b & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            appendUtf8(out, lower(c));
            i += 2;
            continue;
        }
        out += text[i];
        ++i;
    }
    return out;
}

} // namespace velmora
