#include "ui/main/EditorAssembly.h"

#include "base/ProgramFolder.h"
#include "base/Settings.h"
#include "document/Document.h"
#include "document/FileChain.h"
#include "document/SortEdit.h"
#include "lang/KindTexts.h"
#include "receiver/ConnectionSettings.h"
#include "store/TuningTables.h"
#include "ui/check/CheckFeature.h"
#include "ui/clipboard/ClipboardWiring.h"
#include "ui/compare/CompareCommands.h"
#include "ui/compare/CompareWindow.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/DataStoreStart.h"
#include "ui/editor/FindBar.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/ListEditing.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/RecentFiles.h"
#include "ui/editor/UiText.h"
#include "ui/exchange/ExchangeCommands.h"
#include "ui/lang/WindowLanguage.h"
#include "ui/main/ClosingQuestions.h"
#include "ui/main/FileCommands.h"
#include "ui/main/UndoCommands.h"
#include "ui/main/WindowKeys.h"
#include "ui/receiver/ReceiverPage.h"
#include "ui/receiver/ReceiverTransfers.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <stdexcept>

namespace velmora {
namespace {

// A control the window has built, found by its objectName (by its type alone when name is empty).
template <typename T> T& control(QWidget& window, const char* name = "") {
    T* found = *name != '\0' ? window.findChild<T*>(QString::fromLatin1(name)) : window.findChild<T*>();
    if (found == nullptr)
        throw std::logic_error(std::string("the main window has no control ") + name);
    return *found;
}

} // namespace

EditorAssembly::EditorAssembly(const ProgramFolder& folder, Interaction& ui, SecretStore& secrets)
    : m_folder(folder), m_ui(ui), m_tables(std::make_unique<TuningTables>()) {
    startDataStore(*m_tables, folder, ui);
    m_document = std::make_unique<Document>(*m_tables);
    m_chain = std::make_unique<FileChain>(*m_document, folder.settings());
    // Every file loaded is kept as the base a comparison of its kind is three-way with.
    m_chain->keepBasesIn(folder.workFile("compare-bases").string());

    // The kinds' pages first: the window lays them out and owns them from then on.
    std::array<std::unique_ptr<KindPages>, kKindCount> pages;
    for (Kind kind : kAllKinds)
        pages[kindIndex(kind)] = std::make_unique<KindPages>(*m_document, kind, ui);
    for (Kind kind : kAllKinds)
        m_kinds[kindIndex(kind)] = pages[kindIndex(kind)].get();
    m_window = std::make_unique<MainWindow>(*m_document, m_kinds, folder, ui);
    for (auto& kindPages : pages)
        kindPages.release();
    MainWindow& window = *m_window;
    m_nav = &control<NavBar>(window);
    m_pageArea = &control<QTabWidget>(window, "PageMain");

    m_files = std::make_unique<FileCommands>(*m_document, *m_chain, folder, ui, *this,
                                             control<PanelStatusBar>(window, "dxsbMain"));
    m_files->setRecentFiles(new RecentFiles(
        *m_nav, folder.settingsPath().string(),
        [this](const QString& path) { runCommand(m_ui, [&] { m_files->openRecent(path); }); }, &window));
    QObject::connect(action(QStringLiteral("actXmlOpen")), &QAction::triggered, &window,
                     guarded(ui, [this] { m_files->actXmlOpen(); }));
    QObject::connect(action(QStringLiteral("actXmlSave")), &QAction::triggered, &window,
                     guarded(ui, [this] { m_files->actXmlSave(); }));
    // Sort entries / Sort transponders put the current kind's list into the kind's order, as one
    // step; the lists otherwise keep the file's order, which a save writes.
    QObject::connect(
        action(QStringLiteral("actSortEntries")), &QAction::triggered, &window,
        guarded(ui, [this] { m_document->apply(m_document->currentKind(), std::make_unique<SortEdit>()); }));
    QObject::connect(action(QStringLiteral("actSortTrans")), &QAction::triggered, &window,
                     guarded(ui, [this] {
                         const Kind kind = m_document->currentKind();
                         const int entry = m_document->cursor(kind).entry;
                         if (entry < 0) {
                             m_ui.information(msg(kindTexts(kind).noEntry));
                             return;
                         }
                         m_document->apply(kind, std::make_unique<SortEdit>(entry));
                     }));
    // The detail panels exist before the captions and the drop settings below reach their controls.
    m_editing = new ListEditing(*this, *m_document, ui, window);

    // The settings of the last run: the encoding of new files and the receiver's connection fields,
    // which must hold their values before the transfers start.
    const Settings settings = folder.settings();
    m_tables->defaultEncoding = "UTF-8";
    auto& receiverPage = control<ReceiverPage>(window);
    receiverPage.setConnectionValues(ConnectionSettings::read(settings));
    m_document->setEncoding(settings.readString(ini::kGlobal, ini::kTextCode, ini::kDefaultTextCode));
    m_transfers = new ReceiverTransfers({receiverPage, control<QPlainTextEdit>(window, "rchSettings"), *this,
                                         *m_editing, *m_document, *m_chain, *m_files, ui, folder, secrets},
                                        &window);
    m_undo = new UndoCommands({*this, *m_document, *m_editing, *m_transfers, *m_nav,
                               *action(QStringLiteral("actUndo")), *action(QStringLiteral("actRedo")), window,
                               ui});

    m_check = new CheckFeature({*m_document, *this, ui, control<QSplitter>(window, "CheckSplitter"),
                                *action(QStringLiteral("actCheck")), *m_nav,
                                control<PanelStatusBar>(window, "dxsbMain")},
                               &window);
    m_compare = new CompareCommands({*m_document, *m_chain, ui, window,
                                     [this](std::function<bool(const std::string&)> compare) {
                                         m_transfers->fetchForComparison(std::move(compare));
                                     }},
                                    &window);
    QObject::connect(action(QStringLiteral("actCompare")), &QAction::triggered, &window,
                     guarded(ui, [this] { m_compare->actCompare(); }));

    // The language connects its own commands and sets every caption, the window's included.
    m_language = new WindowLanguage(window, *this, *m_document, folder, ui);
    QObject::connect(m_language, &WindowLanguage::applied, &window, [this] {
        for (KindPages* kindPages : m_kinds)
            if (kindPages->gridsBuilt()) {
                kindPages->entryFind()->updateTexts();
                kindPages->transponderFind()->updateTexts();
            }
        m_window->updateTexts();
        m_undo->updateItems();
        m_check->updateTexts();
        m_compare->view().updateTexts();
    });
    m_language->loadLanguage(m_tables->currentLanguage);
    // A detail panel is built on its first use: it takes the language on view, and refuses dropped
    // files as the window's other controls do.
    QObject::connect(m_editing, &ListEditing::panelBuilt, &window, [this](Kind, bool, QWidget& frame) {
        m_language->applyTo(frame);
        for (QWidget* w : frame.findChildren<QWidget*>())
            w->setAcceptDrops(false);
    });
    // So are the kinds' grid pages, when one of them is first shown.
    for (KindPages* kindPages : m_kinds)
        QObject::connect(kindPages, &KindPages::gridsBuiltNow, &window, [this, kindPages] {
            for (QWidget* page : {kindPages->entryPage(), kindPages->transponderPage()}) {
                m_language->applyTo(*page);
                for (QWidget* w : page->findChildren<QWidget*>())
                    w->setAcceptDrops(false);
            }
            kindPages->entryFind()->updateTexts();
            kindPages->transponderFind()->updateTexts();
        });
    // So are the comment boxes, when their page is first shown.
    for (KindPages* kindPages : m_kinds)
        QObject::connect(kindPages, &KindPages::commentBoxBuilt, &window, [this](QPlainTextEdit* box) {
            m_language->applyTo(*box);
            box->setAcceptDrops(false);
        });

    window.finishBuilding();
    attachClipboardCommands(*this, *m_document, ui, window);
    m_exchange =
        new ExchangeCommands(*this, *m_document, ui, control<QPlainTextEdit>(window, "rchSettings"), window);
    attachWindowKeys(window, *m_nav, *this);
    m_closing = new ClosingQuestions(window, *m_document, *m_editing, *m_files, *m_transfers, ui);
    window.setRequests(this);
}

EditorAssembly::~EditorAssembly() {
    // A transfer still running ends before the document and the file chain it reports to go.
    m_transfers->abandon();
    m_window.reset();
    m_files.reset();
    m_chain.reset();
    m_document.reset();
    m_tables.reset();
}

QAction* EditorAssembly::action(const QString& name) const {
    return m_window->findChild<QAction*>(name);
}

void EditorAssembly::showEntries(Kind kind) {
    m_window->actShowKind(kind);
}

void EditorAssembly::showTransponders() {
    m_window->actShowTransponder();
}

void EditorAssembly::showComment() {
    m_window->actShowComment();
}

void EditorAssembly::setNavigationEnabled(bool enabled) {
    m_nav->setEnabled(enabled);
}

bool EditorAssembly::mayClose() {
    return m_closing->closeRequested();
}

// No file opens while a transfer with the receiver runs: it may load one itself.
bool EditorAssembly::acceptsFiles() const {
    return !m_transfers->isRunning();
}

void EditorAssembly::openFile(const QString& path) {
    m_files->openByExtension(path);
}

} // namespace velmora
