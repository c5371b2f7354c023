/*
 * Builds the compare window and keeps its two tables, its labels and its buttons in step with one
 * CompareSession, which it owns. The session reaches both models as a bare pointer: reload()
 * resets the entry model and picks a row, showEntry() fills the transponder model for it, and
 * updateButtons() follows the cursor. A click on a take or keep button runs through take(), which
 * calls the session and then reloads around the same place. Changes from elsewhere come in through
 * documentChanged(), which lets the session compare again first. Without a session only the hint
 * and the buttons for choosing a list, and for closing, remain.
 */
#include "ui/compare/CompareWindow.h"

#include "document/CompareSession.h"
#include "store/Values.h"
#include "ui/compare/CompareModels.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/UiText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {
namespace {

// Made without a caption: updateTexts() sets it, so that a change of language reaches the button
// too.
QPushButton* button(const char* name, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QTableView* grid(const char* name, QAbstractItemModel* model, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    // Setting the model gives the view its selection model. The constructor connects to that
    // object, so the connections must come after this, and another setModel() later would leave
    // them on the old one.
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setWordWrap(false);
    return view;
}

} // namespace

// Qt::Window makes it a window of its own although it has a parent, which still owns it.
CompareWindow::CompareWindow(Interaction& ui, QWidget* parent) : QWidget(parent, Qt::Window), m_ui(ui) {
    setObjectName(QStringLiteral("CompareWindow"));
    // The models come before the grids that show them, and belong to the window as their QObject
    // parent.
    m_entryModel = new CompareEntryModel(this);
    m_transModel = new CompareTransponderModel(this);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lblCmpHint"));
    m_hint->setWordWrap(true);
    m_file = button("btnCmpFile", this);
    m_receiver = button("btnCmpReceiver", this);
    m_sides = new QLabel(this);
    m_sides->setObjectName(QStringLiteral("lblCmpSides"));
    m_sides->setWordWrap(true);
    m_base = new QLabel(this);
    m_base->setObjectName(QStringLiteral("lblCmpBase"));
    m_base->setWordWrap(true);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblCmpSummary"));
    m_summary->setWordWrap(true);

    m_entries = grid("gridCmpEntries", m_entryModel, this);
    m_transponders = grid("gridCmpTrans", m_transModel, this);
    m_takeTrans = button("btnCmpTakeTrans", this);
    m_keepTrans = button("btnCmpKeepTrans", this);
    m_takeEntry = button("btnCmpTakeEntry", this);
    m_keepEntry = button("btnCmpKeepEntry", this);
    m_takeAdditions = button("btnCmpTakeAdditions", this);
    m_takeChanges = button("btnCmpTakeChanges", this);
    m_takeAll = button("btnCmpTakeAll", this);
    m_close = button("btnCmpClose", this);

    auto* sources = new QHBoxLayout;
    sources->addWidget(m_file);
    sources->addWidget(m_receiver);
    sources->addStretch();

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_entries);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addWidget(m_takeEntry);
    entryButtons->addWidget(m_keepEntry);
    entryButtons->addStretch();
    leftLayout->addLayout(entryButtons);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_transponders);
    auto* transButtons = new QHBoxLayout;
    transButtons->addWidget(m_takeTrans);
    transButtons->addWidget(m_keepTrans);
    transButtons->addStretch();
    rightLayout->addLayout(transButtons);

    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    // The start sizes add up to 1240, the width set by resize() below; after that the right side
    // takes three fifths of any extra width.
    split->setSizes({500, 740});

    auto* all = new QHBoxLayout;
    all->addWidget(m_takeAdditions);
    all->addWidget(m_takeChanges);
    all->addWidget(m_takeAll);
    all->addStretch();
    all->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_hint);
    layout->addLayout(sources);
    layout->addWidget(m_sides);
    layout->addWidget(m_base);
    layout->addWidget(m_summary);
    layout->addWidget(split, 1);
    layout->addLayout(all);

    connect(m_file, &QPushButton::clicked, this, [this] { emit fileRequested(); });
    connect(m_receiver, &QPushButton::clicked, this, [this] { emit receiverRequested(); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Fires for the user's moves and for the setCurrentIndex() in reload() alike. An invalid index
    // has row -1, which showEntry() takes as "no entry".
    connect(m_entries->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showEntry(current.row()); });
    connect(m_transponders->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { updateButtons(); });
    connect(m_takeTrans, &QPushButton::clicked, this, guarded(m_ui, [this] {
                take([this] {
                    // The row is looked up at the click, not when connecting, since each show()
                    // replaces the rows. Without a current row rowAt() gives null and the session
                    // isn't called.
                    const TransponderDifference* row = m_transModel->rowAt(currentTransponder());
                    return row && m_session->takeTransponder(size_t(currentEntry()), *row);
                });
            }));
    connect(m_keepTrans, &QPushButton::clicked, this, guarded(m_ui, [this] {
                take([this] {
                    if (const TransponderDifference* row = m_transModel->rowAt(currentTransponder()))
                        m_session->keepTransponder(size_t(currentEntry()), *row);
                    // The lambdas for keeping return true just to have the same form as those for
                    // taking; take() doesn't use the result.
                    return true;
                });
            }));
    connect(m_takeEntry, &QPushButton::clicked, this,
            guarded(m_ui, [this] { take([this] { return m_session->takeEntry(size_t(currentEntry())); }); }));
    connect(m_keepEntry, &QPushButton::clicked, this, guarded(m_ui, [this] {
                take([this] {
                    m_session->keepEntry(size_t(currentEntry()));
                    return true;
                });
            }));
    // The three buttons differ only in the flags: the first alone for additions, the second alone
    // for changes, and all three for everything.
    connect(m_takeAdditions, &QPushButton::clicked, this,
            guarded(m_ui, [this] { take([this] { return m_session->takeAll(true, false, false); }); }));
    connect(m_takeChanges, &QPushButton::clicked, this,
            guarded(m_ui, [this] { take([this] { return m_session->takeAll(false, true, false); }); }));
    connect(m_takeAll, &QPushButton::clicked, this,
            guarded(m_ui, [this] { take([this] { return m_session->takeAll(true, true, true); }); }));

    resize(1240, 660);
    // Has to follow the creation of all widgets and models, as it goes through showEntry() and
    // updateButtons(). With no session yet it leaves the tables empty and hidden.
    reload(0);
    updateTexts();
}

