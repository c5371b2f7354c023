/*
 * Judges rows of transponder lists against what a receiver accepts and returns the problems as
 * findings, some with a ready fix. A full run goes entry by entry: the entry's own values, then
 * each transponder alone, then transponders sharing a frequency and polarization, and finally the
 * entries against one another. Attributes are reached through slot numbers looked up once per kind
 * and kept in function-local statics, where a negative slot means the kind lacks that attribute.
 * The checks append to a vector the caller owns and leave the data unchanged. Rows marked inactive
 * are judged only as copies of active ones.
 */
#include "check/Checker.h"

#include "store/Values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmora {
namespace {

// Gives -1 both for an attribute the table lacks and for one whose column is not an integer, so
// the callers' test for a slot of 0 or more covers both cases.
int slotOf(const TableDesc& table, const char* attribute) {
    const ColumnDesc* c = findColumnByAttribute(table, attribute);
    return c && c->type == ColumnType::Integer ? c->slot : -1;
}

// Looks every attribute up by name for any kind; those a kind does not have come out as -1, and
// the checks use that to leave out what does not apply. The active flag is the exception: its slot
// comes straight from the table description.
CheckSlots slotsFor(Kind kind) {
    const KindDesc& d = kindDesc(kind);
    const TableDesc& t = d.transponder;
    CheckSlots s;
    s.frequency = slotOf(t, kind == Kind::Terrestrial ? "centre_frequency" : "frequency");
    s.symbolRate = slotOf(t, "symbol_rate");
    s.polarization = slotOf(t, "polarization");
    s.fec = slotOf(t, "fec_inner");
    s.system = slotOf(t, "system");
    s.modulation = slotOf(t, "modulation");
    s.isId = slotOf(t, "is_id");
    s.plsMode = slotOf(t, "pls_mode");
    s.plsCode = slotOf(t, "pls_code");
    s.t2miPlp = slotOf(t, "t2mi_plp_id");
    s.active = t.activeSlot;
    s.position = slotOf(d.entry, "position");
    s.flags = slotOf(d.entry, "flags");
    return s;
}

// The codes the receiver's front end knows, per kind and attribute.
struct CodeSet {
    // Only the first count elements of values belong to the set. The array has a fixed size of 16
    // and its unused tail is zero-filled, so count has to be kept in step when a code is added.
    Kind kind;
    const char* attribute;
    std::array<int8_t, 16> values;
    int count;
};
constexpr CodeSet kCodes[] = {
    {Kind::Satellite, "polarization", {0, 1, 2, 3}, 4},
    {Kind::Satellite, "fec_inner", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15}, 12},
    {Kind::Satellite, "system", {0, 1}, 2},
    {Kind::Satellite, "modulation", {0, 1, 2, 3, 4, 5}, 6},
    {Kind::Satellite, "inversion", {0, 1, 2}, 3},
    {Kind::Satellite, "rolloff", {0, 1, 2, 3}, 4},
    {Kind::Satellite, "pilot", {0, 1, 2}, 3},
    {Kind::Satellite, "pls_mode", {0, 1, 2}, 3},
    {Kind::Cable, "fec_inner", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15}, 12},
    {Kind::Cable, "modulation", {0, 1, 2, 3, 4, 5, 6}, 7},
    {Kind::Cable, "system", {0, 1}, 2},
    {Kind::Terrestrial, "bandwidth", {0, 1, 2, 3, 4, 5, 6}, 7},
    {Kind::Terrestrial, "constellation", {0, 1, 2, 3, 4}, 5},
    {Kind::Terrestrial, "system", {-1, 0, 1}, 3},
    {Kind::Terrestrial, "code_rate_hp", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10},
    {Kind::Terrestrial, "code_rate_lp", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10},
    {Kind::Terrestrial, "guard_interval", {0, 1, 2, 3, 4, 5, 6, 7}, 8},
    {Kind::Terrestrial, "transmission_mode", {0, 1, 2, 3, 4, 5, 6}, 7},
    {Kind::Terrestrial, "hierarchy_information", {0, 1, 2, 3, 4}, 5},
    {Kind::Terrestrial, "inversion", {0, 1, 2}, 3},
    {Kind::Atsc, "modulation", {0, 1, 2, 3, 4, 5, 6, 7}, 8},
};
constexpr int32_t kFlagsMask = 15; // network scan, BAT, ONIT, skip known NITs

struct SlotCodes {
    int slot;
    const CodeSet* codes;
};

