#include "TempFolder.h"

#include "base/Errors.h"
#include "base/Settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <variant>

using namespace velmora;
using velmora::test::readText;
using velmora::test::TempFolder;
using velmora::test::writeText;

namespace {

// Lines of a file without empty ones, to compare layouts without caring for blank separators.
std::vector<std::string> nonEmptyLines(const std::string& text) {
    // Cuts at LF alone, so a line holding just a CR would count as non-empty. The texts seeded for
    // comparisons through here use plain LF.
    std::vector<std::string> lines;
    std::istringstream in(text);
    // std::getline also returns a last line without a line break, so "a\nb" and "a\nb\n" give the
    // same list, and an empty text gives an empty one.
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

} // namespace

TEST(Settings, ReadsKeysWithDefaults) {
    // nullptr as file contents: no file at all.
    using Value = std::variant<std::string, int, bool>;
    // fallback and expected must hold the same alternative of Value: two variants with different
    // alternatives never compare equal, so an int 1 would not match a bool true.
    struct Case {
        const char* name;
        const char* file;
        const char* section;
        const char* key;
        // Passed as the default and also picks the reader. Where the file's value should win, it
        // differs from expected, so a reader that just returned its default would fail.
        Value fallback;
        Value expected;
    };
    // Texts are wrapped in std::string because under the older conversion rules of std::variant a
    // bare literal could select the bool alternative. Both hex forms are traced here: 0x10 is 16,
    // and $1f is 1*16 + 15 = 31. 4294967296 is 2^32, one past the largest unsigned 32-bit number;
    // it must give the fallback 7, not wrap round to 0. An integer is taken whole or not at all,
    // so "2x" does not become 2.
    const Case cases[] = {
        {"missing file, text", nullptr, "Connection", "IP", std::string("192.168.0.1"),
         std::string("192.168.0.1")},
        {"missing file, integer", nullptr, "Global", "Language", 0, 0},
        {"missing file, boolean", nullptr, "Connection", "SavePass", true, true},
        {"missing section", "[Other]\nLanguage=2\n", "Global", "Language", 7, 7},
        {"missing key", "[Global]\nTextCode=x\n", "Global", "Language", 7, 7},
        {"text", "[Connection]\nUser=admin\n", "Connection", "User", std::string("root"),
         std::string("admin")},
        {"empty text is empty", "[Connection]\nPass=\n", "Connection", "Pass", std::string("x"),
         std::string()},
        {"names in any case", "[connection]\nip=10.0.0.7\n", "Connection", "IP", std::string("d"),
         std::string("10.0.0.7")},
        {"first of two equal keys", "[Global]\nTextCode=a\ntextcode=b\n", "Global", "TextCode",
         std::string("d"), std::string("a")},
        {"decimal", "[Global]\nLanguage=3\n", "Global", "Language", 7, 3},
        {"negative", "[Global]\nLanguage=-5\n", "Global", "Language", 7, -5},
        {"hexadecimal 0x", "[Global]\nLanguage=0x10\n", "Global", "Language", 7, 16},
        {"hexadecimal $", "[Global]\nLanguage=$1f\n", "Global", "Language", 7, 31},
        {"not a number", "[Global]\nLanguage=German\n", "Global", "Language", 7, 7},
        {"number with a tail", "[Global]\nLanguage=2x\n", "Global", "Language", 7, 7},
        {"bare hex prefix", "[Global]\nLanguage=0x\n", "Global", "Language", 7, 7},
        {"beyond 32 bits", "[Global]\nLanguage=4294967296\n", "Global", "Language", 7, 7},
        {"empty integer", "[Global]\nLanguage=\n", "Global", "Language", 7, 7},
        {"boolean 1", "[Connection]\nSavePass=1\n", "Connection", "SavePass", false, true},
        {"boolean other number", "[Connection]\nSavePass=5\n", "Connection", "SavePass", false, true},
        {"boolean 0", "[Connection]\nSavePass=0\n", "Connection", "SavePass", true, false},
        {"boolean word", "[Connection]\nSavePass=yes\n", "Connection", "SavePass", false, false},
        {"boolean empty", "[Connection]\nSavePass=\n", "Connection", "SavePass", true, true},
    };
    for (const Case& c : cases) {
        // A folder per case, so that no case finds the file of an earlier one; the nullptr cases
        // depend on an empty folder.
        TempFolder folder;
        if (c.file)
            writeText(folder / "Velmora.ini", c.file);
        const Settings settings(folder / "Velmora.ini");
        // get_if gives null unless the variant holds that type, so the last branch is reached with
        // a bool and std::get cannot throw there. The result is wrapped in Value again to compare
        // type and value together.
        if (auto* text = std::get_if<std::string>(&c.fallback))
            EXPECT_EQ(Value(settings.readString(c.section, c.key, *text)), c.expected) << c.name;
        else if (auto* number = std::get_if<int>(&c.fallback))
            EXPECT_EQ(Value(settings.readInt(c.section, c.key, *number)), c.expected) << c.name;
        else
            EXPECT_EQ(Value(settings.readBool(c.section, c.key, std::get<bool>(c.fallback))), c.expected)
                << c.name;
    }
}

// No flush or close is called between writing and reading the raw text, so each write has to reach
// the disk before it returns.
TEST(Settings, FirstWriteCreatesTheFile) {
    TempFolder folder;
    Settings settings(folder / "Velmora.ini");
    settings.writeInt(ini::kGlobal, ini::kLanguage, 0);
    EXPECT_EQ(nonEmptyLines(readText(folder / "Velmora.ini")),
              (std::vector<std::string>{"[Global]", "Language=0"}));
    settings.writeBool(ini::kConnection, ini::kSavePass, true);
    // Flag is written after [Connection] exists, yet has to land in [Global] above it: a new key
    // joins the end of its own section, not the end of the file. Booleans are stored as 1 and 0.
    settings.writeBool(ini::kGlobal, "Flag", false);
    EXPECT_EQ(nonEmptyLines(readText(folder / "Velmora.ini")),
              (std::vector<std::string>{"[Global]", "Language=0", "Flag=0", "[Connection]", "SavePass=1"}));
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(Settings, WritingKeepsEverythingElse) {
    TempFolder folder;
    // The lower-case section and key make the writes below find them without regard to case, while
    // the comment and the unrelated section must come through unchanged.
    writeText(folder / "Velmora.ini", "; kept by hand\n"
                                      "[Other]\nFoo=bar\n"
                                      "[global]\nlanguage=3\nExtra=x y\n");
    Settings settings(folder / "Velmora.ini");
    // This key is not in the file yet, so it goes after Extra, the last key of the existing
    // [global], and no second [Global] section is started.
    settings.writeString(ini::kGlobal, ini::kTextCode, "ISO-8859-1");
    // The header keeps its spelling "[global]", but the key's line is rewritten whole:
    // "language=3" becomes "Language=2", with the caller's spelling of the key.
    settings.writeInt("GLOBAL", "Language", 2);

    EXPECT_EQ(settings.readString("Other", "Foo", ""), "bar");
    EXPECT_EQ(settings.readString("Global", "Extra", ""), "x y");
    EXPECT_EQ(settings.readString("Global", "TextCode", ""), "ISO-8859-1");
    EXPECT_EQ(settings.readInt("Global", "Language", 0), 2);
    // The existing key is changed where it stands, not added a second time.
    EXPECT_EQ(nonEmptyLines(readText(folder / "Velmora.ini")),
              (std::vector<std::string>{"; kept by hand", "[Other]", "Foo=bar", "[global]", "Language=2",
                                        "Extra=x y", "TextCode=ISO-8859-1"}));
}

TEST(Settings, EveryReadSeesTheFileAsItIsNow) {
    TempFolder folder;
    Settings settings(folder / "Velmora.ini");
    settings.writeInt(ini::kGlobal, ini::kLanguage, 1);
    EXPECT_EQ(settings.readInt(ini::kGlobal, ini::kLanguage, 0), 1);
    // Another copy of the program changes the file.
    writeText(folder / "Velmora.ini", "[Global]\nLanguage=4\n");
    // A value remembered from the read above would still be 1 here.
    EXPECT_EQ(settings.readInt(ini::kGlobal, ini::kLanguage, 0), 4);
    // A write starts from the file on disk, not from what this object saw before.
    writeText(folder / "Velmora.ini", "[Global]\nLanguage=4\n[Connection]\nIP=10.1.1.1\n");
    settings.writeString(ini::kConnection, ini::kUser, "admin");
    // This object never read the IP line before its own write, so a write based on an older copy
    // of the text would have lost it.
    EXPECT_EQ(settings.readString(ini::kConnection, ini::kIp, ""), "10.1.1.1");
    std::filesystem::remove(folder / "Velmora.ini");
    // With the file gone the default 0 comes back, not the 4 seen earlier: a missing file is no
    // error for a read.
    EXPECT_EQ(settings.readInt(ini::kGlobal, ini::kLanguage, 0), 0);
}

TEST(Settings, FailedWritesNameTheFileAndLoseNothing) {
    // A folder no one can create files in, whatever the user's rights.
    {
        // Built outside the try block: the constructor has to accept a path that cannot be used,
        // and the error belongs to the write.
        Settings settings("/proc/velmora-no-such-folder/Velmora.ini");
        try {
            settings.writeInt(ini::kGlobal, ini::kLanguage, 1);
            // ADD_FAILURE records the failure and goes on, so the blocks below still run; FAIL
            // would leave the whole test.
            ADD_FAILURE() << "write into /proc succeeded";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("/proc/velmora-no-such-folder/Velmora.ini"),
                      std::string::npos)
                << e.what();
        }
    }
    // Something that exists but cannot be read as a file is not replaced by a file of one key.
    {
        TempFolder folder;
        // A directory under the file's name exists but yields no bytes to read, even for root, for
        // whom taking away read permission would not help.
        std::filesystem::create_directory(folder / "Velmora.ini");
        Settings settings(folder / "Velmora.ini");
        // Reads and writes differ here: a read falls back to its default 5, while the write below
        // has to throw.
        EXPECT_EQ(settings.readInt(ini::kGlobal, ini::kLanguage, 5), 5);
        try {
            settings.writeInt(ini::kGlobal, ini::kLanguage, 1);
            ADD_FAILURE() << "unreadable settings file overwritten";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find((folder / "Velmora.ini").string()), std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(std::filesystem::is_directory(folder / "Velmora.ini"));
    }
    // A line break would split the value into lines of their own; the file stays as it was.
    {
        TempFolder folder;
        writeText(folder / "Velmora.ini", "[Connection]\nUser=root\n");
        Settings settings(folder / "Velmora.ini");
        for (const char* value : {"a\nIP=6.6.6.6", "a\rb"}) {
            EXPECT_THROW(settings.writeString(ini::kConnection, ini::kUser, value), VelmoraError);
            // Checked after each value, byte for byte, so a partial write by either one would
            // show.
            EXPECT_EQ(readText(folder / "Velmora.ini"), "[Connection]\nUser=root\n");
        }
    }
}

TEST(Settings, ReplacingKeepsPermissionsAndLinks) {
    TempFolder folder;
    writeText(folder / "real.ini", "[Global]\nLanguage=1\n");
    // 0640 differs from 0644 and 0600, the modes a newly created file commonly gets, so a
    // replacement that did not copy the mode would be noticed.
    std::filesystem::permissions(folder / "real.ini", std::filesystem::perms(0640));
    // A relative link target is resolved from the folder of the link, so this reaches real.ini
    // whatever the working directory is.
    std::filesystem::create_symlink("real.ini", folder / "Velmora.ini");

    Settings settings(folder / "Velmora.ini");
    settings.writeInt(ini::kGlobal, ini::kLanguage, 2);

    // Renaming a new file onto the link's own path would turn the link into a plain file; the
    // replacement has to happen at its target.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "Velmora.ini"));
    // Read under the real name, to show that the value reached the target.
    EXPECT_EQ(Settings(folder / "real.ini").readInt(ini::kGlobal, ini::kLanguage, 0), 2);
    EXPECT_EQ(std::filesystem::status(folder / "real.ini").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
}

// A file written again and again stays the same size: no empty line is added per write.
TEST(Settings, RepeatedWritesKeepTheFileAsItIs) {
    // Starting layouts: an empty file, blank lines between sections, CR LF line ends, comments
    // between sections, and a UTF-8 byte order mark before the first header.
    for (const char* start : {"", "; by hand\n\n[Other]\nFoo=bar\n\n\n[Global]\nLanguage=1\n",
                              "[Global]\r\nLanguage=1\r\n\r\n[Connection]\r\nIP=1\r\n",
                              "; c\n[A]\nx=1\n; c2\n[Global]\nLanguage=1\n; c3\n\n[Connection]\nUser=a\n",
                              "\xef\xbb\xbf[Global]\nLanguage=1\n"}) {
        TempFolder folder;
        writeText(folder / "Velmora.ini", start);
        Settings settings(folder / "Velmora.ini");
        settings.writeInt(ini::kGlobal, ini::kLanguage, 2);
        settings.writeString(ini::kConnection, ini::kIp, "10.0.0.1");
        // The first pair of writes may change the layout, for instance by adding a section, so the
        // text after it is the one to compare with.
        const std::string once = readText(folder / "Velmora.ini");
        for (int i = 0; i < 5; ++i) {
            settings.writeInt(ini::kGlobal, ini::kLanguage, 2);
            settings.writeString(ini::kConnection, ini::kIp, "10.0.0.1");
        }
        // The full text is compared, not nonEmptyLines, because added blank lines are the very
        // thing looked for.
        EXPECT_EQ(readText(folder / "Velmora.ini"), once) << start;
    }
}

// The stand-in (a read-only program folder's Velmora.ini) counts only while the file itself is
// absent, and is never written.
TEST(Settings, AStandInIsReadUntilTheFileExistsAndNeverWritten) {
    struct Case {
        const char* name;
        std::optional<std::string> file;    // the settings file, absent when nullopt
        std::optional<std::string> standIn; // the stand-in: text, "<folder>" for an unreadable one
        int languageRead;                   // Global/Language before the write
        std::string fileAfterWrite;         // the settings file after writing TextCode=1
    };
    const Case cases[] = {
        {"stand-in only", std::nullopt, "[Global]\nLanguage=2\n", 2, "[Global]\nLanguage=2\nTextCode=1\n"},
        {"both", "[Global]\nLanguage=3\n", "[Global]\nLanguage=2\n", 3, "[Global]\nLanguage=3\nTextCode=1\n"},
        {"neither", std::nullopt, std::nullopt, 0, "[Global]\nTextCode=1\n"},
        {"unreadable stand-in", std::nullopt, "<folder>", 0, "[Global]\nTextCode=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder own, config;
        const std::filesystem::path file = config / "Velmora.ini", standIn = own / "Velmora.ini";
        if (c.file)
            writeText(file, *c.file);
        if (c.standIn && *c.standIn == "<folder>")
            std::filesystem::create_directory(standIn);
        else if (c.standIn)
            writeText(standIn, *c.standIn);

        Settings settings(file, standIn);
        EXPECT_EQ(settings.readInt(ini::kGlobal, ini::kLanguage, 0), c.languageRead);
        settings.writeInt(ini::kGlobal, "TextCode", 1);
        EXPECT_EQ(nonEmptyLines(readText(file)), nonEmptyLines(c.fileAfterWrite));
        // The directory case is left out, as it has no text to compare.
        if (c.standIn && *c.standIn != "<folder>") {
            EXPECT_EQ(readText(standIn), *c.standIn);
        }
    }
}

// Storing the value a key already has leaves the file alone (it is not replaced, so it keeps its
// identity); another value replaces it, and a value only the stand-in holds still makes the file.
TEST(Settings, AValueTheFileHoldsIsNotWrittenAgain) {
    // A file rewritten in place keeps its inode number, while a new file renamed over it brings
    // another. The number therefore tells a replacement from a file left alone, even when the text
    // is the same.
    auto inode = [](const std::filesystem::path& p) {
        struct stat st {};
        // 0 stands for a failed stat, such as a missing file.
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    TempFolder folder;
    const std::filesystem::path file = folder / "Velmora.ini";
    writeText(file, "[Global]\nTextCode=UTF-8\n");
    Settings settings(file);
    const ino_t before = inode(file);
    settings.writeString(ini::kGlobal, ini::kTextCode, "UTF-8");
    EXPECT_EQ(inode(file), before);
    // Also shows that the file is still there, since two failed stats would have compared equal
    // above as 0.
    EXPECT_EQ(readText(file), "[Global]\nTextCode=UTF-8\n");
    settings.writeString(ini::kGlobal, ini::kTextCode, "UTF-16");
    EXPECT_NE(inode(file), before);
    EXPECT_EQ(settings.readString(ini::kGlobal, ini::kTextCode, ""), "UTF-16");

    TempFolder own, config;
    writeText(own / "Velmora.ini", "[Global]\nTextCode=UTF-8\n");
    Settings fromStandIn(config / "Velmora.ini", own / "Velmora.ini");
    fromStandIn.writeString(ini::kGlobal, ini::kTextCode, "UTF-8");
    EXPECT_EQ(nonEmptyLines(readText(config / "Velmora.ini")), nonEmptyLines("[Global]\nTextCode=UTF-8\n"));
}
