#include "ui/editor/KindPages.h"
#include "ui/editor/TextColors.h"

#include "document/Document.h"
#include "document/IntroEdit.h"
#include "lang/Catalogue.h"
#include "lang/KindWindow.h"
#include "store/TuningTables.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/FindBar.h"
#include "ui/editor/GridFooter.h"
#include "ui/editor/GridView.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/TuningTableModel.h"
#include "ui/editor/UiText.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <iterator>

namespace velmora {
namespace {

// The narrowest the file status of a grid page's status bar gets ("Opened file: …satellites.xml").
constexpr int kFileStatusWidth = 300;

// Control names of one kind: its window description.
const KindWindow& namesOf(Kind kind) {
    return kindWindow(kind);
}

} // namespace

KindPages::KindPages(Document& document, Kind kind, Interaction& ui, QObject* parent)
    : QObject(parent), m_document(document), m_ui(ui), m_dm(document.tables()), m_kind(kind),
      m_entryModel(new TuningTableModel(document, gridLayout(kind, false), this)),
      m_transModel(new TuningTableModel(document, gridLayout(kind, true), this)), m_timer(new QTimer(this)) {
    const KindWindow& names = namesOf(kind);
    setObjectName(QString::fromLatin1(kindDesc(kind).letter) + QStringLiteral("Pages"));
    m_timer->setObjectName(QString::fromLatin1(names.timer));
    m_timer->setInterval(300);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { emit timerFired(m_kind); });

    buildCommentPage();
    m_entryPage = buildPageFrame(false);
    m_transPage = buildPageFrame(true);
    // The store outlives the window; a listener of a window already gone does nothing.
    QPointer<KindPages> self(this);
    document.addViewListener([self](TuningTables::ViewEvent e) {
        if (self)
            self->onViewEvent(e == TuningTables::ViewEvent::Connect);
    });
    document.addListener([self, kind](Document::Change change, Kind changed) {
        if (self && changed == kind)
            self->onDocumentChange(static_cast<int>(change));
    });
    // The red of a changed kind follows a theme switched while the program runs.
    followPalette(this, [this] { drawFileStatus(); });
    drawFileStatus();
}

QWidget* KindPages::buildPageFrame(bool transponders) {
    const KindWindow& names = namesOf(m_kind);
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(names.page(transponders).page));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Shown for the first time, the page gets what it shows.
    page->installEventFilter(this);
    return page;
}

bool KindPages::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && (watched == m_entryPage || watched == m_transPage))
        buildGridPages();
    return QObject::eventFilter(watched, event);
}

const KindPages& KindPages::built() const {
    const_cast<KindPages*>(this)->buildGridPages();
    return *this;
}

void KindPages::whenGridsBuilt(QObject* context, std::function<void()> f) {
    if (gridsBuilt()) {
        f();
        return;
    }
    connect(this, &KindPages::gridsBuiltNow, context, std::move(f), Qt::SingleShotConnection);
}

void KindPages::buildGridPages() {
    if (m_gridsBuilt || m_buildingGrids)
        return;
    m_buildingGrids = true;
    buildGridPage(false);
    buildGridPage(true);
    m_gridsBuilt = true;
    m_buildingGrids = false;
    connect(m_entryGrid, &GridView::currentRowChanged, this, &KindPages::onEntryRowChanged);
    connect(m_transGrid, &GridView::currentRowChanged, this, &KindPages::onTransponderRowChanged);
    connect(m_entryBar, &PanelStatusBar::panelClicked, this, [this](int panel) {
        if (panel < kFileStatusPanel)
            emit entryHintClicked(panel);
    });
    connect(m_transBar, &PanelStatusBar::panelClicked, this, [this](int panel) {
        if (panel < kTransponderPanels - 1)
            emit transponderHintClicked(panel);
    });
    drawFileStatus();
    // The grids show the document's cursor; putting it there is no move of the user's.
    const KindCursor cursor = m_document.cursor(m_kind);
    if (!m_entryModel->isDetached()) {
        m_restoring = true;
        m_entryGrid->setCurrentRow(cursor.entry);
        m_transGrid->setCurrentRow(cursor.transponder);
        m_restoring = false;
    }
    emit gridsBuiltNow();
}

QString KindPages::statusLabel() const {
    return QString::fromLatin1(kindDesc(m_kind).statusLabel);
}

void KindPages::buildCommentPage() {
    const KindWindow& names = namesOf(m_kind);
    m_commentPage = new QWidget;
    m_commentPage->setObjectName(QString::fromLatin1(names.commentPage));
    auto* layout = new QVBoxLayout(m_commentPage);
    layout->setContentsMargins(4, 4, 4, 4);
}

