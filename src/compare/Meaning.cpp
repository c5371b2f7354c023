/*
 * Turns stored rows into the values the receiver would use, so that comparing and merging see
 * meaning instead of spelling. Integer slots that aren't set fall back to a table of defaults per
 * kind. The extra text is split by parseExtra into names and values, and extraValue adds defaults
 * for a few known names; differingExtra compares through both, and sameExtra rests on it. The
 * other functions supply the slots that form a transponder's identity, names for slots, and
 * tolerances in the unit of each kind.
 */
#include "compare/Meaning.h"

#include <algorithm>
#include <optional>

namespace velmora {
namespace {

// The receiver's value for an absent transponder attribute, per integer slot; slots that are always
// written read as 0 when absent.
constexpr int32_t kSatDefaults[] = {0, 0, 0, 0, 0, 1, -1, -1, -1, 1, 0, -1, 4096, 2, 2, 0, 0};
// Indexed by slot like the table above: inserting or dropping a value shifts the default of each
// slot behind it.
constexpr int32_t kCableDefaults[] = {0, 0, 0, 3, 0, 0, 2};
constexpr int32_t kTerrDefaults[] = {0, 3, 3, -1, 5, 5, 4, 2, 4, 2, 0, 0};
constexpr int32_t kAtscDefaults[] = {0, 0, 0, 0, 2};

// Attributes kept in the extra text whose absence the receiver reads as a value.
struct ExtraDefault {
    Kind kind;
    const char* name;
    const char* value;
};
constexpr ExtraDefault kExtraDefaults[] = {
    {Kind::Terrestrial, "plp_id", "0"},
    {Kind::Atsc, "inversion", "2"},
    {Kind::Atsc, "system", "0"},
};

// Null means the name has no default for this kind, which extraValue turns into "no value".
const char* extraDefault(Kind kind, std::string_view name) {
    for (const ExtraDefault& d : kExtraDefaults)
        if (d.kind == kind && name == d.name)
            return d.value;
    return nullptr;
}

// A slot beyond the end of its kind's table reads as 0.
int32_t transponderDefault(Kind kind, int slot) {
    switch (kind) {
    case Kind::Satellite:
        return slot < int(std::size(kSatDefaults)) ? kSatDefaults[slot] : 0;
    case Kind::Cable:
        return slot < int(std::size(kCableDefaults)) ? kCableDefaults[slot] : 0;
    case Kind::Terrestrial:
        return slot < int(std::size(kTerrDefaults)) ? kTerrDefaults[slot] : 0;
    case Kind::Atsc:
        return slot < int(std::size(kAtscDefaults)) ? kAtscDefaults[slot] : 0;
    }
    return 0;
}

const char* slotName(const TableDesc& table, int slot) {
    // Integer and Boolean columns share one slot numbering, while text columns count their own;
    // without the type test, a text column with the same number could answer.
    for (const ColumnDesc& c : table.columns)
        if ((c.type == ColumnType::Integer || c.type == ColumnType::Boolean) && c.slot == slot)
            return c.attribute ? c.attribute : c.name;
    return "?";
}

// An extra value as the receiver reads it: the written value, or the default of a known attribute.
std::optional<std::string> extraValue(Kind kind,
                                      const std::vector<std::pair<std::string, std::string>>& pairs,
                                      const std::string& name) {
    // The first pair of that name wins when an attribute is repeated.
    for (const auto& [n, v] : pairs)
        if (n == name)
            return v;
    if (const char* d = extraDefault(kind, name))
        return std::string(d);
    // Kept apart from an empty string, so an attribute written as "" differs from one that is
    // absent and has no default.
    return std::nullopt;
}

} // namespace

int32_t effectiveValue(Kind kind, const TransponderRow& row, int slot) {
    // Only an absent slot takes the default. Satellite slot 5 reads as 1 when absent, but a
    // written 0 stays 0.
    if (!row.ints.has(slot))
        return transponderDefault(kind, slot);
    // For cable, 474000000 becomes 474000 after three cuts, and 1234567 becomes 123456, the last
    // digit dropped without rounding.
    int32_t value = row.ints.get(slot);
    // A cable frequency of more than six digits is read as kHz by cutting digits away.
    if (kind == Kind::Cable && slot == kFrequencySlot)
        while (value > 999999)
            value /= 10;
    return value;
}

// Entries have no table of defaults: an absent slot reads as 0 for each kind.
int32_t effectiveValue(Kind, const EntryRow& row, int slot) {
    return row.ints.valueOrZero(slot);
}

bool isActive(Kind kind, const TransponderRow& row) {
    const int slot = kindDesc(kind).transponder.activeSlot;
    return row.ints.has(slot) && row.ints.get(slot) != 0;
}

std::vector<std::pair<std::string, std::string>> parseExtra(std::string_view extra) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < extra.size()) {
        while (i < extra.size() && blank(extra[i]))
            ++i;
        if (i >= extra.size())
            break;
        // For the text a="1" b='x y' this loop yields a with 1 and b with x y. If no quote follows
        // the equals sign at once, as in a=1, the remaining text becomes one pair with an empty
        // name and parsing stops.
        const size_t eq = extra.find('=', i);
        if (eq == std::string_view::npos || eq + 1 >= extra.size() ||
            (extra[eq + 1] != '"' && extra[eq + 1] != '\'')) {
            pairs.emplace_back(std::string(), std::string(extra.substr(i)));
            break;
        }
        const char quote = extra[eq + 1];
        // Only the quote that opened the value closes it, so the other sort may appear inside.
        const size_t end = extra.find(quote, eq + 2);
        if (end == std::string_view::npos) {
            pairs.emplace_back(std::string(), std::string(extra.substr(i)));
            break;
        }
        std::string_view name = extra.substr(i, eq - i);
        while (!name.empty() && blank(name.back()))
            name.remove_suffix(1);
        pairs.emplace_back(std::string(name), std::string(extra.substr(eq + 2, end - eq - 2)));
        i = end + 1;
    }
    return pairs;
}

