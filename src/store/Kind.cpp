/*
 * Describes the four kinds of transponder list as constant tables: which columns their entries and
 * transponders have, which attribute each column stands for, and which slot of a row holds its
 * value. Small builder functions write the column lines, numbered() gives the code columns and
 * their lookups a code table, and compile-time checks compare the result with what the rows can
 * hold. kKinds then joins the tables into one description a kind, which the functions at the end
 * search. Slots, write positions and line order are separate numberings, so a change to one does
 * not carry over to the others.
 */
#include "store/Kind.h"

#include "store/Rows.h"

#include <array>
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
    // Slot -1 and write position -1 mean that the column takes no slot of the row and has no place
    // among the written attributes. The values are matched to the members of ColumnDesc by
    // position, so a member added in the middle there shifts every builder here.
    return {n, CT::Identity, nullptr, WR::Never, -1, 0, CI::None, false, R, false, -1, -1};
}
constexpr ColumnDesc text(const char* n, const char* attr, WR w, int slot, int size, Align a, int pos) {
    // Text slots are counted apart from integer slots, which is why a satellite's name and its
    // flags can both use slot 0.
    return {n, CT::Text, attr, w, int8_t(slot), int16_t(size), CI::None, false, a, false, -1, int8_t(pos)};
}
constexpr ColumnDesc num(const char* n, const char* attr, WR w, int slot, bool grouped, int pos,
                         const char* caption = nullptr) {
    // The parameters are plain ints, and braces refuse to narrow those silently, hence the casts.
    // A slot or position must stay within the range of int8_t.
    return {n, CT::Integer, attr, w, int8_t(slot), 0, CI::None, grouped, R, false, -1, int8_t(pos), caption};
}
// A code column: its code table's number follows from where it stands (numbered() below).
constexpr ColumnDesc code(const char* n, const char* attr, WR w, int slot, CodeShape shape, Align a, int pos,
                          const char* caption = nullptr) {
    // The table name inside shape is what marks a code column for codeColumnsIn() and numbered().
    // A column built without one counts as a plain number and gets no code table.
    return {n,     CT::Integer, attr,  w,  int8_t(slot), 0,       CI::None,
            false, a,           false, -1, int8_t(pos),  caption, shape};
}
constexpr ColumnDesc active(const char* n, int slot, int def) {
    // Has a slot but no attribute, so the flag is never written as one. The same slot number is
    // handed to describeTable in kKinds (16, 5, 10 and 2 for satellites, cables, terrestrial and
    // ATSC); change both together.
    return {n, CT::Boolean, nullptr, WR::Never, int8_t(slot), 0, CI::None, false, C, false, int8_t(def), -1};
}
// The name of the code column in slot keySlot, in that column's code table.
constexpr ColumnDesc lookup(const char* n, int keySlot, int size) {
    // The slot is borrowed from the code column and nothing is stored through the lookup itself,
    // so sharing it is no clash for slotsAreSound().
    return {n, CT::Lookup, nullptr, WR::Never, int8_t(keySlot), int16_t(size), CI::None, false,
            L, false,      -1,      -1};
}
constexpr ColumnDesc count(const char* n) {
    return {n, CT::Count, nullptr, WR::Never, -1, 0, CI::None, false, R, false, -1, -1};
}
constexpr ColumnDesc comment(const char* n, int size) {
    // Needs no slot, because a row keeps its comment in a member of its own beside the slots.
    return {n, CT::Comment, nullptr, WR::Never, -1, int16_t(size), CI::None, false, L, false, -1, -1};
}

// Transponder attributes are written only when present: the receiver reads a missing one with a
// default of its own, often not 0 (a missing terrestrial system means "try DVB-T, then DVB-T2").
// Only those it needs to accept a transponder at all are written as 0 when absent.

// ---- satellites ----------------------------------------------------------------------------
constexpr ColumnDesc kSatColumnsLines[] = {
    id("IDSat"),
    text("name", "name", WR::Always, 0, 160, L, 0),
    code("flags", "flags", WR::Always, 0,
         {"stblFlag", "FlagValue", "FlagName", 40, "paramflag", "msgErrExpFlag"}, R, 1),
    num("position", "position", WR::Always, 1, false, 2),
    lookup("FlagsLookup", 0, 40),
    count("STransCount"),
    comment("CommentSat", 100),
};

