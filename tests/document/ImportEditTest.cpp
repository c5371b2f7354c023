#include "document/ImportEdit.h"
#include "document/Document.h"
#include "exchange/IniListReader.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// An import into an entry that is there and as a new one is one step: undo takes both back,
// redo makes both again, and the step names the transponders it brought.
TEST(ImportEdit, IsOneStepOfTheHistory) {
    TuningTables dm;
    Document doc(dm);
    const auto list = [](const char* position, const char* lines) {
        return readIniList(std::string("[SATTYPE]\n1=") + position + "\n2=Sat\n[DVB]\n" + lines, "l.ini");
    };
    ASSERT_TRUE(
        doc.apply(Kind::Satellite,
                  makeImportEdit(planImport(dm, Kind::Satellite, {list("0192", "1=10714,H,22000,56\n")}))));
    const ImportPlan plan = planImport(
        dm, Kind::Satellite,
        {list("0192", "1=10714,H,22000,56\n2=10729,V,22000,56\n"), list("0130", "1=11000,H,27500,34\n")});
    ASSERT_EQ(plan.duplicates(), 1u);
    ASSERT_TRUE(doc.apply(Kind::Satellite, makeImportEdit(plan)));
    const KindData& d = dm.data(Kind::Satellite);
    ASSERT_EQ(d.entries.size(), 2u);
    EXPECT_EQ(d.entries[0].texts[kNameSlot], "13.0E Sat");
    EXPECT_EQ(d.entries[1].transponders.size(), 2u);
    EXPECT_EQ(doc.history().undoDescription(Kind::Satellite, 0), "import 2 transponders");
    doc.undo(Kind::Satellite);
    ASSERT_EQ(d.entries.size(), 1u);
    EXPECT_EQ(d.entries[0].transponders.size(), 1u);
    doc.redo(Kind::Satellite);
    EXPECT_EQ(d.entries.size(), 2u);
    EXPECT_EQ(d.entries[1].transponders.size(), 2u);
    // Nothing new: no step.
    EXPECT_EQ(makeImportEdit(planImport(dm, Kind::Satellite, {list("0192", "1=10714,H,22000,56\n")})),
              nullptr);
}

} // namespace
