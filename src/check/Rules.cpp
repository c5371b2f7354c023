/*
 * Holds the fixed data the check works from, namely the rules, the frequency bands and the symbol
 * rate ranges, with the lookups over them. The tables are compile-time constants, so the spans,
 * references and pointers handed out stay valid for the whole run. A rule is found by its position
 * in the table, while bands and rates are searched by kind. bandList turns the same band limits
 * into message text, so a changed limit reaches both the lookup and the wording.
 */
#include "check/Rules.h"

#include "store/Values.h"

#include <string>

namespace velmora {
namespace {

// The rules, their levels and where their limits come from. The code tables are the receiver's
// front-end parameters (the values its reader hands to the tuner, as Explanation.xml names them).
constexpr RuleInfo kRules[] = {
    {Rule::ReceiverSkips, "receiver-skips", Level::Error, Msg::msgChkReceiverSkips,
     "the receiver's reader skips a transponder without frequency, symbol rate (satellites, cables) "
     "or polarization (satellites); a 0 or negative frequency or symbol rate cannot be tuned"},
    {Rule::UnknownCode, "unknown-code", Level::Error, Msg::msgChkUnknownCode,
     "every code column holds one of the receiver's front-end codes (Explanation.xml names them); "
     "flags are a mask of four bits (0-15)"},
    {Rule::DuplicateTransponder, "duplicate-transponder", Level::Warning, Msg::msgChkDuplicateTransponder,
     "an exact duplicate is scanned twice by the receiver; the fix deletes the later copy"},
    {Rule::DuplicatePosition, "duplicate-position", Level::Error, Msg::msgChkDuplicatePosition,
     "the receiver keeps one transponder list per orbital position, so a second satellite at a "
     "position replaces or mixes with the first"},
    {Rule::DuplicateName, "duplicate-name", Level::Warning, Msg::msgChkDuplicateName,
     "cable networks and terrestrial or ATSC regions are offered by name; two of one name cannot be "
     "told apart in the receiver's scan setup"},
    {Rule::PositionRange, "position-range", Level::Error, Msg::msgChkPositionRange,
     "orbital positions are tenths of a degree, east positive, west negative, -1800 to 1800 "
     "(the lists write 180.0E of a second list as 1801); the fix writes the same place in that range"},
    {Rule::NamePosition, "name-position", Level::Warning, Msg::msgChkNamePosition,
     "a name that starts with or contains a position (\"19.2E\", \"30.0W\") names the satellite's "
     "place; the lists' second lists of a place differ from it by a few tenths, more is a mistake"},
    {Rule::FrequencyBand, "frequency-band", Level::Warning, Msg::msgChkFrequencyBand,
     "downlink and channel bands of each kind, see the band table"},
    {Rule::FrequencyUnit, "frequency-unit", Level::Warning, Msg::msgChkFrequencyUnit,
     "satellites and cables hold kHz, terrestrial and ATSC Hz; a value that lies in a band once "
     "multiplied or divided by 1000 (or 1 000 000) was given in another unit. The receiver divides a "
     "cable frequency of more than 6 digits by 10 until it has 6; the fix writes what it reads"},
    {Rule::SymbolRateRange, "symbol-rate-range", Level::Warning, Msg::msgChkSymbolRateRange,
     "satellites: 50 kS/s to 72 MS/s (narrow SCPC carriers of ETSI EN 302 307-1 up to a 72 MHz "
     "transponder); cables: 1 to 7.2 MS/s (ETSI EN 300 429 in an 8 MHz channel, ITU-T J.83 Annexes "
     "A to C)"},
    {Rule::SymbolRateUnit, "symbol-rate-unit", Level::Warning, Msg::msgChkSymbolRateUnit,
     "symbol rates are symbols per second; a value below 100 000 that is a plausible rate once "
     "multiplied by 1000 was given in kS/s, as listings print it"},
    {Rule::SystemModulation, "system-modulation", Level::Error, Msg::msgChkSystemModulation,
     "DVB-S (ETSI EN 300 421) has QPSK only and the FEC rates 1/2, 2/3, 3/4, 5/6, 7/8; 8PSK, 16APSK "
     "and 32APSK need DVB-S2, whose rates per modulation are those of ETSI EN 302 307-1 table 12 "
     "and EN 302 307-2 (a wrong rate is a warning: the tuner finds the right one itself)"},
    {Rule::MultistreamWithoutS2, "multistream-without-s2", Level::Error, Msg::msgChkMultistreamWithoutS2,
     "input stream ids and physical layer scrambling exist in DVB-S2 only (ETSI EN 302 307-1 5.1.6, "
     "5.5.4); the receiver ignores them on DVB-S"},
    {Rule::PlpOnDvbt, "plp-on-dvbt", Level::Error, Msg::msgChkPlpOnDvbt,
     "physical layer pipes exist in DVB-T2 only (ETSI EN 302 755); DVB-T (EN 300 744) has none"},
    {Rule::SameFrequencyNoId, "same-frequency-no-id", Level::Warning, Msg::msgChkSameFrequencyNoId,
     "transponders on one frequency (and polarization) are told apart by is_id, pls_mode, pls_code "
     "and t2mi_plp_id (satellites) or plp_id (terrestrial); without them the receiver tunes one "
     "signal twice"},
    {Rule::InactiveDuplicate, "inactive-duplicate", Level::Warning, Msg::msgChkInactiveDuplicate,
     "an inactive (commented-out) transponder equal to an active one of its entry is left over; the "
     "fix deletes it"},
};

// Bands per kind. Satellites: the space-to-Earth allocations of the ITU Radio Regulations
// (Article 5) for broadcasting and fixed satellites, with the amateur-satellite band at 10.45 GHz;
// cables: CENELEC EN 60728-1 (47 MHz to 1218 MHz); terrestrial: ITU-R BT.1306 and GE06 bands I, III
// and IV/V, band I up to 88 MHz (Italy's channel C) and band III from 167 MHz (China's plan, GY/T
// 306); ATSC: 47 CFR 73.603 broadcast channels and the CEA-542 cable plan up to 1002 MHz.
constexpr KindBand kBands[] = {
    {Kind::Satellite, "L", 1452000, 1559000, "ITU RR Art. 5: 1452-1492 MHz BSS (sound), 1518-1559 MHz MSS"},
    {Kind::Satellite, "S", 2500000, 2690000, "ITU RR Art. 5 and 5.418: 2500-2690 MHz BSS"},
    {Kind::Satellite, "C", 3400000, 4800000, "ITU RR Art. 5: 3400-4200 MHz and 4500-4800 MHz FSS"},
    {Kind::Satellite, "Ku", 10450000, 12750000,
     "ITU RR Art. 5: 10.7-12.75 GHz FSS/BSS, 10.45-10.5 GHz amateur-satellite"},
    {Kind::Satellite, "Ka", 17300000, 22000000,
     "ITU RR Art. 5: 17.3-17.8 GHz BSS, 17.7-21.2 GHz FSS, 21.4-22 GHz BSS"},
    {Kind::Cable, "cable", 47000, 1218000, "CENELEC EN 60728-1: 47-1218 MHz"},
    {Kind::Terrestrial, "VHF I", 47000000, 88000000, "ITU-R BT.1306, GE06: band I, to 88 MHz (channel C)"},
    {Kind::Terrestrial, "VHF III", 167000000, 230000000, "GE06 band III 174-230 MHz, China from 167 MHz"},
    {Kind::Terrestrial, "UHF", 470000000, 890000000, "GE06 bands IV/V 470-862 MHz, other regions to 890"},
    {Kind::Atsc, "VHF/UHF", 54000000, 1002000000,
     "47 CFR 73.603 (54-890 MHz), CEA-542 cable plan to 1002 MHz"},
};

// Limits are in symbols per second for both kinds. Terrestrial and ATSC have no row, which is how
// symbolRateRange comes to return nullptr for them.
constexpr SymbolRateRange kRates[] = {
    {Kind::Satellite, 50000, 72000000, "ETSI EN 302 307-1/-2"},
    {Kind::Cable, 1000000, 7200000, "ETSI EN 300 429, ITU-T J.83"},
};

// Writes a frequency in megahertz without trailing zeros. perMegahertz is the number of file units
// in one megahertz and must be a power of ten, and value must not be negative, or the digits of
// the fraction come out wrong.
std::string megahertz(int64_t value, int64_t perMegahertz) {
    // Dividing before the cast keeps the number small enough for 32 bits.
    std::string text = groupedNumber(static_cast<int32_t>(value / perMegahertz));
    const int64_t rest = value % perMegahertz;
    if (rest != 0) {
        // Adding perMegahertz puts a 1 in front that substr(1) drops again, which keeps the
        // leading zeros: with 1000 units, a rest of 50 becomes 1050, then "050", and ends as ".05"
        // rather than ".5".
        std::string fraction = std::to_string(rest + perMegahertz).substr(1);
        // The rest is not zero here, so at least one digit survives the trimming and no bare point
        // is left.
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return text;
}

} // namespace

std::span<const RuleInfo> ruleTable() {
    return kRules;
}

// The enum value is the index, so kRules must list the rules in exactly the order of Rule. A rule
// inserted in one place alone would give every later rule the wrong id, level and message.
const RuleInfo& ruleInfo(Rule rule) {
    return kRules[static_cast<int>(rule)];
}

// The match is exact, including case; an unknown id gives nullopt, which the caller has to handle.
std::optional<Rule> ruleById(std::string_view id) {
    for (const RuleInfo& r : kRules)
        if (id == r.id)
            return r.rule;
    return std::nullopt;
}

const char* levelName(Level level) {
    return level == Level::Error ? "error" : "warning";
}

std::span<const KindBand> bandTable() {
    return kBands;
}

// The frequency must be in the kind's file unit: 11494000 for a satellite lies in Ku, while 11494
// lies in no band and gives nullptr. The 64-bit parameter leaves room to try a value multiplied by
// 1000, which for 11494000 would overflow 32 bits. Bands of one kind do not overlap, so the first
// match is the sole one.
const KindBand* kindBandOf(Kind kind, int64_t frequency) {
    for (const KindBand& b : kBands)
        if (b.kind == kind && frequency >= b.low && frequency <= b.high)
            return &b;
    return nullptr;
}

std::string bandList(Kind kind) {
    // This has to agree with the units in kBands, kHz for satellites and cables and Hz for the
    // others; a wrong divisor would put the text off by a factor of 1000.
    const int64_t perMegahertz = (kind == Kind::Satellite || kind == Kind::Cable) ? 1000 : 1000000;
    std::string out;
    // Bands appear in table order, so kBands lists each kind from low to high. Terrestrial gives
    // 47 to 88, 167 to 230 and 470 to 890 MHz.
    for (const KindBand& b : kBands) {
        if (b.kind != kind)
            continue;
        if (!out.empty())
            out += ", ";
        out += megahertz(b.low, perMegahertz) + "\u2013" + megahertz(b.high, perMegahertz) + " MHz";
    }
    return out;
}

// Callers must test for nullptr before reading the limits.
const SymbolRateRange* symbolRateRange(Kind kind) {
    for (const SymbolRateRange& r : kRates)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

} // namespace velmora
