#include "lang/LanguageSwitch.h"

#include "base/Settings.h"
#include "lang/CaptionApplier.h"

#include <utility>

namespace velmora {

LanguageSwitch::LanguageSwitch(ProgramFolder folder, LanguageFile::MessageSink report)
    : m_folder(std::move(folder)), m_report(std::move(report)) {}

void LanguageSwitch::Intro(int language) {
    m_file.Intro(m_folder.dataFile("Languages.xml"), language, m_report);
}

LanguageLookup LanguageSwitch::lookup() const {
    return [this](std::string_view group, std::string_view key) { return m_file.lookup(group, key); };
}

void LanguageSwitch::loadMessages(int language) {
    Intro(language);
    SetLangMsgs(lookup());
}

void LanguageSwitch::SetLang(int language) {
    Intro(language);
    const LanguageLookup find = lookup();

    SetLangWnds(find);
    if (m_targets != nullptr) {
        CaptionApplier captions(*m_targets);
        captions.SetLangPage(find);
        captions.SetLangNavbars(find);
        captions.SetLangLabels(find);
        captions.SetLangButtons(find);
        captions.SetLangCheckBoxes(find);
        captions.SetLangStatusBars(find);
        captions.SetLangComboBoxes(find);
        captions.SetLangGrids(find);
    } else {
        ::velmora::SetLangStatusBars(find);
    }
    SetLangDlgs(find);
    SetLangMsgs(find);
    SetLangLines(find);

    m_file.close();
}

void LanguageSwitch::NactiJazyk(int language) {
    SetLang(language);
    m_folder.settings().writeInt(ini::kGlobal, ini::kLanguage, language);
}

} // namespace velmora
