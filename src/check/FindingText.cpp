/*
 * Turns findings and rows into the text a user reads. findingMessage prepares the attribute name,
 * the values and the label of the other row, lets the finding's rule pick a catalogue text with
 * its arguments, and puts the finding's own transponder in front when asked. The smaller functions
 * supply those arguments from the kind's column tables and the slots of checkSlots. No state is
 * kept between calls, and a lookup that finds nothing gives an empty string, "?" or the bare
 * number.
 */
#include "check/FindingText.h"

#include "check/Checker.h"
#include "lang/Catalogue.h"
#include "store/Kind.h"
#include "store/Values.h"

#include <cstdlib>

namespace velmora {
namespace {

// The type test matters because slots are numbered per column type, so a text column may carry the
// same number. The result is never null, which lets callers build a std::string from it directly.
const char* attributeOf(const TableDesc& table, int slot) {
    for (const ColumnDesc& c : table.columns)
        if (c.type == ColumnType::Integer && c.slot == slot && c.attribute)
            return c.attribute;
    return "";
}

// Codes 0 to 10 index the array, so its order is the code order: 3 gives "3/4" and 10 gives "6/7".
// Code 15 stands apart from that run.
const char* fecName(int32_t code) {
    static const char* const names[] = {"Auto", "1/2", "2/3", "3/4",  "5/6", "7/8",
                                        "8/9",  "3/5", "4/5", "9/10", "6/7"};
    if (code >= 0 && code <= 10)
        return names[code];
    return code == 15 ? "None" : "?";
}

const char* modulationName(int32_t code) {
    static const char* const names[] = {"Auto", "QPSK", "8PSK", "QAM16", "16APSK", "32APSK"};
    return code >= 0 && code <= 5 ? names[code] : "?";
}

// The name of a satellite code as the code tables show it, else the built-in one.
std::string codeName(const CodeTables* codes, CodeTableId table, int32_t code, const char* builtIn) {
    // A missing table set, an unnamed code and an empty name all fall back to the built-in text.
    const std::string* name = codes ? codes->shownName(table, code) : nullptr;
    return name && !name->empty() ? *name : std::string(builtIn);
}

// Cables give 1 000 000 to 7 200 000; a kind without a rate range gives an empty string. Both
// limits must fit 32 bits for the casts.
std::string rateRange(Kind kind) {
    const SymbolRateRange* r = symbolRateRange(kind);
    if (!r)
        return {};
    return groupedNumber(static_cast<int32_t>(r->low)) + "\u2013" +
           groupedNumber(static_cast<int32_t>(r->high));
}

std::string otherEntry(const KindDesc& kind, const std::vector<EntryRow>& entries, int32_t id) {
    for (const EntryRow& e : entries)
        if (e.id == id)
            return entryLabel(kind, e);
    return {};
}

} // namespace

std::string attributeName(const KindDesc& kind, int slot) {
    return attributeOf(kind.transponder, slot);
}

std::string positionName(int32_t tenths) {
    // The sign is taken off first and comes back as the letter, so -5 gives "0.5W"; dividing -5
    // directly would lose it in the whole degrees. Zero counts as east.
    const int32_t a = std::abs(tenths);
    return std::to_string(a / 10) + "." + std::to_string(a % 10) + (tenths < 0 ? "W" : "E");
}

std::string transponderLabel(Kind kind, int32_t frequency, int polarization) {
    std::string text = groupedNumber(frequency);
    if (kind == Kind::Satellite) {
        static const char letters[] = {'H', 'V', 'L', 'R'};
        text += ' ';
        // Codes 0 to 3 have a letter, a higher code shows as its number so that a bad value stays
        // visible, and a negative one, meaning no polarization, becomes "?".
        if (polarization >= 0 && polarization <= 3)
            text += letters[polarization];
        else if (polarization >= 0)
            text += std::to_string(polarization);
        else
            text += '?';
    }
    return text;
}

std::string entryLabel(const KindDesc& kind, const EntryRow& entry) {
    if (!entry.texts[kNameSlot].empty())
        return entry.texts[kNameSlot];
    const CheckSlots& s = checkSlots(kind.kind);
    // has() keeps an unset position apart from a real 0, which would read "0.0E".
    if (s.position >= 0 && entry.ints.has(s.position))
        return positionName(entry.ints.get(s.position));
    return "?";
}

std::string valueText(const KindDesc& kind, int slot, int32_t value) {
    const CheckSlots& s = checkSlots(kind.kind);
    // Without the slot >= 0 test, a slot of -1 would match a column the kind lacks, since
    // checkSlots marks that with -1 too.
    if (slot >= 0 && (slot == s.frequency || slot == s.symbolRate))
        return groupedNumber(value);
    return std::to_string(value);
}

std::string findingMessage(const KindDesc& kind, const Finding& f, const std::vector<EntryRow>& entries,
                           bool withRow, const CodeTables* codes) {
    // Both lambdas look codes up through the satellite columns whatever kind is passed in.
    auto modulation = [&](int32_t code) {
        return codeName(codes, codeTableOf(kindDesc(Kind::Satellite).transponder, "modulation"), code,
                        modulationName(code));
    };
    auto fec = [&](int32_t code) {
        return codeName(codes, codeTableOf(kindDesc(Kind::Satellite).transponder, "fec_inner"), code,
                        fecName(code));
    };
    // A slot number has meaning only within its own table, so the table has to follow onEntry.
    const TableDesc& table = f.onEntry ? kind.entry : kind.transponder;
    const std::string attribute = f.slot >= 0 ? attributeOf(table, f.slot) : "";
    // Entry values skip valueText because it compares against transponder slots, and an entry slot
    // of equal number would get grouped digits.
    const std::string value = f.onEntry ? std::to_string(f.value) : valueText(kind, f.slot, f.value);
    const std::string suggestion =
        f.onEntry ? std::to_string(f.suggestion) : valueText(kind, f.slot, f.suggestion);
    const std::string other = transponderLabel(kind.kind, f.otherFrequency, f.otherPolarization);
    std::string body;
    switch (f.rule) {
    case Rule::ReceiverSkips:
        body = formatText(f.variant == 0 ? Msg::msgChkReceiverSkips : Msg::msgChkReceiverSkipsZero,
                          {attribute, value});
        break;
    case Rule::UnknownCode:
        body = formatText(Msg::msgChkUnknownCode, {attribute, value});
        break;
    case Rule::DuplicateTransponder:
    case Rule::SameFrequencyNoId:
    case Rule::InactiveDuplicate:
        // These three rules take the same arguments, so the rule table supplies the text.
        body = formatText(ruleInfo(f.rule).message, {attribute, value, other});
        break;
    case Rule::DuplicatePosition:
        body = formatText(Msg::msgChkDuplicatePosition,
                          {attribute, value, otherEntry(kind, entries, f.otherId)});
        break;
    case Rule::DuplicateName:
        body = formatText(Msg::msgChkDuplicateName, {attribute, value, otherEntry(kind, entries, f.otherId)});
        break;
    case Rule::PositionRange:
        body = formatText(Msg::msgChkPositionRange,
                          {attribute, value, suggestion + " (" + positionName(f.suggestion) + ")"});
        break;
    case Rule::NamePosition:
        body = formatText(Msg::msgChkNamePosition, {attribute, value + " (" + positionName(f.value) + ")",
                                                    positionName(f.suggestion)});
        break;
    case Rule::FrequencyBand:
        body = formatText(Msg::msgChkFrequencyBand, {attribute, value, bandList(kind.kind)});
        break;
    case Rule::FrequencyUnit:
        body = formatText(f.variant == 1 ? Msg::msgChkFrequencyUnitReceiver : Msg::msgChkFrequencyUnit,
                          {attribute, value, suggestion});
        break;
    case Rule::SymbolRateRange:
        body = formatText(Msg::msgChkSymbolRateRange, {attribute, value, rateRange(kind.kind)});
        break;
    case Rule::SymbolRateUnit:
        body = formatText(Msg::msgChkSymbolRateUnit, {attribute, value, suggestion});
        break;
    case Rule::SystemModulation:
        // The variant decides what value holds: a modulation code for 0, an FEC code otherwise.
        // Variant 1 also carries the modulation in suggestion.
        if (f.variant == 0)
            body = formatText(Msg::msgChkSystemModulation, {attribute, value, modulation(f.value)});
        else if (f.variant == 1)
            body = formatText(Msg::msgChkModulationFec, {attribute, fec(f.value), modulation(f.suggestion)});
        else
            body = formatText(Msg::msgChkDvbsFec, {attribute, fec(f.value)});
        break;
    case Rule::MultistreamWithoutS2:
        body = formatText(Msg::msgChkMultistreamWithoutS2, {attribute, value});
        break;
    case Rule::PlpOnDvbt:
        body = formatText(Msg::msgChkPlpOnDvbt, {attribute, value});
        break;
    }
    if (f.onEntry || !withRow)
        return body;
    const std::string label = transponderLabel(kind.kind, f.frequency, f.polarization);
    return formatText(f.inactive ? Msg::msgChkInactive : Msg::msgChkTransponder, {label}) + ": " + body;
}

} // namespace velmora
