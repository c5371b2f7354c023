#include "ui/main/MainWindow.h"
#include "ui/editor/UiText.h"
#include "ui/main/PageTabs.h"

#include "base/ProgramFolder.h"
#include "document/Document.h"
#include "lang/Catalogue.h"
#include "lang/KindWindow.h"
#include "store/TuningTables.h"
#include "ui/doc/AboutPage.h"
#include "ui/doc/ManualOpener.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/TextColors.h"
#include "ui/editor/WindowPlacement.h"
#include "ui/receiver/ReceiverPage.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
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
    auto* tabs = new PageTabs(parent);
    tabs->setObjectName(QString::fromLatin1(name));
    tabs->setDocumentMode(true);
    return tabs;
}

// Kind of the sub-page at an index of a sub-page control: always ATSC, cable, satellite, terrestrial.
Kind kindAt(int index) {
    return static_cast<Kind>(index + 1);
}

} // namespace

MainWindow::MainWindow(Document& document, const std::array<KindPages*, kKindCount>& pages,
                       const ProgramFolder& folder, Interaction& ui, QWidget* parent)
    : QMainWindow(parent), m_document(document), m_folder(folder), m_ui(ui), m_kinds(pages) {
    setObjectName(QStringLiteral("FMain"));
    // The kinds' models come first among the window's children: they are gone before the grids that
    // show them.
    for (KindPages* kindPages : m_kinds) {
        kindPages->setParent(this);
        connect(kindPages, &KindPages::timerFired, this, &MainWindow::kindTimerFired);
    }
    buildNavBar();
    buildPages();

    m_status = new PanelStatusBar(
        QStringLiteral("dxsbMain"),
        {{193, true, false}, {650, false, false}, {200, false, false}, {0, false, true}, {0, false, false}});

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("NavSplitter"));
    splitter->addWidget(m_nav);
    // The page area over the check's findings list, which the check puts in and shows.
    auto* pagesAndFindings = new QSplitter(Qt::Vertical);
    pagesAndFindings->setObjectName(QStringLiteral("CheckSplitter"));
    pagesAndFindings->setChildrenCollapsible(false);
    pagesAndFindings->addWidget(m_pageMain);
    splitter->addWidget(pagesAndFindings);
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
}

MainWindow::~MainWindow() = default;

void MainWindow::finishBuilding() {
    // Files dropped anywhere on the window open; the text boxes must not take them as text.
    for (QWidget* w : findChildren<QWidget*>())
        w->setAcceptDrops(false);
    setAcceptDrops(true);
    m_pageMain->tabBar()->hide();
    m_pageMain->setCurrentWidget(m_receiver);
    m_pageComment->setCurrentIndex(3);
    m_pageDevice->setCurrentIndex(3);
    m_pageTrans->setCurrentIndex(3);
    m_document.setCurrentKind(Kind::Satellite);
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
        case Document::Change::Edited:
            self->drawChangedKind(kind);
            // An edit may leave the cursor on another entry (a new one, the next after a delete, the
            // one an undo brings back) or rename the one under it. The grids put the cursor there
            // without a move of the user's, which restarts no timer: the main status bar names the
            // entry under the cursor at once.
            self->kindTimerFired(kind);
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
    followPalette(this, [this] {
        for (Kind kind : kAllKinds)
            drawChangedKind(kind);
    });

    WindowPlacement::manage(*this, QSize(kDesignWidth, kDesignHeight), m_folder.settingsPath().string(),
                            "Window");
    m_ready = true;
}

QAction* MainWindow::newAction(const QString& name) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    return action;
}

void MainWindow::buildNavBar() {
    m_nav = new NavBar;
    m_nav->setMinimumWidth(120);
    auto item = [this](const char* itemName, const char* actionName, auto handler) {
        QAction* a = newAction(QString::fromLatin1(actionName));
        if constexpr (!std::is_same_v<decltype(handler), std::nullptr_t>)
            connect(a, &QAction::triggered, this, guarded(m_ui, handler));
        m_nav->addItem(QString::fromLatin1(itemName), a);
    };
    m_nav->addGroup(QStringLiteral("grFile"));
    // Open and save are the file commands', undo and redo the undo commands': they connect them.
    item("itFileOpen", "actXmlOpen", nullptr);
    item("itFileSave", "actXmlSave", nullptr);
    // The compare commands connect their item.
    item("itCompare", "actCompare", nullptr);
    // Import, export and the selection commands are the exchange commands': they connect them.
    item("itImport", "actImport", nullptr);
    item("itExport", "actExport", nullptr);
    m_nav->addGroup(QStringLiteral("grEdit"));
    item("itUndo", "actUndo", nullptr);
    item("itRedo", "actRedo", nullptr);
    item("itSortEntries", "actSortEntries", nullptr);
    item("itSortTrans", "actSortTrans", nullptr);
    item("itKeepOnly", "actKeepOnly", nullptr);
    item("itDish", "actDish", nullptr);
    // The check connects its own command.
    item("itCheck", "actCheck", nullptr);
    m_nav->addGroup(QStringLiteral("grData"));
    item("itReceiver", "actShowReceiver", [this] { actShowReceiver(); });
    item("itComment", "actShowComment", [this] { actShowComment(); });
    for (const KindWindow& w : kKindWindows)
        item(w.navItem, w.showAction, [this, kind = w.kind] { actShowKind(kind); });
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

    // Captions no language changes: the kinds' names and the languages' own names (Serbian in Latin
    // script, as the Serbian texts are written).
    for (const KindWindow& w : kKindWindows)
        m_nav->setCaption(QString::fromLatin1(w.navItem), QString::fromLatin1(kindDesc(w.kind).name));
    const std::pair<const char*, const char*> languages[] = {{"itLangEn", "English"},
                                                             {"itLangCz", "Česky"},
                                                             {"itLangDe", "Deutsch"},
                                                             {"itLangRu", "Русский"},
                                                             {"itLangSrb", "Srpski"}};
    for (const auto& [name, caption] : languages)
        m_nav->setCaption(QString::fromLatin1(name), QString::fromUtf8(caption));
}

