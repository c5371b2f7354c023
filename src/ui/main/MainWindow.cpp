#include "ui/main/MainWindow.h"
#include "ui/editor/UiText.h"

#include "base/ProgramFolder.h"
#include "base/Settings.h"
#include "document/Document.h"
#include "document/FileChain.h"
#include "document/UndoHistory.h"
#include "lang/Catalogue.h"
#include "lang/KindTexts.h"
#include "receiver/ConnectionSettings.h"
#include "store/TuningTables.h"
#include "ui/clipboard/ClipboardWiring.h"
#include "ui/doc/AboutPage.h"
#include "ui/doc/ManualWindow.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/DetailCommands.h"
#include "ui/editor/FindBar.h"
#include "ui/editor/GridView.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/ListEditing.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/RecentFiles.h"
#include "ui/editor/WindowPlacement.h"
#include "ui/lang/WindowLanguage.h"
#include "ui/main/FileCommands.h"
#include "ui/main/UndoCommands.h"
#include "ui/main/WindowKeys.h"
#include "ui/receiver/ReceiverPage.h"
#include "ui/receiver/ReceiverTransfers.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {
namespace {

QTabWidget* subPageControl(const char* name, QWidget* parent) {
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(QString::fromLatin1(name));
    tabs->setDocumentMode(true);
    return tabs;
}

// Kind of the sub-page at an index of a sub-page control: always ATSC, cable, satellite, terrestrial.
Kind kindAt(int index) {
    return static_cast<Kind>(index + 1);
}

} // namespace

MainWindow::MainWindow(Document& document, const ProgramFolder& folder, Interaction& ui, SecretStore& secrets,
                       QWidget* parent)
    : QMainWindow(parent), m_document(document), m_dm(document.tables()), m_folder(folder), m_ui(ui) {
    setObjectName(QStringLiteral("FMain"));
    // The kinds' models come first: they are gone before the grids that show them.
    for (Kind kind : kAllKinds) {
        auto* pages = new KindPages(document, kind, ui, this);
        m_kinds[kindIndex(kind)] = pages;
        connect(pages, &KindPages::timerFired, this, &MainWindow::kindTimerFired);
    }
    m_chain = std::make_unique<FileChain>(document, folder.settings());
    m_files = std::make_unique<FileCommands>(*this, *m_chain);

    buildNavBar();
    m_files->setRecentFiles(new RecentFiles(
        *m_nav, folder.settingsPath().string(),
        [this](const QString& path) { runCommand(m_ui, [&] { m_files->openRecent(path); }); }, this));
    buildPages();
    // The detail panels exist before the captions and the drop settings below reach their controls.
    m_editing = new ListEditing(*this, m_document, m_ui, *this);
    m_undo = new UndoCommands(*this, m_document.history());

    m_status =
        new PanelStatusBar(QStringLiteral("dxsbMain"),
                           {{193, true, false}, {650, false, false}, {200, false, false}, {0, false, true}});

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("NavSplitter"));
    splitter->addWidget(m_nav);
    splitter->addWidget(m_pageMain);
    splitter->setCollapsible(0, true);
    splitter->setCollapsible(1, false);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({191, kDesignWidth - 191});

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);
    setCentralWidget(central);

    // Window creation, in the order the program has always done it.
    m_dm.defaultEncoding = "UTF-8";
    readSettings();
    m_transfers = new ReceiverTransfers({*m_receiver, *m_settingsView, *this, *m_editing, m_document,
                                         *m_chain, *m_files, m_ui, m_folder, secrets},
                                        this);
    // The language connects its own commands and sets every caption, this window's included.
    m_language = new WindowLanguage(*this, *this, m_document, m_folder, m_ui);
    connect(m_language, &WindowLanguage::applied, this, [this] {
        for (KindPages* pages : m_kinds) {
            pages->entryFind()->updateTexts();
            pages->transponderFind()->updateTexts();
        }
        emit languageApplied();
    });
    loadLanguage(m_dm.currentLanguage);
    updateWindowTitle();
    // Files dropped anywhere on the window open; the text boxes must not take them as text.
    for (QWidget* w : findChildren<QWidget*>())
        w->setAcceptDrops(false);
    setAcceptDrops(true);
    for (KindPages* pages : m_kinds) {
        pages->entryDetail()->hide();
        pages->transponderDetail()->hide();
    }
    m_pageMain->tabBar()->hide();
    m_pageMain->setCurrentWidget(m_receiver);
    m_pageComment->setCurrentIndex(3);
    m_pageDevice->setCurrentIndex(3);
    m_pageTrans->setCurrentIndex(3);
    setCurrentKind(Kind::Satellite);
    m_receiver->setSelectedFile(kindIndex(m_document.currentKind()));
    updateFormatPanel();
    // The document outlives the window; a window already gone hears nothing.
    QPointer<MainWindow> self(this);
    m_document.addListener([self](Document::Change change, Kind kind) {
        if (!self)
            return;
        switch (change) {
        case Document::Change::CurrentKind:
            self->m_receiver->setSelectedFile(kindIndex(self->m_document.currentKind()));
            self->updateFormatPanel();
            break;
        case Document::Change::Encoding:
            self->updateFormatPanel();
            break;
        case Document::Change::FileStatus:
            self->drawChangedKind(kind);
            break;
        case Document::Change::Loaded:
        case Document::Change::Written:
            // The reader and the writer named the entries they went through in the main status bar;
            // afterwards it names the entry under the cursor again, at once.
            self->kindTimerFired(kind);
            break;
        case Document::Change::Writing:
            break;
        }
    });
    for (Kind kind : kAllKinds)
        drawChangedKind(kind);

    WindowPlacement::open(*this, QSize(kDesignWidth, kDesignHeight));
    attachClipboardCommands(*this, m_document, m_ui, *this);
    attachWindowKeys(*this);
    // Closing during a transfer waits for its end (closeEvent); then the window closes.
    connect(m_transfers, &ReceiverTransfers::transferFinished, this, [this] {
        if (m_closeAfterTransfer)
            QTimer::singleShot(0, this, &QWidget::close);
    });
    m_ready = true;
}

