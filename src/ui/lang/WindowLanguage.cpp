#include "ui/lang/WindowLanguage.h"

#include "base/Errors.h"
#include "store/TDM.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/TFMain.h"

#include <QAction>

namespace velmora {

WindowLanguage::WindowLanguage(TFMain& window)
    : QObject(&window), m_window(window), m_targets(window),
      m_switch(window.programFolder(), [&window](const std::string& message) {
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
    try {
        m_switch.NactiJazyk(language);
    } catch (const VelmoraError& error) {
        m_window.interaction().error(QString::fromUtf8(error.what()));
    }
    emit applied();
}

void WindowLanguage::choose(int language) {
    TDM& dm = m_window.dataStore();
    dm.ActualLang = language;
    NactiJazyk(dm.ActualLang);
    m_window.setWindowTitle(QString::fromStdString(text(Msg::wndMainCapt)));
}

} // namespace velmora
