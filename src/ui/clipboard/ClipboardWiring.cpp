/*
 * Connects one shared ClipboardCommands object, owned by the window, to the grids and status bar
 * hints of all kinds. For each kind it builds small copy, paste and show functions, which the
 * transponder grid's keys and the hint clicks both run, so the two ways in behave alike. The keys
 * are attached in a callback, since the grids may not exist yet, while the hint clicks are
 * connected at once.
 */
#include "ui/clipboard/ClipboardWiring.h"

#include "document/Document.h"
#include "ui/clipboard/ClipboardCommands.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/KindViews.h"

#include <QAction>
#include <QFrame>

namespace velmora {
namespace {

constexpr int kCopyPanel = 6;
constexpr int kPastePanel = 7;
constexpr int kClipboardPanel = 8;

} // namespace

void attachClipboardCommands(KindViews& views, Document& document, Interaction& ui, QWidget& window) {
    auto* commands = new ClipboardCommands(document, ui, &window);
    commands->setObjectName(QStringLiteral("ClipboardCommands"));
    for (Kind kind : kAllKinds) {
        KindPages& pages = views.kindPages(kind);
        const QString letter = QString::fromLatin1(kindDesc(kind).letter);
        // The commands act only while no transponder of the kind is being edited.
        auto browsing = [&pages] { return pages.transponderDetail()->isHidden(); };
        // pages is captured by reference and the rest by value, because this runs long after the
        // loop has moved on; the pages must outlive the connections. The selection is read at the
        // moment of the call, and copy() sorts the rows itself.
        auto copy = [commands, &pages, kind, browsing] {
            if (!browsing())
                return;
            std::vector<int> rows;
            for (int row : pages.transponderGrid()->selectedRowNumbers())
                rows.push_back(row);
            commands->copy(kind, rows);
        };
        auto paste = [commands, kind] { commands->paste(kind); };
        auto show = [commands] { commands->showClipboard(); };

        // The grids' keys, once the kind's pages have their grids.
        pages.whenGridsBuilt(commands, [=, &pages, &ui] {
            GridView* grid = pages.transponderGrid();
            // Qt::WidgetShortcut limits the key to the grid that has the focus, which lets Ctrl+C
            // mean one thing here and another on the entry grid without being ambiguous. The
            // action is a child of the grid and goes with it, and its shortcut works only once
            // addAction has put it on the grid.
            auto shortcut = [grid, &ui](const QString& name, const QKeySequence& keys, auto&& run) {
                auto* action = new QAction(grid);
                action->setObjectName(name);
                action->setShortcut(keys);
                action->setShortcutContext(Qt::WidgetShortcut);
                QObject::connect(action, &QAction::triggered, grid, guarded(ui, run));
                grid->addAction(action);
            };
            shortcut("act" + letter + "TransCopy", QKeySequence(Qt::CTRL | Qt::Key_C), copy);
            // On the entry grid Ctrl+C copies every transponder of the selected entries.
            auto* entryCopy = new QAction(pages.entryGrid());
            entryCopy->setObjectName("act" + letter + "EntryCopy");
            entryCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
            entryCopy->setShortcutContext(Qt::WidgetShortcut);
            QObject::connect(entryCopy, &QAction::triggered, pages.entryGrid(),
                             guarded(ui, [commands, &pages, kind] {
                                 // This copy depends on the entry detail being hidden, not the
                                 // transponder detail, so it has its own check instead of using
                                 // browsing.
                                 if (!pages.entryDetail()->isHidden())
                                     return;
                                 std::vector<int> rows;
                                 for (int row : pages.entryGrid()->selectedRowNumbers())
                                     rows.push_back(row);
                                 commands->copyEntries(kind, rows);
                             }));
            pages.entryGrid()->addAction(entryCopy);
            shortcut("act" + letter + "TransPaste", QKeySequence(Qt::CTRL | Qt::Key_V), paste);
            shortcut("act" + letter + "TransF10", QKeySequence(Qt::Key_F10), show);
        });
        // The connection is made outside the grid callback because the signal comes from the pages
        // object, which already exists. Panel numbers other than the three above fall through and
        // do nothing.
        QObject::connect(&pages, &KindPages::transponderHintClicked, commands, guarded(ui, [=](int panel) {
            if (panel == kCopyPanel)
                copy();
            else if (panel == kPastePanel)
                paste();
            else if (panel == kClipboardPanel)
                show();
        }));
    }
}

} // namespace velmora
