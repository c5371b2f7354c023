/*
 * Recognises by its range a number typed in a larger unit and scales it; nullopt tells the caller
 * to keep the value as typed.
 */
#include "store/FrequencyShorthand.h"

namespace velmora {

std::optional<int32_t> satelliteFrequencyShorthand(int32_t f) {
    if ((f > 10700 && f < 12750) || (f > 3400 && f < 4800) || (f > 17300 && f < 31000))
        return f * 1000;
    return std::nullopt;
}

std::optional<int32_t> frequencyShorthand(Kind kind, int32_t f) {
    switch (kind) {
    case Kind::Satellite:
        return satelliteFrequencyShorthand(f);
    case Kind::Cable:
        if (f > 47 && f < 1218)
            return f * 1000;
        break;
    case Kind::Terrestrial:
    case Kind::Atsc:
        // The largest product, 1001 * 1000000 = 1001000000, still fits 32 bits; 474 becomes
        // 474000000.
        if (f > 47 && f < 1002)
            return f * 1000000;
        break;
    }
    return std::nullopt;
}

std::optional<int32_t> symbolRateShorthand(Kind kind, int32_t rate) {
    if ((kind == Kind::Satellite || kind == Kind::Cable) && rate > 0 && rate < 100000)
        return rate * 1000;
    return std::nullopt;
}

} // namespace velmora
