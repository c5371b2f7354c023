#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The satellites the tuners of a receiver are set up for, read from its settings file
// (/etc/enigma2/settings: "config.Nims.<tuner>.<key>=<value>" lines; a value the user never
// changed is not written, so an absent key has the receiver's default). The keys read, with and
// without the "dvbs." level newer images put between tuner and key:
//   configMode            simple (default), advanced, equal / loopthrough / satposdepends (with
//                         connectedTo: the satellites of that tuner), nothing
//   diseqcMode            simple mode: single (port A), toneburst_a_b and diseqc_a_b (default;
//                         A and B), diseqc_a_b_c_d (A to D), positioner (every satellite),
//                         positioner_select (those of userSatellitesList)
//   diseqcA ... diseqcD   the position on each port; 3600 (automatic) and 3601 (nothing
//                         connected) name none
//   userSatellitesList    "[192, 130]"
//   advanced.sat.<pos>.lnb   advanced mode: a satellite with an LNB (not 0) is in use; 3601 to
//                         3604 stand for every satellite, 3605 and 3606 for the positions of
//                         advanced.sat.<3605|3606>.userSatellitesList
struct TunerSatellites {
    std::set<int32_t> positions; // tenths of a degree, west negative
    bool everySatellite = false; // a positioner that reaches every satellite of the file
    std::vector<int> tuners;     // the tuners that named any
};

TunerSatellites tunerSatellites(std::string_view settingsText);

} // namespace velmora
