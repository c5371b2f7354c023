/*
 * Typing 11778 gives 11778000, while 10700 fails the strict comparison and gives nullopt.
 */
#include "store/FrequencyShorthand.h"

namespace velmora {

std::optional<int32_t> satelliteFrequencyShorthand(int32_t f) {
    if ((f > 10700 && f < 12750) || (f > 3400 && f < 4800))
        return f * 1000;
    return std::nullopt;
}

} // namespace velmora
