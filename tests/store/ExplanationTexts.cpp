/*
 * Supplies the English message texts that the code table tests pass to loadExplanation as its
 * source of wording. A lookup by entry name scans a constant table and returns a new string, so
 * there is no state to set up and no order of calls to keep. Some tests compare the loader's
 * messages with sentences written out in full, so a change of wording here needs the same change
 * there.
 */
#include "ExplanationTexts.h"

#include <cstring>

namespace velmora::test {

namespace {

struct Entry {
    // Compared whole and case-sensitively, so it has to match the requested entry name exactly.
    const char* name;
    const char* text;
};

// The parameter texts name no kind because kinds share them: msgErrExpFlag serves four sections,
// and the tests expect the section in front, as in "atsc: ".
constexpr Entry kEntries[] = {
    {"msgErrXmlExp", "Explanation.xml does not exist. I can't load the parameters."},
    {"msgErrExpAtsc", "There is no Atsc section in the Explanation.xml file."},
    {"msgErrExpCables", "There is no Cables section in the Explanation.xml file."},
    {"msgErrExpSatellites", "There is no Satellites section in the Explanation.xml file."},
    {"msgErrExpTerrestrial", "There is no Terrestrial section in the Explanation.xml file."},
    {"msgErrExpFlag",
     "The Explanation.xml file does not contain a paramflag entry. Flags values will not be loaded."},
    {"msgErrExpPolar", "The Explanation.xml file does not contain a parampolar entry. Polarization values "
                       "will not be loaded."},
    {"msgErrExpFEC",
     "The Explanation.xml file does not contain a paramfec entry. FEC values will not be loaded."},
    {"msgErrExpSys",
     "The Explanation.xml file does not contain a paramsys entry. System values will not be loaded."},
    {"msgErrExpMod",
     "The Explanation.xml file does not contain a parammod entry. Modulation values will not be loaded."},
    {"msgErrExpPls",
     "The Explanation.xml file does not contain a parampls entry. PLS Mode values will not be loaded."},
    {"msgErrExpInv",
     "The Explanation.xml file does not contain a paraminv entry. Inversion values will not be loaded."},
    {"msgErrExpRoll",
     "The Explanation.xml file does not contain a paramroll entry. RollOff values will not be loaded."},
    {"msgErrExpPilot",
     "The Explanation.xml file does not contain a parampilot entry. Pilot values will not be loaded."},
    {"msgErrExpBandwidth",
     "The Explanation.xml file does not contain a parambandwidth entry. Bandwidth values "
     "will not be loaded."},
    {"msgErrExpConst", "The Explanation.xml file does not contain a paramconst entry. Constellation values "
                       "will not be loaded."},
    {"msgErrExpCodeRateHp", "The Explanation.xml file does not contain a paramcrate_hp entry. Code_Rate_Hp "
                            "values will not be loaded."},
    {"msgErrExpCodeRateLp", "The Explanation.xml file does not contain a paramcrate_lp entry. Code_Rate_Lp "
                            "values will not be loaded."},
    {"msgErrExpGuard", "The Explanation.xml file does not contain a paramgint entry. Guard interval values "
                       "will not be loaded."},
    {"msgErrExpTMode",
     "The Explanation.xml file does not contain a paramtmode entry. Transmission mode values "
     "will not be loaded."},
    {"msgErrExpHierarchy",
     "The Explanation.xml file does not contain a paramhinf entry. Hierarchy information "
     "values will not be loaded."},
    {"msgErrExpBroken",
     "Explanation.xml is broken at line %1, so it is not read. I can't load the parameters."},
    {"msgErrExpLarge",
     "Explanation.xml is larger than %1 MB, so it is not read. I can't load the parameters."},
};

} // namespace

// The name must not be null, since strcmp and the fallback both read it.
std::string englishExplanationText(const char* entryName) {
    for (const Entry& entry : kEntries)
        if (std::strcmp(entry.name, entryName) == 0)
            return entry.text;
    // An unknown name yields a marker containing that name, so a comparison with a literal
    // sentence fails and shows which entry was asked for.
    return std::string("<no text for ") + entryName + ">";
}

} // namespace velmora::test