// Defined here because the header only declares CompareSession, and the unique_ptr needs the
// complete type to delete it.
CompareWindow::~CompareWindow() = default;

void CompareWindow::show(std::unique_ptr<CompareSession> session) {
    // The old session ends with this assignment while both models still point to it. setSession()
    // and the reload() after it, which reaches the transponder model, must therefore follow before
    // anything reads from the models.
    m_session = std::move(session);
    m_entryModel->setSession(m_session.get());
    reload(0);
    updateTexts();
    // Named with its class, since the show() of this window that takes a session hides the one of
    // QWidget.
    QWidget::show();
    raise();
    activateWindow();
}

void CompareWindow::clear() {
    m_session.reset();
    // The entry model gets null here, the transponder model through reload(0), which finds no rows
    // and calls showEntry(-1).
    m_entryModel->setSession(nullptr);
    reload(0);
    updateTexts();
}

void CompareWindow::documentChanged() {
    // While the session applies a take, the change is its own and take() reloads afterwards. A
    // reload in the middle would replace the transponder rows, one of which the session was handed
    // by reference.
    if (!m_session || m_session->applying())
        return;
    m_session->refresh();
    // The entry is kept by position, not by identity: if the one shown no longer differs, the next
    // one moves up into its place.
    reload(currentEntry());
}

int CompareWindow::currentEntry() const {
    // Asked of the model rather than of the table's cursor, because a reset of the entry model
    // clears the cursor while the number here lasts until the next showEntry().
    return m_transModel->entry();
}

