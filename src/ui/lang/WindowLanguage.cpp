#include "ui/lang/WindowLanguage.h"

#include "document/Document.h"
#include "store/TuningTables.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/GridView.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/KindViews.h"

#include <QAction>
#include <QMainWindow>

namespace velmora {

WindowLanguage::WindowLanguage(QMainWindow& window, KindViews& views, Document& document,
                               const ProgramFolder& folder, Interaction& ui)
    : QObject(&window), m_window(window), m_views(views), m_document(document), m_ui(ui),
      m_targets(window, views, document), m_switch(folder, [this, &ui](const std::string& message) {
          m_fileFailed = true;
          ui.error(QString::fromStdString(message));
      }) {
    m_switch.setCaptionTargets(&m_targets);
    const std::pair<const char*, int> commands[] = {{"actLangEn", kLangEnglish},
                                                    {"actLangCz", kLangCzech},
                                                    {"actLangDe", kLangGerman},
                                                    {"actLangRu", kLangRussian},
                                                    {"actLangSrb", kLangSerbian}};
    for (const auto& [name, language] : commands)
        if (auto* action = window.findChild<QAction*>(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this,
                    guarded(ui, [this, number = language] { choose(number); }));
}

void WindowLanguage::loadLanguage(int language) {
    // Qt's texts come first: the captions name keys the way Qt writes them in the language ("Strg+O").
    m_qtTexts.apply(language);
    m_fileFailed = false;
    m_language = language;
    // A settings file that cannot be written is shown; the language is applied all the same.
    m_targets.indexWindow();
    runCommand(m_ui, [&] { m_switch.loadLanguage(language); });
    m_targets.forgetIndex();
    // Qt's dialogs speak the language the window shows: English when the language file could not serve.
    if (m_fileFailed)
        m_qtTexts.apply(kLangEnglish);
    emit applied();
}

void WindowLanguage::applyTo(QWidget& built) {
    if (m_language < 0)
        return;
    m_targets.indexWindow(&built);
    runCommand(m_ui, [&] { m_switch.applyCaptions(m_language, !m_fileFailed); });
    m_targets.forgetIndex();
}

void WindowLanguage::choose(int language) {
    const int namesBefore = m_document.tables().codeTables().language();
    m_document.setLanguage(language);
    // The grids show the code names of the new language (their captions follow in loadLanguage).
    if (m_document.tables().codeTables().language() != namesBefore)
        for (Kind kind : kAllKinds) {
            KindPages& pages = m_views.kindPages(kind);
            for (GridView* grid : {pages.entryGrid(), pages.transponderGrid()})
                if (grid != nullptr)
                    grid->codeNamesChanged();
        }
    loadLanguage(language);
    // A leading "*" while any kind holds unsaved changes, as the main window draws it.
    m_window.setWindowTitle((m_document.anyChanged() ? QStringLiteral("*") : QString()) +
                            QString::fromStdString(m_document.windowTitle()));
}

} // namespace velmora
