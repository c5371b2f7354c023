/*
 * Checks where ProgramFolder reads data files and where it puts settings and work files. The
 * default constructor takes its places from the environment, which the tests set through
 * ScopedEnv. The longer constructor is handed the program folder, the data folders, the user's
 * configuration folder, a writability check and optionally a state folder, so a read-only
 * installation can be played through without changing permissions. The variables must be set
 * before the object is built, and temporary folders take the place of the user's real ones.
 */
#include "TempFolder.h"

#include "base/ProgramFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace velmora;
using velmora::test::readText;
using velmora::test::ScopedEnv;
using velmora::test::TempFolder;
using velmora::test::writeText;

namespace fs = std::filesystem;

TEST(ProgramFolder, HonoursVelmoraHome) {
    TempFolder home;
    ScopedEnv env("VELMORA_HOME", home.path().string());
    const ProgramFolder folder;
    EXPECT_EQ(folder.folder(), home.path());
    EXPECT_EQ(folder.settingsPath(), home / "Velmora.ini");
    EXPECT_EQ(folder.workFile("Temp.tmp"), home / "Temp.tmp");
    writeText(home / "Languages.xml", "<Languages/>");
    EXPECT_EQ(folder.dataFile("Languages.xml"), home / "Languages.xml");
}

TEST(ProgramFolder, WithoutVelmoraHomeItIsTheExecutablesFolder) {
    // An empty variable must count as an unset one. The cast gives both list elements the type
    // const char*, without which the loop could not deduce a type.
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        ScopedEnv env("VELMORA_HOME", unset ? std::optional<std::string>(unset) : std::nullopt);
        const ProgramFolder folder;
        // The folder is recognised by the test executable lying in it, so the test does not depend
        // on the build path.
        EXPECT_TRUE(fs::exists(folder.folder() / "velmora_core_tests")) << folder.folder();
    }
}

// The order is the program folder, then the data folders as listed. Explanation.xml lies in own
// and share, and own wins; Languages.xml lies in share and installed, and share wins; the guide is
// found in the last folder, through a name with a subfolder.
TEST(ProgramFolder, DataFilesComeFromTheFirstFolderThatHoldsThem) {
    TempFolder own, share, installed, config;
    writeText(own / "Explanation.xml", "own");
    writeText(share / "Explanation.xml", "share");
    writeText(share / "Languages.xml", "share");
    writeText(installed / "Languages.xml", "installed");
    fs::create_directories(installed / "Doc");
    writeText(installed / "Doc" / "User Guide.pdf", "installed");
    const ProgramFolder folder(own.path(), {share.path(), installed.path()}, config.path(), {});

    struct Case {
        const char* name;
        fs::path expected;
    };
    // Naming Case once is enough for the compiler to deduce the list type; the other rows can stay
    // bare braces.
    for (const Case& c : {Case{"Explanation.xml", own / "Explanation.xml"},
                          {"Languages.xml", share / "Languages.xml"},
                          {"Doc/User Guide.pdf", installed / "Doc" / "User Guide.pdf"},
                          // Found nowhere: the place beside the program, for the message about it.
                          {"Missing.xml", own / "Missing.xml"}})
        EXPECT_EQ(folder.dataFile(c.name), c.expected) << c.name;
}

TEST(ProgramFolder, WrittenFilesMoveToTheUserFolderWhenTheProgramFolderIsReadOnly) {
    TempFolder own, config;
    const fs::path userFolder = config / "deeper" / "velmora";
    // Captured by reference, so the test can turn the folder read-only while the same
    // ProgramFolder object lives on.
    bool writable = true;
    const ProgramFolder folder(own.path(), {}, userFolder, [&](const fs::path& asked) {
        EXPECT_EQ(asked, own.path());
        return writable;
    });
    EXPECT_EQ(folder.workFile("Temp.tmp"), own / "Temp.tmp");
    // As long as the program folder is writable, the user folder must not appear as a side effect.
    EXPECT_FALSE(fs::exists(userFolder));

    writable = false;
    // The change takes effect on an existing object, so the answer of the check may not be stored
    // for good at construction.
    EXPECT_EQ(folder.settingsPath(), userFolder / "Velmora.ini");
    EXPECT_EQ(folder.workFile("settings.tmp"), userFolder / "settings.tmp");
    // Asking for a path is enough to create the folder, including the missing parent named deeper.
    EXPECT_TRUE(fs::is_directory(userFolder));
}

