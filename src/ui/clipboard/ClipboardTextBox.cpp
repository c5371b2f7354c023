/*
 * Shows and edits the text of a ClipboardLines in a scroll area, laying out just the lines it
 * needs at the moment with QTextLayout. Keys, mouse and input method are turned into places in the
 * text; the selection lies between m_anchor and m_caret, in either order. Changes go through
 * m_lines and end in edited(), which sets the caret, updates the scroll bars and emits
 * textEdited(). Moves by key, click and drag end in setCaret() instead. Code that moves the caret
 * without editing closes the open undo step, so that later typing starts a new one.
 */
#include "ui/clipboard/ClipboardTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace velmora {
namespace {

constexpr int kMargin = 4; // between the box's edge and the text, as text boxes leave it

// Marks count as part of a word, so a letter followed by a combining accent does not split it.
bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c.isMark();
}

// Typed text goes in; control characters (other than Tab) that a key may carry do not.
bool isTypedText(const QString& text) {
    // none_of() is true for an empty range, so keys without text, such as Shift alone, have to be
    // turned away first.
    if (text.isEmpty())
        return false;
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control && c != u'\t'; });
}

// One row of the table in handleMove(): two standard keys that lead to the same place, `move`
// giving up the selection and `select` extending it. `what` is a Move as an int.
struct MoveKey {
    QKeySequence::StandardKey move, select;
    int what;
};

} // namespace

ClipboardTextBox::ClipboardTextBox(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The flash time covers a whole cycle of shown and hidden, so each phase gets half: 1000 ms
    // gives 500. Zero or less means a caret that does not blink; the interval is then 0 and
    // restartBlink() leaves the timer off.
    const int flash = QApplication::cursorFlashTime();
    m_blink.setInterval(flash > 0 ? flash / 2 : 0);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_caretShown = !m_caretShown;
        // Repaints just the caret's strip, one pixel wider on both sides, and not the whole view
        // at every blink.
        viewport()->update(caretRect().adjusted(-1, 0, 1, 0));
    });
    // While a drag is held outside the view, dragScroll() runs about 20 times a second.
    m_dragTimer.setInterval(50);
    connect(&m_dragTimer, &QTimer::timeout, this, &ClipboardTextBox::dragScroll);
    updateScrollBars();
}