// Resolves the attribute names to slots once, so that checking a row needs no string lookups. The
// stored pointers refer to elements of the constant table kCodes and stay valid for the life of
// the program. An attribute that is no integer column of the kind's table is left out.
std::vector<SlotCodes> codeSlotsFor(Kind kind) {
    std::vector<SlotCodes> out;
    for (const CodeSet& c : kCodes)
        if (c.kind == kind)
            if (const int slot = slotOf(kindDesc(kind).transponder, c.attribute); slot >= 0)
                out.push_back({slot, &c});
    return out;
}

// Built on the first call and shared afterwards. The initializers have to stand in the order of
// kindIndex, because the result is picked by that index; a new kind needs its line at the matching
// place.
const std::vector<SlotCodes>& codeSlots(Kind kind) {
    static const std::array<std::vector<SlotCodes>, kKindCount> all = {
        codeSlotsFor(Kind::Atsc), codeSlotsFor(Kind::Cable), codeSlotsFor(Kind::Satellite),
        codeSlotsFor(Kind::Terrestrial)};
    return all[kindIndex(kind)];
}

// Looks at count elements and no further. For fec_inner, 15 is found as the twelfth element, while
// 11 matches nothing and is reported by the caller as unknown.
bool knownCode(const CodeSet& set, int32_t value) {
    for (int i = 0; i < set.count; ++i)
        if (set.values[i] == value)
            return true;
    return false;
}

// Satellite codes.
constexpr int32_t kDvbS = 0, kDvbS2 = 1;
constexpr int32_t k8psk = 2, k16apsk = 4, k32apsk = 5;
constexpr int32_t kFecAuto = 0;
// FEC codes: 1 1/2, 2 2/3, 3 3/4, 4 5/6, 5 7/8, 6 8/9, 7 3/5, 8 4/5, 9 9/10, 10 6/7, 15 none.
bool dvbsRate(int32_t fec) {
    return fec == 0 || (fec >= 1 && fec <= 5) || fec == 15;
}
// The rates of ETSI EN 302 307-1 (and -2 where our codes have them) per modulation.
bool dvbs2Rate(int32_t modulation, int32_t fec) {
    if (fec == kFecAuto || fec == 15)
        return true;
    switch (modulation) {
    case k8psk:
        return fec == 7 || fec == 2 || fec == 3 || fec == 4 || fec == 6 || fec == 9;
    case k16apsk:
        return fec == 7 || fec == 2 || fec == 3 || fec == 8 || fec == 4 || fec == 6 || fec == 9;
    case k32apsk:
        return fec == 2 || fec == 3 || fec == 8 || fec == 4 || fec == 6 || fec == 9;
    // Modulation codes without a case of their own also land here, so for them only 7/8 (5) and
    // 6/7 (10) are refused.
    default: // QPSK, auto
        return fec != 5 && fec != 10;
    }
}

bool isSatelliteModulationOfS2(int32_t modulation) {
    return modulation == k8psk || modulation == k16apsk || modulation == k32apsk;
}

// Fills what findings about a transponder have in common; the caller adds slot, value, variant and
// fix. The level comes from the rule and may be overridden afterwards. A missing frequency is
// recorded as 0, and a missing polarization leaves the field at its default.
Finding rowFinding(Rule rule, const EntryRow& entry, const TransponderRow& row, const CheckSlots& s) {
    Finding f;
    f.rule = rule;
    f.level = ruleInfo(rule).level;
    f.entryId = entry.id;
    f.transponderId = row.id;
    f.frequency = row.ints.valueOrZero(s.frequency);
    // The finding holds the polarization in eight bits, so a wild value is clamped to -1..127
    // first; a plain cast could turn 256 into 0 and show it as a valid code.
    if (s.polarization >= 0 && row.ints.has(s.polarization))
        f.polarization = static_cast<int8_t>(std::clamp(row.ints.get(s.polarization), -1, 127));
    f.inactive = !(row.ints.has(s.active) && row.ints.get(s.active));
    return f;
}

// The value is narrowed to 32 bits without a check, so callers pass only values that fit. The safe
// flag is true where the code derives one definite value and false where another correction is
// just as possible.
Fix setTo(int slot, int64_t value, bool safe) {
    Fix fix;
    fix.action = Fix::Action::SetValue;
    fix.slot = static_cast<int8_t>(slot);
    fix.value = static_cast<int32_t>(value);
    fix.safe = safe;
    return fix;
}

