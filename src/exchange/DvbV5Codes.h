#pragma once

#include "store/Kind.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// The one table between the DVBv5 initial-tuning format (the Linux DVB tools' tables) and the codes
// of the receiver's tuning files.

// A DVBv5 value text and the code it stands for. kLeftAbsent: the value means what the receiver
// does when the attribute is absent, so none is written.
inline constexpr int32_t kLeftAbsent = INT32_MIN;
struct DvbV5Value {
    const char* text;
    int32_t code;
};

// How a key's value becomes an attribute's value.
enum class DvbV5Conversion : uint8_t {
    Code,      // through the values table
    Number,    // a whole number taken as it is
    Thousandth // a whole number in Hz where the file holds kHz (cable frequencies)
};

struct DvbV5Key {
    const char* key;       // "INNER_FEC"
    const char* attribute; // "fec_inner"
    DvbV5Conversion conversion;
    std::span<const DvbV5Value> values; // for Code; the first row with a code is what a writer writes
};

// The delivery systems: the kind that holds them and the code of the kind's "system" attribute.
struct DvbV5System {
    const char* text; // "DVBS2"
    Kind kind;
    int32_t system;
};

std::span<const DvbV5System> dvbv5Systems();
// The keys a transponder of the kind takes, DELIVERY_SYSTEM aside.
std::span<const DvbV5Key> dvbv5Keys(Kind kind);
// The key of a kind by name (letter case ignored), or nullptr.
const DvbV5Key* findDvbV5Key(Kind kind, std::string_view key);
// The code of a value text (letter case ignored), or nothing.
std::optional<int32_t> dvbv5Code(const DvbV5Key& key, std::string_view text);
// The text a writer writes for a code, or nothing when the format has no value for it.
const char* dvbv5Text(const DvbV5Key& key, int32_t code);
// The DELIVERY_SYSTEM a writer writes for a transponder of the kind with this system code (nothing:
// the attribute is absent).
const char* dvbv5SystemText(Kind kind, std::optional<int32_t> system);
// Folder of the installed tables for the kind: "dvb-s", "dvb-c", "dvb-t", "atsc".
const char* dvbv5Folder(Kind kind);

} // namespace velmora