// Slots 0 to 16 are all taken, with the active flag in the last one. Line order is free of slots
// and write positions: pls_code is listed before pls_mode, yet has slot and position 10 against 9.
// It does decide the code table numbers, though, so moving a code column renumbers tables.
constexpr ColumnDesc kSTransColumnsLines[] = {
    id("IDTrans"),
    active("MyActive", 16, -1),
    num("frequency", "frequency", WR::Always, 0, true, 0),
    num("symbol_rate", "symbol_rate", WR::Always, 1, true, 1),
    code("polarization", "polarization", WR::Always, 2,
         {"stblPolar", "PolarValue", "PolarName", 20, "parampolar", "msgErrExpPolar"}, L, 2),
    code("fec_inner", "fec_inner", WR::WhenPresent, 3,
         {"stblFEC", "FECValue", "FECName", 20, "paramfec", "msgErrExpFEC"}, R, 3),
    code("system", "system", WR::WhenPresent, 4,
         {"stblSys", "SysValue", "SysName", 10, "paramsys", "msgErrExpSys"}, R, 4),
    code("modulation", "modulation", WR::WhenPresent, 5,
         {"stblMod", "ModValue", "ModName", 10, "parammod", "msgErrExpMod"}, L, 5),
    num("onid", "onid", WR::WhenPresent, 6, true, 6),
    num("tsid", "tsid", WR::WhenPresent, 7, true, 7),
    num("is_id", "is_id", WR::WhenPresent, 8, true, 8),
    num("pls_code", "pls_code", WR::WhenPresent, 10, true, 10),
    code("pls_mode", "pls_mode", WR::WhenPresent, 9,
         {"stblPLSM", "PLSMValue", "PLSMName", 10, "parampls", "msgErrExpPls"}, C, 9),
    num("t2mi_plp_id", "t2mi_plp_id", WR::WhenPresent, 11, true, 11),
    num("t2mi_pid", "t2mi_pid", WR::WhenPresent, 12, true, 12),
    code("Inverze", "inversion", WR::WhenPresent, 14,
         {"stblInv", "InvValue", "InvName", 10, "paraminv", "msgErrExpInv"}, R, 14),
    code("RollOff", "rolloff", WR::WhenPresent, 15,
         {"stblRoll", "RollValue", "RollName", 20, "paramroll", "msgErrExpRoll"}, R, 15),
    code("Pilot", "pilot", WR::WhenPresent, 13,
         {"stblPilot", "PilotValue", "PilotName", 10, "parampilot", "msgErrExpPilot"}, R, 13),
    lookup("PolarLookup", 2, 20),
    lookup("FECLookup", 3, 20),
    lookup("SystemLookup", 4, 10),
    lookup("ModLookup", 5, 10),
    lookup("PLSModeLookup", 9, 10),
    lookup("InverzeLookup", 14, 10),
    lookup("RollOffLookup", 15, 10),
    lookup("PilotLookup", 13, 10),
    comment("MyComment", 200),
};
// Every name must be the attribute of a column above, since ScanNames uses the column it finds
// without testing for null. ScanNames also keeps one bit a name in 32 bits, which limits a list to
// 32 names; this one has 16.
constexpr const char* kSScan[] = {"frequency", "symbol_rate", "polarization", "fec_inner",
                                  "system",    "modulation",  "onid",         "tsid",
                                  "is_id",     "pls_code",    "pls_mode",     "t2mi_plp_id",
                                  "t2mi_pid",  "pilot",       "inversion",    "rolloff"};
