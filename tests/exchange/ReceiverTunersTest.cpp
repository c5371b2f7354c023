/*
 * Checks the two steps that narrow satellites to those a receiver can use: reading tuner settings
 * into the positions they reach, and filtering satellite entries by position, range and band. Both
 * are tables of cases run through one loop. Positions have the same form in both, tenths of a
 * degree with west negative. The settings are passed as plain text and the entries are built in
 * memory, so neither part needs a receiver or a file.
 */
#include "exchange/ReceiverTuners.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct Case {
    const char* what;
    const char* settings;
    // Expected positions after conversion: 3300 in the settings is 3300 - 3600 = -300, and 3550 is
    // -50. A port set to 3601 adds none.
    std::set<int32_t> positions;
    // True when a tuner is not limited to certain satellites, as with a positioner; the set of
    // positions is then empty and does not mean "none".
    bool every;
    // The numbers after "config.Nims." of the tuners that count, including one that merely repeats
    // another.
    std::vector<int> tuners;
};

// Settings files as receivers write them: only what the user changed, other sections between.
const Case kCases[] = {
    {"a single dish on its default DiSEqC A/B switch",
     "config.misc.firstrun=false\nconfig.Nims.0.diseqcA=192\nconfig.Nims.0.diseqcB=130\n"
     "config.Nims.1.configMode=nothing\nconfig.Nims.1.diseqcA=282\n",
     {130, 192},
     false,
     {0}},
    {"four ports, a west position, 3601 for a port with nothing",
     "config.Nims.0.configMode=simple\nconfig.Nims.0.diseqcMode=diseqc_a_b_c_d\nconfig.Nims.0.diseqcA=192\n"
     "config.Nims.0.diseqcB=235\nconfig.Nims.0.diseqcC=3300\nconfig.Nims.0.diseqcD=3601\n",
     {-300, 192, 235},
     false,
     {0}},
    {"single mode ignores port B; a second tuner equal to the first",
     "config.Nims.0.diseqcMode=single\nconfig.Nims.0.diseqcA=130\nconfig.Nims.0.diseqcB=192\n"
     "config.Nims.1.configMode=equal\nconfig.Nims.1.connectedTo=0\n",
     {130},
     false,
     {0, 1}},
    {"newer images put dvbs. between tuner and key",
     "config.Nims.0.dvbs.configMode=simple\nconfig.Nims.0.dvbs.diseqcMode=single\nconfig.Nims.0.dvbs.diseqcA="
     "90\n",
     {90},
     false,
     {0}},
    {"advanced: satellites with an LNB, not 0, and not the one merely shown",
     "config.Nims.0.configMode=advanced\nconfig.Nims.0.advanced.sats=282\n"
     "config.Nims.0.advanced.sat.192.lnb=1\nconfig.Nims.0.advanced.sat.130.lnb=2\n"
     "config.Nims.0.advanced.sat.235.lnb=0\nconfig.Nims.0.advanced.lnb.1.lof=universal_lnb\n",
     {130, 192},
     false,
     {0}},
    {"advanced user satellite list for a rotor",
     "config.Nims.0.configMode=advanced\nconfig.Nims.0.advanced.sat.3605.lnb=65\n"
     "config.Nims.0.advanced.sat.3605.userSatellitesList=[192, 130, 3550]\n",
     {-50, 130, 192},
     false,
     {0}},
    {"a positioner reaches everything",
     "config.Nims.0.diseqcMode=positioner\nconfig.Nims.0.longitude=13.400\n",
     {},
     true,
     {0}},
    {"a positioner with chosen satellites",
     "config.Nims.0.diseqcMode=positioner_select\nconfig.Nims.0.userSatellitesList=[192, 235, 282]\n",
     {192, 235, 282},
     false,
     {0}},
    {"advanced all-satellites LNB",
     "config.Nims.1.configMode=advanced\nconfig.Nims.1.advanced.sat.3601.lnb=65\n",
     {},
     true,
     {1}},
    {"loops between tuners end",
     "config.Nims.0.configMode=equal\nconfig.Nims.0.connectedTo=1\n"
     "config.Nims.1.configMode=loopthrough\nconfig.Nims.1.connectedTo=0\n",
     {},
     false,
     {}},
    {"nothing but other settings", "config.av.videomode=1080i\nconfig.Nims.x.diseqcA=192\n", {}, false, {}},
};

TEST(ReceiverTuners, ReadsTheTunersOfRealLookingSettings) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Absent keys have defaults: the first case sets no mode, yet its ports A and B both
        // count. A tuner with configMode "nothing" adds nothing even though its diseqcA is still
        // there. An "equal" tuner follows connectedTo, and two tuners that point at each other
        // must end with no tuner at all instead of looping.
        const TunerSatellites s = tunerSatellites(c.settings);
        EXPECT_EQ(s.positions, c.positions);
        EXPECT_EQ(s.everySatellite, c.every);
        EXPECT_EQ(s.tuners, c.tuners);
    }
}

} // namespace

#include "exchange/SatelliteFilter.h"

namespace {

TEST(SatelliteFilter, PositionsRangeAndBandsAllHold) {
    // Filled directly and not through the store, so the entries stay in the order of the calls
    // below, and the numbers in their comments are the indices the filter returns.
    KindData d;
    auto sat = [&](int32_t position, std::vector<int32_t> frequencies) {
        EntryRow e;
        e.ints.set(1, position);
        for (int32_t f : frequencies) {
            TransponderRow t;
            t.ints.set(kFrequencySlot, f);
            e.transponders.push_back(t);
        }
        d.entries.push_back(e);
    };
    sat(-300, {3900000, 11000000}); // 0: C and Ku
    sat(130, {10719000});           // 1: Ku
    sat(192, {19700000});           // 2: Ka
    sat(235, {});                   // 3: no transponders
    sat(1000, {4000000});           // 4: C, far east
    struct Case {
        const char* what;
        // In order: positions, the two ends of the range, and bands. A part left as {} sets no
        // limit.
        SatelliteFilter filter;
        std::vector<int> kept;
    } cases[] = {
        {"nothing set keeps all", {}, {0, 1, 2, 3, 4}},
        {"the tuners' positions", {std::set<int32_t>{130, 235, 282}, {}, {}, {}}, {1, 3}},
        {"a range, either way round", {{}, 235, 0, {}}, {1, 2, 3}},
        {"a range to the west", {{}, -1800, 0, {}}, {0}},
        {"C band", {{}, {}, {}, {Band::C}}, {0, 4}},
        {"Ku or Ka", {{}, {}, {}, {Band::Ku, Band::Ka}}, {0, 1, 2}},
        {"all at once", {std::set<int32_t>{-300, 130, 1000}, -450, 200, {Band::C}}, {0}},
    };
    // In the last case the positions leave 0, 1 and 4, the range from -450 to 200 drops 4 at 1000,
    // and the C band drops 1. Entry 0 stays because one of its two transponders is in C. The range
    // 235 to 0 is taken as 0 to 235. Entry 3 has no transponders and so fails every band filter.
    for (const Case& c : cases)
        EXPECT_EQ(filterSatellites(d, c.filter), c.kept) << c.what;
    // Frequencies are in kHz. Gaps belong to no band: 2999999 lies just below 3 GHz, and 15000000
    // falls between Ku and Ka.
    EXPECT_EQ(bandOf(2999999), std::nullopt);
    EXPECT_EQ(bandOf(12750000), Band::Ku);
    EXPECT_EQ(bandOf(15000000), std::nullopt);
}

} // namespace
