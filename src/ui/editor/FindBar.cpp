#include "ui/editor/FindBar.h"

#include "lang/Catalogue.h"
#include "lang/PluralForms.h"
#include "store/Values.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/GridView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace velmora {

FindBar::FindBar(GridView* grid, QWidget* page, Interaction& ui)
    : QWidget(page), m_grid(grid), m_ui(ui), m_label(new QLabel(this)), m_text(new QLineEdit(this)),
      m_count(new QLabel(this)), m_open(new QAction(page)) {
    const QString name = grid->objectName();
    setObjectName(name + QStringLiteral("Find"));
    m_text->setObjectName(name + QStringLiteral("FindText"));
    m_count->setObjectName(name + QStringLiteral("FindCount"));
    m_text->setMaximumWidth(360);
    m_text->installEventFilter(this);
    // Esc on the grid ends the find too, as long as no detail panel is open there.
    grid->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->addWidget(m_label);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_count);
    layout->addStretch(1);
    hide();

    m_open->setObjectName(name + QStringLiteral("FindOpen"));
    m_open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    m_open->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    page->addAction(m_open);
    connect(m_open, &QAction::triggered, this, guarded(m_ui, [this] { open(); }));
    connect(m_text, &QLineEdit::textChanged, this, guarded(m_ui, [this](const QString& text) {
                m_grid->setFindText(text);
                updateCount();
            }));
    // The table changed under the find (an edit, a delete, another entry): the count follows.
    connect(grid->shownModel(), &FindSortModel::rowsRearranged, this, [this] {
        if (!isVisible())
            return;
        m_grid->shownModel()->prepareFind();
        updateCount();
    });
}

void FindBar::open() {
    // A filter change moves the cursor, which an open detail panel must not see.
    if (!m_grid->isEnabled())
        return;
    updateTexts();
    m_grid->shownModel()->prepareFind();
    // The clear button's icon is the style's to draw: made when the bar is first opened, not for
    // every bar of every grid as the window starts.
    m_text->setClearButtonEnabled(true);
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
}

// Clearing the box emits textChanged, and that handler passes the empty text to the grid, so the
// filter needs no separate reset here.
void FindBar::close() {
    m_text->clear();
    hide();
    m_grid->setFocus(Qt::OtherFocusReason);
}

void FindBar::updateTexts() {
    m_label->setText(QString::fromStdString(text(Msg::sbFind)));
    updateCount();
}

void FindBar::updateCount() {
    const FindSortModel* shown = m_grid->shownModel();
    if (!shown->isFinding()) {
        m_count->clear();
        return;
    }
    m_count->setText(QString::fromStdString(fillPlaceholders(
        text(Msg::sbFindCount), {groupedNumber(shown->shownCount()), groupedNumber(shown->totalCount())})));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress && isVisible() && m_grid->isEnabled() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        runCommand(m_ui, [this] { close(); });
        return true;
    }
    // Returning true keeps the key from the line edit: Tab would otherwise follow the normal focus
    // chain, which need not lead to the grid.
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            runCommand(m_ui, [this] { close(); });
            return true;
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            m_grid->setFocus(Qt::TabFocusReason);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora
