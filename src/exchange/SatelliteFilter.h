#pragma once

#include "store/KindData.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace velmora {

// The frequency bands of satellite downlinks, by the transponder frequency (kHz) the files hold:
// C 3.0 to 4.9 GHz (extended C band included), Ku 10.7 to 12.75 GHz, Ka 17.3 to 22.0 GHz.
enum class Band { C, Ku, Ka };
std::optional<Band> bandOf(int32_t frequencyKHz);

// Which satellites to keep: each criterion that is set must hold.
struct SatelliteFilter {
    std::optional<std::set<int32_t>> positions; // the positions a receiver's tuners use
    std::optional<int32_t> from, to;            // a position range, tenths of a degree, west negative
    std::set<Band> bands;                       // empty: any; else a transponder in one of them
};

// The indexes of the satellites (entries of a satellites table) the filter keeps, ascending.
std::vector<int> filterSatellites(const KindData& satellites, const SatelliteFilter& filter);

} // namespace velmora
