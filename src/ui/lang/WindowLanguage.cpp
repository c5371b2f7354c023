#include "ui/lang/WindowLanguage.h"

#include "base/Errors.h"
#include "store/TDM.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/TFMain.h"

#include <QAction>

namespace velmora {

WindowLanguage::WindowLanguage(TFMain& window)
    : QObject(&window), m_window(window), m_targets(window),
      m_switch(window.programFolder(), [this, &window](const std::string& message) {
          m_fileFailed = true;
          window.interaction().error(QString::fromStdString(message));
      }) {
    m_switch.setCaptionTargets(&m_targets);
    const std::pair<const char*, int> commands[] = {{"actLangEn", kLangEnglish},
                                                    {"actLangCz", kLangCzech},
                                                    {"actLangDe", kLangGerman},
                                                    {"actLangRu", kLangRussian},
                                                    {"actLangSrb", kLangSerbian}};
    for (const auto& [name, language] : commands)
        if (QAction* action = window.action(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, [this, number = language] { choose(number); });
}

void WindowLanguage::NactiJazyk(int language) {
    // Qt's texts come first: the captions name keys the way Qt writes them in the language ("Strg+O").
    m_qtTexts.apply(language);
    m_fileFailed = false;
    try {
        m_switch.NactiJazyk(language);
    } catch (const VelmoraError& error) {
        m_window.interaction().error(QString::fromUtf8(error.what()));
    }
    // Qt's dialogs speak the language the window shows: English when the language file could not serve.
    if (m_fileFailed)
        m_qtTexts.apply(kLangEnglish);
}

void WindowLanguage::choose(int language) {
    TDM& dm = m_window.dataStore();
    dm.ActualLang = language;
    NactiJazyk(dm.ActualLang);
    m_window.updateWindowTitle();
}

} // namespace velmora
