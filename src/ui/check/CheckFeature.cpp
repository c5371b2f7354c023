/*
 * Row reports from the document collect as touches per kind, and an Edited change hands them to
 * that kind's CheckState, at once or later through a timer. A load drops the collected touches and
 * checks the whole kind again. Both ways end in show(), which repaints that kind's grids and, if
 * the kind is current, rewrites the counts and a visible list. The grids read their marks back
 * through markOf(). Fixes go into the document as an edit, not into the findings, so the list
 * follows after the next check.
 */
#include "ui/check/CheckFeature.h"

#include "check/FindingText.h"
#include "document/FixEdit.h"
#include "lang/Catalogue.h"
#include "lang/PluralForms.h"
#include "store/TuningTables.h"
#include "ui/check/FindingsModel.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/KindViews.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/TextColors.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace velmora {
namespace {

QString qtext(Msg msg) {
    return QString::fromStdString(text(msg));
}

// "3 errors": the plural form of the language for the number.
std::string counted(Msg msg, size_t n, int language) {
    const std::string number = std::to_string(n);
    return fillPlaceholders(pluralForm(text(msg), static_cast<long long>(n), language), {number});
}

// Beyond this many touched transponders an entry is checked whole: one pass is then the cheaper way.
constexpr size_t kWholeEntryTouches = 4096;
// Edits that touch more rows than this are re-checked after the window has shown them.
constexpr size_t kRecheckAtOnce = 512;
constexpr int kLaterMs = 300;

} // namespace

CheckFeature::CheckFeature(const Parts& parts, QObject* parent)
    : QObject(parent), m_document(parts.document), m_tables(parts.document.tables()), m_views(parts.views),
      m_ui(parts.ui), m_status(parts.status), m_command(parts.command), m_nav(parts.nav), m_area(parts.area) {
    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("pnlCheck"));
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    auto* head = new QHBoxLayout;
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("lbCheckTitle"));
    m_fix = new QPushButton;
    m_fix->setObjectName(QStringLiteral("btnCheckFix"));
    m_fixAll = new QPushButton;
    m_fixAll->setObjectName(QStringLiteral("btnCheckFixAll"));
    m_close = new QPushButton;
    m_close->setObjectName(QStringLiteral("btnCheckClose"));
    head->addWidget(m_title, 1);
    head->addWidget(m_fix);
    head->addWidget(m_fixAll);
    head->addWidget(m_close);
    layout->addLayout(head);
    m_model = new FindingsModel(this);
    m_model->setCodes(&m_tables.codeTables());
    m_list = new QTableView;
    m_list->setObjectName(QStringLiteral("gridCheck"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setWordWrap(false);
    layout->addWidget(m_list, 1);
    parts.area.addWidget(m_panel);
    // Index 0 is the widget already in the splitter and index 1 the panel just added; the two
    // sizes set in toggleList() rely on the same order.
    parts.area.setStretchFactor(0, 3);
    parts.area.setStretchFactor(1, 1);
    // Room for four rows and two button heights: rows of 20 and buttons of 24 pixels give 4 * 20 +
    // 2 * 24 = 128.
    m_panel->setMinimumHeight(m_list->verticalHeader()->defaultSectionSize() * 4 +
                              m_fix->sizeHint().height() * 2);
    m_panel->hide();

    QObject::connect(&m_command, &QAction::triggered, this, guarded(m_ui, [this] { toggleList(); }));
    QObject::connect(m_list, &QAbstractItemView::activated, this,
                     guarded(m_ui, [this](const QModelIndex& index) { goTo(index.row()); }));
    // setModel() gives the view a new selection model, so this connection has to come after it and
    // would be lost with another setModel().
    QObject::connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this] { updateButtons(); });
    QObject::connect(m_fix, &QPushButton::clicked, this, guarded(m_ui, [this] { fixCurrent(); }));
    QObject::connect(m_fixAll, &QPushButton::clicked, this, guarded(m_ui, [this] { fixAllSafe(); }));
    QObject::connect(m_close, &QPushButton::clicked, this, [this] { m_panel->hide(); });
    // The red of the error count follows a theme switched while the program runs.
    followPalette(this, [this] {
        if (m_status.color(kCountsPanel).isValid())
            m_status.setColor(kCountsPanel, warningText());
    });

    m_later = new QTimer(this);
    m_later->setSingleShot(true);
    m_later->setInterval(kLaterMs);
    QObject::connect(m_later, &QTimer::timeout, this, [this] {
        // One timer serves all kinds, so each flag is looked at. exchange() clears it before the
        // check, and the kind's next small edit is checked at once again.
        for (Kind kind : kAllKinds)
            if (std::exchange(m_deferred[kindIndex(kind)], false))
                recheckPending(kind);
    });
    m_document.setRowListener([this](Kind kind, int32_t entryId, const std::vector<int32_t>& transponders) {
        onRowsTouched(kind, entryId, transponders);
    });
    m_document.addListener([this](Document::Change change, Kind kind) { onDocumentChange(change, kind); });
    // The listeners hear of later changes only, so what the document already holds is checked here
    // for each kind.
    for (Kind kind : kAllKinds) {
        KindPages& pages = m_views.kindPages(kind);
        pages.entryModel()->setMarks(this);
        pages.transponderModel()->setMarks(this);
        m_states[kindIndex(kind)].checkAll(kindDesc(kind), m_tables.data(kind));
    }
    updateTexts();
    show(m_document.currentKind());
}