QPlainTextEdit* KindPages::commentBox() const {
    if (m_commentBox == nullptr)
        const_cast<KindPages*>(this)->buildCommentBox();
    return m_commentBox;
}

void KindPages::buildCommentBox() {
    const KindWindow& names = namesOf(m_kind);
    m_commentBox = new QPlainTextEdit(m_commentPage);
    m_commentBox->setObjectName(QString::fromLatin1(names.commentBox));
    m_commentBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Intro comments are indented with tabs; four columns keep them readable.
    m_commentBox->setTabStopDistance(4 * m_commentBox->fontMetrics().horizontalAdvance(u' '));
    m_commentPage->layout()->addWidget(m_commentBox);
    // Shown with its page, or at once when the page is on view already (and the focus goes to it).
    m_commentBox->show();
    loadIntroFromStore();
    // Typing on the Intro Comment page is an edit of the kind like any other; what is typed until
    // the box hands its text over (storeIntroFromBox) is one step.
    connect(m_commentBox, &QPlainTextEdit::textChanged, this, guarded(m_ui, [this] {
                if (!m_loadingIntro)
                    applyIntro();
            }));
    emit commentBoxBuilt(m_commentBox);
}

void KindPages::buildGridPage(bool transponders) {
    const KindWindow& names = namesOf(m_kind);
    QWidget* page = transponders ? m_transPage : m_entryPage;
    auto* layout = static_cast<QVBoxLayout*>(page->layout());

    TuningTableModel* model = transponders ? m_transModel : m_entryModel;
    // Both grids take Shift and Ctrl selections: entries are deleted, copied and kept several at once.
    auto* grid = new GridView(model, true, page);
    auto* footer = new GridFooter(grid, page);
    auto* find = new FindBar(grid, page, m_ui);
    // A click on a column's caption orders the rows by it.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid,
            guarded(m_ui, [grid](int column) { grid->cycleOrder(column); }));
    layout->addWidget(find);
    layout->addWidget(grid, 1);
    layout->addWidget(footer);

    // The detail panel: one editor per field while a row is changed or added; collapsed otherwise.
    auto* detail = new QFrame(page);
    detail->setObjectName(QString::fromLatin1(names.page(transponders).detail));
    detail->setFrameShape(QFrame::StyledPanel);
    detail->setAutoFillBackground(true);
    detail->hide();
    layout->addWidget(detail);

    QList<PanelStatusBar::PanelShape> panels;
    const int hints = transponders ? 9 : 6;
    for (int i = 0; i < hints; ++i)
        panels << PanelStatusBar::PanelShape{0, false, false};
    // The file status keeps room for the file's name on both pages: where the key hints leave less
    // (a laptop screen, the longer hints of some languages), it goes on in a second row.
    panels << PanelStatusBar::PanelShape{kFileStatusWidth, false, true};
    auto* bar =
        new PanelStatusBar(QString::fromLatin1(namesOf(m_kind).page(transponders).statusBar), panels, page);
    followPalette(bar, [bar] { bar->setColor(2, warningText()); }); // "F8 - Delete" stands out
    layout->addWidget(bar);

    if (transponders) {
        m_transGrid = grid;
        m_transFooter = footer;
        m_transFind = find;
        m_transDetail = detail;
        m_transBar = bar;
    } else {
        m_entryGrid = grid;
        m_entryFooter = footer;
        m_entryFind = find;
        m_entryDetail = detail;
        m_entryBar = bar;
    }
    // Built into a page on view: shown with it now, as Qt would show them a moment later; what
    // hides itself until wanted (the find bar, the detail frame) stays hidden.
    for (QWidget* part : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!part->testAttribute(Qt::WA_WState_ExplicitShowHide))
            part->show();
}

void KindPages::restartTimer() {
    m_timer->stop();
    m_timer->start();
}

QString KindPages::currentEntryName() const {
    const EntryRow* entry = m_document.currentEntry(m_kind);
    return entry ? QString::fromStdString(entry->texts[kNameSlot]) : QString();
}

