/*
 * Picks satellites by position set, position range and frequency band, returning their indexes in
 * entry order. A satellite is dropped at the first criterion it misses, and a criterion left unset
 * is not tested. bandOf gives nothing for a frequency between the bands, so such a transponder
 * matches no band.
 */
#include "exchange/SatelliteFilter.h"

#include <algorithm>

namespace velmora {

std::optional<Band> bandOf(int32_t f) {
    if (f >= 3000000 && f <= 4900000)
        return Band::C;
    if (f >= 10700000 && f <= 12750000)
        return Band::Ku;
    if (f >= 17300000 && f <= 22000000)
        return Band::Ka;
    return std::nullopt;
}

std::vector<int> filterSatellites(const KindData& satellites, const SatelliteFilter& filter) {
    constexpr int kPositionSlot = 1;
    std::vector<int> kept;
    // Taking min and max lets the two bounds come in either order: from 300 to -100 gives -100 to
    // 300.
    const int32_t low = std::min(filter.from.value_or(-1800), filter.to.value_or(1800));
    const int32_t high = std::max(filter.from.value_or(-1800), filter.to.value_or(1800));
    for (size_t i = 0; i < satellites.entries.size(); ++i) {
        const EntryRow& e = satellites.entries[i];
        // An entry without a position is treated as 0.0E.
        const int32_t position = e.ints.has(kPositionSlot) ? e.ints.get(kPositionSlot) : 0;
        if (filter.positions && !filter.positions->count(position))
            continue;
        if ((filter.from || filter.to) && (position < low || position > high))
            continue;
        if (!filter.bands.empty()) {
            const bool inBand =
                std::any_of(e.transponders.begin(), e.transponders.end(), [&](const TransponderRow& t) {
                    const auto band = bandOf(t.ints.get(kFrequencySlot));
                    return band && filter.bands.count(*band);
                });
            if (!inBand)
                continue;
        }
        kept.push_back(int(i));
    }
    return kept;
}

} // namespace velmora