// Frequency, polarization, then every other written attribute in written order.
constexpr int8_t kSKey[] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// ---- cables --------------------------------------------------------------------------------
constexpr ColumnDesc kCableColumnsLines[] = {
    id("IDCable"),
    text("CName", "name", WR::Always, 0, 160, L, 0),
    code("CFlags", "flags", WR::Always, 0,
         {"ctblFlag", "FlagValue", "FlagName", 40, "paramflag", "msgErrExpFlag"}, R, 1),
    {"CSatFeed", CT::Boolean, "satfeed", WR::WhenPresent, 1, 0, CI::None, false, C, true, 0, 2},
    text("CCountryCode", "countrycode", WR::WhenPresent, 1, 10, C, 3),
    lookup("CFlagsLookup", 0, 40),
    count("CTransCount"),
    comment("CComment", 100),
};
// The active flag holds slot 5, so the inversion has slot 6 although it is written at position 5.
// CInvLookup therefore names 6, the slot and not the position.
constexpr ColumnDesc kCTransColumnsLines[] = {
    id("IDCTrans"),
    active("CActive", 5, 1),
    num("CFrequency", "frequency", WR::Always, 0, true, 0),
    num("CSymRate", "symbol_rate", WR::Always, 1, true, 1),
    code("CFec", "fec_inner", WR::WhenPresent, 2,
         {"ctblFEC", "FecValue", "FecName", 20, "paramfec", "msgErrExpFEC"}, R, 2),
    code("CModulation", "modulation", WR::WhenPresent, 3,
         {"ctblMod", "ModValue", "ModName", 10, "parammod", "msgErrExpMod"}, R, 3),
    code("CSystem", "system", WR::WhenPresent, 4,
         {"ctblSys", "SysValue", "SysName", 10, "paramsys", "msgErrExpSys"}, R, 4),
    code("CInversion", "inversion", WR::WhenPresent, 6,
         {"ctblInv", "InvValue", "InvName", 10, "paraminv", "msgErrExpInv"}, R, 5),
    lookup("CFecLookup", 2, 20),
    lookup("CModLookup", 3, 10),
    lookup("CSysLookup", 4, 20),
    lookup("CInvLookup", 6, 10),
    comment("CComment", 100),
};
// Follows the write positions 0 to 5, and kKinds passes it for both the scan and the clipboard.
constexpr const char* kCScan[] = {"frequency",  "symbol_rate", "fec_inner",
                                  "modulation", "system",      "inversion"};

// ---- terrestrial ---------------------------------------------------------------------------
constexpr ColumnDesc kTerrColumnsLines[] = {
    id("IDTerr"),
    text("TName", "name", WR::Always, 0, 160, L, 0),
    text("TCountryCode", "countrycode", WR::WhenPresent, 1, 10, C, 2),
    code("TFlags", "flags", WR::Always, 0,
         {"ttblFlag", "FlagValue", "FlagName", 40, "paramflag", "msgErrExpFlag"}, R, 1),
    lookup("TFlagsLookup", 0, 40),
    count("TTransCount"),
    comment("TComment", 100),
};
// From plp_id on, slot and position part: slot 10 belongs to the active flag, so plp_id has slot
// 11 but position 10. The system is listed before the constellation, yet is written after it, at
// position 3 against 2.
constexpr ColumnDesc kTTransColumnsLines[] = {
    id("IDTTrans"),
    active("TActive", 10, 1),
    num("TFrequency", "centre_frequency", WR::Always, 0, true, 0),
    code("TBandWidth", "bandwidth", WR::WhenPresent, 1,
         {"ttblBand", "BandValue", "BandName", 10, "parambandwidth", "msgErrExpBandwidth"}, R, 1),
    code("TSystem", "system", WR::WhenPresent, 3,
         {"ttblSys", "SysValue", "SysName", 10, "paramsys", "msgErrExpSys"}, R, 3),
    code("TConst", "constellation", WR::WhenPresent, 2,
         {"ttblConst", "ConstValue", "ConstName", 10, "paramconst", "msgErrExpConst"}, R, 2),
    code("TCRate_hp", "code_rate_hp", WR::WhenPresent, 4,
         {"ttblCoderate_hp", "CodeRateHpValue", "CodeRateHpName", 10, "paramcrate_hp", "msgErrExpCodeRateHp"},
         R, 4),
    code("TCRate_lp", "code_rate_lp", WR::WhenPresent, 5,
         {"ttblCoderate_lp", "CodeRateLpValue", "CodeRateLpName", 10, "paramcrate_lp", "msgErrExpCodeRateLp"},
         R, 5),
    code("TGuardInt", "guard_interval", WR::WhenPresent, 6,
         {"ttblGuard", "GuardValue", "GuardName", 10, "paramgint", "msgErrExpGuard"}, R, 6),
    code("TTransMode", "transmission_mode", WR::WhenPresent, 7,
         {"ttblTransMode", "TransModeValue", "TransModeName", 10, "paramtmode", "msgErrExpTMode"}, R, 7),
    code("THierarchy", "hierarchy_information", WR::WhenPresent, 8,
         {"ttblHierarchy", "HierarchyValue", "HierarchyName", 10, "paramhinf", "msgErrExpHierarchy"}, R, 8),
    code("TInversion", "inversion", WR::WhenPresent, 9,
         {"ttblInv", "InvValue", "InvName", 10, "paraminv", "msgErrExpInv"}, R, 9),
    // The physical layer pipe of a DVB-T2 multiplex: several on one frequency differ only in it.
    num("TPlpId", "plp_id", WR::WhenPresent, 11, false, 10, "PLP ID"),
    comment("TComment", 100),
    lookup("TBandLookup", 1, 10),
    lookup("TConstLookup", 2, 10),
    lookup("TCRate_hpLookup", 4, 10),
    lookup("TCRate_lpLookup", 5, 10),
    lookup("TGuardLookup", 6, 10),
    lookup("TTransModeLookup", 7, 10),
    lookup("THierarchyLookup", 8, 10),
    lookup("TInvLookup", 9, 10),
    lookup("TSystemLookup", 3, 10),
};
// The system comes before the constellation, the reverse of their write positions. With only
// centre_frequency in the list, a token is never tested for a plain "frequency".
constexpr const char* kTScan[] = {
    "centre_frequency",      "bandwidth",    "system",         "constellation",
    "code_rate_hp",          "code_rate_lp", "guard_interval", "transmission_mode",
    "hierarchy_information", "inversion",    "plp_id"};

