#pragma once

#include "ui/clipboard/ClipboardLines.h"

#include <QAbstractScrollArea>
#include <QTimer>

class QMenu;
class QTextLayout;

namespace velmora {

// The editable text box of the clipboard window: plain text in lines that never wrap, with both
// scroll bars. Only the lines in view are laid out and painted, so a text of several hundred
// thousand lines opens at once and takes little more memory than the text itself.
//
// Caret and selection work with the keys of a text box (arrows, Home/End, PageUp/PageDown, Ctrl
// with them for words and the whole text, Shift with any of them to select), the mouse (click,
// drag, Shift+click, double-click for a word) and the standard shortcuts (cut, copy, paste, select
// all, undo, redo). Esc is left to the window, which closes.
class ClipboardTextBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Pos = ClipboardLines::Pos;

    explicit ClipboardTextBox(QWidget* parent = nullptr);

    // Shows the text (kept as it is, without a copy) with the caret at its start, and forgets the
    // undo history.
    void setText(QString text);
    // The text, lines joined by LF.
    QString text() const { return m_lines.plainText(); }
    const ClipboardLines& lines() const { return m_lines; }

    Pos caret() const { return m_caret; }
    bool hasSelection() const { return m_caret != m_anchor; }
    QString selectedText() const { return m_lines.textBetween(m_anchor, m_caret); }
    // Moves the caret (into the text), selecting from the anchor when keepAnchor, and scrolls it
    // into view.
    void setCaret(Pos caret, bool keepAnchor = false);
    // The first line in view.
    qsizetype firstVisibleLine() const;
    // The caret's rectangle in the viewport.
    QRect caretRect() const;
    // The place of the text under a point of the viewport.
    Pos placeAt(QPoint point) const;

    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();
    void selectAll();
    // The menu of the right mouse button; the caller owns it.
    QMenu* createContextMenu();

signals:
    void textEdited();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Move {
        Left,
        Right,
        WordLeft,
        WordRight,
        Up,
        Down,
        PageUp,
        PageDown,
        Home,
        End,
        Start,
        Finish
    };

    int lineHeight() const;
    int visibleLines() const;
    int textLeft() const; // viewport x of column 0
    void layOut(QTextLayout& layout, qsizetype line) const;
    qreal columnX(qsizetype line, qsizetype column) const;
    Pos moved(Pos from, Move move) const;
    bool handleMove(QKeyEvent* event);
    bool handleEdit(QKeyEvent* event);
    void moveCaret(Move move, bool keepAnchor);
    // Replaces the selection (or nothing at the caret) by text.
    void insert(QStringView text, bool typing = false);
    // Deletes the selection, or from the caret to `to` when nothing is selected.
    void erase(Pos to);
    void edited(Pos caret);
    void updateScrollBars();
    void ensureCaretVisible();
    void restartBlink();
    void dragScroll();

    ClipboardLines m_lines;
    Pos m_caret, m_anchor;
    qreal m_preferredX = -1; // the x that Up and Down keep, -1 when it follows the caret
    qreal m_widest = 0;      // the widest line laid out so far
    QString m_preedit;       // an input method's text being composed
    QTimer m_blink;
    bool m_caretShown = true;
    QTimer m_dragTimer;
    QPoint m_dragPoint;
    bool m_dragging = false;
};

} // namespace velmora