bool fits(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

// The frequency a value most likely means when it lies in no band: given in another unit.
std::optional<int64_t> frequencyInOtherUnit(Kind kind, int64_t f) {
    const bool kilohertz = kind == Kind::Satellite || kind == Kind::Cable;
    const int64_t up[] = {1000, kilohertz ? 0 : 1000000};
    for (int64_t factor : up)
        if (factor && f > 0 && fits(f * factor) && kindBandOf(kind, f * factor))
            return f * factor;
    // Division is tried only when nothing is lost by it; a value that is not a multiple of 1000 is
    // not rounded into a band.
    if (kilohertz && f % 1000 == 0 && kindBandOf(kind, f / 1000))
        return f / 1000;
    return std::nullopt;
}

// Adds at most one finding: a unit error when a plausible intended value is found, otherwise a
// band error without a fix. The row must have a frequency; checkTransponder calls this only when
// there is one above 0.
void checkFrequency(const KindDesc& kind, const EntryRow& entry, const TransponderRow& row,
                    const CheckSlots& s, std::vector<Finding>& out) {
    const int32_t f = row.ints.get(s.frequency);
    // This comes before the band test, so a cable value of seven digits or more is reported by its
    // length alone. 3460000 becomes 346000 after one division, and 346000000 becomes 346000 after
    // three.
    if (kind.kind == Kind::Cable && f >= 1000000) {
        // The receiver divides a cable frequency of more than six digits by 10 until it has six.
        int32_t read = f;
        while (read >= 1000000)
            read /= 10;
        Finding x = rowFinding(Rule::FrequencyUnit, entry, row, s);
        x.variant = 1;
        x.slot = static_cast<int8_t>(s.frequency);
        x.value = f;
        x.suggestion = read;
        x.fix = setTo(s.frequency, read, true);
        out.push_back(x);
        return;
    }
    if (kindBandOf(kind.kind, f))
        return;
    if (const std::optional<int64_t> meant = frequencyInOtherUnit(kind.kind, f)) {
        Finding x = rowFinding(Rule::FrequencyUnit, entry, row, s);
        x.slot = static_cast<int8_t>(s.frequency);
        x.value = f;
        x.suggestion = static_cast<int32_t>(*meant);
        x.fix = setTo(s.frequency, *meant, true);
        out.push_back(x);
        return;
    }
    Finding x = rowFinding(Rule::FrequencyBand, entry, row, s);
    x.slot = static_cast<int8_t>(s.frequency);
    x.value = f;
    out.push_back(x);
}

// Kinds without a symbol rate range are left alone. The value is held in 64 bits so that
// multiplying it by 1000 cannot overflow.
void checkSymbolRate(const KindDesc& kind, const EntryRow& entry, const TransponderRow& row,
                     const CheckSlots& s, std::vector<Finding>& out) {
    const SymbolRateRange* range = symbolRateRange(kind.kind);
    if (!range)
        return;
    const int64_t v = row.ints.get(s.symbolRate);
    if (v >= range->low && v <= range->high)
        return;
    // Catches a rate given in thousands: 27500 gives 27500000, which is suggested if it lies in
    // the range. Both bounds are tested on the product, so a number that would still be out of
    // range falls through to the plain range finding.
    if (v < 100000 && v * 1000 >= range->low && v * 1000 <= range->high) {
        Finding x = rowFinding(Rule::SymbolRateUnit, entry, row, s);
        x.slot = static_cast<int8_t>(s.symbolRate);
        x.value = static_cast<int32_t>(v);
        x.suggestion = static_cast<int32_t>(v * 1000);
        x.fix = setTo(s.symbolRate, v * 1000, true);
        out.push_back(x);
        return;
    }
    Finding x = rowFinding(Rule::SymbolRateRange, entry, row, s);
    x.slot = static_cast<int8_t>(s.symbolRate);
    x.value = static_cast<int32_t>(v);
    out.push_back(x);
}

// Adds at most one finding about system, modulation and FEC, and independently of it one about
// multistream values. Because the first three cases exclude one another, a row with an S2
// modulation under DVB-S is told only to change its system; its FEC is judged under the new system
// at the next check.
void checkSatelliteSystem(const EntryRow& entry, const TransponderRow& row, const CheckSlots& s,
                          std::vector<Finding>& out) {
    // What the receiver reads when the attribute is absent: DVB-S, QPSK, FEC auto.
    const int32_t system = row.ints.has(s.system) ? row.ints.get(s.system) : kDvbS;
    const int32_t modulation = row.ints.has(s.modulation) ? row.ints.get(s.modulation) : 1;
    const int32_t fec = row.ints.has(s.fec) ? row.ints.get(s.fec) : kFecAuto;
    if (system == kDvbS && isSatelliteModulationOfS2(modulation)) {
        Finding x = rowFinding(Rule::SystemModulation, entry, row, s);
        x.slot = static_cast<int8_t>(s.system);
        x.value = modulation;
        x.fix = setTo(s.system, kDvbS2, true);
        out.push_back(x);
    } else if (system == kDvbS && !dvbsRate(fec)) {
        Finding x = rowFinding(Rule::SystemModulation, entry, row, s);
        x.level = Level::Warning;
        x.variant = 2;
        x.slot = static_cast<int8_t>(s.fec);
        x.value = fec;
        // Not marked safe: auto is accepted for either system, but the row may just as well have
        // the right rate and the wrong system.
        x.fix = setTo(s.fec, kFecAuto, false);
        out.push_back(x);
    } else if (system == kDvbS2 && !dvbs2Rate(modulation, fec)) {
        Finding x = rowFinding(Rule::SystemModulation, entry, row, s);
        x.level = Level::Warning;
        x.variant = 1;
        x.slot = static_cast<int8_t>(s.fec);
        x.value = fec;
        x.suggestion = modulation;
        x.fix = setTo(s.fec, kFecAuto, false);
        out.push_back(x);
    }
    if (system != kDvbS)
        return;
    // An attribute counts as set only when it differs from the value that stands for none, -1 for
    // is_id and 0 for pls_code; files that write these values out are not reported.
    const auto stray = [&](int slot, int32_t none) {
        return slot >= 0 && row.ints.has(slot) && row.ints.get(slot) != none;
    };
    // is_id takes precedence, so a row with both values set gets one finding, which points at
    // is_id. The fix is the same for either, namely the change of system to DVB-S2.
    const int slot = stray(s.isId, -1) ? s.isId : stray(s.plsCode, 0) ? s.plsCode : -1;
    if (slot < 0)
        return;
    Finding x = rowFinding(Rule::MultistreamWithoutS2, entry, row, s);
    x.slot = static_cast<int8_t>(slot);
    x.value = row.ints.get(slot);
    x.fix = setTo(s.system, kDvbS2, false);
    out.push_back(x);
}

// ---- groups of one frequency ----------------------------------------------------------------

// A row's content as written, apart from its active flag and comment.
bool sameContent(const KindDesc& kind, const TransponderRow& a, const TransponderRow& b, int activeSlot) {
    for (const ColumnDesc& c : kind.transponder.columns) {
        if (c.type != ColumnType::Integer || c.slot == activeSlot)
            continue;
        // A column that is written in any case makes no difference between absent and 0, so both
        // compare equal. For the other columns presence counts too: an absent value and an
        // explicit 0 are different content.
        if (c.write == WriteRule::Always) {
            if (a.ints.valueOrZero(c.slot) != b.ints.valueOrZero(c.slot))
                return false;
        } else if (a.ints.has(c.slot) != b.ints.has(c.slot) ||
                   (a.ints.has(c.slot) && a.ints.get(c.slot) != b.ints.get(c.slot))) {
            return false;
        }
    }
    return a.extra == b.extra;
}

// What tells transponders of one frequency apart for the receiver.
struct StreamId {
    int32_t v[4];
    bool operator==(const StreamId&) const = default;
};

// Absent attributes take the defaults given here, so a satellite row without is_id and one with
// is_id -1 get the same id. Kinds without stream attributes return one constant id, which makes
// all rows of a frequency equal in this respect.
StreamId streamIdOf(Kind kind, const TransponderRow& row, const CheckSlots& s) {
    // A terrestrial list names a frequency once per system to try (DVB-T, then DVB-T2).
    if (kind == Kind::Terrestrial)
        return {{plpIdOf(row), row.ints.has(s.system) ? row.ints.get(s.system) : -1, 0, 0}};
    if (kind != Kind::Satellite)
        return {{0, 0, 0, 0}};
    const auto value = [&](int slot, int32_t absent) {
        return row.ints.has(slot) ? row.ints.get(slot) : absent;
    };
    // pls_mode: the receiver turns Root codes into Gold ones, so only the mode of a code counts.
    return {{value(s.isId, -1), value(s.plsMode, 1), value(s.plsCode, 0), value(s.t2miPlp, -1)}};
}

bool kindTellsStreamsApart(Kind kind) {
    return kind == Kind::Satellite || kind == Kind::Terrestrial;
}

// Packs the frequency above the low eight bits of the polarization, so that sorting by key orders
// by frequency first: 11747000 with polarization 1 gives 11747000 * 256 + 1 = 3007232001. The
// casts through uint32_t keep a negative value from spreading its sign over the upper bits. Absent
// values count as 0.
uint64_t groupKey(const TransponderRow& row, const CheckSlots& s) {
    const uint64_t f = static_cast<uint32_t>(row.ints.valueOrZero(s.frequency));
    const uint64_t p =
        s.polarization >= 0 ? static_cast<uint32_t>(row.ints.valueOrZero(s.polarization)) & 0xff : 0;
    return (f << 8) | p;
}

bool isActive(const TransponderRow& row, int activeSlot) {
    return row.ints.has(activeSlot) && row.ints.get(activeSlot) != 0;
}

// Expects the indices of rows sharing one groupKey, in ascending order, so that a finding lands on
// the later row and names an earlier one as the other. A single row has nothing to be compared
// with.
void checkGroup(const KindDesc& kind, const EntryRow& entry, std::span<const uint32_t> group,
                const CheckSlots& s, std::vector<Finding>& out) {
    const auto& rows = entry.transponders;
    if (group.size() < 2)
        return;
    // Active rows by stream id (first seen first), each later one compared with the earlier ones of
    // its id: equal content is a duplicate, anything else a second signal the receiver cannot tell
    // apart. Groups are small (a frequency with its streams); the comparisons stay within an id.
    std::vector<std::pair<StreamId, uint32_t>> seen;
    std::vector<uint32_t> actives;
    for (uint32_t i : group) {
        const TransponderRow& row = rows[i];
        if (!isActive(row, s.active))
            continue;
        actives.push_back(i);
        const StreamId id = streamIdOf(kind.kind, row, s);
        const TransponderRow* first = nullptr;
        const TransponderRow* equal = nullptr;
        size_t compared = 0;
        for (const auto& [otherId, j] : seen) {
            if (!(otherId == id))
                continue;
            if (!first)
                first = &rows[j];
            // A frequency held thousands of times over is compared with its first rows only.
            if (++compared <= 64 && sameContent(kind, rows[j], row, s.active)) {
                equal = &rows[j];
                break;
            }
        }
        // Cable and ATSC lists name one frequency with each modulation (or symbol rate) to try:
        // the receiver tunes each in turn, so only an exact copy is worth a word there.
        const bool newId = first == nullptr;
        if (!equal && !kindTellsStreamsApart(kind.kind))
            first = nullptr;
        if (equal || first) {
            const TransponderRow& other = equal ? *equal : *first;
            Finding x =
                rowFinding(equal ? Rule::DuplicateTransponder : Rule::SameFrequencyNoId, entry, row, s);
            // Set here because group findings come out in frequency order; checkAll uses the index
            // to sort them back among the findings of their rows.
            x.rowIndex = i;
            x.otherId = other.id;
            x.otherFrequency = other.ints.valueOrZero(s.frequency);
            if (s.polarization >= 0 && other.ints.has(s.polarization))
                x.otherPolarization =
                    static_cast<int8_t>(std::clamp(other.ints.get(s.polarization), -1, 127));
            // Only an exact copy gets a fix, as deleting it loses no signal. Rows that differ in
            // content get none, since either of them may be the one to keep.
            if (equal) {
                x.fix.action = Fix::Action::DeleteTransponder;
                x.fix.safe = true;
            }
            out.push_back(x);
        }
        if (newId && seen.size() < 4096)
            seen.emplace_back(id, i);
    }
    // Inactive rows are measured against active ones only, so copies among inactive rows alone are
    // not reported.
    if (actives.empty())
        return;
    for (uint32_t i : group) {
        const TransponderRow& row = rows[i];
        if (isActive(row, s.active))
            continue;
        size_t compared = 0;
        // Stops at the first active row with equal content, so an inactive row gets at most one
        // finding. The limit of 64 comparisons keeps a frequency with thousands of rows from
        // costing quadratic time.
        for (uint32_t j : actives) {
            if (++compared > 64)
                break;
            if (!sameContent(kind, rows[j], row, s.active))
                continue;
            Finding x = rowFinding(Rule::InactiveDuplicate, entry, row, s);
            x.rowIndex = i;
            x.otherId = rows[j].id;
            x.otherFrequency = rows[j].ints.valueOrZero(s.frequency);
            // Equal content includes the polarization, so the row's own value, already clamped,
            // serves for the other row too.
            x.otherPolarization = x.polarization;
            x.fix.action = Fix::Action::DeleteTransponder;
            x.fix.safe = true;
            out.push_back(x);
            break;
        }
    }
}

// ---- entries ---------------------------------------------------------------------------------

// The position a satellite's name gives ("19.2E", "30.0W", "0.8 W", "13°E"), in tenths of a degree.
std::optional<int32_t> positionInName(std::string_view name) {
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' ||
            (i > 0 &&
             ((name[i - 1] >= '0' && name[i - 1] <= '9') || name[i - 1] == '.' || name[i - 1] == ',')))
            continue;
        size_t j = i;
        int32_t whole = 0;
        // Reads up to four digits although three are the most allowed; the fourth is what shows
        // that the number is too long, and it bounds whole so that a long run of digits cannot
        // overflow it.
        while (j < name.size() && j - i < 4 && name[j] >= '0' && name[j] <= '9')
            whole = whole * 10 + (name[j++] - '0');
        if (j - i > 3 || (j < name.size() && name[j] >= '0' && name[j] <= '9'))
            continue;
        int32_t tenths = 0;
        if (j + 1 < name.size() && (name[j] == '.' || name[j] == ',') && name[j + 1] >= '0' &&
            name[j + 1] <= '9') {
            tenths = name[j + 1] - '0';
            j += 2;
            if (j < name.size() && name[j] >= '0' && name[j] <= '9')
                continue; // "1.25" is no position
        }
        while (j < name.size() && name[j] == ' ')
            ++j;
        // The degree sign is two bytes in UTF-8, hence the step of 2. substr is valid here even at
        // the end of the name, because j never exceeds its size.
        if (name.substr(j, 2) == "\xc2\xb0") // a degree sign
            j += 2;
        if (j >= name.size() || (name[j] != 'E' && name[j] != 'W'))
            continue;
        // The letter ends a word: "13E", not "13Eutelsat".
        if (j + 1 < name.size() &&
            ((name[j + 1] >= 'a' && name[j + 1] <= 'z') || (name[j + 1] >= 'A' && name[j + 1] <= 'Z')))
            continue;
        if (whole > 180)
            continue;
        const int32_t value = whole * 10 + tenths;
        return name[j] == 'E' ? value : -value;
    }
    return std::nullopt;
}