// ---- ATSC ----------------------------------------------------------------------------------
constexpr ColumnDesc kAtscColumnsLines[] = {
    id("IDAtsc"),
    text("AName", "name", WR::Always, 0, 160, L, 0),
    code("AFlags", "flags", WR::Always, 0,
         {"atblFlag", "FlagValue", "FlagName", 40, "paramflag", "msgErrExpFlag"}, R, 1),
    lookup("AFlagsLookup", 0, 40),
    count("ATransCount"),
    comment("AComment", 100),
};
// The active flag sits in the middle, in slot 2, so system and inversion have slots 3 and 4 but
// are written at positions 2 and 3. Their lookups name the slots.
constexpr ColumnDesc kATransColumnsLines[] = {
    id("IDATrans"),
    active("AActive", 2, 1),
    num("AFrequency", "frequency", WR::Always, 0, true, 0),
    code("AModulation", "modulation", WR::WhenPresent, 1,
         {"atblMod", "ModValue", "ModName", 10, "parammod", "msgErrExpMod"}, R, 1),
    code("ASystem", "system", WR::WhenPresent, 3,
         {"atblSys", "SysValue", "SysName", 20, "paramsys", "msgErrExpSys"}, R, 2),
    code("AInversion", "inversion", WR::WhenPresent, 4,
         {"atblInv", "InvValue", "InvName", 10, "paraminv", "msgErrExpInv"}, R, 3),
    lookup("AModLookup", 1, 10),
    lookup("ASysLookup", 3, 20),
    lookup("AInvLookup", 4, 10),
    comment("AComment", 100),
};
constexpr const char* kAScan[] = {"frequency", "modulation", "system", "inversion"};

// The clipboard lists satellite attributes in written order and terrestrial ones with the system
// before the constellation; cable and ATSC lines use their scan order.
constexpr const char* kSClip[] = {"frequency", "symbol_rate", "polarization", "fec_inner",
                                  "system",    "modulation",  "onid",         "tsid",
                                  "is_id",     "pls_mode",    "pls_code",     "t2mi_plp_id",
                                  "t2mi_pid",  "pilot",       "inversion",    "rolloff"};

// Slot 0 holds the frequency in each of the three kinds that use this key: cable, terrestrial and
// ATSC.
constexpr int8_t kFrequencyKey[] = {0};

// ---- the code tables ---------------------------------------------------------------------------
// Each code column numbers its code table, every kind in the order of Kind, entry columns before
// transponder columns; a lookup takes the table of the code column in its key slot.
template <size_t N> constexpr int codeColumnsIn(const ColumnDesc (&lines)[N]) {
    // Counts only columns with a table name. The satellite transponders have eight of them:
    // polarization, FEC, system, modulation, PLS mode, inversion, roll-off and pilot.
    int n = 0;
    for (const ColumnDesc& c : lines)
        n += c.code.tableName != nullptr ? 1 : 0;
    return n;
}

template <size_t N> constexpr std::array<ColumnDesc, N> numbered(const ColumnDesc (&lines)[N], int first) {
    std::array<ColumnDesc, N> columns{};
    // Moves on only at a code column, so the numbers have no gaps. With first = 19 the terrestrial
    // transponders get 19 for TBandWidth, 20 for TSystem and 21 for TConst.
    int next = first;
    for (size_t i = 0; i < N; ++i) {
        columns[i] = lines[i];
        if (lines[i].code.tableName != nullptr)
            columns[i].codeTable = static_cast<CI>(next++);
    }
    // A second pass, so that a lookup finds its code column wherever the two stand in the list.
    // TSystemLookup names slot 3 and so takes the 20 of TSystem. The test for Integer matters
    // because a text column can have the same slot number, as CName and CFlags both do with 0. A
    // lookup whose slot belongs to no code column keeps None and is caught by slotsAreSound().
    for (ColumnDesc& l : columns)
        if (l.type == CT::Lookup)
            for (const ColumnDesc& k : columns)
                if (k.type == CT::Integer && k.slot == l.slot && k.codeTable != CI::None)
                    l.codeTable = k.codeTable;
    return columns;
}

