/*
 * Runs the checker over a small loaded table, makes one edit out of the fixes it offers and puts
 * that edit through the document. A Scene writes the XML to a temporary folder, loads it and then
 * tells the document that the file is open. Its findings() checks the current rows afresh on each
 * call, so a second call shows what the edit has mended. Undo and redo are judged by comparing row
 * texts taken before and after the step.
 */
#include "document/FixEdit.h"
#include "TempDir.h"
#include "check/Checker.h"
#include "document/Document.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using namespace velmora;

namespace {

// The rows of a kind, values and identities, in table order.
std::string rowsOf(const TuningTables& dm, Kind kind) {
    // Ids and present values are written beside the slot values, so a row that comes back with
    // equal values under another id still makes the texts differ.
    std::ostringstream out;
    for (const EntryRow& e : dm.data(kind).entries) {
        out << "entry " << e.id << " n" << e.count << " p" << e.ints.present;
        for (int s = 0; s < kMaxEntryIntSlots; ++s)
            out << " " << e.ints.v[s];
        out << "\n";
        for (const TransponderRow& t : e.transponders) {
            out << "  t " << t.id << " p" << t.ints.present;
            for (int s = 0; s < kMaxTransponderSlots; ++s)
                out << " " << t.ints.v[s];
            out << "\n";
        }
    }
    return out.str();
}

// Member order matters: doc is built on dm, so dm has to be declared before it.
struct Scene {
    TempDir dir;
    TuningTables dm;
    Document doc{dm};
    Kind kind;
    Scene(Kind k, const std::string& xml) : kind(k) {
        const std::string path = dir.write("t.xml", xml);
        dm.load(kind, path);
        doc.fileOpened(kind, path);
    }
    std::vector<Finding> findings() const { return checkAll(kindDesc(kind), dm.data(kind)); }
};

const std::string kSatellites =
    "<?xml version=\"1.0\"?>\n<satellites>\n"
    "<sat name=\"x\" flags=\"0\" position=\"3300\">\n"
    "<transponder frequency=\"11494\" symbol_rate=\"27500\" polarization=\"0\" modulation=\"2\"/>\n"
    "<transponder frequency=\"11495000\" symbol_rate=\"27500000\" polarization=\"1\" system=\"1\" "
    "modulation=\"2\" "
    "fec_inner=\"1\"/>\n"
    "</sat>\n</satellites>\n";

// Two live rows are equal and a third copy stands in an XML comment; once the safe fixes are in,
// no finding may be left.
const std::string kCables = "<?xml version=\"1.0\"?>\n<cables>\n<cable name=\"Net\" flags=\"9\">\n"
                            "<transponder frequency=\"386000000\" symbol_rate=\"6900000\"/>\n"
                            "<transponder frequency=\"418000\" symbol_rate=\"6900\"/>\n"
                            "<transponder frequency=\"426000\" symbol_rate=\"6900000\"/>\n"
                            "<transponder frequency=\"426000\" symbol_rate=\"6900000\"/>\n"
                            "<!-- <transponder frequency=\"426000\" symbol_rate=\"6900000\"/> -->\n"
                            "</cable>\n</cables>\n";

} // namespace

// "Fix all safe" as one step: every safe fix applied, the unsafe one left; undone, every row and
// identity is back; redone, the fixed rows again.
TEST(FixEdit, AllSafeFixesAsOneStepUndoneAndRedone) {
    for (const auto& [kind, xml, left] :
         {std::tuple{Kind::Satellite, kSatellites, size_t{1}}, std::tuple{Kind::Cable, kCables, size_t{0}}}) {
        Scene s(kind, xml);
        const std::string before = rowsOf(s.dm, kind);
        std::vector<Finding> safe;
        for (const Finding& f : s.findings())
            if (f.fix.any() && f.fix.safe)
                safe.push_back(f);
        ASSERT_GE(safe.size(), 4u) << kindDesc(kind).name;
        auto edit = std::make_unique<FixEdit>(safe);
        // apply takes the edit over, so the pointer for asking fixed() is taken before the move.
        // It is read only after apply has accepted the edit.
        FixEdit* raw = edit.get();
        ASSERT_TRUE(s.doc.apply(kind, std::move(edit)));
        EXPECT_EQ(raw->fixed(), safe.size());
        EXPECT_EQ(s.findings().size(), left) << kindDesc(kind).name;
        const std::string after = rowsOf(s.dm, kind);
        EXPECT_TRUE(s.doc.isChanged(kind));

        s.doc.undo(kind);
        EXPECT_EQ(rowsOf(s.dm, kind), before);
        EXPECT_FALSE(s.doc.isChanged(kind));
        s.doc.redo(kind);
        EXPECT_EQ(rowsOf(s.dm, kind), after);
    }
}

// One finding's own fix, the unsafe kind included; a fix whose row is gone makes no step.
TEST(FixEdit, OneFixAndAFixWithoutItsRow) {
    Scene s(Kind::Satellite, kSatellites);
    // Starts without a fix; if several findings have an unsafe one, the last is taken.
    Finding unsafe;
    for (const Finding& f : s.findings())
        if (f.fix.any() && !f.fix.safe)
            unsafe = f;
    ASSERT_TRUE(unsafe.fix.any());
    ASSERT_TRUE(s.doc.apply(Kind::Satellite, std::make_unique<FixEdit>(std::vector<Finding>{unsafe})));
    for (const Finding& f : s.findings())
        EXPECT_FALSE(f.rule == Rule::SystemModulation && f.transponderId == unsafe.transponderId);
    EXPECT_NE(s.doc.history().undoDescription(Kind::Satellite, 0).find("system-modulation"),
              std::string::npos);

    Finding gone = unsafe;
    // No row has this id, so the edit finds nothing to change and apply returns false.
    gone.transponderId = 424242;
    EXPECT_FALSE(s.doc.apply(Kind::Satellite, std::make_unique<FixEdit>(std::vector<Finding>{gone})));
}
