#pragma once

#include "check/Rules.h"

#include <cstdint>

namespace velmora {

// What a fix does to the row a finding is about.
struct Fix {
    enum class Action : uint8_t {
        None,
        SetValue,          // the integer column `slot` of the row (entry or transponder) becomes value
        DeleteTransponder, // the transponder goes
    };
    Action action = Action::None;
    // Safe: the result is the only reading of the value that makes sense (what the receiver reads
    // already, the same place written in range, a copy that goes). "Fix all safe" applies these.
    bool safe = false;
    int8_t slot = -1;
    int32_t value = 0;

    bool any() const { return action != Action::None; }
};

// One finding of the check about an entry or one of its transponders. It carries what its message
// needs (the row's frequency and polarization, the other row's), so that a list of thousands can be
// shown without looking rows up again.
struct Finding {
    Rule rule = Rule::ReceiverSkips;
    Level level = Level::Error;
    uint8_t variant = 0;   // which message of the rule (see findingMessage)
    int8_t slot = -1;      // integer slot of the attribute concerned, -1 for none
    bool onEntry = false;  // about the entry itself rather than a transponder
    bool inactive = false; // the transponder is commented out
    int8_t polarization = -1;
    int8_t otherPolarization = -1;
    int32_t entryId = 0;
    int32_t transponderId = 0; // 0 for an entry finding
    int32_t frequency = 0;     // the transponder's, as a label
    int32_t value = 0;         // the value found
    int32_t suggestion = 0;    // the likely meaning, or what else the message names
    int32_t otherId = 0;       // the other transponder (or entry) of a pair
    int32_t otherFrequency = 0;
    uint32_t rowIndex = 0; // where the row stood in its entry when it was checked
    Fix fix;
};

} // namespace velmora