void ClipboardTextBox::setText(QString text) {
    m_lines.setText(std::move(text));
    m_caret = m_anchor = {};
    m_preferredX = -1;
    // The measured width belongs to the old text; kept, it would leave the horizontal range too
    // wide for a narrower one.
    m_widest = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

// At least 1, because visibleLines() and placeAt() divide by it.
int ClipboardTextBox::lineHeight() const {
    return std::max(1, QFontMetrics(font()).lineSpacing());
}

// Counts whole lines: a viewport 100 high with lines of 16 has room for (100 - 4) / 16 = 6. At
// least 1, so that the page keys still move in a very low box.
int ClipboardTextBox::visibleLines() const {
    return std::max(1, (viewport()->height() - kMargin) / lineHeight());
}

// Where column 0 lies in the viewport; negative once scrolled far enough, as 4 - 30 = -26.
int ClipboardTextBox::textLeft() const {
    return kMargin - horizontalScrollBar()->value();
}

// The vertical scroll bar counts lines, not pixels.
qsizetype ClipboardTextBox::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

// Makes one unwrapped line at the origin, so callers can use lineAt(0), for an empty line too, and
// add margin and scroll offset themselves.
void ClipboardTextBox::layOut(QTextLayout& layout, qsizetype line) const {
    layout.setText(m_lines.line(line).toString());
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    // Text still being composed is put into the layout at the caret but is not in m_lines, so it
    // shows without being part of the text or of undo.
    if (line == m_caret.line && !m_preedit.isEmpty())
        layout.setPreeditArea(int(m_caret.column), m_preedit);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid()) {
        textLine.setLineWidth(1e6);
        textLine.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

// The x within the line, without margin or scrolling. It takes a layout, as characters differ in
// width and a tab's width depends on where it stands.
qreal ClipboardTextBox::columnX(qsizetype line, qsizetype column) const {
    QTextLayout layout;
    layOut(layout, line);
    return layout.lineAt(0).cursorToX(int(column));
}

QRect ClipboardTextBox::caretRect() const {
    const int y = kMargin + int(m_caret.line - firstVisibleLine()) * lineHeight();
    const int x = textLeft() + int(std::lround(columnX(m_caret.line, m_caret.column)));
    return QRect(x, y, 1, lineHeight());
}

ClipboardTextBox::Pos ClipboardTextBox::placeAt(QPoint point) const {
    // Rounds down in floating point, so that a point above the text gives a negative row: y = 0
    // gives -4 / 16 and thus row -1, where integer division would give 0. dragScroll() needs this
    // to scroll upwards.
    const qsizetype row = qsizetype(std::floor(double(point.y() - kMargin) / lineHeight()));
    const qsizetype line = std::clamp<qsizetype>(firstVisibleLine() + row, 0, m_lines.lineCount() - 1);
    QTextLayout layout;
    layOut(layout, line);
    return m_lines.clamped({line, layout.lineAt(0).xToCursor(point.x() - textLeft())});
}

// Without keepAnchor the selection collapses to the caret. The preferred x is forgotten here, so
// moveCaret() sets it again afterwards. The undo step is left alone; the callers close it.
void ClipboardTextBox::setCaret(Pos caret, bool keepAnchor) {
    m_caret = m_lines.clamped(caret);
    if (!keepAnchor)
        m_anchor = m_caret;
    m_preferredX = -1;
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
}

void ClipboardTextBox::updateScrollBars() {
    const int page = visibleLines();
    // The last value puts the last line at the bottom: 100 lines with room for 20 give 0 to 80.
    verticalScrollBar()->setRange(0, int(std::clamp<qsizetype>(m_lines.lineCount() - page, 0, INT_MAX)));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
    // Lines out of view are not measured: the longest one is judged by its characters until it is
    // laid out.
    const QFontMetricsF metrics(font());
    const qreal guess = metrics.horizontalAdvance(QLatin1Char('M')) * qreal(m_lines.longestLine());
    // Adds both margins and one pixel for the caret behind the last character. With an M of 9
    // pixels, 50 characters and a viewport 300 wide, the range ends at 450 + 9 - 300 = 159.
    const qreal content = std::max(guess, m_widest) + 2 * kMargin + 1;
    const int width = viewport()->width();
    // Half of INT_MAX keeps sums with the scroll value, as in ensureCaretVisible(), within an int.
    horizontalScrollBar()->setRange(0, int(std::clamp<qreal>(std::ceil(content) - width, 0, INT_MAX / 2)));
    horizontalScrollBar()->setPageStep(width);
    horizontalScrollBar()->setSingleStep(std::max(1, int(metrics.horizontalAdvance(QLatin1Char('M')))));
}

void ClipboardTextBox::ensureCaretVisible() {
    QScrollBar* v = verticalScrollBar();
    const int page = visibleLines();
    if (m_caret.line < v->value())
        v->setValue(int(m_caret.line));
    else if (m_caret.line >= v->value() + page)
        v->setValue(int(m_caret.line - page + 1));

    QScrollBar* h = horizontalScrollBar();
    const qreal x = columnX(m_caret.line, m_caret.column);
    const int room = std::max(1, viewport()->width() - 2 * kMargin - 1);
    if (x < h->value()) {
        h->setValue(int(std::floor(x)));
    } else if (x > h->value() + room) {
        // The range may rest on a guess that is too short for this x. It has to grow before
        // setValue(), which cuts the value to the range.
        if (x > m_widest) {
            m_widest = x;
            updateScrollBars();
        }
        // With x = 500 and a viewport 300 wide, room is 291 and the value 209, so the caret is
        // drawn at 4 - 209 + 500 = 295, just inside the edge.
        h->setValue(int(std::ceil(x)) - room);
    }
}

// Starting the timer again begins a full shown phase, so the caret stays visible while it moves or
// text is typed.
void ClipboardTextBox::restartBlink() {
    m_caretShown = true;
    if (hasFocus() && m_blink.interval() > 0)
        m_blink.start();
}

// The vertical distance is in lines and not in pixels, so the picture is painted anew rather than
// shifted.
void ClipboardTextBox::scrollContentsBy(int, int) {
    viewport()->update();
}

void ClipboardTextBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The page size and both ranges depend on the viewport's size.
    updateScrollBars();
}

void ClipboardTextBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The width was measured in the old font.
        m_widest = 0;
        updateScrollBars();
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        viewport()->update();
}