Finding entryFinding(Rule rule, const EntryRow& entry) {
    Finding f;
    f.rule = rule;
    f.level = ruleInfo(rule).level;
    f.onEntry = true;
    f.entryId = entry.id;
    return f;
}

// A position written in -1800..1800: the same direction.
int32_t normalPosition(int32_t p) {
    int32_t q = ((p % 3600) + 3600) % 3600;
    return q > kPositionLimit ? q - 3600 : q;
}

} // namespace

// The slots are looked up on the first call and the reference stays valid for the life of the
// program. As in codeSlots, the initializers must follow the order of kindIndex.
const CheckSlots& checkSlots(Kind kind) {
    static const std::array<CheckSlots, kKindCount> all = {
        slotsFor(Kind::Atsc), slotsFor(Kind::Cable), slotsFor(Kind::Satellite), slotsFor(Kind::Terrestrial)};
    return all[kindIndex(kind)];
}

// Meant for terrestrial rows only, since the slot is that of the terrestrial table. That table has
// to declare plp_id: the column found is dereferenced directly.
int32_t plpIdOf(const TransponderRow& row) {
    // plp_id has a column of its own; -1 when the row has none.
    static const int slot = findColumnByAttribute(kindDesc(Kind::Terrestrial).transponder, "plp_id")->slot;
    return row.ints.has(slot) ? row.ints.get(slot) : -1;
}