int CompareWindow::currentTransponder() const {
    const QModelIndex index = m_transponders->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// Also serves the buttons that take everything. They too need a current entry, which reload()
// provides whenever there are rows.
template <typename Take> void CompareWindow::take(Take&& run) {
    if (!m_session || currentEntry() < 0)
        return;
    // Both positions are read before the run, which changes the comparison. reload() puts the
    // cursor on the first difference, so the old row is set again after it, cut to the last one:
    // row 5 of a table that now has 4 rows becomes row 3.
    const int entry = currentEntry();
    const int row = currentTransponder();
    run();
    // No refresh() as in documentChanged(): the comparison is shown as the session leaves it after
    // the take. The reload runs whether or not the take did anything.
    reload(entry);
    // The cursor stays where it was, on the row that now stands there.
    if (row >= 0 && m_transModel->rowCount() > 0)
        m_transponders->setCurrentIndex(m_transModel->index(std::min(row, m_transModel->rowCount() - 1), 0));
}

void CompareWindow::reload(int entry) {
    m_entryModel->reload();
    const int rows = m_entryModel->rowCount();
    // std::clamp needs a lower bound not above the upper one, hence the separate case for no rows.
    // With 3 rows left, entry 4 becomes 2, and -1 becomes 0.
    const int at = rows == 0 ? -1 : std::clamp(entry, 0, rows - 1);
    if (at >= 0)
        m_entries->setCurrentIndex(m_entryModel->index(at, 0));
    // Called outright as well as through the cursor's signal: with no rows no cursor is set, and
    // the transponders of the last entry would stay on show.
    showEntry(at);
    updateTexts();
}

void CompareWindow::showEntry(int entry) {
    // The reset leaves no current row. If no transponder differs, as with an entry that was only
    // renamed, it stays so, and only the buttons for the entry are enabled.
    m_transModel->show(m_session.get(), entry);
    // The first difference of the entry under the cursor.
    for (int row = 0; row < m_transModel->rowCount(); ++row)
        if (m_transModel->rowAt(row)->any()) {
            m_transponders->setCurrentIndex(m_transModel->index(row, 0));
            break;
        }
    updateButtons();
}

void CompareWindow::updateButtons() {
    const bool session = m_session != nullptr;
    const bool entry = session && currentEntry() >= 0;
    // Without a current transponder this is null. A row equal on both sides counts as nothing to
    // take or keep.
    const TransponderDifference* row = m_transModel->rowAt(currentTransponder());
    const bool difference = entry && row && row->any();
    m_takeTrans->setEnabled(difference);
    m_keepTrans->setEnabled(difference);
    m_takeEntry->setEnabled(entry);
    m_keepEntry->setEnabled(entry);
    for (QPushButton* b : {m_takeAdditions, m_takeChanges, m_takeAll})
        b->setEnabled(session && m_entryModel->rowCount() > 0);
    // Whether there is a session decides what is visible, the rows only what is enabled. The hint
    // does the opposite and is switched in updateTexts().
    for (QWidget* w : {static_cast<QWidget*>(m_entries), static_cast<QWidget*>(m_transponders)})
        w->setVisible(session);
    for (QWidget* w : {m_sides, m_base, m_summary})
        w->setVisible(session);
    for (QPushButton* b :
         {m_takeTrans, m_keepTrans, m_takeEntry, m_keepEntry, m_takeAdditions, m_takeChanges, m_takeAll})
        b->setVisible(session);
}

void CompareWindow::setCodes(const CodeTables* codes) {
    // Only stores the tables; cells already drawn show the new names after a repaint, such as the
    // one updateTexts() asks for.
    m_transModel->setCodes(codes);
}

void CompareWindow::updateTexts() {
    // The differences name codes in the language of the moment.
    m_transponders->viewport()->update();
    // Without a session the title and the hint still name a kind, and Satellite stands in.
    const Kind kind = m_session ? m_session->kind() : Kind::Satellite;
    setWindowTitle(fromStd(formatText(Msg::dlgCmpCapt, {kindDesc(kind).name})));
    m_hint->setText(fromStd(formatText(Msg::dlgCmpHint, {kindDesc(kind).name})));
    m_hint->setVisible(!m_session);
    m_file->setText(msg(Msg::dlgCmpFile));
    m_receiver->setText(msg(Msg::dlgCmpReceiver));
    m_takeTrans->setText(msg(Msg::dlgCmpTakeTrans));
    m_keepTrans->setText(msg(Msg::dlgCmpKeepTrans));
    m_takeEntry->setText(msg(Msg::dlgCmpTakeEntry));
    m_keepEntry->setText(msg(Msg::dlgCmpKeepEntry));
    m_takeAdditions->setText(msg(Msg::dlgCmpTakeAdditions));
    m_takeChanges->setText(msg(Msg::dlgCmpTakeChanges));
    m_takeAll->setText(msg(Msg::dlgCmpTakeAll));
    m_close->setText(msg(Msg::dlgCmpClose));
    // Without a session these labels keep their last text, but updateButtons() hides them.
    if (m_session) {
        m_sides->setText(
            fromStd(formatText(Msg::dlgCmpSides, {kindDesc(kind).name, m_session->theirsName()})));
        m_base->setText(msg(m_session->threeWay() ? Msg::dlgCmpBase : Msg::dlgCmpNoBase));
        const ComparisonSummary& s = m_session->comparison().summary;
        auto n = [](size_t v) { return groupedNumber(int32_t(v)); };
        // The nine numbers are handed over by position, so their order here has to agree with the
        // placeholders in the text of each language.
        QString summary = fromStd(
            formatText(Msg::dlgCmpSummary,
                       {n(s.entriesAdded), n(s.entriesRemoved), n(s.entriesRenamed), n(s.entriesChanged),
                        n(s.transpondersAdded), n(s.transpondersRemoved), n(s.transpondersChanged),
                        n(s.transpondersSwitched), n(s.transponderComments)}));
        // Conflicts exist only against a base, so a two-way comparison doesn't mention them.
        if (m_session->threeWay())
            summary +=
                QLatin1Char(' ') +
                fromStd(formatText(Msg::dlgCmpConflicts, {n(m_session->threeWayPlan().conflicts.size())}));
        m_summary->setText(summary);
    }
    // Columns as wide as their usual texts, measured once rather than over thousands of rows.
    const QFontMetrics metrics = m_entries->fontMetrics();
    // Width of n digits plus 12 pixels of margin: with digits 8 pixels wide, 28 characters give 28
    // * 8 + 12 = 236.
    auto chars = [&](int n) { return metrics.horizontalAdvance(QLatin1Char('0')) * n + 12; };
    const int entryWidths[] = {28, 22, 7, 7, 7, 7, 7};
    for (int c = 0; c < 7; ++c)
        m_entries->setColumnWidth(c, chars(entryWidths[c]));
    // Four widths, though the last column is there only in a three-way comparison.
    const int transWidths[] = {22, 22, 26, 16};
    for (int c = 0; c < 4; ++c)
        m_transponders->setColumnWidth(c, chars(transWidths[c]));
    // The models look up their captions when asked, so this signal is what makes the headers read
    // them again in a new language.
    m_entryModel->headerDataChanged(Qt::Horizontal, 0, m_entryModel->columnCount() - 1);
    m_transModel->headerDataChanged(Qt::Horizontal, 0, std::max(0, m_transModel->columnCount() - 1));
    updateButtons();
}

void CompareWindow::changeEvent(QEvent* event) {
    // A new palette (a dark theme) colours the differences anew.
    if (event->type() == QEvent::PaletteChange) {
        // A repaint is enough, as data() works out the colours from the application's palette each
        // time; rows and cursor stay as they are.
        m_entries->viewport()->update();
        m_transponders->viewport()->update();
    }
    QWidget::changeEvent(event);
}

} // namespace velmora