MainWindow::~MainWindow() {
    // A transfer still running ends before the document and the file chain it reports to go.
    m_transfers->abandon();
}

QAction* MainWindow::addAction(const QString& name) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    m_actions.insert(name, action);
    return action;
}

void MainWindow::buildNavBar() {
    m_nav = new NavBar;
    m_nav->setMinimumWidth(120);
    auto item = [this](const char* itemName, const char* actionName, auto handler) {
        QAction* a = addAction(QString::fromLatin1(actionName));
        if constexpr (!std::is_same_v<decltype(handler), std::nullptr_t>)
            connect(a, &QAction::triggered, this, guarded(m_ui, handler));
        m_nav->addItem(QString::fromLatin1(itemName), a);
    };
    m_nav->addGroup(QStringLiteral("grFile"));
    item("itFileOpen", "actXmlOpen", [this] { m_files->actXmlOpen(); });
    item("itFileSave", "actXmlSave", [this] { m_files->actXmlSave(); });
    // Undo and redo connect their commands themselves (UndoCommands).
    m_nav->addGroup(QStringLiteral("grEdit"));
    item("itUndo", "actUndo", nullptr);
    item("itRedo", "actRedo", nullptr);
    m_nav->addGroup(QStringLiteral("grData"));
    item("itReceiver", "actShowReceiver", [this] { actShowReceiver(); });
    item("itComment", "actShowComment", [this] { actShowComment(); });
    item("itAtsc", "actShowAtsc", [this] { actShowKind(Kind::Atsc); });
    item("itCable", "actShowCable", [this] { actShowKind(Kind::Cable); });
    item("itSat", "actShowSat", [this] { actShowKind(Kind::Satellite); });
    item("itTerr", "actShowTerr", [this] { actShowKind(Kind::Terrestrial); });
    item("itTransponder", "actShowTransponder", [this] { actShowTransponder(); });
    m_nav->addSeparator();
    item("itSettings", "actShowSettings", [this] { actShowSettings(); });
    m_nav->addGroup(QStringLiteral("grInfo"));
    item("itDoc", "actShowDoc", [this] { actShowDoc(); });
    item("itAbout", "actShowAbout", [this] { actShowAbout(); });
    // The language commands belong to the language switching, which connects them.
    m_nav->addGroup(QStringLiteral("grLang"));
    item("itLangEn", "actLangEn", nullptr);
    item("itLangCz", "actLangCz", nullptr);
    item("itLangDe", "actLangDe", nullptr);
    item("itLangRu", "actLangRu", nullptr);
    item("itLangSrb", "actLangSrb", nullptr);

    // Captions no language changes: the kinds' names and the languages' own names.
    const std::pair<const char*, Kind> kinds[] = {{"itAtsc", Kind::Atsc},
                                                  {"itCable", Kind::Cable},
                                                  {"itSat", Kind::Satellite},
                                                  {"itTerr", Kind::Terrestrial}};
    for (const auto& [name, kind] : kinds)
        m_nav->setCaption(QString::fromLatin1(name), QString::fromLatin1(kindDesc(kind).name));
    const std::pair<const char*, const char*> languages[] = {{"itLangEn", "English"},
                                                             {"itLangCz", "Česky"},
                                                             {"itLangDe", "Deutsch"},
                                                             {"itLangRu", "Русский"},
                                                             {"itLangSrb", "Serbian"}};
    for (const auto& [name, caption] : languages)
        m_nav->setCaption(QString::fromLatin1(name), QString::fromUtf8(caption));
}