TEST(ProgramFolder, WorkFilesGoToTheStateFolderAndLeaveTheOldPlaceOnce) {
    TempFolder own, config, state;
    const fs::path stateFolder = state / "velmora";
    // The check always says read-only. With a state folder given, work files go there while the
    // settings stay in the configuration folder.
    const ProgramFolder folder(
        own.path(), {}, config.path(), [](const fs::path&) { return false; }, stateFolder);
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before workFile looks for it.
    std::ofstream(config / "Temp.tmp") << "left by an older version";
    EXPECT_EQ(folder.settingsPath(), config / "Velmora.ini");
    // The call that asks for the path is also the one that moves the old file.
    EXPECT_EQ(folder.workFile("Temp.tmp"), stateFolder / "Temp.tmp");
    EXPECT_FALSE(fs::exists(config / "Temp.tmp"));
    std::ifstream moved(stateFolder / "Temp.tmp");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), "left by an older version");
    // Once there, a file in the old place is not moved over it.
    std::ofstream(config / "Temp.tmp") << "again";
    EXPECT_EQ(folder.workFile("Temp.tmp"), stateFolder / "Temp.tmp");
    EXPECT_TRUE(fs::exists(config / "Temp.tmp"));
    EXPECT_EQ(folder.workFile("settings.tmp"), stateFolder / "settings.tmp");
    // When neither place has the file, workFile returns a path and creates nothing there.
    EXPECT_FALSE(fs::exists(stateFolder / "settings.tmp"));
}

TEST(ProgramFolder, ReallyUnwritableFolderFromTheEnvironment) {
    // Even a privileged user cannot create files in /proc.
    TempFolder config;
    ScopedEnv home("VELMORA_HOME", "/proc");
    // Needed because the fallback would otherwise land in the configuration folder of whoever runs
    // the tests.
    ScopedEnv xdg("XDG_CONFIG_HOME", config.path().string());
    EXPECT_EQ(ProgramFolder().settingsPath(), config / "velmora" / "Velmora.ini");
    EXPECT_TRUE(fs::is_directory(config / "velmora"));
}

// The question is answered by an attempt, which must leave the folder empty again. A folder that
// does not exist counts as not writable.
TEST(ProgramFolder, WritabilityIsTriedWithoutLeavingAnything) {
    TempFolder folder;
    EXPECT_TRUE(ProgramFolder::canCreateFilesIn(folder.path()));
    EXPECT_TRUE(fs::is_empty(folder.path()));
    EXPECT_FALSE(ProgramFolder::canCreateFilesIn("/proc"));
    EXPECT_FALSE(ProgramFolder::canCreateFilesIn(folder / "no-such-folder"));
}

