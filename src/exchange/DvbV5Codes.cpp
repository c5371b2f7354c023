/*
 * Translates between DVBv5 value texts and the receiver's numeric codes by way of constant tables.
 * Each kind has a list of keys, and a key names its attribute, its conversion and, for coded
 * values, a value table. A reader finds the key for a kind first and then passes it to dvbv5Code;
 * a writer passes it to dvbv5Text. Searches are linear and take the first match, so row order
 * matters wherever a code or text occurs twice. The returned spans and pointers refer to static
 * data and stay valid for the whole run.
 */
#include "exchange/DvbV5Codes.h"

#include <strings.h>

namespace velmora {

namespace {

using Conv = DvbV5Conversion;

// The system codes count from 0 within a kind, so a code means nothing without its kind: 1 is
// DVBS2 for a satellite but DVBC/ANNEX_B for ATSC.
constexpr DvbV5System kSystems[] = {
    {"DVBS", Kind::Satellite, 0},     {"DVBS2", Kind::Satellite, 1},   {"DVBC/ANNEX_A", Kind::Cable, 0},
    {"DVBC/ANNEX_C", Kind::Cable, 1}, {"DVBT", Kind::Terrestrial, 0},  {"DVBT2", Kind::Terrestrial, 1},
    {"ATSC", Kind::Atsc, 0},          {"DVBC/ANNEX_B", Kind::Atsc, 1},
};

// ---- values shared by several kinds --------------------------------------------------------
constexpr DvbV5Value kInversion[] = {{"OFF", 0}, {"ON", 1}, {"AUTO", 2}};
// Satellite and cable FEC (both kinds use the same codes).
constexpr DvbV5Value kInnerFec[] = {{"AUTO", 0}, {"1/2", 1},  {"2/3", 2},  {"3/4", 3},
                                    {"5/6", 4},  {"7/8", 5},  {"8/9", 6},  {"3/5", 7},
                                    {"4/5", 8},  {"9/10", 9}, {"6/7", 10}, {"NONE", 15}};

// ---- satellites ----------------------------------------------------------------------------
constexpr DvbV5Value kPolarization[] = {{"HORIZONTAL", 0}, {"VERTICAL", 1}, {"LEFT", 2}, {"RIGHT", 3}};
// The automatic value is code 0 here, while other tables give AUTO another number, so a code must
// not be carried from one table to another.
constexpr DvbV5Value kSatModulation[] = {{"QPSK", 1},    {"PSK/8", 2},   {"QAM/16", 3},
                                         {"APSK/16", 4}, {"APSK/32", 5}, {"QAM/AUTO", 0}};
// The texts are the roll-off factor in hundredths: "35" is 0.35 and has code 0.
constexpr DvbV5Value kRolloff[] = {{"35", 0}, {"25", 1}, {"20", 2}, {"AUTO", 3}};
constexpr DvbV5Value kPilot[] = {{"OFF", 0}, {"ON", 1}, {"AUTO", 2}};
// Names stand before digits because a writer takes the first row with a code: 1 is written as
// GOLD, while both "GOLD" and "1" are read as 1.
constexpr DvbV5Value kPlsMode[] = {{"ROOT", 0}, {"GOLD", 1}, {"COMBO", 2}, {"0", 0}, {"1", 1}, {"2", 2}};

// STREAM_ID goes to is_id here but to plp_id for terrestrial transponders, which is why a key is
// looked up by kind.
constexpr DvbV5Key kSatKeys[] = {
    {"FREQUENCY", "frequency", Conv::Number, {}},
    {"SYMBOL_RATE", "symbol_rate", Conv::Number, {}},
    {"POLARIZATION", "polarization", Conv::Code, kPolarization},
    {"INNER_FEC", "fec_inner", Conv::Code, kInnerFec},
    {"MODULATION", "modulation", Conv::Code, kSatModulation},
    {"INVERSION", "inversion", Conv::Code, kInversion},
    {"ROLLOFF", "rolloff", Conv::Code, kRolloff},
    {"PILOT", "pilot", Conv::Code, kPilot},
    {"STREAM_ID", "is_id", Conv::Number, {}},
    {"PLS_CODE", "pls_code", Conv::Number, {}},
    {"PLS_MODE", "pls_mode", Conv::Code, kPlsMode},
};

// ---- cables --------------------------------------------------------------------------------
constexpr DvbV5Value kQam[] = {{"QAM/AUTO", 0}, {"QAM/16", 1},  {"QAM/32", 2},
                               {"QAM/64", 3},   {"QAM/128", 4}, {"QAM/256", 5}};
// Cable is the one kind whose frequency is scaled: 113000000 in the table is 113000 in the
// attribute. The symbol rate is taken over unscaled.
constexpr DvbV5Key kCableKeys[] = {
    {"FREQUENCY", "frequency", Conv::Thousandth, {}},   {"SYMBOL_RATE", "symbol_rate", Conv::Number, {}},
    {"INNER_FEC", "fec_inner", Conv::Code, kInnerFec},  {"MODULATION", "modulation", Conv::Code, kQam},
    {"INVERSION", "inversion", Conv::Code, kInversion},
};

// ---- terrestrial ---------------------------------------------------------------------------
constexpr DvbV5Value kBandwidth[] = {{"8000000", 0}, {"7000000", 1}, {"6000000", 2},  {"0", 3},
                                     {"5000000", 4}, {"1712000", 5}, {"10000000", 6}, {"AUTO", 3}};
constexpr DvbV5Value kConstellation[] = {
    {"QPSK", 0}, {"QAM/16", 1}, {"QAM/64", 2}, {"QAM/AUTO", 3}, {"QAM/256", 4}};
// NONE: no stream of that priority (the low-priority rate of a non-hierarchical multiplex); the
// receiver's own default covers it.
constexpr DvbV5Value kCodeRate[] = {{"1/2", 0}, {"2/3", 1},  {"3/4", 2},           {"5/6", 3},
                                    {"7/8", 4}, {"AUTO", 5}, {"6/7", 6},           {"8/9", 7},
                                    {"3/5", 8}, {"4/5", 9},  {"NONE", kLeftAbsent}};
// The codes follow no order of length (1/128 is 5, after AUTO), so neither they nor the rows can
// be compared to rank the intervals.
constexpr DvbV5Value kGuard[] = {{"1/32", 0}, {"1/16", 1},  {"1/8", 2},    {"1/4", 3},
                                 {"AUTO", 4}, {"1/128", 5}, {"19/128", 6}, {"19/256", 7}};
// Not in order of size either: 8K is 1, 4K is 3 and 1K is 4.
constexpr DvbV5Value kTransmission[] = {{"2K", 0}, {"8K", 1},  {"AUTO", 2}, {"4K", 3},
                                        {"1K", 4}, {"16K", 5}, {"32K", 6}};
// From "4" on, text and code differ: the text "4" is code 3, and 4 is AUTO. NONE is a real code
// here, unlike NONE among the code rates.
constexpr DvbV5Value kHierarchy[] = {{"NONE", 0}, {"1", 1}, {"2", 2}, {"4", 3}, {"AUTO", 4}};
// Both code rates share one table, so a NONE in either priority leaves its attribute out.
constexpr DvbV5Key kTerrKeys[] = {
    {"FREQUENCY", "centre_frequency", Conv::Number, {}},
    {"BANDWIDTH_HZ", "bandwidth", Conv::Code, kBandwidth},
    {"MODULATION", "constellation", Conv::Code, kConstellation},
    {"CODE_RATE_HP", "code_rate_hp", Conv::Code, kCodeRate},
    {"CODE_RATE_LP", "code_rate_lp", Conv::Code, kCodeRate},
    {"GUARD_INTERVAL", "guard_interval", Conv::Code, kGuard},
    {"TRANSMISSION_MODE", "transmission_mode", Conv::Code, kTransmission},
    {"HIERARCHY", "hierarchy_information", Conv::Code, kHierarchy},
    {"INVERSION", "inversion", Conv::Code, kInversion},
    {"STREAM_ID", "plp_id", Conv::Number, {}},
};

// ---- ATSC ----------------------------------------------------------------------------------
constexpr DvbV5Value kAtscModulation[] = {{"QAM/AUTO", 0}, {"QAM/16", 1},  {"QAM/32", 2}, {"QAM/64", 3},
                                          {"QAM/128", 4},  {"QAM/256", 5}, {"VSB/8", 6},  {"VSB/16", 7}};
// No system attribute is set through this list; the choice between ATSC and DVBC/ANNEX_B comes
// from DELIVERY_SYSTEM.
constexpr DvbV5Key kAtscKeys[] = {
    {"FREQUENCY", "frequency", Conv::Number, {}},
    {"MODULATION", "modulation", Conv::Code, kAtscModulation},
    {"INVERSION", "inversion", Conv::Code, kInversion},
};

// The lengths are compared first, since a string_view need not end in a zero byte; strncasecmp
// then stays within both texts, and a mere prefix such as "DVBS" for "DVBS2" does not match.
bool sameText(std::string_view a, const char* b) {
    const size_t n = std::char_traits<char>::length(b);
    return a.size() == n && strncasecmp(a.data(), b, n) == 0;
}

} // namespace

std::span<const DvbV5System> dvbv5Systems() {
    return kSystems;
}

std::span<const DvbV5Key> dvbv5Keys(Kind kind) {
    switch (kind) {
    case Kind::Satellite:
        return kSatKeys;
    case Kind::Cable:
        return kCableKeys;
    case Kind::Terrestrial:
        return kTerrKeys;
    case Kind::Atsc:
        return kAtscKeys;
    }
    // Reached only by a value outside the four kinds; the empty span makes a search over it find
    // nothing.
    return {};
}

// The pointer leads into the kind's static table, so callers may keep it and must not free it.
const DvbV5Key* findDvbV5Key(Kind kind, std::string_view key) {
    for (const DvbV5Key& k : dvbv5Keys(kind))
        if (sameText(key, k.key))
            return &k;
    return nullptr;
}

// The result can be kLeftAbsent, which is a match but no code to store; callers have to tell it
// from both a real code and an empty result. Keys without a value table give nothing for any text.
std::optional<int32_t> dvbv5Code(const DvbV5Key& key, std::string_view text) {
    for (const DvbV5Value& v : key.values)
        if (sameText(text, v.text))
            return v.code;
    return std::nullopt;
}

// With two texts for one code the earlier row wins: bandwidth code 3 gives "0", never "AUTO".
const char* dvbv5Text(const DvbV5Key& key, int32_t code) {
    for (const DvbV5Value& v : key.values)
        if (v.code == code)
            return v.text;
    return nullptr;
}

// A negative code is treated like an absent one. Terrestrial with no system gives "DVBT", ATSC
// with 1 gives "DVBC/ANNEX_B", and satellite with 2 gives nullptr, as no row has it.
const char* dvbv5SystemText(Kind kind, std::optional<int32_t> system) {
    // An absent system: satellites and cables read it as 0; a terrestrial transponder is tried as
    // DVB-T first.
    const int32_t wanted = system.value_or(0) < 0 ? 0 : system.value_or(0);
    for (const DvbV5System& s : kSystems)
        if (s.kind == kind && s.system == wanted)
            return s.text;
    return nullptr;
}

const char* dvbv5Folder(Kind kind) {
    switch (kind) {
    case Kind::Satellite:
        return "dvb-s";
    case Kind::Cable:
        return "dvb-c";
    case Kind::Terrestrial:
        return "dvb-t";
    case Kind::Atsc:
        return "atsc";
    }
    return "";
}

} // namespace velmora
