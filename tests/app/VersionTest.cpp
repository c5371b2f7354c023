#include "ChildProcess.h"
#include "TempDir.h"
#include "base/BuildConfig.h"
#include "lang/Catalogue.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

using namespace velmora;

namespace {

// The version number of the project() line of the top CMakeLists.txt: the only place it is written.
std::string projectVersion() {
    std::ifstream in(VELMORA_SOURCE_DATA "/../CMakeLists.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::smatch match;
    const std::string all = text.str();
    if (!std::regex_search(all, match, std::regex(R"(project\(\s*Velmora\s+VERSION\s+([0-9.]+))")))
        return {};
    return match[1];
}

} // namespace

// Every place the program names its version shows the number the build was configured with.
TEST(Version, TheProjectNumberReachesEveryPlaceThatShowsIt) {
    const std::string version = projectVersion();
    ASSERT_FALSE(version.empty()) << "no project() version in CMakeLists.txt";
    EXPECT_EQ(std::string(VELMORA_VERSION), version);
    EXPECT_EQ(std::string(VELMORA_VERSION_TEXT), "Velmora Ver. " + version);

    const ChildOutcome tool = runProgram({VELMORA_TOOL, "--version"});
    ASSERT_TRUE(tool.exited && tool.code == 0) << tool.describe();
    EXPECT_EQ(tool.out, "velmora-tool " + version + "\n");

    // The generated-by line of a saved file.
    TempDir dir;
    TuningTables dm;
    dm.load(Kind::Cable, dir.write("in.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cables/>\n"));
    dm.save(Kind::Cable, dir.file("out.xml"));
    const std::string saved = readFile(dir.file("out.xml"));
    EXPECT_NE(saved.find("<!-- This file was generated "), std::string::npos) << saved;
    EXPECT_NE(saved.find(" by Velmora Ver. " + version + "   email: "), std::string::npos) << saved;

    // The window captions.
    EXPECT_TRUE(text(Msg::wndMainCapt).starts_with("Velmora Ver. " + version + " written by "))
        << text(Msg::wndMainCapt);
}
