#pragma once

#include <cstdint>
#include <optional>

namespace velmora {

// A satellite frequency typed in megahertz (strictly between 10700 and 12750, or between 3400
// and 4800) becomes kilohertz; every other value, the range ends included, stays as typed.
// Returns nullopt when the value is to stay.
std::optional<int32_t> satelliteFrequencyShorthand(int32_t typed);

} // namespace velmora