// An empty transponder list means that the entry's own row was touched. Nothing is checked yet;
// the touches wait for the Edited change. A list of 4096 transponders is still kept row by row,
// one of 4097 becomes a whole-entry touch without ids.
void CheckFeature::onRowsTouched(Kind kind, int32_t entryId, const std::vector<int32_t>& transponders) {
    std::vector<CheckTouch>& pending = m_pending[kindIndex(kind)];
    CheckTouch touch;
    touch.entryId = entryId;
    touch.entry = transponders.empty();
    if (transponders.size() > kWholeEntryTouches)
        touch.whole = true;
    else
        touch.transponders = transponders;
    pending.push_back(std::move(touch));
}

void CheckFeature::onDocumentChange(Document::Change change, Kind kind) {
    CheckState& state = m_states[kindIndex(kind)];
    std::vector<CheckTouch>& pending = m_pending[kindIndex(kind)];
    switch (change) {
    case Document::Change::Loaded:
        // The touches name rows from before the load, and the full check covers the new ones. With
        // the flag cleared, a timer still running skips this kind.
        pending.clear();
        m_deferred[kindIndex(kind)] = false;
        state.checkAll(kindDesc(kind), m_tables.data(kind));
        show(kind);
        break;
    case Document::Change::Edited: {
        if (pending.empty()) {
            // An edit that changed values in place without the store's row calls: its entry whole.
            if (const EntryRow* entry = m_document.currentEntry(kind))
                pending.push_back({entry->id, false, true, {}});
        }
        // Listed transponders count one each, a whole entry counts all it has. Two touches of 300
        // give 600, above 512, and are put off; exactly 512 is checked at once.
        size_t weight = 0;
        for (const CheckTouch& t : pending) {
            weight += t.transponders.size();
            if (t.whole)
                for (const EntryRow& e : m_tables.data(kind).entries)
                    if (e.id == t.entryId)
                        weight += e.transponders.size();
        }
        // A kind already put off stays so for small edits too, since recheckPending() would take
        // the large batch along with them. Each start() sets the running timer back to its full
        // interval. Until it fires, counts and marks come from the earlier findings.
        if (weight > kRecheckAtOnce || m_deferred[kindIndex(kind)]) {
            m_deferred[kindIndex(kind)] = true;
            m_later->start();
            break;
        }
        recheckPending(kind);
        break;
    }
    case Document::Change::CurrentKind:
        show(m_document.currentKind());
        break;
    default:
        break;
    }
}