void ClipboardTextBox::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const int height = lineHeight();
    const int left = textLeft();
    const Pos from = std::min(m_caret, m_anchor), to = std::max(m_caret, m_anchor);
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    const qreal breakWidth = QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' '));
    qreal widest = m_widest;
    int y = kMargin;
    // Goes on until a line would start below the viewport, so a partly visible last line is drawn
    // too, though visibleLines() does not count it.
    for (qsizetype i = firstVisibleLine(); i < m_lines.lineCount() && y < viewport()->height();
         ++i, y += height) {
        QTextLayout layout;
        layOut(layout, i);
        const QTextLine textLine = layout.lineAt(0);
        QList<QTextLayout::FormatRange> ranges;
        if (i == m_caret.line && !m_preedit.isEmpty()) {
            QTextCharFormat composing;
            composing.setFontUnderline(true);
            layout.setFormats({{int(m_caret.column), int(m_preedit.size()), composing}});
        }
        const bool inSelection = from != to && i >= from.line && i <= to.line;
        if (inSelection) {
            const qsizetype start = i == from.line ? from.column : 0;
            const qsizetype end = i == to.line ? to.column : m_lines.line(i).size();
            if (end > start)
                ranges.append({int(start), int(end - start), selected});
        }
        layout.draw(&painter, QPointF(left, y), ranges);
        // A selected line end shows as a blank's width of selection behind the line.
        if (inSelection && i < to.line)
            painter.fillRect(QRectF(left + textLine.naturalTextWidth(), y, breakWidth, height),
                             palette().brush(QPalette::Highlight));
        if (i == m_caret.line && hasFocus() && m_caretShown)
            layout.drawCursor(&painter, QPointF(left, y), int(m_caret.column), 1);
        widest = std::max(widest, textLine.naturalTextWidth());
    }
    if (widest > m_widest) {
        // The range follows after this paint, not within it.
        m_widest = widest;
        // m_widest only grows until the text or the font changes, so the repaint that follows
        // finds nothing wider and queues no further call. Queued on this box, the call is dropped
        // if the box goes first.
        QMetaObject::invokeMethod(
            this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
    }
}

