#include "lang/CaptionRules.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(CaptionRules, LabelsGetTheEnglishCaptionOfTheRuleThatNamesThem) {
    struct Case {
        const char* label;
        const char* caption;
    };
    for (const Case& c : {
             Case{"lbAtscName", "Name:"}, // first of a rule's targets
             Case{"lbTerrName", "Name:"}, // last of them
             Case{"lbCableCountryCode", "Country Code:"},
             Case{"lbSatPos", "Position:"},       // a rule of one target
             Case{"lbSSymRate", "Symbol\nRate:"}, // a caption laid out on two lines
             Case{"lbTMode", "Transmission\nMode:"},
             Case{"lbIP", "IP:"},
             Case{"lbCableSatFeed", "Sat Feed:"}, // the same in every language: no rule names it
             // Keys, parts of names and controls of other groups are no labels.
             Case{"lbName", ""},
             Case{"lbSat", ""},
             Case{"lbSatNam", ""},
             Case{"rchNotice", ""},
             Case{"btnStop", ""},
             Case{"", ""},
         })
        EXPECT_EQ(englishLabelCaption(c.label), c.caption) << c.label;
}