// Each range starts where the one before it ends: 0, 1, 4, 5, 9, 10, 18 and 19, with 28 tables in
// total. A code column added to one list raises the numbers of all lists after it, so the order of
// this chain is part of the numbering.
constexpr int kAtscFirst = 0;
constexpr int kATransFirst = kAtscFirst + codeColumnsIn(kAtscColumnsLines);
constexpr int kCableFirst = kATransFirst + codeColumnsIn(kATransColumnsLines);
constexpr int kCTransFirst = kCableFirst + codeColumnsIn(kCableColumnsLines);
constexpr int kSatFirst = kCTransFirst + codeColumnsIn(kCTransColumnsLines);
constexpr int kSTransFirst = kSatFirst + codeColumnsIn(kSatColumnsLines);
constexpr int kTerrFirst = kSTransFirst + codeColumnsIn(kSTransColumnsLines);
constexpr int kTTransFirst = kTerrFirst + codeColumnsIn(kTerrColumnsLines);
constexpr int kCodeTables = kTTransFirst + codeColumnsIn(kTTransColumnsLines);
// None has to lie above every number given out; otherwise a real table would read as "no code
// table" and its lookups would fail the checks below.
static_assert(kCodeTables < static_cast<int>(CI::None), "more code tables than CodeTableId numbers");

// The checks and kKinds use these numbered arrays. In the raw lines above, the codeTable of every
// code column and lookup is still None.
constexpr auto kAtscColumns = numbered(kAtscColumnsLines, kAtscFirst);
constexpr auto kATransColumns = numbered(kATransColumnsLines, kATransFirst);
constexpr auto kCableColumns = numbered(kCableColumnsLines, kCableFirst);
constexpr auto kCTransColumns = numbered(kCTransColumnsLines, kCTransFirst);
constexpr auto kSatColumns = numbered(kSatColumnsLines, kSatFirst);
constexpr auto kSTransColumns = numbered(kSTransColumnsLines, kSTransFirst);
constexpr auto kTerrColumns = numbered(kTerrColumnsLines, kTerrFirst);
constexpr auto kTTransColumns = numbered(kTTransColumnsLines, kTTransFirst);

// ---- what the rows must hold ------------------------------------------------------------------
// The slots a table's columns use, worked out from the columns themselves, and checks that they fit
// the rows: a column beyond the row's slots would write into memory of something else, a column
// sharing a slot with another would overwrite its value. Checked while compiling.
// Every stored column has a slot of its own; every lookup names the slot of a code column of its
// code table; every written column has a place of its own among the written attributes.
template <size_t N> constexpr bool slotsAreSound(const std::array<ColumnDesc, N>& columns) {
    for (size_t i = 0; i < N; ++i) {
        const ColumnDesc& a = columns[i];
        // Slot -1 is right for a column that stores nothing, but one that stores a value would
        // have no place to put it.
        if ((storesInteger(a) || a.type == CT::Text) && a.slot < 0)
            return false;
        // Starting behind i is enough, because each comparison holds both ways.
        for (size_t j = i + 1; j < N; ++j) {
            const ColumnDesc& b = columns[j];
            // Integers are compared with integers and texts with texts, as the two have separate
            // slots. Lookups do not count as storing, so they may repeat the slot of their code
            // column.
            if (storesInteger(a) && storesInteger(b) && a.slot == b.slot)
                return false;
            if (a.type == CT::Text && b.type == CT::Text && a.slot == b.slot)
                return false;
            // Columns that are not written all share -1, so only positions from 0 up must differ.
            // Here texts and integers do count together: name is at 0 and flags at 1.
            if (a.writePos >= 0 && a.writePos == b.writePos)
                return false;
        }
        if (a.type == CT::Lookup) {
            // numbered() leaves None when a lookup names a wrong slot. A transponder lookup on
            // slot 0, for instance, would meet the frequency, which has no code table, and stop
            // the build.
            const bool named = a.codeTable != CI::None;
            bool found = false;
            for (const ColumnDesc& k : columns)
                found = found || (k.type == CT::Integer && k.slot == a.slot && k.codeTable == a.codeTable);
            if (!named || !found)
                return false;
        }
    }
    return true;
}