void CheckFeature::recheckPending(Kind kind) {
    std::vector<CheckTouch> touches;
    touches.swap(m_pending[kindIndex(kind)]);
    m_states[kindIndex(kind)].recheck(kindDesc(kind), m_tables.data(kind), touches);
    show(kind);
}

// Marks are redrawn for the kind that was checked, current or not; the status bar and the list
// belong to the current kind alone.
void CheckFeature::show(Kind kind) {
    KindPages& pages = m_views.kindPages(kind);
    // Grids not built yet draw the marks when they are.
    if (pages.gridsBuilt()) {
        pages.entryGrid()->viewport()->update();
        pages.transponderGrid()->viewport()->update();
    }
    const Kind current = m_document.currentKind();
    if (kind != current)
        return;
    const CheckState& state = m_states[kindIndex(kind)];
    m_status.setText(kCountsPanel,
                     state.size() == 0
                         ? qtext(Msg::sbCheckClean)
                         : QString::fromStdString(formatText(
                               Msg::sbCheckCounts,
                               {counted(Msg::sbCheckErrors, state.errors(), m_document.language()),
                                counted(Msg::sbCheckWarnings, state.warnings(), m_document.language())})));
    m_status.setColor(kCountsPanel, state.errors() > 0 ? warningText() : QColor());
    // A hidden list is left as it was, which saves filling it on each edit. toggleList() therefore
    // makes the panel visible before it calls this.
    if (!m_panel->isVisible())
        return;
    const int line = m_list->currentIndex().row();
    m_model->show(kind, state.list(m_tables.data(kind)), m_tables.data(kind).entries);
    m_title->setText(QString::fromStdString(formatText(Msg::sbCheckTitle, {kindDesc(kind).name})));
    if (m_model->size() > 0)
        m_list->setCurrentIndex(m_model->index(std::min(std::max(line, 0), m_model->size() - 1), 0));
    // A model reset clears the current row without emitting currentRowChanged, so an emptied list
    // would leave the buttons as they were without this call.
    updateButtons();
}

void CheckFeature::toggleList() {
    if (m_panel->isVisible() && m_model->kind() == m_document.currentKind()) {
        m_panel->hide();
        return;
    }
    m_panel->show();
    // A third of the page area, at least room for a few lines, the pages keeping the rest.
    const int total = m_area.height();
    // With a page area of 900 pixels the list wants at least 300, and the sizes become 600 and
    // 300. A panel that is already taller keeps its height.
    const int wanted = std::max(m_panel->minimumSizeHint().height(), total / 3);
    if (m_panel->height() < wanted)
        m_area.setSizes({std::max(0, total - wanted), wanted});
    show(m_document.currentKind());
    m_list->setFocus();
}

void CheckFeature::goTo(int line) {
    const Finding* f = m_model->findingAt(line);
    if (!f)
        return;
    const Kind kind = m_model->kind();
    // The finding carries ids, which are looked up afresh because row numbers can shift with
    // edits. If the entry is gone nothing happens; if just the transponder is gone, the entry
    // stays selected.
    const int entry = m_tables.findEntry(kind, f->entryId);
    if (entry < 0)
        return;
    KindPages& pages = m_views.kindPages(kind);
    m_views.showEntries(kind);
    pages.selectEntry(entry);
    if (f->onEntry)
        return;
    const int row = m_tables.findTransponder(kind, entry, f->transponderId);
    if (row < 0)
        return;
    m_views.showTransponders();
    pages.selectTransponder(row);
}

// An empty list applies nothing, so no empty edit reaches the document. The kind is the list's
// own, as the findings were taken from it.
void CheckFeature::applyFixes(std::vector<Finding> fixes) {
    if (fixes.empty())
        return;
    const Kind kind = m_model->kind();
    m_document.apply(kind, std::make_unique<FixEdit>(std::move(fixes)));
}

void CheckFeature::fixCurrent() {
    // With no current line row() is -1, for which findingAt() returns null. The finding is passed
    // on as a copy, because the edit can lead to show(), which replaces the list that f points
    // into.
    const Finding* f = m_model->findingAt(m_list->currentIndex().row());
    if (f && f->fix.any())
        applyFixes({*f});
}

