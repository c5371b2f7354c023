/*
 * Drives LanguageSwitch against a temporary program folder and checks the message texts, the
 * captions, the messages shown and the language number saved. A test writes Languages.xml or
 * leaves it out, builds a switch, calls loadMessages, loadLanguage or both, and reads the results
 * back through text(), the recording targets and a new Settings object. The texts behind text()
 * are shared by the whole process, so the fixture puts the defaults back around each test.
 */
#include "RecordingTargets.h"
#include "TempDir.h"

#include "base/BuildConfig.h"
#include "base/Errors.h"
#include "base/ProgramFolder.h"
#include "base/Settings.h"
#include "lang/Catalogue.h"
#include "lang/LanguageSwitch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace velmora;

namespace {

// The file is partial on purpose: a text that an element lacks must come from the built-in
// English. The leading blank of wndMainCapt and the trailing blank of DownStart are part of the
// texts and are compared further down.
constexpr const char* kTwoLanguages = R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
  <English>
    <Msg><ErrExt>English element</ErrExt></Msg>
  </English>
  <Czech>
    <Window><wndMainCapt> napsal tým Velmora</wndMainCapt></Window>
    <NavBar><itDoc>Dokumentace</itDoc></NavBar>
    <StatusBar><sbStatus> Formát: </sbStatus></StatusBar>
    <Msg><ErrExt>Chyba: Otevíraný soubor není typu xml ani zip.</ErrExt></Msg>
    <Lines><DownStart>Zahajuji ftp spojení s přijímačem </DownStart></Lines>
  </Czech>
</Languages>
)";

// Notes, at its first write, which groups of the catalogue were already filled.
class OrderTargets : public RecordingTargets {
public:
    std::string captionAtFirstWrite;
    std::string messageAtFirstWrite;
    void setCaption(std::string_view target, const std::string& value) override {
        // The list of writes is empty only until the base class has recorded one, so the snapshot
        // has to be taken before the call below it. Later writes leave both strings alone.
        if (writes.empty()) {
            captionAtFirstWrite = text(Msg::wndMainCapt);
            messageAtFirstWrite = text(Msg::msgErrExt);
        }
        RecordingTargets::setCaption(target, value);
    }
};

class LanguageSwitchTest : public ::testing::Test {
protected:
    void SetUp() override { resetToDefaults(); }
    void TearDown() override { resetToDefaults(); }

    ProgramFolder folder() const {
        // The last argument is a check that answers yes for every path, so no path is turned down
        // by it.
        return ProgramFolder(home.path(), {}, home.path() / "config",
                             [](const std::filesystem::path&) { return true; });
    }
    LanguageSwitch makeSwitch() {
        // The callback captures the fixture, so the switch must not outlive the test. Messages of
        // several switches made in one test all collect in the same list, in the order they are
        // shown.
        return LanguageSwitch(folder(), [this](const std::string& text) { shown.push_back(text); });
    }
    int savedLanguage() const {
        // A new Settings object reads what really reached the disk. The fallback -100 is no number
        // the tests save, so a missing key cannot pass for the -2 that one of them uses.
        return Settings(home.path() / "Velmora.ini").readInt(ini::kGlobal, ini::kLanguage, -100);
    }

    TempDir home;
    std::vector<std::string> shown;
};

} // namespace

TEST_F(LanguageSwitchTest, WithoutTheFileStartUpShowsTwoMessagesAndRunsInEnglish) {
    LanguageSwitch languages = makeSwitch();
    RecordingTargets targets;
    languages.setCaptionTargets(&targets);

    // The two calls word the problem differently: loadMessages shows the text without "Error: "
    // and loadLanguage the one with it, which fixes the order of the two expected strings.
    languages.loadMessages(kLangCzech);
    languages.loadLanguage(kLangCzech);

    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Languages.xml does not exist. The program will only use English.",
                         "Error: Languages.xml does not exist. The program will only use English.",
                     }));
    EXPECT_EQ(text(Msg::msgErrExt), "Error: The file being opened is not of type xml or zip.");
    EXPECT_EQ(text(Msg::wndMainCapt), VELMORA_VERSION_TEXT " written by " VELMORA_AUTHOR);
    EXPECT_EQ(targets.get("caption", "itDoc"), "Documentation");
    // The number asked for is saved, not that of the English actually in use.
    EXPECT_EQ(savedLanguage(), kLangCzech);

    languages.loadLanguage(kLangGerman);
    // A further loadLanguage adds one message to the two already collected, 2 + 1 = 3.
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.back(), "Error: Languages.xml does not exist. The program will only use English.");
    EXPECT_EQ(savedLanguage(), kLangGerman);
}

TEST_F(LanguageSwitchTest, AWrongRootIsReportedAtEveryLoad) {
    // This is well-formed XML that even holds a Czech element; only the name of the root is wrong,
    // and that alone rejects the file.
    home.write("Languages.xml", "<?xml version=\"1.0\"?><Sprachen><Czech/></Sprachen>");
    LanguageSwitch languages = makeSwitch();
    languages.loadMessages(kLangCzech);
    languages.loadLanguage(kLangCzech);
    const std::string message =
        "Error: File Languages.xml does not contain languages data. The program will only use English.";
    EXPECT_EQ(shown, (std::vector<std::string>{message, message}));
    EXPECT_EQ(savedLanguage(), kLangCzech);
}

