/*
 * Reads, writes and compares a transponder's attributes by name, whether the kind stores them in
 * an integer slot or in row.extra, a string of ' name="value"' pieces. Reading and writing both
 * ask the kind's columns first and turn to the kept string when no column has the name. Kept
 * attributes are found by text search, which relies on that exact form.
 */
#include "exchange/TransponderAttributes.h"

#include <algorithm>
#include <charconv>

namespace velmora {

namespace {

// Where ' name="' starts in kept attributes, or npos.
size_t keptStart(std::string_view extra, std::string_view attribute) {
    // The blank in front keeps a name from matching the tail of a longer one: plp_id is not found
    // inside t2mi_plp_id. The result is the index of that blank, so an erase from there takes the
    // separator along.
    size_t at = 0;
    while ((at = extra.find(attribute, at)) != std::string_view::npos) {
        const bool blankBefore = at > 0 && extra[at - 1] == ' ';
        const size_t after = at + attribute.size();
        if (blankBefore && extra.substr(after, 2) == "=\"")
            return at - 1;
        at = after;
    }
    return std::string_view::npos;
}

// The attributes other formats fill that a kind may have no column for.
std::vector<std::string_view> keptAttributes(Kind kind) {
    switch (kind) {
    case Kind::Terrestrial:
        return {"plp_id"};
    case Kind::Atsc:
        return {"system"};
    default:
        return {};
    }
}

} // namespace

std::optional<int32_t> transponderAttribute(const KindDesc& kind, const TransponderRow& row,
                                            std::string_view attribute) {
    if (const ColumnDesc* c = findColumnByAttribute(kind.transponder, attribute)) {
        if (!row.ints.has(c->slot))
            return std::nullopt;
        return row.ints.get(c->slot);
    }
    const std::string_view extra = row.extra.view();
    const size_t at = keptStart(extra, attribute);
    if (at == std::string_view::npos)
        return std::nullopt;
    // Skips the blank, the name and the two characters '="'. For ' plp_id="5"' found at 0 this is
    // 0 + 1 + 6 + 2 = 9, the index of the 5.
    const size_t from = at + 1 + attribute.size() + 2;
    const size_t to = extra.find('"', from);
    if (to == std::string_view::npos)
        return std::nullopt;
    int32_t value = 0;
    // The whole text between the quotes must be a decimal int32_t; an empty, overflowing or partly
    // numeric value such as 5x counts as absent.
    const auto [end, ec] = std::from_chars(extra.data() + from, extra.data() + to, value);
    if (ec != std::errc() || end != extra.data() + to)
        return std::nullopt;
    return value;
}

void setTransponderAttribute(const KindDesc& kind, TransponderRow& row, std::string_view attribute,
                             int32_t value) {
    if (const ColumnDesc* c = findColumnByAttribute(kind.transponder, attribute)) {
        row.ints.set(c->slot, value);
        return;
    }
    std::string extra = row.extra.str();
    const size_t at = keptStart(extra, attribute);
    if (at != std::string::npos) {
        // Without a closing quote everything from the blank to the end goes. The new value is
        // appended last, so replacing an attribute can change the order of the kept ones.
        const size_t close = extra.find('"', at + 1 + attribute.size() + 2);
        extra.erase(at, close == std::string::npos ? std::string::npos : close + 1 - at);
    }
    extra += ' ';
    extra += attribute;
    extra += "=\"";
    extra += std::to_string(value);
    extra += '"';
    row.extra = std::move(extra);
}

bool sameTransponder(const KindDesc& kind, const TransponderRow& a, const TransponderRow& b) {
    for (const ColumnDesc& c : kind.transponder.columns) {
        if (!c.attribute || c.type != ColumnType::Integer)
            continue;
        // Presence is compared before the value: an absent attribute differs from a stored 0.
        if (a.ints.has(c.slot) != b.ints.has(c.slot))
            return false;
        if (a.ints.has(c.slot) && a.ints.get(c.slot) != b.ints.get(c.slot))
            return false;
    }
    return a.extra == b.extra;
}

std::vector<std::string> transponderAttributeNames(const KindDesc& kind) {
    std::vector<const ColumnDesc*> written;
    for (const ColumnDesc& c : kind.transponder.columns)
        if (c.attribute && c.writePos >= 0)
            written.push_back(&c);
    // Columns with equal writePos keep their table order.
    std::stable_sort(written.begin(), written.end(),
                     [](const ColumnDesc* x, const ColumnDesc* y) { return x->writePos < y->writePos; });
    std::vector<std::string> names;
    for (const ColumnDesc* c : written)
        names.emplace_back(c->attribute);
    for (std::string_view kept : keptAttributes(kind.kind))
        if (!findColumnByAttribute(kind.transponder, kept))
            names.emplace_back(kept);
    return names;
}

} // namespace velmora