void MainWindow::buildPages() {
    m_pageMain = new QTabWidget;
    m_pageMain->setObjectName(QStringLiteral("PageMain"));

    m_receiver = new ReceiverPage(m_ui);
    connect(m_receiver, &ReceiverPage::fileChosen, this,
            guarded(m_ui, [this](int index) { m_document.setCurrentKind(kindAt(index)); }));

    m_commentPage = new QWidget;
    m_commentPage->setObjectName(QStringLiteral("tsComment"));
    m_pageComment = subPageControl("PageComment", m_commentPage);
    m_devicePage = new QWidget;
    m_devicePage->setObjectName(QStringLiteral("tsDevice"));
    m_pageDevice = subPageControl("PageDevice", m_devicePage);
    m_transPage = new QWidget;
    m_transPage->setObjectName(QStringLiteral("tsDevTrans"));
    m_pageTrans = subPageControl("PageTrans", m_transPage);
    // Tabs of the entry pages keep the kinds' names in every language.
    for (Kind kind : kAllKinds) {
        KindPages* pages = m_kinds[kindIndex(kind)];
        m_pageComment->addTab(pages->commentPage(), QString());
        m_pageDevice->addTab(pages->entryPage(), QString::fromLatin1(kindDesc(kind).name));
        m_pageTrans->addTab(pages->transponderPage(), QString());
    }
    for (auto [page, control] :
         {std::pair{m_commentPage, m_pageComment}, std::pair{m_devicePage, m_pageDevice},
          std::pair{m_transPage, m_pageTrans}}) {
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(control);
        connect(control, &QTabWidget::currentChanged, this,
                guarded(m_ui, [this, c = control] { onSubPageChanged(c); }));
    }

    m_settingsPage = new QWidget;
    m_settingsPage->setObjectName(QStringLiteral("tsSettings"));
    m_settingsView = new QPlainTextEdit(m_settingsPage);
    m_settingsView->setObjectName(QStringLiteral("rchSettings"));
    m_settingsView->setReadOnly(true);
    m_settingsView->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* settingsLayout = new QVBoxLayout(m_settingsPage);
    settingsLayout->addWidget(m_settingsView);

    m_about = new AboutPage;

    // The pages' captions stay as laid out: their tabs are never shown.
    m_pageMain->addTab(m_receiver, QStringLiteral("Receiver"));
    m_pageMain->addTab(m_commentPage, QStringLiteral("Intro Comment"));
    m_pageMain->addTab(m_devicePage, QStringLiteral("Device"));
    m_pageMain->addTab(m_transPage, QStringLiteral("Transponder"));
    m_pageMain->addTab(m_settingsPage, QStringLiteral("Settings"));
    m_pageMain->addTab(m_about, QStringLiteral("About"));
    connect(m_pageMain, &QTabWidget::currentChanged, this, guarded(m_ui, [this] { onMainPageChanged(); }));
}

void MainWindow::readSettings() {
    const Settings settings = m_folder.settings();
    m_receiver->setConnectionValues(ConnectionSettings::read(settings));
    m_document.setEncoding(settings.readString(ini::kGlobal, ini::kTextCode, ini::kDefaultTextCode));
}

