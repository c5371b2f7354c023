#pragma once

#include "lang/Catalogue.h"
#include "store/Kind.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmora {

// What a finding means for the receiver. An error: the receiver skips, misreads or merges the row.
// A warning: the receiver reads it, but the value is implausible.
enum class Level : uint8_t { Warning, Error };

// The rules of the check, each with a stable id that scripts and the manuals name.
enum class Rule : uint8_t {
    ReceiverSkips,
    UnknownCode,
    DuplicateTransponder,
    DuplicatePosition,
    DuplicateName,
    PositionRange,
    NamePosition,
    FrequencyBand,
    FrequencyUnit,
    SymbolRateRange,
    SymbolRateUnit,
    SystemModulation,
    MultistreamWithoutS2,
    PlpOnDvbt,
    SameFrequencyNoId,
    InactiveDuplicate,
};
inline constexpr int kRuleCount = static_cast<int>(Rule::InactiveDuplicate) + 1;

struct RuleInfo {
    Rule rule;
    const char* id;  // "frequency-unit"
    Level level;     // the level of its findings (system-modulation's FEC case is a warning)
    Msg message;     // the catalogue text of its findings
    const char* why; // what the rule holds the file to, and where that comes from
};

std::span<const RuleInfo> ruleTable();
const RuleInfo& ruleInfo(Rule rule);
std::optional<Rule> ruleById(std::string_view id);
const char* levelName(Level level); // "error", "warning"

// A frequency band of a kind, in the unit of the kind's file (kilohertz for satellites and cables,
// hertz for terrestrial and ATSC), both ends included.
struct KindBand {
    Kind kind;
    const char* name;
    int64_t low, high;
    const char* source;
};
std::span<const KindBand> bandTable();
// The band of the kind the frequency lies in, or nullptr.
const KindBand* kindBandOf(Kind kind, int64_t frequency);
// "3 400–4 800 MHz, 10 450–12 750 MHz, ..." for messages.
std::string bandList(Kind kind);

// Symbol rates (symbols per second) a kind's transponders plausibly have.
struct SymbolRateRange {
    Kind kind;
    int64_t low, high;
    const char* source;
};
const SymbolRateRange* symbolRateRange(Kind kind); // nullptr for kinds without symbol rates

// Orbital positions the satellites file holds: tenths of a degree, west negative. The lists mark
// a second list of one position (its C-band or Ka-band half) with up to half a degree added, so the
// name may differ from the position by that much, and 180.0E may be written as 1801.
inline constexpr int32_t kPositionLimit = 1800;
inline constexpr int32_t kPositionSlack = 5;

} // namespace velmora
