#include "store/Kind.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora;

// Each kind's names come from its description: the name the window, the texts and the command line
// use, the status label built from it, and the file it is saved to by default.
TEST(Kind, NamesComeFromTheDescription) {
    struct Case {
        Kind kind;
        std::string name;
    };
    for (const Case& c : {Case{Kind::Atsc, "atsc"},
                          {Kind::Cable, "cables"},
                          {Kind::Satellite, "satellites"},
                          {Kind::Terrestrial, "terrestrial"}}) {
        const KindDesc& desc = kindDesc(c.kind);
        EXPECT_EQ(desc.name, c.name);
        EXPECT_EQ(kindByName(c.name), c.kind) << c.name;
        EXPECT_EQ(desc.statusLabel, " " + c.name + ": ");
        EXPECT_EQ(desc.defaultFileName, c.name + ".xml");
    }
}

TEST(Kind, UnknownNamesAreRefused) {
    for (const char* name : {"", "Satellites", "satellite", "locations", "sat", "satellites.xml", " cables"})
        EXPECT_EQ(kindByName(name), std::nullopt) << name;
}