TEST_F(LanguageSwitchTest, ALanguageTheFileLacksOrNoLanguageAtAllIsEnglishAndSavedAsGiven) {
    home.write("Languages.xml", kTwoLanguages);
    struct Case {
        int language;
        const char* errExt;
    };
    // Russian is a known language without an element in this file, so the built-in English
    // applies. The numbers 7 and -2 end at the file's own English element instead, which is why
    // the expected texts differ.
    const std::vector<Case> cases = {
        {kLangRussian, "Error: The file being opened is not of type xml or zip."},
        {7, "English element"},
        {-2, "English element"},
    };
    for (const Case& c : cases) {
        LanguageSwitch languages = makeSwitch();
        languages.loadMessages(c.language);
        languages.loadLanguage(c.language);
        EXPECT_TRUE(shown.empty()) << c.language;
        EXPECT_EQ(text(Msg::msgErrExt), c.errExt) << c.language;
        EXPECT_EQ(savedLanguage(), c.language);
    }
}

TEST_F(LanguageSwitchTest, ChoosingALanguageChangesEverythingInOrderAndSavesTheNumber) {
    home.write("Languages.xml", kTwoLanguages);
    // The file starts with another section and another language number, so the test can see that
    // saving replaces Language and leaves IP as it was.
    home.write("Velmora.ini", "[Connection]\nIP=192.168.1.10\n[Global]\nLanguage=0\n");
    LanguageSwitch languages = makeSwitch();
    OrderTargets targets;
    languages.setCaptionTargets(&targets);

    languages.loadLanguage(kLangCzech);

    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(text(Msg::wndMainCapt), VELMORA_VERSION_TEXT " napsal tým Velmora");
    EXPECT_EQ(text(Msg::msgErrExt), "Chyba: Otevíraný soubor není typu xml ani zip.");
    EXPECT_EQ(text(Msg::linDownStart), "Zahajuji ftp spojení s přijímačem ");
    // The file has no text for this message, so the built-in English stays beside the Czech ones.
    EXPECT_EQ(text(Msg::msgErrCon), "Connection failed. Incorrect Username / Password.");
    EXPECT_EQ(targets.get("caption", "itDoc"), "Dokumentace");
    EXPECT_EQ(targets.get("caption", "itAbout"), "About program");
    // The panel joins the sbStatus text and the encoding, so the blank at the end of the text is
    // what separates the two.
    EXPECT_EQ(targets.get("panel", "dxsbMain#2"), " Formát: UTF-8");
    EXPECT_EQ(savedLanguage(), kLangCzech);
    EXPECT_EQ(Settings(home.path() / "Velmora.ini").readString(ini::kConnection, ini::kIp, ""),
              "192.168.1.10");

    // Window captions come before the controls, messages after them.
    EXPECT_EQ(targets.captionAtFirstWrite, VELMORA_VERSION_TEXT " napsal tým Velmora");
    // At the first control write the message was still the default, although it is Czech once the
    // call is over; this proves that messages are filled later.
    EXPECT_EQ(targets.messageAtFirstWrite, "Error: The file being opened is not of type xml or zip.");
    // The controls in the order of their groups: page tabs first, grids last.
    EXPECT_EQ(targets.writes.front().target, "tsATransponder");
    // The columns the kind tables add by themselves come last of the grids.
    EXPECT_EQ(targets.writes.back().target, "gridTTransDBTableView1TPlpId");

    // The file is let go once everything is filled.
    EXPECT_FALSE(languages.file().hasLanguage());

    // Back to English: every text changes back at once.
    languages.loadLanguage(kLangEnglish);
    // The file's English element wins over the built-in text here. The next text is not in that
    // element, so it must return to the default instead of staying Czech.
    EXPECT_EQ(text(Msg::msgErrExt), "English element");
    EXPECT_EQ(text(Msg::linDownStart), "Starting an ftp connection to the receiver ");
    EXPECT_EQ(targets.get("caption", "itDoc"), "Documentation");
    EXPECT_EQ(savedLanguage(), kLangEnglish);
}

TEST_F(LanguageSwitchTest, TheDataStoreLoadKeepsTheFileAndFillsMessagesOnly) {
    home.write("Languages.xml", kTwoLanguages);
    LanguageSwitch languages = makeSwitch();
    languages.loadMessages(kLangCzech);
    EXPECT_EQ(text(Msg::msgErrExt), "Chyba: Otevíraný soubor není typu xml ani zip.");
    // The Czech element does hold DownStart and sbStatus, yet both stay English after
    // loadMessages, because that call fills the message group alone.
    EXPECT_EQ(text(Msg::linDownStart), "Starting an ftp connection to the receiver ");
    EXPECT_EQ(text(Msg::sbStatus), " Format: ");
    EXPECT_TRUE(languages.file().hasLanguage());
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Velmora.ini"));
}

TEST_F(LanguageSwitchTest, AnUnwritableSettingsFileIsReportedAfterTheLanguageIsApplied) {
    home.write("Languages.xml", kTwoLanguages);
    // A folder under the name of the settings file makes the write fail. The exception comes after
    // the texts were filled, so the Czech message is in place even though the call throws.
    std::filesystem::create_directory(home.path() / "Velmora.ini");
    LanguageSwitch languages = makeSwitch();
    EXPECT_THROW(languages.loadLanguage(kLangCzech), FileError);
    EXPECT_EQ(text(Msg::msgErrExt), "Chyba: Otevíraný soubor není typu xml ani zip.");
}
