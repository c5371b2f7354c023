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

// A column of the kind tables that no grid caption rule names is laid out from its own line: a Grid
// and a Label rule with its caption, named after the column, and keys the language file must hold.
// The terrestrial plp_id column is one.
TEST(CaptionRules, ColumnsOfTheKindTablesAloneGetRulesAndKeysOfTheirOwn) {
    const std::vector<LanguageKey> keys = languageFileKeys();
    auto hasKey = [&](std::string_view group, std::string_view key) {
        for (const LanguageKey& k : keys)
            if (k.group == group && k.key == key)
                return true;
        return false;
    };
    bool plp = false;
    for (const DerivedColumn& d : derivedColumns()) {
        SCOPED_TRACE(d.stored->name);
        ASSERT_NE(d.stored->attribute, nullptr);
        EXPECT_EQ(englishLabelCaption(d.label), d.english + ":");
        int grid = 0, label = 0;
        for (const CaptionRule& rule : captionRules()) {
            if (rule.group == CaptionGroup::Grid && rule.key == d.gridKey &&
                rule.targetList == d.gridTarget && rule.english == d.english)
                ++grid;
            if (rule.group == CaptionGroup::Label && rule.key == d.label && rule.targetList == d.label)
                ++label;
        }
        EXPECT_EQ(grid, 1);
        EXPECT_EQ(label, 1);
        EXPECT_TRUE(hasKey("Grid", d.gridKey));
        EXPECT_TRUE(hasKey("Label", d.label));
        plp = plp || (d.kind == Kind::Terrestrial && d.transponders &&
                      std::string_view(d.stored->name) == "TPlpId" && d.english == "PLP ID" &&
                      d.editor == "txTPlpId" && d.gridTarget == "gridTTransDBTableView1TPlpId");
    }
    EXPECT_TRUE(plp);
}