void KindPages::onDocumentChange(int change) {
    switch (static_cast<Document::Change>(change)) {
    case Document::Change::FileStatus:
    case Document::Change::Edited:
        drawFileStatus();
        break;
    case Document::Change::Loaded:
        loadIntroFromStore();
        break;
    case Document::Change::Writing:
        storeIntroFromBox();
        break;
    case Document::Change::Written:
        // The intro comment as written, and the cursor where the document put it back.
        loadIntroFromStore();
        if (gridsBuilt() && m_document.cursor(m_kind).entry >= 0) {
            const int transponder = m_document.cursor(m_kind).transponder;
            selectEntry(m_document.cursor(m_kind).entry);
            if (transponder >= 0)
                selectTransponder(transponder);
        }
        break;
    case Document::Change::CurrentKind:
    case Document::Change::Encoding:
        break;
    }
}

void KindPages::drawFileStatus() {
    const QString status = fromStd(m_document.statusText(m_kind));
    const QColor color = m_document.isChanged(m_kind) ? warningText() : plainText();
    m_statusText = status;
    m_statusColor = color;
    if (!gridsBuilt())
        return;
    m_entryBar->setText(kFileStatusPanel, status);
    m_entryBar->setColor(kFileStatusPanel, color);
    // The transponder page's last panel repeats it, so that the marker is in sight there as well.
    m_transBar->setText(kTransponderPanels - 1, status);
    m_transBar->setColor(kTransponderPanels - 1, color);
}

bool KindPages::isChanged() const {
    return m_statusColor == warningText();
}

QString KindPages::fileStatusText() const {
    return m_statusText;
}

QColor KindPages::fileStatusColor() const {
    return m_statusColor;
}

void KindPages::selectEntry(int row) {
    buildGridPages();
    if (m_entryModel->isDetached())
        return;
    m_entryGrid->setCurrentRow(row);
    if (m_entryGrid->currentRow() != row) // no row there: the signal did not come
        onEntryRowChanged(m_entryGrid->currentRow());
}

void KindPages::selectTransponder(int row) {
    buildGridPages();
    if (m_transModel->isDetached())
        return;
    m_transGrid->setCurrentRow(row);
    m_document.setCursor(m_kind, {m_document.cursor(m_kind).entry, m_transGrid->currentRow()});
}

void KindPages::onEntryRowChanged(int row) {
    if (m_entryModel->isDetached())
        return;
    if (row != m_document.cursor(m_kind).entry) {
        m_document.setCursor(m_kind, {row, -1});
        const EntryRow* entry = m_document.currentEntry(m_kind);
        const int transponder = entry && !entry->transponders.empty() ? 0 : -1;
        m_document.setCursor(m_kind, {row, transponder});
        m_transModel->refresh();
        m_transGrid->setCurrentRow(transponder);
    }
    if (!m_restoring)
        restartTimer();
}

void KindPages::onTransponderRowChanged(int row) {
    if (m_transModel->isDetached() || row < 0)
        return;
    m_document.setCursor(m_kind, {m_document.cursor(m_kind).entry, row});
}

void KindPages::onViewEvent(bool connect) {
    if (!connect) {
        m_transModel->detach();
        m_entryModel->detach();
        return;
    }
    m_entryModel->attach();
    m_transModel->attach();
    if (!gridsBuilt())
        return;
    // The grids follow the tables' current rows, wherever the batch left them.
    // Putting the cursor back is no move of the user's: the status bar timer stays as it is.
    const KindCursor cursor = m_document.cursor(m_kind);
    const int transponder = cursor.transponder;
    m_restoring = true;
    m_entryGrid->setCurrentRow(cursor.entry);
    m_transGrid->setCurrentRow(transponder);
    m_restoring = false;
}

void KindPages::loadIntroFromStore() {
    // A box not built yet takes the store's comment when it is.
    if (m_commentBox == nullptr)
        return;
    QStringList lines;
    for (const std::string& line : m_dm.data(m_kind).intro)
        lines << QString::fromStdString(line);
    const QString text = lines.join(u'\n');
    if (m_commentBox->toPlainText() != text) {
        m_loadingIntro = true;
        m_commentBox->setPlainText(text);
        m_loadingIntro = false;
    }
}

void KindPages::applyIntro() {
    std::vector<std::string> lines;
    const QString text = m_commentBox->toPlainText();
    if (!text.isEmpty())
        for (const QString& line : text.split(u'\n'))
            lines.push_back(line.toStdString());
    // A changed intro comment is a step of the history, which can take it back.
    m_document.apply(m_kind, std::make_unique<IntroEdit>(std::move(lines), m_introSession));
}

void KindPages::storeIntroFromBox() {
    // Without a box nothing was typed: the store holds the comment as it is.
    if (m_commentBox != nullptr)
        applyIntro();
    // What is typed from now on is a step of its own.
    ++m_introSession;
}

} // namespace velmora