// Works out where a move leads and changes nothing, so handleEdit() can also use it to find how
// far a deletion reaches.
ClipboardTextBox::Pos ClipboardTextBox::moved(Pos from, Move move) const {
    const qsizetype length = m_lines.line(from.line).size();
    const qsizetype last = m_lines.lineCount() - 1;
    // The layout knows which characters belong together, so a step does not stop inside a
    // surrogate pair or between a letter and its accent.
    auto within = [&](int mode, bool forward) {
        QTextLayout layout;
        layOut(layout, from.line);
        const auto cursorMode = QTextLayout::CursorMode(mode);
        return Pos{from.line, forward ? layout.nextCursorPosition(int(from.column), cursorMode)
                                      : layout.previousCursorPosition(int(from.column), cursorMode)};
    };
    // Keeps to the same x rather than the same column, since columns do not line up in a
    // proportional font. Lines beyond the text are clamped; if that leads back to the same line,
    // the place stays as it is.
    auto lineAway = [&](qsizetype lines) {
        const qsizetype line = std::clamp<qsizetype>(from.line + lines, 0, last);
        if (line == from.line)
            return from;
        const qreal x = m_preferredX >= 0 ? m_preferredX : columnX(from.line, from.column);
        QTextLayout layout;
        layOut(layout, line);
        return m_lines.clamped({line, layout.lineAt(0).xToCursor(x)});
    };
    switch (move) {
    case Move::Left:
    case Move::WordLeft:
        if (from.column > 0)
            return within(move == Move::Left ? QTextLayout::SkipCharacters : QTextLayout::SkipWords, false);
        // At column 0 the step goes to the end of the line before, also for a word move; at the
        // start of the text it stays.
        return from.line > 0 ? Pos{from.line - 1, m_lines.line(from.line - 1).size()} : from;
    case Move::Right:
    case Move::WordRight:
        if (from.column < length)
            return within(move == Move::Right ? QTextLayout::SkipCharacters : QTextLayout::SkipWords, true);
        return from.line < last ? Pos{from.line + 1, 0} : from;
    case Move::Up:
        return lineAway(-1);
    case Move::Down:
        return lineAway(1);
    case Move::PageUp:
        return lineAway(-visibleLines());
    case Move::PageDown:
        return lineAway(visibleLines());
    case Move::Home:
        return {from.line, 0};
    case Move::End:
        return {from.line, length};
    case Move::Start:
        return {0, 0};
    case Move::Finish:
        return m_lines.end();
    }
    return from;
}

void ClipboardTextBox::moveCaret(Move move, bool keepAnchor) {
    m_lines.closeUndoStep();
    Pos target;
    // Left or Right without Shift gives up a selection at its edge and does not step on: with
    // columns 2 to 6 selected, Left goes to 2 and Right to 6.
    if (!keepAnchor && hasSelection() && (move == Move::Left || move == Move::Right))
        target = move == Move::Left ? std::min(m_caret, m_anchor) : std::max(m_caret, m_anchor);
    else
        target = moved(m_caret, move);
    const bool vertical =
        move == Move::Up || move == Move::Down || move == Move::PageUp || move == Move::PageDown;
    // Taken before setCaret(), which moves the caret and resets the preferred x, and put back
    // after it. A caret going down across a short line thus returns to its old x on the next long
    // one.
    const qreal x =
        vertical ? (m_preferredX >= 0 ? m_preferredX : columnX(m_caret.line, m_caret.column)) : -1;
    if (move == Move::PageUp || move == Move::PageDown) {
        // The page turns with the caret, as far as the text goes.
        QScrollBar* v = verticalScrollBar();
        v->setValue(v->value() + int(target.line - m_caret.line));
    }
    setCaret(target, keepAnchor);
    m_preferredX = x;
}

// The keys are compared with the platform's own bindings. Start and end of a block lead to the
// same places as those of a line, because a line is never wrapped.
bool ClipboardTextBox::handleMove(QKeyEvent* event) {
    static const MoveKey keys[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, int(Move::Right)},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, int(Move::Left)},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, int(Move::WordRight)},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, int(Move::WordLeft)},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, int(Move::Down)},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, int(Move::Up)},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, int(Move::PageDown)},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, int(Move::PageUp)},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, int(Move::Home)},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, int(Move::End)},
        {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, int(Move::Home)},
        {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, int(Move::End)},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, int(Move::Start)},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, int(Move::Finish)},
    };
    for (const MoveKey& key : keys) {
        if (event->matches(key.move)) {
            moveCaret(Move(key.what), false);
            return true;
        }
        if (event->matches(key.select)) {
            moveCaret(Move(key.what), true);
            return true;
        }
    }
    return false;
}

