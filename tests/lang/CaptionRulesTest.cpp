#include "lang/CaptionRules.h"
#include "lang/KindWindow.h"

#include <gtest/gtest.h>

#include <string>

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

// The kinds' window descriptions name the caption key of each grid column, label and list: a rule of
// that key captions the control, so a key with a slip in it cannot leave a control without its
// caption; and every rule captions something.
TEST(CaptionRules, EveryControlOfTheKindDescriptionsIsCaptionedByTheRuleItNames) {
    auto captions = [](CaptionGroup group, const char* key, const std::string& target) {
        if (key == nullptr)
            return false;
        for (const CaptionRule& rule : captionRules())
            if (rule.group == group && rule.key == key)
                for (std::string_view t : rule.targets())
                    if (t == target)
                        return true;
        return false;
    };
    for (const KindWindow& w : kKindWindows)
        for (bool transponders : {false, true}) {
            const KindPageWindow& page = w.page(transponders);
            for (const GridColumn& c : page.columns)
                EXPECT_TRUE(captions(CaptionGroup::Grid, c.caption, std::string(page.gridView) + c.component))
                    << page.gridView << " " << c.component;
            for (const DetailField& f : page.fields) {
                // The one label no language changes has no key.
                if (std::string_view(f.label) != "lbCableSatFeed") {
                    EXPECT_TRUE(captions(CaptionGroup::Label, f.caption, f.label)) << f.label;
                }
                EXPECT_FALSE(englishLabelCaption(f.label).empty()) << f.label;
                if (f.listCaption != nullptr) {
                    EXPECT_TRUE(captions(CaptionGroup::ComboBox, f.listCaption, f.editor)) << f.editor;
                }
            }
        }
    for (const CaptionRule& rule : captionRules())
        EXPECT_FALSE(rule.targets().empty()) << rule.key;
}