// ---- operations -----------------------------------------------------------------------------

void MainWindow::setCurrentKind(Kind kind) {
    m_document.setCurrentKind(kind);
}

void MainWindow::loadLanguage(int language) {
    m_language->loadLanguage(language);
}

void MainWindow::setNavigationEnabled(bool enabled) {
    m_nav->setEnabled(enabled);
}

void MainWindow::restartTimer(Kind kind) {
    kindPages(kind).restartTimer();
}

void MainWindow::setChanged(Kind kind, bool withText) {
    m_document.markChanged(kind, withText);
}

bool MainWindow::isChanged(Kind kind) const {
    return m_document.isChanged(kind);
}

void MainWindow::updateWindowTitle() {
    // A leading "*" while any kind holds unsaved changes, as desktop programs show it.
    setWindowTitle((m_document.anyChanged() ? QStringLiteral("*") : QString()) +
                   fromStd(m_document.windowTitle()));
}

// Every page of a changed kind shows it: the red file status on both of its status bars (the
// pages' own drawing) and its tab in red on the intro comment, entry and transponder pages.
void MainWindow::drawChangedKind(Kind kind) {
    const QColor color = m_document.isChanged(kind) ? QColor(Qt::red) : QColor();
    for (QTabWidget* tabs : {m_pageComment, m_pageDevice, m_pageTrans})
        tabs->tabBar()->setTabTextColor(kindIndex(kind), color);
    updateWindowTitle();
}

void MainWindow::updateFormatPanel() {
    // Each kind has its own encoding: the panel shows the one of the kind now current.
    m_status->setText(2, fromStd(text(Msg::sbStatus)) + fromStd(m_dm.encodingOf(m_document.currentKind())));
}

void MainWindow::showEntryPage(Kind kind) {
    m_pageDevice->setCurrentIndex(kindIndex(kind));
    m_pageMain->setCurrentWidget(m_devicePage);
}

void MainWindow::openByExtension(const QString& path) {
    m_files->openByExtension(path);
}

bool MainWindow::openTuningFile(const QString& path) {
    return m_files->openTuningFile(path);
}

// ---- pages ----------------------------------------------------------------------------------

bool MainWindow::isOnView(QTabWidget* control) const {
    return m_pageMain->currentWidget() == control->parentWidget();
}

void MainWindow::onMainPageChanged() {
    if (!m_ready)
        return;
    QWidget* page = m_pageMain->currentWidget();
    if (page == m_about) {
        m_about->refresh();
        return;
    }
    for (QTabWidget* control : {m_pageComment, m_pageDevice, m_pageTrans})
        if (page == control->parentWidget() && control->currentIndex() >= 0)
            kindPageShown(kindAt(control->currentIndex()));
}

void MainWindow::onSubPageChanged(QTabWidget* control) {
    if (m_ready && isOnView(control) && control->currentIndex() >= 0)
        kindPageShown(kindAt(control->currentIndex()));
}

// Every kind page that comes into view makes its kind the current one.
void MainWindow::kindPageShown(Kind kind) {
    setCurrentKind(kind);
    restartTimer(kind);
}

void MainWindow::kindTimerFired(Kind kind) {
    const KindPages& pages = kindPages(kind);
    m_status->setText(0, pages.statusLabel());
    m_status->setText(1, pages.currentEntryName());
}

// ---- commands -------------------------------------------------------------------------------

void MainWindow::actShowReceiver() {
    m_pageMain->setCurrentWidget(m_receiver);
}

void MainWindow::actShowSettings() {
    m_pageMain->setCurrentWidget(m_settingsPage);
}

void MainWindow::actShowKind(Kind kind) {
    setCurrentKind(kind);
    showEntryPage(kind);
    kindPages(kind).entryGrid()->setFocus();
    restartTimer(kind);
}

void MainWindow::actShowComment() {
    const Kind kind = m_document.currentKind();
    m_pageComment->setCurrentIndex(kindIndex(kind));
    m_pageMain->setCurrentWidget(m_commentPage);
    kindPages(kind).commentBox()->setFocus();
}

