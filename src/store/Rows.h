#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// Integer columns live in fixed slots with a bit per slot telling whether the column holds a value.
// Texts count as absent when empty. The largest kind (satellite transponders) uses 17 slots.
constexpr int kMaxTransponderSlots = 17;
constexpr int kMaxEntryIntSlots = 2;
constexpr int kMaxEntryTextSlots = 2;

template <int N> struct IntSlots {
    uint32_t present = 0;
    int32_t v[N] = {};

    bool has(int slot) const { return (present >> slot) & 1u; }
    int32_t get(int slot) const { return v[slot]; }
    // The value as the file writes an always-written column: 0 when absent.
    int32_t valueOrZero(int slot) const { return has(slot) ? v[slot] : 0; }
    void set(int slot, int32_t value) {
        v[slot] = value;
        present |= 1u << slot;
    }
    void clear(int slot) {
        v[slot] = 0;
        present &= ~(1u << slot);
    }
};

struct TransponderRow {
    int32_t id = 0;
    IntSlots<kMaxTransponderSlots> ints;
    std::string comment;
    // Attributes of the file that the program has no column for, kept as written
    // (' name="value"' pairs, already escaped) so that a save does not drop them.
    std::string extra;
};

struct EntryRow {
    int32_t id = 0;
    int32_t count = 0;
    IntSlots<kMaxEntryIntSlots> ints;
    std::string texts[kMaxEntryTextSlots];
    std::string comment;
    std::string extra; // unknown attributes, as for transponders
    // What stood in the file right before the entry (comments, elements of no entry), as written:
    // it belongs to the entry that follows it and goes wherever sorting puts the entry.
    std::vector<std::string> before;
    // Elements inside the entry that are no transponders, as written; they stay inside the entry.
    std::vector<std::string> inner;
    std::vector<TransponderRow> transponders;
};

} // namespace velmora
