#include "ui/main/UndoCommands.h"

#include "document/Document.h"
#include "lang/Catalogue.h"
#include "store/TuningTables.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/FindBar.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/KindViews.h"
#include "ui/editor/ListEditing.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/UiText.h"
#include "ui/receiver/ReceiverTransfers.h"

#include <QAction>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace velmora {

UndoCommands::UndoCommands(const Parts& parts)
    : QObject(&parts.window), m_parts(parts), m_history(parts.document.history()), m_undo(&parts.undo),
      m_redo(&parts.redo) {
    setObjectName(QStringLiteral("UndoCommands"));
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {m_undo, m_redo}) {
        // Text boxes keep these keys for their own undo: they claim them before the window's shortcut.
        action->setShortcutContext(Qt::WindowShortcut);
        parts.window.addAction(action);
    }
    connect(m_undo, &QAction::triggered, this, guarded(parts.ui, [this] { undo(); }));
    connect(m_redo, &QAction::triggered, this, guarded(parts.ui, [this] { redo(); }));
    for (Kind kind : kAllKinds) {
        m_pages[kindIndex(kind)] = &parts.views.kindPages(kind);
        // The comment boxes are built when first shown.
        connect(&parts.views.kindPages(kind), &KindPages::commentBoxBuilt, this,
                [this](QPlainTextEdit* box) { box->installEventFilter(this); });
    }
    QPointer<UndoCommands> self(this);
    // The items follow the current kind's history: its edits, undos and redos, and a load that
    // forgets its steps.
    parts.document.addListener([self](Document::Change change, Kind) {
        if (self && (change == Document::Change::CurrentKind || change == Document::Change::Edited ||
                     change == Document::Change::Loaded))
            self->updateItems();
    });
    // A wider or narrower bar (the splitter, the window's size) has room for more or less.
    parts.nav.viewport()->installEventFilter(this);
    updateItems();
}

void UndoCommands::undo() {
    step(false);
}

void UndoCommands::redo() {
    step(true);
}

void UndoCommands::step(bool forward) {
    // Not while a panel is open, nor while a transfer with the receiver runs: an upload has written
    // the data as they were, and a download is about to replace them.
    if (m_parts.editing.openPanels() > 0 || m_parts.transfers.isRunning())
        return;
    const Kind kind = m_parts.document.currentKind();
    commitIntro(kind);
    if (forward ? !m_history.canRedo(kind) : !m_history.canUndo(kind))
        return;
    // The marker follows the history: back at the saved state the file state shows again.
    const UndoPlace place = forward ? m_parts.document.redo(kind) : m_parts.document.undo(kind);
    show(place);
}

void UndoCommands::show(const UndoPlace& place) {
    KindPages& pages = m_parts.views.kindPages(place.kind);
    const TuningTables& dm = m_parts.document.tables();
    auto reveal = [](GridView* grid, FindBar* find, int row) {
        // A row the find hides is shown by ending the find.
        if (row >= 0 && grid->shownModel()->shownRow(row) < 0)
            find->close();
    };
    if (place.page == UndoPlace::Page::Intro) {
        pages.loadIntroFromStore();
        m_parts.document.setCurrentKind(place.kind);
        m_parts.views.showComment();
        return;
    }
    // The rows by identity: the grids may have moved the store's cursor off a row the find hides.
    const int entry = dm.findEntry(place.kind, place.entryId);
    const int transponder = dm.findTransponder(place.kind, entry, place.transponderId);
    reveal(pages.entryGrid(), pages.entryFind(), entry);
    pages.selectEntry(entry);
    if (place.page == UndoPlace::Page::Entries) {
        m_parts.views.showEntries(place.kind);
        return;
    }
    reveal(pages.transponderGrid(), pages.transponderFind(), transponder);
    if (transponder >= 0)
        pages.selectTransponder(transponder);
    m_parts.document.setCurrentKind(place.kind);
    m_parts.views.showTransponders();
}

void UndoCommands::commitIntro(Kind kind) {
    m_parts.views.kindPages(kind).storeIntroFromBox();
}

QString UndoCommands::twoLines(const QFontMetrics& metrics, const QString& text, int room) {
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    // The first line takes the words that fit, the second the rest, shortened at its end if need be.
    const QStringList words = text.split(u' ');
    QString first;
    qsizetype taken = 0;
    while (taken < words.size()) {
        const QString longer = first.isEmpty() ? words[taken] : first + u' ' + words[taken];
        if (metrics.horizontalAdvance(longer) > room)
            break;
        first = longer;
        ++taken;
    }
    if (taken == 0)
        return metrics.elidedText(text, Qt::ElideRight, room);
    const QString rest = words.mid(taken).join(u' ');
    return first + u'\n' + metrics.elidedText(rest, Qt::ElideRight, room);
}

void UndoCommands::updateItems() {
    const Kind kind = m_parts.document.currentKind();
    const int language = m_parts.document.language();
    const std::pair<QPushButton*, std::pair<Msg, std::string>> items[] = {
        {m_parts.nav.item(QStringLiteral("itUndo")),
         {Msg::sbUndo, m_history.undoDescription(kind, language)}},
        {m_parts.nav.item(QStringLiteral("itRedo")),
         {Msg::sbRedo, m_history.redoDescription(kind, language)}},
    };
    for (const auto& [button, texts] : items) {
        const QString word = fromStd(text(texts.first));
        const QString full =
            texts.second.empty() ? word : word + QStringLiteral(": ") + fromStd(texts.second);
        // The bar is narrow: the item shows what fits on two lines, its tooltip the whole
        // description. The room is the item's own once it is laid out (its padding is 6 px either
        // side), and it follows the bar's width.
        const int shown = std::min(button->width(), m_parts.nav.viewport()->width() -
                                                        button->mapTo(m_parts.nav.viewport(), QPoint()).x());
        const int room = shown > 40 ? shown - 14 : std::max(60, m_parts.nav.viewport()->width() - 24);
        button->setText(twoLines(button->fontMetrics(), full, room));
        button->setToolTip(full);
        button->setEnabled(!texts.second.empty());
    }
    m_undo->setEnabled(m_history.canUndo(kind));
    m_redo->setEnabled(m_history.canRedo(kind));
}

bool UndoCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == m_parts.nav.viewport()) {
        // The items take their new width in this layout pass; they are measured after it.
        QTimer::singleShot(0, this, [this] { updateItems(); });
    }
    if (event->type() == QEvent::FocusOut) {
        // While the window is taken down its pages go first; a box losing the focus then is no edit.
        for (Kind kind : kAllKinds) {
            const QPointer<KindPages>& pages = m_pages[kindIndex(kind)];
            if (pages && watched == pages->builtCommentBox())
                runCommand(m_parts.ui, [&] { pages->storeIntroFromBox(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
