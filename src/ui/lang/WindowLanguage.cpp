#include "ui/lang/WindowLanguage.h"

#include "base/Errors.h"
#include "document/Document.h"
#include "store/TDM.h"
#include "ui/editor/Interaction.h"

#include <QAction>
#include <QMainWindow>

namespace velmora {

WindowLanguage::WindowLanguage(QMainWindow& window, KindViews& views, Document& document,
                               const ProgramFolder& folder, Interaction& ui)
    : QObject(&window), m_window(window), m_document(document), m_ui(ui), m_targets(window, views, document),
      m_switch(folder, [&ui](const std::string& message) { ui.error(QString::fromStdString(message)); }) {
    m_switch.setCaptionTargets(&m_targets);
    const std::pair<const char*, int> commands[] = {{"actLangEn", kLangEnglish},
                                                    {"actLangCz", kLangCzech},
                                                    {"actLangDe", kLangGerman},
                                                    {"actLangRu", kLangRussian},
                                                    {"actLangSrb", kLangSerbian}};
    for (const auto& [name, language] : commands)
        if (auto* action = window.findChild<QAction*>(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, [this, number = language] { choose(number); });
}

void WindowLanguage::NactiJazyk(int language) {
    try {
        m_switch.NactiJazyk(language);
    } catch (const VelmoraError& error) {
        m_ui.error(QString::fromUtf8(error.what()));
    }
    emit applied();
}

void WindowLanguage::choose(int language) {
    TDM& dm = m_document.tables();
    dm.ActualLang = language;
    NactiJazyk(dm.ActualLang);
    m_window.setWindowTitle(QString::fromStdString(m_document.windowTitle()));
}

} // namespace velmora