std::vector<std::string> differingExtra(Kind kind, std::string_view a, std::string_view b) {
    std::vector<std::string> names;
    if (a == b)
        return names;
    const auto pa = parseExtra(a);
    const auto pb = parseExtra(b);
    // The names of both sides, sorted and without repeats, so an attribute missing on one side is
    // looked at too and the result comes out in name order.
    std::vector<std::string> all;
    for (const auto& p : pa)
        all.push_back(p.first);
    for (const auto& p : pb)
        all.push_back(p.first);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (const std::string& name : all) {
        if (name.empty()) {
            // A malformed rest compares as written.
            auto rest = [](const auto& pairs) {
                std::string r;
                for (const auto& p : pairs)
                    if (p.first.empty())
                        r += p.second;
                return r;
            };
            if (rest(pa) != rest(pb))
                names.push_back(name);
            continue;
        }
        // A terrestrial plp_id="0" against no plp_id at all compares equal here, since extraValue
        // fills in the default.
        if (extraValue(kind, pa, name) != extraValue(kind, pb, name))
            names.push_back(name);
    }
    return names;
}

bool sameExtra(Kind kind, std::string_view a, std::string_view b) {
    return a == b || differingExtra(kind, a, b).empty();
}

int32_t extraInteger(std::string_view extra, std::string_view name, int32_t fallback) {
    // A cheap test that spares parsing when the name occurs nowhere in the text.
    if (extra.find(name) == std::string_view::npos)
        return fallback;
    for (const auto& [n, v] : parseExtra(extra))
        if (n == name) {
            int64_t value = 0;
            bool negative = false;
            size_t i = 0;
            if (i < v.size() && (v[i] == '-' || v[i] == '+'))
                negative = v[i++] == '-';
            // An empty value, or a sign with nothing behind it, is not a number.
            if (i == v.size())
                return fallback;
            for (; i < v.size(); ++i) {
                // The size is tested before each new digit, so value stays far below the int64_t
                // limit however long the text is. One character that isn't a digit, as in 12a,
                // gives the fallback.
                if (v[i] < '0' || v[i] > '9' || value > 0x7fffffff)
                    return fallback;
                value = value * 10 + (v[i] - '0');
            }
            // The limit is on the digits without their sign, so -2147483648 gives the fallback
            // too.
            if (value > 0x7fffffff)
                return fallback;
            return static_cast<int32_t>(negative ? -value : value);
        }
    return fallback;
}

// Matching compares these values in this order and stores them in Keyed::identity, so the list has
// to fit there.
std::vector<int> identitySlots(Kind kind) {
    if (kind == Kind::Satellite)
        return {2, 8, 9, 10, 11}; // polarization, is_id, pls_mode, pls_code, t2mi_plp_id
    return {};
}

int32_t transponderPlp(Kind kind, const TransponderRow& row) {
    if (kind != Kind::Terrestrial)
        return 0;
    // plp_id has a column; the receiver reads an absent one as 0.
    static const int slot = findColumnByAttribute(kindDesc(Kind::Terrestrial).transponder, "plp_id")->slot;
    return row.ints.valueOrZero(slot);
}

int32_t defaultTolerance(Kind kind) {
    return kind == Kind::Satellite ? 2000 : 0;
}

int64_t toleranceInKindUnits(Kind kind, int64_t khz) {
    // A tolerance of 500 kHz becomes 500000 here; other kinds keep the number as given.
    if (kind == Kind::Terrestrial || kind == Kind::Atsc)
        return khz * 1000;
    return khz;
}

const char* transponderSlotName(Kind kind, int slot) {
    return slotName(kindDesc(kind).transponder, slot);
}

const char* entryIntSlotName(Kind kind, int slot) {
    return slotName(kindDesc(kind).entry, slot);
}

const char* entryTextSlotName(Kind kind, int slot) {
    // Searches text columns only, as their slot numbers overlap those of the integer columns.
    for (const ColumnDesc& c : kindDesc(kind).entry.columns)
        if (c.type == ColumnType::Text && c.slot == slot)
            return c.attribute ? c.attribute : c.name;
    return "?";
}

} // namespace velmora