// Returns false for a key that is no edit command, so that keyPressEvent() can try it as text. The
// deletions pass a target place to erase(), which ignores it when there is a selection.
bool ClipboardTextBox::handleEdit(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo))
        undo();
    else if (event->matches(QKeySequence::Redo) ||
             event->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y))
        redo(); // Ctrl+Y as in the main window, whatever the desktop's own keys
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->matches(QKeySequence::DeleteStartOfWord))
        erase(moved(m_caret, Move::WordLeft));
    else if (event->matches(QKeySequence::DeleteEndOfWord))
        erase(moved(m_caret, Move::WordRight));
    else if (event->matches(QKeySequence::Delete))
        erase(moved(m_caret, Move::Right));
    else if (event->matches(QKeySequence::Backspace) ||
             (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))) {
        // Back one character, not one cluster: a mark typed last goes alone.
        Pos to = moved(m_caret, Move::Left);
        // At column 0 the target is already the end of the previous line, and erasing up to there
        // joins the two lines.
        if (to.line == m_caret.line && m_caret.column > 0) {
            const QStringView line = m_lines.line(m_caret.line);
            to.column = m_caret.column - 1;
            // Both halves of a surrogate pair go together: from column 3, with a pair in columns 1
            // and 2, the target becomes 1 and not 2.
            if (to.column > 0 && line[to.column].isLowSurrogate() && line[to.column - 1].isHighSurrogate())
                --to.column;
        }
        erase(to);
    } else if (event->matches(QKeySequence::InsertParagraphSeparator) ||
               event->matches(QKeySequence::InsertLineSeparator))
        insert(u"\n");
    else
        return false;
    return true;
}