// Judges one active row by itself, without looking at its neighbours, which is why a single row
// can be checked again after an edit. It does not set rowIndex; a caller that needs it, such as
// checkAll, fills it in.
void checkTransponder(const KindDesc& kind, const EntryRow& entry, const TransponderRow& row,
                      std::vector<Finding>& out) {
    const CheckSlots& s = checkSlots(kind.kind);
    if (!isActive(row, s.active))
        return;
    // A value the receiver needs: missing (it skips the row) or 0 or less (it cannot tune it).
    bool tunable = true;
    for (int slot : {s.frequency, s.symbolRate, s.polarization}) {
        if (slot < 0)
            continue;
        const bool missing = !row.ints.has(slot);
        // Polarization is only required to be present, because 0 is one of its valid codes;
        // frequency and symbol rate must be above 0.
        if (!missing && (slot == s.polarization || row.ints.get(slot) > 0))
            continue;
        Finding x = rowFinding(Rule::ReceiverSkips, entry, row, s);
        x.variant = missing ? 0 : 1;
        x.slot = static_cast<int8_t>(slot);
        x.value = row.ints.valueOrZero(slot);
        out.push_back(x);
        if (slot == s.frequency)
            tunable = false;
    }
    for (const SlotCodes& c : codeSlots(kind.kind)) {
        if (!row.ints.has(c.slot) || knownCode(*c.codes, row.ints.get(c.slot)))
            continue;
        Finding x = rowFinding(Rule::UnknownCode, entry, row, s);
        x.slot = static_cast<int8_t>(c.slot);
        x.value = row.ints.get(c.slot);
        out.push_back(x);
    }
    // Without a usable frequency the band check would have no value to read or would report the
    // same problem twice. The symbol rate is guarded in the same way below.
    if (tunable)
        checkFrequency(kind, entry, row, s, out);
    if (s.symbolRate >= 0 && row.ints.has(s.symbolRate) && row.ints.get(s.symbolRate) > 0)
        checkSymbolRate(kind, entry, row, s, out);
    if (kind.kind == Kind::Satellite)
        checkSatelliteSystem(entry, row, s, out);
    // Only an explicit system of 0 counts. A row that leaves the system out or gives -1 does not
    // claim DVB-T, and a plp_id of 0 is not held against it either.
    if (kind.kind == Kind::Terrestrial && row.ints.has(s.system) && row.ints.get(s.system) == 0) {
        if (const int32_t plp = plpIdOf(row); plp > 0) {
            Finding x = rowFinding(Rule::PlpOnDvbt, entry, row, s);
            x.slot = static_cast<int8_t>(s.system);
            x.value = plp;
            // Either value may be the wrong one (a DVB-T multiplex with a stray plp_id): the user decides.
            x.fix = setTo(s.system, 1, false);
            out.push_back(x);
        }
    }
}