template <size_t N> constexpr bool fitsEntry(const std::array<ColumnDesc, N>& columns) {
    // When a new column makes this fail, the limit for the rows has to grow with it; the columns
    // alone cannot be extended past it.
    return slotsAreSound(columns) && intSlotsOf(columns) <= kMaxEntryIntSlots &&
           textSlotsOf(columns) <= kMaxEntryTextSlots;
}

// Transponder rows hold no texts but the comment.
template <size_t N> constexpr bool fitsTransponder(const std::array<ColumnDesc, N>& columns) {
    // A text column added to a transponder table fails here whatever its slot, since the count of
    // text slots must be 0.
    return slotsAreSound(columns) && intSlotsOf(columns) <= kMaxTransponderSlots && textSlotsOf(columns) == 0;
}

static_assert(fitsEntry(kSatColumns) && fitsTransponder(kSTransColumns),
              "satellite columns do not fit the rows");
static_assert(fitsEntry(kCableColumns) && fitsTransponder(kCTransColumns),
              "cable columns do not fit the rows");
static_assert(fitsEntry(kTerrColumns) && fitsTransponder(kTTransColumns),
              "terrestrial columns do not fit the rows");
static_assert(fitsEntry(kAtscColumns) && fitsTransponder(kATransColumns), "ATSC columns do not fit the rows");

// A key lists slots, not write positions, so each number must lie below the count of integer slots
// of its table.
template <size_t N> constexpr bool keyFits(const int8_t (&key)[N], int slots) {
    for (int8_t slot : key)
        if (slot < 0 || slot >= slots)
            return false;
    return true;
}
// kSKey names slots 0 to 15 and leaves out 16, the active flag, so the flag is no part of the key.
// For kFrequencyKey the limit of 1 admits slot 0 alone, which every transponder table has.
static_assert(keyFits(kSKey, intSlotsOf(kSTransColumns)) && keyFits(kFrequencyKey, 1));

// The order must be that of Kind, because kindDesc() uses the kind's index as the position in this
// array. Entry tables pass -1 where transponder tables pass the slot of their active column.
// Satellites are the one kind with a clipboard order apart from the scan order, and the one with a
// key longer than the frequency. ATSC and terrestrial share the name "locations", so that name
// alone does not tell the two apart.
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

// A new Kind without a description stops the build here instead of letting kindDesc() read past
// the end of the array.
static_assert(std::size(kKinds) == kKindCount, "one description per kind");

// One more than the highest code table number, so an array of this size can be indexed by any
// CodeTableId except None.
int codeTableCount() {
    return kCodeTables;
}

// None comes back in two cases: the table has no such attribute, or its column is a plain number
// or text, as with onid. Test for it before using the result as an index.
CodeTableId codeTableOf(const TableDesc& table, std::string_view attribute) {
    const ColumnDesc* c = findColumnByAttribute(table, attribute);
    return c ? c->codeTable : CodeTableId::None;
}

// The reference is to a constant of static lifetime, so callers may keep it.
const KindDesc& kindDesc(Kind kind) {
    return kKinds[kindIndex(kind)];
}

// The comparison is exact, upper and lower case included; a name that no kind has gives nullopt.
std::optional<Kind> kindByName(std::string_view name) {
    for (const KindDesc& desc : kKinds)
        if (name == desc.name)
            return desc.kind;
    return std::nullopt;
}

// A name identifies a column only within its table: CComment stands both in the cable entries and
// in the cable transponders. The pointer leads into the table's columns and is null when nothing
// matches.
const ColumnDesc* findColumn(const TableDesc& table, std::string_view name) {
    for (const ColumnDesc& c : table.columns)
        if (name == c.name)
            return &c;
    return nullptr;
}

// Searches by the name in the XML, which can differ from the column's own: "inversion" finds the
// satellite column Inverze, while findColumn() would find nothing under that name. Columns without
// an attribute are passed over first, because comparing a string_view with a null pointer is
// undefined.
const ColumnDesc* findColumnByAttribute(const TableDesc& table, std::string_view attribute) {
    for (const ColumnDesc& c : table.columns)
        if (c.attribute && attribute == c.attribute)
            return &c;
    return nullptr;
}

} // namespace velmora
