#pragma once

#include "store/Kind.h"

#include <cstdint>
#include <optional>

namespace velmora {

// A satellite frequency typed in megahertz (strictly between 10700 and 12750, between 3400 and
// 4800, or between 17300 and 31000 for the Ka band) becomes kilohertz; every other value, the range
// ends included, stays as typed. Returns nullopt when the value is to stay.
std::optional<int32_t> satelliteFrequencyShorthand(int32_t typed);

// The frequency shorthand of every kind: satellites as above; a cable frequency in megahertz
// (strictly between 47 and 1218) becomes kilohertz; a terrestrial or ATSC frequency in megahertz
// (strictly between 47 and 1002) becomes hertz.
std::optional<int32_t> frequencyShorthand(Kind kind, int32_t typed);

// A symbol rate typed in kS/s, as listings print it (above 0 and below 100 000), becomes symbols
// per second for the kinds that have one (satellites and cables).
std::optional<int32_t> symbolRateShorthand(Kind kind, int32_t typed);

} // namespace velmora