// Compares only the rows whose indices are passed, so a caller working on part of an entry has to
// pass all rows of a frequency to get complete findings. The findings come out in key order, not
// in row order.
void checkTransponderGroups(const KindDesc& kind, const EntryRow& entry, std::span<const uint32_t> rows,
                            std::vector<Finding>& out) {
    const CheckSlots& s = checkSlots(kind.kind);
    const auto& t = entry.transponders;
    // Rows by (frequency, polarization), in row order within one key; a table in order needs no sort.
    std::vector<std::pair<uint64_t, uint32_t>> keyed;
    keyed.reserve(rows.size());
    bool inOrder = true;
    for (uint32_t i : rows) {
        keyed.emplace_back(groupKey(t[i], s), i);
        // Pairs compare by key and then by index, so plain std::sort is enough to keep row order
        // within a key, and equal keys with ascending indices already count as in order.
        if (keyed.size() > 1 && keyed[keyed.size() - 2] > keyed.back())
            inOrder = false;
    }
    if (!inOrder)
        std::sort(keyed.begin(), keyed.end());
    std::vector<uint32_t> group;
    for (size_t a = 0; a < keyed.size();) {
        size_t b = a + 1;
        while (b < keyed.size() && keyed[b].first == keyed[a].first)
            ++b;
        if (b - a > 1) {
            group.clear();
            for (size_t i = a; i < b; ++i)
                group.push_back(keyed[i].second);
            checkGroup(kind, entry, group, s, out);
        }
        a = b;
    }
}

