#include "store/Kind.h"

#include "store/Rows.h"

#include <iterator>
#include <string_view>

namespace velmora {
namespace {

using CT = ColumnType;
using WR = WriteRule;
using CI = CodeTableId;
constexpr auto L = Align::Left;
constexpr auto R = Align::Right;
constexpr auto C = Align::Center;

// Shorthands that keep the tables below one line a column.
constexpr ColumnDesc id(const char* n) {
    return {n, CT::Identity, nullptr, WR::Never, -1, 0, CI::None, false, R, false, -1, -1};
}
constexpr ColumnDesc text(const char* n, const char* attr, WR w, int slot, int size, Align a, int pos) {
    return {n, CT::Text, attr, w, int8_t(slot), int16_t(size), CI::None, false, a, false, -1, int8_t(pos)};
}
constexpr ColumnDesc num(const char* n, const char* attr, WR w, int slot, bool grouped, int pos,
                         const char* caption = nullptr) {
    return {n, CT::Integer, attr, w, int8_t(slot), 0, CI::None, grouped, R, false, -1, int8_t(pos), caption};
}
constexpr ColumnDesc code(const char* n, const char* attr, WR w, int slot, CI t, Align a, int pos,
                          const char* caption = nullptr) {
    return {n, CT::Integer, attr, w, int8_t(slot), 0, t, false, a, false, -1, int8_t(pos), caption};
}
constexpr ColumnDesc active(const char* n, int slot, int def) {
    return {n, CT::Boolean, nullptr, WR::Never, int8_t(slot), 0, CI::None, false, C, false, int8_t(def), -1};
}
constexpr ColumnDesc lookup(const char* n, int keySlot, int size, CI t) {
    return {n, CT::Lookup, nullptr, WR::Never, int8_t(keySlot), int16_t(size), t, false, L, false, -1, -1};
}
constexpr ColumnDesc count(const char* n) {
    return {n, CT::Count, nullptr, WR::Never, -1, 0, CI::None, false, R, false, -1, -1};
}
constexpr ColumnDesc comment(const char* n, int size) {
    return {n, CT::Comment, nullptr, WR::Never, -1, int16_t(size), CI::None, false, L, false, -1, -1};
}

// Transponder attributes are written only when present: the receiver reads a missing one with a
// default of its own, often not 0 (a missing terrestrial system means "try DVB-T, then DVB-T2").
// Only those it needs to accept a transponder at all are written as 0 when absent.

// ---- satellites ----------------------------------------------------------------------------
constexpr ColumnDesc kSatColumns[] = {
    id("IDSat"),
    text("name", "name", WR::Always, 0, 160, L, 0),
    code("flags", "flags", WR::Always, 0, CI::stblFlag, R, 1),
    num("position", "position", WR::Always, 1, false, 2),
    lookup("FlagsLookup", 0, 40, CI::stblFlag),
    count("STransCount"),
    comment("CommentSat", 100),
};

constexpr ColumnDesc kSTransColumns[] = {
    id("IDTrans"),
    active("MyActive", 16, -1),
    num("frequency", "frequency", WR::Always, 0, true, 0),
    num("symbol_rate", "symbol_rate", WR::Always, 1, true, 1),
    code("polarization", "polarization", WR::Always, 2, CI::stblPolar, L, 2),
    code("fec_inner", "fec_inner", WR::WhenPresent, 3, CI::stblFEC, R, 3),
    code("system", "system", WR::WhenPresent, 4, CI::stblSys, R, 4),
    code("modulation", "modulation", WR::WhenPresent, 5, CI::stblMod, L, 5),
    num("onid", "onid", WR::WhenPresent, 6, true, 6),
    num("tsid", "tsid", WR::WhenPresent, 7, true, 7),
    num("is_id", "is_id", WR::WhenPresent, 8, true, 8),
    num("pls_code", "pls_code", WR::WhenPresent, 10, true, 10),
    code("pls_mode", "pls_mode", WR::WhenPresent, 9, CI::stblPLSM, C, 9),
    num("t2mi_plp_id", "t2mi_plp_id", WR::WhenPresent, 11, true, 11),
    num("t2mi_pid", "t2mi_pid", WR::WhenPresent, 12, true, 12),
    code("Inverze", "inversion", WR::WhenPresent, 14, CI::stblInv, R, 14),
    code("RollOff", "rolloff", WR::WhenPresent, 15, CI::stblRoll, R, 15),
    code("Pilot", "pilot", WR::WhenPresent, 13, CI::stblPilot, R, 13),
    lookup("PolarLookup", 2, 20, CI::stblPolar),
    lookup("FECLookup", 3, 20, CI::stblFEC),
    lookup("SystemLookup", 4, 10, CI::stblSys),
    lookup("ModLookup", 5, 10, CI::stblMod),
    lookup("PLSModeLookup", 9, 10, CI::stblPLSM),
    lookup("InverzeLookup", 14, 10, CI::stblInv),
    lookup("RollOffLookup", 15, 10, CI::stblRoll),
    lookup("PilotLookup", 13, 10, CI::stblPilot),
    comment("MyComment", 200),
};
constexpr const char* kSScan[] = {"frequency", "symbol_rate", "polarization", "fec_inner",
                                  "system",    "modulation",  "onid",         "tsid",
                                  "is_id",     "pls_code",    "pls_mode",     "t2mi_plp_id",
                                  "t2mi_pid",  "pilot",       "inversion",    "rolloff"};
// Frequency, polarization, then every other written attribute in written order.
constexpr int8_t kSKey[] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// ---- cables --------------------------------------------------------------------------------
constexpr ColumnDesc kCableColumns[] = {
    id("IDCable"),
    text("CName", "name", WR::Always, 0, 160, L, 0),
    code("CFlags", "flags", WR::Always, 0, CI::ctblFlag, R, 1),
    {"CSatFeed", CT::Boolean, "satfeed", WR::WhenPresent, 1, 0, CI::None, false, C, true, 0, 2},
    text("CCountryCode", "countrycode", WR::WhenPresent, 1, 10, C, 3),
    lookup("CFlagsLookup", 0, 40, CI::ctblFlag),
    count("CTransCount"),
    comment("CComment", 100),
};
constexpr ColumnDesc kCTransColumns[] = {
    id("IDCTrans"),
    active("CActive", 5, 1),
    num("CFrequency", "frequency", WR::Always, 0, true, 0),
    num("CSymRate", "symbol_rate", WR::Always, 1, true, 1),
    code("CFec", "fec_inner", WR::WhenPresent, 2, CI::ctblFEC, R, 2),
    code("CModulation", "modulation", WR::WhenPresent, 3, CI::ctblMod, R, 3),
    code("CSystem", "system", WR::WhenPresent, 4, CI::ctblSys, R, 4),
    code("CInversion", "inversion", WR::WhenPresent, 6, CI::ctblInv, R, 5),
    lookup("CFecLookup", 2, 20, CI::ctblFEC),
    lookup("CModLookup", 3, 10, CI::ctblMod),
    lookup("CSysLookup", 4, 20, CI::ctblSys),
    lookup("CInvLookup", 6, 10, CI::ctblInv),
    comment("CComment", 100),
};
constexpr const char* kCScan[] = {"frequency",  "symbol_rate", "fec_inner",
                                  "modulation", "system",      "inversion"};

// ---- terrestrial ---------------------------------------------------------------------------
constexpr ColumnDesc kTerrColumns[] = {
    id("IDTerr"),
    text("TName", "name", WR::Always, 0, 160, L, 0),
    text("TCountryCode", "countrycode", WR::WhenPresent, 1, 10, C, 2),
    code("TFlags", "flags", WR::Always, 0, CI::ttblFlag, R, 1),
    lookup("TFlagsLookup", 0, 40, CI::ttblFlag),
    count("TTransCount"),
    comment("TComment", 100),
};
constexpr ColumnDesc kTTransColumns[] = {
    id("IDTTrans"),
    active("TActive", 10, 1),
    num("TFrequency", "centre_frequency", WR::Always, 0, true, 0),
    code("TBandWidth", "bandwidth", WR::WhenPresent, 1, CI::ttblBand, R, 1),
    code("TSystem", "system", WR::WhenPresent, 3, CI::ttblSys, R, 3),
    code("TConst", "constellation", WR::WhenPresent, 2, CI::ttblConst, R, 2),
    code("TCRate_hp", "code_rate_hp", WR::WhenPresent, 4, CI::ttblCoderate_hp, R, 4),
    code("TCRate_lp", "code_rate_lp", WR::WhenPresent, 5, CI::ttblCoderate_lp, R, 5),
    code("TGuardInt", "guard_interval", WR::WhenPresent, 6, CI::ttblGuard, R, 6),
    code("TTransMode", "transmission_mode", WR::WhenPresent, 7, CI::ttblTransMode, R, 7),
    code("THierarchy", "hierarchy_information", WR::WhenPresent, 8, CI::ttblHierarchy, R, 8),
    code("TInversion", "inversion", WR::WhenPresent, 9, CI::ttblInv, R, 9),
    // The physical layer pipe of a DVB-T2 multiplex: several on one frequency differ only in it.
    num("TPlpId", "plp_id", WR::WhenPresent, 11, false, 10, "PLP ID"),
    comment("TComment", 100),
    lookup("TBandLookup", 1, 10, CI::ttblBand),
    lookup("TConstLookup", 2, 10, CI::ttblConst),
    lookup("TCRate_hpLookup", 4, 10, CI::ttblCoderate_hp),
    lookup("TCRate_lpLookup", 5, 10, CI::ttblCoderate_lp),
    lookup("TGuardLookup", 6, 10, CI::ttblGuard),
    lookup("TTransModeLookup", 7, 10, CI::ttblTransMode),
    lookup("THierarchyLookup", 8, 10, CI::ttblHierarchy),
    lookup("TInvLookup", 9, 10, CI::ttblInv),
    lookup("TSystemLookup", 3, 10, CI::ttblSys),
};
constexpr const char* kTScan[] = {
    "centre_frequency",      "bandwidth",    "system",         "constellation",
    "code_rate_hp",          "code_rate_lp", "guard_interval", "transmission_mode",
    "hierarchy_information", "inversion",    "plp_id"};

// ---- ATSC ----------------------------------------------------------------------------------
constexpr ColumnDesc kAtscColumns[] = {
    id("IDAtsc"),
    text("AName", "name", WR::Always, 0, 160, L, 0),
    code("AFlags", "flags", WR::Always, 0, CI::atblFlag, R, 1),
    lookup("AFlagsLookup", 0, 40, CI::atblFlag),
    count("ATransCount"),
    comment("AComment", 100),
};
constexpr ColumnDesc kATransColumns[] = {
    id("IDATrans"),
    active("AActive", 2, 1),
    num("AFrequency", "frequency", WR::Always, 0, true, 0),
    code("AModulation", "modulation", WR::WhenPresent, 1, CI::atblMod, R, 1),
    code("ASystem", "system", WR::WhenPresent, 3, CI::atblSys, R, 2),
    code("AInversion", "inversion", WR::WhenPresent, 4, CI::atblInv, R, 3),
    lookup("AModLookup", 1, 10, CI::atblMod),
    lookup("ASysLookup", 3, 20, CI::atblSys),
    lookup("AInvLookup", 4, 10, CI::atblInv),
    comment("AComment", 100),
};
constexpr const char* kAScan[] = {"frequency", "modulation", "system", "inversion"};

// The clipboard lists satellite attributes in written order and terrestrial ones with the system
// before the constellation; cable and ATSC lines use their scan order.
constexpr const char* kSClip[] = {"frequency", "symbol_rate", "polarization", "fec_inner",
                                  "system",    "modulation",  "onid",         "tsid",
                                  "is_id",     "pls_mode",    "pls_code",     "t2mi_plp_id",
                                  "t2mi_pid",  "pilot",       "inversion",    "rolloff"};

constexpr int8_t kFrequencyKey[] = {0};

// ---- what the rows must hold ------------------------------------------------------------------
// The slots a table's columns use, worked out from the columns themselves, and checks that they fit
// the rows: a column beyond the row's slots would write into memory of something else, a column
// sharing a slot with another would overwrite its value. Checked while compiling.
// Every stored column has a slot of its own; every lookup names the slot of a code column of its
// code table; every written column has a place of its own among the written attributes.
template <size_t N> constexpr bool slotsAreSound(const ColumnDesc (&columns)[N]) {
    for (size_t i = 0; i < N; ++i) {
        const ColumnDesc& a = columns[i];
        if ((storesInteger(a) || a.type == CT::Text) && a.slot < 0)
            return false;
        for (size_t j = i + 1; j < N; ++j) {
            const ColumnDesc& b = columns[j];
            if (storesInteger(a) && storesInteger(b) && a.slot == b.slot)
                return false;
            if (a.type == CT::Text && b.type == CT::Text && a.slot == b.slot)
                return false;
            if (a.writePos >= 0 && a.writePos == b.writePos)
                return false;
        }
        if (a.type == CT::Lookup) {
            bool named = false;
            for (const ColumnDesc& k : columns)
                named = named || (k.type == CT::Integer && k.slot == a.slot && k.codeTable == a.codeTable);
            if (!named)
                return false;
        }
    }
    return true;
}

template <size_t N> constexpr bool fitsEntry(const ColumnDesc (&columns)[N]) {
    return slotsAreSound(columns) && intSlotsOf(columns) <= kMaxEntryIntSlots &&
           textSlotsOf(columns) <= kMaxEntryTextSlots;
}

// Transponder rows hold no texts but the comment.
template <size_t N> constexpr bool fitsTransponder(const ColumnDesc (&columns)[N]) {
    return slotsAreSound(columns) && intSlotsOf(columns) <= kMaxTransponderSlots && textSlotsOf(columns) == 0;
}

static_assert(fitsEntry(kSatColumns) && fitsTransponder(kSTransColumns),
              "satellite columns do not fit the rows");
static_assert(fitsEntry(kCableColumns) && fitsTransponder(kCTransColumns),
              "cable columns do not fit the rows");
static_assert(fitsEntry(kTerrColumns) && fitsTransponder(kTTransColumns),
              "terrestrial columns do not fit the rows");
static_assert(fitsEntry(kAtscColumns) && fitsTransponder(kATransColumns), "ATSC columns do not fit the rows");

template <size_t N> constexpr bool keyFits(const int8_t (&key)[N], int slots) {
    for (int8_t slot : key)
        if (slot < 0 || slot >= slots)
            return false;
    return true;
}
static_assert(keyFits(kSKey, intSlotsOf(kSTransColumns)) && keyFits(kFrequencyKey, 1));

const KindDesc kKinds[] = {
    {Kind::Atsc, "locations", " ATSC: ", "atsc", " atsc: ", "atsc.xml", "A",
     describeTable("tblAtsc", "atsc", kAtscColumns, -1, 100),
     describeTable("tblATransponder", "transponder", kATransColumns, 2, 100, kAScan, kAScan), false, 0,
     kFrequencyKey, false, false, "msgErrExpAtsc"},
    {Kind::Cable, "cables", " Cable: ", "cables", " cables: ", "cables.xml", "C",
     describeTable("tblCable", "cable", kCableColumns, -1, 100),
     describeTable("tblCTransponder", "transponder", kCTransColumns, 5, 100, kCScan, kCScan), false, 0,
     kFrequencyKey, false, true, "msgErrExpCables"},
    {Kind::Satellite, "satellites", " satellites: ", "satellites", " satellites: ", "satellites.xml", "S",
     describeTable("tblSat", "sat", kSatColumns, -1, 100),
     describeTable("tblSTransponder", "transponder", kSTransColumns, 16, 200, kSScan, kSClip), true, 1, kSKey,
     true, false, "msgErrExpSatellites"},
    {Kind::Terrestrial, "locations", " Terrestrial: ", "terrestrial", " terrestrial: ", "terrestrial.xml",
     "T", describeTable("tblTerr", "terrestrial", kTerrColumns, -1, 100),
     describeTable("tblTTransponder", "transponder", kTTransColumns, 10, 100, kTScan, kTScan), false, 0,
     kFrequencyKey, false, true, "msgErrExpTerrestrial"},
};

} // namespace

static_assert(std::size(kKinds) == kKindCount, "one description per kind");

const KindDesc& kindDesc(Kind kind) {
    return kKinds[kindIndex(kind)];
}

std::optional<Kind> kindByName(std::string_view name) {
    for (const KindDesc& desc : kKinds)
        if (name == desc.name)
            return desc.kind;
    return std::nullopt;
}

const ColumnDesc* findColumn(const TableDesc& table, std::string_view name) {
    for (const ColumnDesc& c : table.columns)
        if (name == c.name)
            return &c;
    return nullptr;
}

const ColumnDesc* findColumnByAttribute(const TableDesc& table, std::string_view attribute) {
    for (const ColumnDesc& c : table.columns)
        if (c.attribute && attribute == c.attribute)
            return &c;
    return nullptr;
}

} // namespace velmora