void MainWindow::buildPages() {
    m_pageMain = new PageTabs;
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

// ---- what the window draws ------------------------------------------------------------------

void MainWindow::updateTexts() {
    updateWindowTitle();
    updateFormatPanel();
}

void MainWindow::updateWindowTitle() {
    // A leading "*" while any kind holds unsaved changes, as desktop programs show it.
    setWindowTitle((m_document.anyChanged() ? QStringLiteral("*") : QString()) +
                   fromStd(m_document.windowTitle()));
}

// Every page of a changed kind shows it: the red file status on both of its status bars (the
// pages' own drawing) and its tab in red on the intro comment, entry and transponder pages.
void MainWindow::drawChangedKind(Kind kind) {
    const QColor color = m_document.isChanged(kind) ? warningText() : QColor();
    for (QTabWidget* tabs : {m_pageComment, m_pageDevice, m_pageTrans})
        tabs->tabBar()->setTabTextColor(kindIndex(kind), color);
    updateWindowTitle();
}

void MainWindow::updateFormatPanel() {
    // Each kind has its own encoding: the panel shows the one of the kind now current.
    m_status->setText(2, fromStd(text(Msg::sbStatus)) +
                             fromStd(m_document.tables().encodingOf(m_document.currentKind())));
}

void MainWindow::showEntryPage(Kind kind) {
    m_pageDevice->setCurrentIndex(kindIndex(kind));
    m_pageMain->setCurrentWidget(m_devicePage);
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
    m_document.setCurrentKind(kind);
    pages(kind).restartTimer();
}

void MainWindow::kindTimerFired(Kind kind) {
    // The main status bar speaks of the kind on view: the timer of a kind left a moment ago (its
    // cursor moved just before a file of another kind opened) has nothing to say any more.
    if (kind != m_document.currentKind())
        return;
    const KindPages& kindPages = pages(kind);
    m_status->setText(0, kindPages.statusLabel());
    m_status->setText(1, kindPages.currentEntryName());
}

// ---- commands -------------------------------------------------------------------------------

void MainWindow::actShowReceiver() {
    m_pageMain->setCurrentWidget(m_receiver);
}

void MainWindow::actShowSettings() {
    m_pageMain->setCurrentWidget(m_settingsPage);
}

void MainWindow::actShowKind(Kind kind) {
    m_document.setCurrentKind(kind);
    showEntryPage(kind);
    pages(kind).entryGrid()->setFocus();
    pages(kind).restartTimer();
}

void MainWindow::actShowComment() {
    const Kind kind = m_document.currentKind();
    m_pageComment->setCurrentIndex(kindIndex(kind));
    m_pageMain->setCurrentWidget(m_commentPage);
    pages(kind).commentBox()->setFocus();
}

void MainWindow::actShowTransponder() {
    const Kind kind = m_document.currentKind();
    m_pageTrans->setCurrentIndex(kindIndex(kind));
    m_pageMain->setCurrentWidget(m_transPage);
    pages(kind).transponderGrid()->setFocus();
}

void MainWindow::actShowAbout() {
    m_pageMain->setCurrentWidget(m_about);
}

void MainWindow::actShowDoc() {
    openManual(m_folder, m_ui, this, m_document.tables().currentLanguage,
               m_pageMain->currentWidget() != nullptr ? m_pageMain->currentWidget()->objectName()
                                                      : QString());
}

// ---- window events --------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (!m_commandLineFile.isEmpty())
        QTimer::singleShot(0, this, guarded(m_ui, [this] {
                               if (m_requests != nullptr)
                                   m_requests->openFile(m_commandLineFile);
                           }));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_requests == nullptr || m_requests->mayClose())
        event->accept();
    else
        event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (m_requests == nullptr || !m_requests->acceptsFiles())
        return;
    const QMimeData* mime = event->mimeData();
    if (mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().constFirst().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (m_requests == nullptr || !m_requests->acceptsFiles() || urls.isEmpty() ||
        !urls.constFirst().isLocalFile())
        return;
    event->acceptProposedAction();
    // Only the first file counts. It is opened once the drop is over, so that the desktop's drag
    // does not wait for the questions and messages of the open.
    const QString path = urls.constFirst().toLocalFile();
    QTimer::singleShot(0, this, guarded(m_ui, [this, path] { m_requests->openFile(path); }));
}

} // namespace velmora