void checkTransponderGroups(const KindDesc& kind, const EntryRow& entry, std::vector<Finding>& out) {
    std::vector<uint32_t> all(entry.transponders.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint32_t>(i);
    checkTransponderGroups(kind, entry, all, out);
}

// The flags are checked for every kind that has them, the position for satellites only. Any bit
// above the lowest four is unknown: flags of 17 are reported because 17 & ~15 is 16.
void checkEntry(const KindDesc& kind, const EntryRow& entry, std::vector<Finding>& out) {
    const CheckSlots& s = checkSlots(kind.kind);
    if (s.flags >= 0 && entry.ints.has(s.flags) && (entry.ints.get(s.flags) & ~kFlagsMask) != 0) {
        Finding x = entryFinding(Rule::UnknownCode, entry);
        x.slot = static_cast<int8_t>(s.flags);
        x.value = entry.ints.get(s.flags);
        out.push_back(x);
    }
    if (kind.kind != Kind::Satellite || s.position < 0 || !entry.ints.has(s.position))
        return;
    const int32_t p = entry.ints.get(s.position);
    // Widened to 64 bits before std::abs, as the absolute value of the smallest 32-bit number does
    // not fit in 32 bits. The return below keeps the name from being compared with a position
    // already known to be out of range.
    if (std::abs(static_cast<int64_t>(p)) > kPositionLimit + kPositionSlack) {
        Finding x = entryFinding(Rule::PositionRange, entry);
        x.slot = static_cast<int8_t>(s.position);
        x.value = p;
        x.suggestion = normalPosition(p);
        x.fix = setTo(s.position, x.suggestion, true);
        out.push_back(x);
        return;
    }
    if (const std::optional<int32_t> named = positionInName(entry.texts[kNameSlot])) {
        // The difference is normalized so that positions on both sides of 180 degrees count as
        // close: 1799 in the name and -1799 in the entry differ by 3598, which becomes -2. No fix
        // is offered, as either the name or the position may be wrong.
        if (std::abs(normalPosition(*named - p)) > kPositionSlack) {
            Finding x = entryFinding(Rule::NamePosition, entry);
            x.slot = static_cast<int8_t>(s.position);
            x.value = p;
            x.suggestion = *named;
            out.push_back(x);
        }
    }
}

// Sorts indices instead of entries, so that equal keys become neighbours and the list itself stays
// as it is. Satellites are compared by position, the other kinds by name.
void checkEntryList(const KindDesc& kind, const std::vector<EntryRow>& entries, std::vector<Finding>& out) {
    const CheckSlots& s = checkSlots(kind.kind);
    std::vector<uint32_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    const bool byPosition = kind.kind == Kind::Satellite && s.position >= 0;
    const auto key = [&](uint32_t i) -> std::pair<int64_t, std::string_view> {
        const EntryRow& e = entries[i];
        if (byPosition)
            return {e.ints.has(s.position) ? int64_t(e.ints.get(s.position)) : INT64_MIN, {}};
        return {0, e.texts[kNameSlot]};
    };
    // The stable sort keeps list order within equal keys, so the first entry of a group is the
    // earliest in the list. Each later one is reported with that entry as the other: of three
    // equal entries, the second and third get a finding.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    for (size_t a = 0; a < order.size();) {
        size_t b = a + 1;
        while (b < order.size() && key(order[b]) == key(order[a]))
            ++b;
        const EntryRow& first = entries[order[a]];
        const bool counts = byPosition ? first.ints.has(s.position) : !first.texts[kNameSlot].empty();
        for (size_t i = a + 1; i < b && counts; ++i) {
            Finding x =
                entryFinding(byPosition ? Rule::DuplicatePosition : Rule::DuplicateName, entries[order[i]]);
            x.otherId = first.id;
            if (byPosition) {
                x.slot = static_cast<int8_t>(s.position);
                x.value = first.ints.get(s.position);
            }
            out.push_back(x);
        }
        a = b;
    }
}