void CheckFeature::fixAllSafe() {
    std::vector<Finding> safe;
    for (int i = 0; i < m_model->size(); ++i)
        if (const Finding* f = m_model->findingAt(i); f->fix.any() && f->fix.safe)
            safe.push_back(*f);
    applyFixes(std::move(safe));
}

// Uses the same conditions as fixCurrent() and fixAllSafe(), so both sides have to change
// together.
void CheckFeature::updateButtons() {
    const Finding* f = m_model->findingAt(m_list->currentIndex().row());
    m_fix->setEnabled(f && f->fix.any());
    bool anySafe = false;
    for (int i = 0; i < m_model->size() && !anySafe; ++i)
        anySafe = m_model->findingAt(i)->fix.any() && m_model->findingAt(i)->fix.safe;
    m_fixAll->setEnabled(anySafe);
}

void CheckFeature::updateTexts() {
    m_command.setText(qtext(Msg::sbCheck));
    m_nav.setCaption(QStringLiteral("itCheck"), qtext(Msg::sbCheck));
    m_fix->setText(qtext(Msg::sbCheckFix));
    m_fixAll->setText(qtext(Msg::sbCheckFixAll));
    m_close->setText(qtext(Msg::sbCheckClose));
    m_model->setTexts(qtext(Msg::sbCheckColumns).split(QLatin1Char('|')), qtext(Msg::sbCheckError),
                      qtext(Msg::sbCheckWarning));
    // Widths from the texts the columns hold at most, not from every row: a list of thousands stays quick.
    const QFontMetrics metrics(m_list->font());
    const int pad = 16;
    const int icon = m_list->style()->pixelMetric(QStyle::PM_SmallIconSize) + 8;
    const QStringList headers = qtext(Msg::sbCheckColumns).split(QLatin1Char('|'));
    // value() returns an empty string for a missing heading, so a short list still gives a width.
    // The padding is added to each text: a heading of 40 pixels and a text of 90 give 90 + 16 =
    // 106.
    const auto widest = [&](int column, std::initializer_list<QString> texts) {
        int width = metrics.horizontalAdvance(headers.value(column)) + pad;
        for (const QString& t : texts)
            width = std::max(width, metrics.horizontalAdvance(t) + pad);
        return width;
    };
    m_list->setColumnWidth(
        FindingsModel::LevelColumn,
        icon + widest(FindingsModel::LevelColumn, {qtext(Msg::sbCheckError), qtext(Msg::sbCheckWarning)}));
    // This width and the transponder column's are measured on sample texts, so a longer rule id or
    // label needs a longer sample to show in full.
    m_list->setColumnWidth(FindingsModel::RuleColumn,
                           widest(FindingsModel::RuleColumn, {QStringLiteral("multistream-without-s2")}));
    m_list->setColumnWidth(FindingsModel::EntryColumn, metrics.horizontalAdvance(QLatin1Char('x')) * 28);
    m_list->setColumnWidth(FindingsModel::TransponderColumn,
                           widest(FindingsModel::TransponderColumn, {QStringLiteral("00 000 000 H")}));
    show(m_document.currentKind());
}

// error and tip are written only if the row has a finding. The level that hasFinding() puts into
// worst decides error, while the tip joins the messages of the row's findings, one to a line.
bool CheckFeature::markOf(Kind kind, int32_t entryId, int32_t transponderId, bool& error,
                          QString& tip) const {
    const CheckState& state = m_states[kindIndex(kind)];
    Level worst = Level::Warning;
    if (!state.hasFinding(entryId, transponderId, worst))
        return false;
    error = worst == Level::Error;
    const std::vector<EntryRow>& entries = m_tables.data(kind).entries;
    QStringList lines;
    for (const Finding* f : state.findingsOf(entryId, transponderId))
        lines << QString::fromStdString(
            findingMessage(kindDesc(kind), *f, entries, true, &m_tables.codeTables()));
    tip = lines.join(QLatin1Char('\n'));
    return true;
}

} // namespace velmora