void MainWindow::actShowTransponder() {
    const Kind kind = m_document.currentKind();
    m_pageTrans->setCurrentIndex(kindIndex(kind));
    m_pageMain->setCurrentWidget(m_transPage);
    kindPages(kind).transponderGrid()->setFocus();
}

void MainWindow::actShowAbout() {
    m_pageMain->setCurrentWidget(m_about);
}

void MainWindow::actShowDoc() {
    ManualWindow doc(m_folder, m_ui, this);
    doc.setLanguageTag(m_dm.currentLanguage);
    doc.exec();
}

// ---- window events --------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The window system tells the frame only now; the whole window must be on the screen.
    QTimer::singleShot(0, this, [this] { WindowPlacement::keepOnScreen(*this); });
    if (!m_commandLineFile.isEmpty())
        QTimer::singleShot(0, this, guarded(m_ui, [this] { openByExtension(m_commandLineFile); }));
}

bool MainWindow::offerToSaveChanges() {
    // An edit in a detail panel first: saved, it becomes a change the questions below guard.
    for (Kind kind : kAllKinds)
        for (bool transponders : {false, true}) {
            DetailCommands& commands = m_editing->commands(kind, transponders);
            if (!commands.isOpen())
                continue;
            const Interaction::Answer answer = m_ui.askYesNoCancel(fromStd(text(Msg::dlgPanelExit)));
            if (answer != Interaction::Answer::Cancel)
                commands.run(answer == Interaction::Answer::Yes ? DetailCommands::Save
                                                                : DetailCommands::Cancel);
            // Cancel, or a value the panel refused: the window stays with the panel open.
            if (commands.isOpen())
                return false;
        }
    for (Kind kind : kAllKinds) {
        if (!isChanged(kind))
            continue;
        const Interaction::Answer answer = m_ui.askYesNoCancel(msg(kindTexts(kind).unsavedQuestion));
        if (answer == Interaction::Answer::No)
            continue;
        if (answer == Interaction::Answer::Yes) {
            setCurrentKind(kind);
            // A save that failed or whose dialog was cancelled keeps the window, its data and the
            // marker: closing now would lose them.
            const FileChain::SaveOutcome saved = m_files->actXmlSave();
            if (saved != FileChain::SaveOutcome::Failed && saved != FileChain::SaveOutcome::Cancelled)
                continue;
        }
        return false;
    }
    return true;
}

bool MainWindow::stopTransferForExit(bool mayAsk) {
    if (!m_transfers->isRunning())
        return true;
    if (mayAsk && !m_ui.question(fromStd(text(Msg::dlgStopTransfer))))
        return false;
    if (m_transfers->isRunning()) {
        QEventLoop wait;
        connect(m_transfers, &ReceiverTransfers::transferFinished, &wait, &QEventLoop::quit);
        m_transfers->stopForClose();
        wait.exec();
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_transfers->isRunning()) {
        // The window stays until the transfer has ended: a receiver stopped by it must be
        // restarted and the connection fields written. It closes then by itself.
        event->ignore();
        if (m_closeAfterTransfer)
            return;
        runCommand(m_ui, [this] {
            if (!m_ui.question(fromStd(text(Msg::dlgStopTransfer))))
                return;
            m_closeAfterTransfer = true;
            if (m_transfers->isRunning())
                m_transfers->stopForClose();
            else // it ended while the question was open
                QTimer::singleShot(0, this, &QWidget::close);
        });
        return;
    }
    m_closeAfterTransfer = false;
    // A failure while asking or saving keeps the window: closing then could lose unsaved work.
    bool close = false;
    runCommand(m_ui, [&] { close = offerToSaveChanges(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // No file opens while a transfer with the receiver runs: it may load one itself.
    if (m_transfers->isRunning())
        return;
    const QMimeData* mime = event->mimeData();
    if (mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().constFirst().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (m_transfers->isRunning() || urls.isEmpty() || !urls.constFirst().isLocalFile())
        return;
    event->acceptProposedAction();
    // Only the first file counts. It is opened once the drop is over, so that the desktop's drag
    // does not wait for the questions and messages of the open.
    const QString path = urls.constFirst().toLocalFile();
    QTimer::singleShot(0, this, guarded(m_ui, [this, path] { openByExtension(path); }));
}

} // namespace velmora
