#include "lang/LanguageSwitch.h"

#include "base/Settings.h"
#include "lang/CaptionApplier.h"

#include <utility>

namespace velmora {

LanguageSwitch::LanguageSwitch(ProgramFolder folder, LanguageFile::MessageSink report)
    : m_folder(std::move(folder)), m_report(std::move(report)) {}

void LanguageSwitch::loadFile(int language) {
    m_file.open(m_folder.dataFile("Languages.xml"), language, m_report);
}

LanguageLookup LanguageSwitch::lookup() const {
    // Captures this, not the file's content: a kept lookup must not outlive this object, and it
    // reads whatever file is loaded when it is called.
    return [this](std::string_view group, std::string_view key) { return m_file.lookup(group, key); };
}

void LanguageSwitch::loadMessages(int language) {
    loadFile(language);
    applyMessageTexts(lookup());
}

void LanguageSwitch::applyLanguage(int language) {
    loadFile(language);
    const LanguageLookup find = lookup();

    applyWindowTexts(find);
    if (m_targets != nullptr) {
        CaptionApplier captions(*m_targets);
        captions.applyPageTexts(find);
        captions.applyNavBarTexts(find);
        captions.applyLabelTexts(find);
        captions.applyButtonTexts(find);
        captions.applyCheckBoxTexts(find);
        captions.applyStatusBarTexts(find);
        captions.applyComboBoxTexts(find);
        captions.applyGridTexts(find);
    } else {
        ::velmora::applyStatusBarTexts(find);
    }
    applyDialogTexts(find);
    applyMessageTexts(find);
    applyLineTexts(find);

    m_file.close();
}

void LanguageSwitch::applyCaptions(int language, bool fromFile) {
    if (m_targets == nullptr)
        return;
    if (fromFile)
        loadFile(language);
    else
        m_file.close();
    const LanguageLookup find = lookup();
    CaptionApplier captions(*m_targets);
    captions.applyPageTexts(find);
    captions.applyLabelTexts(find);
    captions.applyButtonTexts(find);
    captions.applyCheckBoxTexts(find);
    captions.applyComboBoxTexts(find);
    captions.applyGridTexts(find);
    captions.applyStatusBarTexts(find);
    m_file.close();
}

void LanguageSwitch::loadLanguage(int language) {
    applyLanguage(language);
    // Written last, so a failing write leaves the new language already on screen.
    m_folder.settings().writeInt(ini::kGlobal, ini::kLanguage, language);
}

} // namespace velmora