// Returns the findings entry by entry, and within an entry its own first, then those of its
// transponders in row order. What concerns entries among themselves follows at the very end.
std::vector<Finding> checkAll(const KindDesc& kind, const KindData& data) {
    std::vector<Finding> out;
    std::vector<Finding> groups;
    for (const EntryRow& entry : data.entries) {
        checkEntry(kind, entry, out);
        // Marks where the rows' findings begin, so that the sort below leaves the entry's own
        // findings and those of earlier entries in place.
        const size_t first = out.size();
        for (size_t i = 0; i < entry.transponders.size(); ++i) {
            const size_t before = out.size();
            checkTransponder(kind, entry, entry.transponders[i], out);
            for (size_t k = before; k < out.size(); ++k)
                out[k].rowIndex = static_cast<uint32_t>(i);
        }
        groups.clear();
        checkTransponderGroups(kind, entry, groups);
        if (!groups.empty()) {
            // Into row order: the rows' own findings are in it already.
            out.insert(out.end(), groups.begin(), groups.end());
            // Has to be stable: the group findings were appended last, so for one row they come
            // after what checkTransponder found.
            std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                             [](const Finding& a, const Finding& b) { return a.rowIndex < b.rowIndex; });
        }
    }
    checkEntryList(kind, data.entries, out);
    return out;
}

// Tells whether two findings belong to the same place, whatever their rules. onEntry is compared
// as well, so a finding about an entry is kept apart from one about a transponder.
bool sameRow(const Finding& a, const Finding& b) {
    return a.entryId == b.entryId && a.transponderId == b.transponderId && a.onEntry == b.onEntry;
}

} // namespace velmora
