#include "ui/editor/DetailCommands.h"

#include "document/Document.h"
#include "lang/KindWindow.h"
#include "store/TuningTables.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/DetailPanel.h"
#include "ui/editor/DetailScroller.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/KindViews.h"
#include "ui/editor/ListEditing.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <iterator>

namespace velmora {
namespace {

// The names of the commands: act + the kind's command name + key ("actSatF2"), or act + letter +
// Trans + key (lang/KindWindow.h).
const char* const kKeys[DetailCommands::kCommandCount] = {"F2", "F5", "F8", "F9", "Esc", nullptr};

QString actionName(Kind kind, bool transponders, int command) {
    const QString key = QString::fromLatin1(kKeys[command] ? kKeys[command]
                                            : transponders ? "LeftArrow"
                                                           : "RightArrow");
    if (transponders)
        return QStringLiteral("act") + QString::fromLatin1(kindDesc(kind).letter) + QStringLiteral("Trans") +
               key;
    return QStringLiteral("act") + QString::fromLatin1(kindWindow(kind).commandName) + key;
}

} // namespace

DetailCommands::DetailCommands(ListEditing& editing, Kind kind, bool transponders)
    : QObject(&editing), m_editing(editing), m_kind(kind), m_transponders(transponders) {
    KindPages& kindPages = pages();
    for (int c = 0; c < kCommandCount; ++c) {
        auto* action = new QAction(this);
        action->setObjectName(actionName(kind, transponders, c));
        // Keys, hint panels and the panel's own keys all come here: run() triggers the action.
        connect(action, &QAction::triggered, this, guarded(ui(), [this, c] {
                    switch (static_cast<Command>(c)) {
                    case Save:
                        save();
                        break;
                    case Change:
                        change();
                        break;
                    case Delete:
                        remove();
                        break;
                    case New:
                        add();
                        break;
                    case Cancel:
                        cancel();
                        break;
                    case Arrow:
                        // The command moves on only from a closed panel; the grid's own key and double
                        // click cannot come while the panel keeps the grid disabled.
                        if (!m_open)
                            arrow();
                        break;
                    }
                }));
        m_actions[c] = action;
    }

    // Hint panels 0 to 5 run the commands whatever has the focus; the conditions of the commands
    // decide whether they act.
    connect(&kindPages, transponders ? &KindPages::transponderHintClicked : &KindPages::entryHintClicked,
            this, [this](int panel) {
                if (panel >= 0 && panel < kCommandCount)
                    run(static_cast<Command>(panel));
            });
    // The grid's keys and double click, once the page has its grid.
    kindPages.whenGridsBuilt(this, [this] {
        GridView* view = grid();
        view->installEventFilter(this);
        connect(view, &GridView::doubleClicked, this, guarded(ui(), [this](const QModelIndex& index) {
                    if (index.isValid())
                        arrow();
                }));
    });
}

DetailPanel* DetailCommands::panel() const {
    if (m_panel == nullptr)
        const_cast<DetailCommands*>(this)->buildPanel();
    return m_panel;
}

void DetailCommands::buildPanel() {
    QFrame* detail = frame();
    auto* layout = new QVBoxLayout(detail);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new DetailPanel(detailPanelDesc(m_kind, m_transponders), dm().codeTables());
    layout->addWidget(new DetailScroller(m_panel, detail));
    connect(m_panel, &DetailPanel::saveRequested, this, [this] { run(Save); });
    connect(m_panel, &DetailPanel::cancelRequested, this, [this] { run(Cancel); });
    emit m_editing.panelBuilt(m_kind, m_transponders, *detail);
}

GridView* DetailCommands::grid() const {
    return m_transponders ? pages().transponderGrid() : pages().entryGrid();
}

QFrame* DetailCommands::frame() const {
    return m_transponders ? pages().transponderDetail() : pages().entryDetail();
}

KindViews& DetailCommands::views() const {
    return m_editing.views();
}

Document& DetailCommands::document() const {
    return m_editing.document();
}

const TuningTables& DetailCommands::dm() const {
    return m_editing.document().tables();
}

Interaction& DetailCommands::ui() const {
    return m_editing.interaction();
}

KindPages& DetailCommands::pages() const {
    return m_editing.views().kindPages(m_kind);
}

// Goes through the action instead of calling the method, so that a test or any other listener on
// the action sees the same trigger.
void DetailCommands::run(Command command) {
    m_actions[command]->trigger();
}

bool DetailCommands::otherPanelOpen() const {
    return m_editing.commands(m_kind, !m_transponders).isOpen();
}

bool DetailCommands::mayOpen() const {
    return !m_open && !otherPanelOpen();
}

void DetailCommands::openPanel() {
    m_open = true;
    m_editing.panelOpened(m_kind);
    frame()->show();
    panel()->focusStart();
}

void DetailCommands::closePanel() {
    m_open = false;
    m_editing.panelClosed(m_kind);
    if (m_panel != nullptr)
        m_panel->setAllNormal();
    grid()->setFocus(Qt::OtherFocusReason);
    frame()->hide();
}

// The keys of the grid: F5, F8 and Delete, F9 and Insert, and the arrow towards the other page.
// Insert, Delete and the arrow are consumed, so that the grid does nothing of its own with them.
bool DetailCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid() || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier is ignored, so that keypad arrows, Insert and Delete count like the main
    // ones. With Shift, Ctrl or Alt the key stays with the grid.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_F5:
        run(Change);
        return true;
    case Qt::Key_F8:
    case Qt::Key_Delete:
        run(Delete);
        return true;
    case Qt::Key_F9:
    case Qt::Key_Insert:
        run(New);
        return true;
    // Space is consumed only if the page used it. When space() throws, used stays false and the
    // grid still receives the key.
    case Qt::Key_Space: {
        bool used = false;
        runCommand(ui(), [&] { used = space(); });
        return used;
    }
    // Right acts only on the entries page and Left only on the transponder page; the opposite
    // arrow is left to the grid.
    case Qt::Key_Right:
        if (m_transponders)
            return false;
        runCommand(ui(), [this] { arrow(); });
        return true;
    case Qt::Key_Left:
        if (!m_transponders)
            return false;
        runCommand(ui(), [this] { arrow(); });
        return true;
    default:
        return false;
    }
}

} // namespace velmora