// Moves and commands are tried before text, because a key such as Enter carries text as well.
// Characters go in with `typing` set, so a run of them is undone in one step.
void ClipboardTextBox::keyPressEvent(QKeyEvent* event) {
    if (handleMove(event) || handleEdit(event)) {
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl with Alt is AltGr on some keyboards, which types characters.
    const bool command = (mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier);
    if (event->key() != Qt::Key_Escape && !command && isTypedText(event->text())) {
        insert(event->text(), true);
        event->accept();
        return;
    }
    // Esc and the rest go to the window.
    event->ignore();
}

bool ClipboardTextBox::event(QEvent* event) {
    // Qt sends this before it looks for a matching shortcut. Accepting it makes the key arrive as
    // an ordinary key press, where handleMove(), handleEdit() or the typing code takes it.
    if (event->type() == QEvent::ShortcutOverride) {
        // The box's own keys are not shortcuts of any window while it has the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        const bool command = (mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier);
        static const QKeySequence::StandardKey own[] = {QKeySequence::Undo,
                                                        QKeySequence::Redo,
                                                        QKeySequence::Cut,
                                                        QKeySequence::Copy,
                                                        QKeySequence::Paste,
                                                        QKeySequence::SelectAll,
                                                        QKeySequence::Delete,
                                                        QKeySequence::Backspace,
                                                        QKeySequence::DeleteStartOfWord,
                                                        QKeySequence::DeleteEndOfWord,
                                                        QKeySequence::MoveToStartOfDocument,
                                                        QKeySequence::MoveToEndOfDocument,
                                                        QKeySequence::SelectStartOfDocument,
                                                        QKeySequence::SelectEndOfDocument,
                                                        QKeySequence::MoveToNextWord,
                                                        QKeySequence::MoveToPreviousWord,
                                                        QKeySequence::SelectNextWord,
                                                        QKeySequence::SelectPreviousWord};
        const bool ours =
            std::any_of(std::begin(own), std::end(own), [key](auto k) { return key->matches(k); });
        // Plain characters are claimed too; otherwise a shortcut on a single letter would take it
        // away from the text.
        if (ours || (!command && key->key() != Qt::Key_Escape && isTypedText(key->text()))) {
            key->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // Tab types a tab: the box is the only control of its window.
        auto* key = static_cast<QKeyEvent*>(event);
        // Caught here because QWidget::event() would use Tab to move the focus before
        // keyPressEvent() sees it.
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Every change of the text by insert(), erase(), undo() or redo() ends here. The scroll bars come
// before ensureCaretVisible(): a line break typed at the end needs the longer range before the
// view can follow. The signal comes last, when caret and view already fit the new text.
void ClipboardTextBox::edited(Pos caret) {
    m_caret = m_anchor = caret;
    m_preferredX = -1;
    updateScrollBars();
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    emit textEdited();
}

// Replaces the selection or, without one, inserts at the caret; empty text deletes the selection.
// With neither it returns early, so textEdited() is not emitted for nothing.
void ClipboardTextBox::insert(QStringView text, bool typing) {
    if (!hasSelection() && text.isEmpty())
        return;
    edited(m_lines.replace(m_anchor, m_caret, text, typing));
}

// `to` may lie on either side of the caret. At the edge of the text moved() returns the caret's
// own place, and nothing is changed or reported.
void ClipboardTextBox::erase(Pos to) {
    if (hasSelection())
        insert({});
    else if (to != m_caret)
        edited(m_lines.replace(m_caret, to, {}));
}

// Without the check m_lines.undo() would return the end of the text, and edited() would move the
// caret there and report a change.
void ClipboardTextBox::undo() {
    if (m_lines.canUndo())
        edited(m_lines.undo());
}

void ClipboardTextBox::redo() {
    if (m_lines.canRedo())
        edited(m_lines.redo());
}

void ClipboardTextBox::copy() const {
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void ClipboardTextBox::cut() {
    if (!hasSelection())
        return;
    // Has to come first, as insert({}) removes the selected text.
    copy();
    insert({});
}

// Goes in without `typing`, so a paste is an undo step of its own and characters typed after it
// start another.
void ClipboardTextBox::paste() {
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty())
        insert(text);
}

// Sets both places itself, the caret at the end, so the view scrolls to the last line.
void ClipboardTextBox::selectAll() {
    m_lines.closeUndoStep();
    m_anchor = {0, 0};
    m_caret = m_lines.end();
    m_preferredX = -1;
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
}

// Entries are enabled by the state at the time of the call, so the menu is made anew for each use.
// The box is its parent, but a caller may delete it earlier, as contextMenuEvent() does.
QMenu* ClipboardTextBox::createContextMenu() {
    // The entries and their texts of Qt's own text boxes, translated by Qt's catalogue.
    auto* menu = new QMenu(this);
    auto add = [&](const char* name, const char* text, QKeySequence::StandardKey key, bool enabled,
                   auto slot) {
        // The first argument is the translation context and has to match the one in Qt's
        // catalogue, or the texts stay English.
        QString label = QCoreApplication::translate("QWidgetTextControl", text);
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        // Text behind a tab is shown in the menu's shortcut column without registering a shortcut,
        // so the key itself still goes through handleEdit(). UnknownKey gives no text here, and
        // Delete shows none.
        if (!shortcut.isEmpty())
            label += u'\t' + shortcut;
        QAction* action = menu->addAction(label, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
    };
    add("edit-undo", "&Undo", QKeySequence::Undo, m_lines.canUndo(), [this] { undo(); });
    add("edit-redo", "&Redo", QKeySequence::Redo, m_lines.canRedo(), [this] { redo(); });
    menu->addSeparator();
    add("edit-cut", "Cu&t", QKeySequence::Cut, hasSelection(), [this] { cut(); });
    add("edit-copy", "&Copy", QKeySequence::Copy, hasSelection(), [this] { copy(); });
    add("edit-paste", "&Paste", QKeySequence::Paste, !QApplication::clipboard()->text().isEmpty(),
        [this] { paste(); });
    add("edit-delete", "Delete", QKeySequence::UnknownKey, hasSelection(), [this] { insert({}); });
    menu->addSeparator();
    add("select-all", "Select All", QKeySequence::SelectAll, true, [this] { selectAll(); });
    return menu;
}

void ClipboardTextBox::contextMenuEvent(QContextMenuEvent* event) {
    // exec() returns once the menu is closed; the pointer then deletes it, so menus do not pile up
    // under the box.
    std::unique_ptr<QMenu> menu(createContextMenu());
    menu->exec(event->globalPos());
}

void ClipboardTextBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_lines.closeUndoStep();
    // With Shift the old anchor stays and the selection reaches to the click.
    setCaret(placeAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    m_dragging = true;
    event->accept();
}

void ClipboardTextBox::mouseMoveEvent(QMouseEvent* event) {
    // The button is checked as well, since m_dragging stays set if the release does not reach the
    // box.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    // Kept for dragScroll(), which goes on with this point while the mouse is still.
    m_dragPoint = event->position().toPoint();
    setCaret(placeAt(m_dragPoint), true);
    // Beyond the edge the text scrolls on while the button stays down.
    if (viewport()->rect().contains(m_dragPoint))
        m_dragTimer.stop();
    else if (!m_dragTimer.isActive())
        m_dragTimer.start();
}

void ClipboardTextBox::dragScroll() {
    if (!m_dragging || !(QApplication::mouseButtons() & Qt::LeftButton)) {
        m_dragTimer.stop();
        return;
    }
    // The point lies outside the view, so the caret goes to a line out of sight and setCaret()
    // scrolls to it; at the next tick the same point means a line further on. The further out, the
    // faster: y = -40 with lines of 16 gives floor(-44 / 16) = -3, three lines a tick.
    setCaret(placeAt(m_dragPoint), true);
}

void ClipboardTextBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_dragTimer.stop();
    }
}

void ClipboardTextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The word under the pointer, or the one character there when it is no word.
    const Pos at = placeAt(event->position().toPoint());
    const QStringView line = m_lines.line(at.line);
    // Grows both ways from the place: in "foo bar" column 5 selects 4 to 7. Column 3, just behind
    // "foo", still selects "foo". At the end of a line without a word before it nothing is
    // selected.
    qsizetype start = at.column, end = at.column;
    while (start > 0 && isWordCharacter(line[start - 1]))
        --start;
    while (end < line.size() && isWordCharacter(line[end]))
        ++end;
    if (start == end && end < line.size())
        ++end;
    m_lines.closeUndoStep();
    m_anchor = {at.line, start};
    m_caret = {at.line, end};
    m_preferredX = -1;
    // Keeps a mouse move before the release from changing the selected word.
    m_dragging = false;
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
}

void ClipboardTextBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void ClipboardTextBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // paintEvent() draws the caret only with focus, so the timer would run for nothing.
    m_blink.stop();
    viewport()->update();
}

// Committed text goes into the document first, then the new composition text is taken over, to be
// shown at the caret's new place.
void ClipboardTextBox::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (event->replacementLength() > 0 && !hasSelection()) {
            // The replaced characters lie on the caret's line, counted from the caret.
            const qsizetype from = m_caret.column + event->replacementStart();
            // Selects the part to replace, so that insert() swaps it for the committed text: caret
            // column 7, start -3 and length 3 select columns 4 to 7. A selection that is already
            // there is replaced instead.
            m_anchor = m_lines.clamped({m_caret.line, from});
            m_caret = m_lines.clamped({m_caret.line, from + event->replacementLength()});
        }
        if (hasSelection() || !event->commitString().isEmpty())
            insert(event->commitString(), true);
    }
    m_preedit = event->preeditString();
    viewport()->update();
    event->accept();
}

// The input method is told of the caret's line alone, so cursor and anchor are columns in that
// line.
QVariant ClipboardTextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // From viewport to box coordinates, in which Qt expects the answer.
        return caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_caret.column);
    case Qt::ImAnchorPosition:
        // An anchor on another line has no column in the reported text, so the caret's is given,
        // which means no selection; ImCurrentSelection is empty then too.
        return int(m_anchor.line == m_caret.line ? m_anchor.column : m_caret.column);
    case Qt::ImSurroundingText:
        return m_lines.line(m_caret.line).toString();
    case Qt::ImCurrentSelection:
        return m_anchor.line == m_caret.line ? selectedText() : QString();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace velmora