TEST(ProgramFolder, UserConfigurationAndStateFolders) {
    TempFolder home;
    ScopedEnv homeEnv("HOME", home.path().string());
    struct Case {
        const char* variable;
        // A pointer to the static function, so one table covers both folders, which differ in
        // their variable and in their default below HOME.
        fs::path (*folder)();
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const auto config = &ProgramFolder::defaultUserConfigFolder;
    const auto state = &ProgramFolder::defaultUserStateFolder;
    for (const Case& c : {Case{"XDG_CONFIG_HOME", config, "/srv/config", "/srv/config/velmora"},
                          {"XDG_CONFIG_HOME", config, std::nullopt, home / ".config" / "velmora"},
                          {"XDG_CONFIG_HOME", config, "", home / ".config" / "velmora"},
                          // A relative value is not to be trusted: it would depend on the working folder.
                          {"XDG_CONFIG_HOME", config, "relative/config", home / ".config" / "velmora"},
                          {"XDG_STATE_HOME", state, "/srv/state", "/srv/state/velmora"},
                          {"XDG_STATE_HOME", state, std::nullopt, home / ".local" / "state" / "velmora"},
                          {"XDG_STATE_HOME", state, "", home / ".local" / "state" / "velmora"},
                          {"XDG_STATE_HOME", state, "state", home / ".local" / "state" / "velmora"}}) {
        // Lives for one pass of the loop; nullopt stands for an unset variable, which the cases
        // keep apart from an empty one.
        ScopedEnv xdg(c.variable, c.xdg);
        EXPECT_EQ(c.folder(), c.expected) << c.variable << "=" << c.xdg.value_or("(unset)");
    }
}

TEST(ProgramFolder, InstalledLayoutIsToldByWhereTheDataLies) {
    TempFolder bin, share, empty;
    writeText(share / "Languages.xml", "<Languages/>");
    // The executable's folder holds no data and the second listed folder does, so one match
    // anywhere in the list is enough.
    EXPECT_TRUE(ProgramFolder::isInstalledLayout(bin.path(), {empty.path(), share.path()}));
    // A folder with no data anywhere is not taken for an installation.
    EXPECT_FALSE(ProgramFolder::isInstalledLayout(bin.path(), {empty.path()}));
    // A portable copy holds its data beside the executable, whatever is installed elsewhere.
    writeText(bin / "Languages.xml", "<Languages/>");
    EXPECT_FALSE(ProgramFolder::isInstalledLayout(bin.path(), {share.path()}));
}

TEST(ProgramFolder, SettingsOfAReadOnlyProgramFolderAreReadAndCopiedOnTheFirstWrite) {
    TempFolder own, config;
    const std::string portable = "[Connection]\nIP=10.0.0.7\n[Global]\nLanguage=2\n";
    writeText(own / "Velmora.ini", portable);
    const ProgramFolder folder(own.path(), {}, config.path(), [](const fs::path&) { return false; });

    // The path already names the user's file although it does not exist yet; until the first write
    // the values come from the program folder's file.
    EXPECT_EQ(folder.settings().path(), config / "Velmora.ini");
    EXPECT_EQ(folder.settings().readString("Connection", "IP", ""), "10.0.0.7");
    EXPECT_EQ(folder.settings().readInt("Global", "Language", 0), 2);
    EXPECT_FALSE(fs::exists(config / "Velmora.ini"));

    // The first write has to carry the whole old file over, not just the changed key, or the IP
    // read below would be lost.
    folder.settings().writeInt("Global", "Language", 3);
    EXPECT_EQ(readText(own / "Velmora.ini"), portable);
    EXPECT_EQ(folder.settings().readString("Connection", "IP", ""), "10.0.0.7");
    EXPECT_EQ(folder.settings().readInt("Global", "Language", 0), 3);
    // A fresh Settings object on the user's file proves that the IP is stored there and not looked
    // up in the program folder.
    EXPECT_EQ(Settings(config / "Velmora.ini").readString("Connection", "IP", ""), "10.0.0.7");

    // From then on the user's copy counts, even when the program folder's file changes.
    writeText(own / "Velmora.ini", "[Global]\nLanguage=1\n");
    // Still 3 from the user's copy, not the 1 just written beside the program.
    EXPECT_EQ(folder.settings().readInt("Global", "Language", 0), 3);
}

TEST(ProgramFolder, AWritableProgramFolderKeepsItsOwnSettings) {
    TempFolder own, config;
    writeText(own / "Velmora.ini", "[Global]\nLanguage=4\n");
    const ProgramFolder folder(own.path(), {}, config.path(), [](const fs::path&) { return true; });
    // Writes a key the file does not have yet; the Language already there must survive, and
    // nothing may be created in the user folder.
    folder.settings().writeInt("Global", "TextCode", 1);
    EXPECT_EQ(folder.settings().path(), own / "Velmora.ini");
    EXPECT_EQ(folder.settings().readInt("Global", "Language", 0), 4);
    EXPECT_TRUE(fs::is_empty(config.path()));
}
