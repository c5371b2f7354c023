#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace velmora {

// The text of the clipboard window: one string and the start of every line in it, with undo and
// redo. A copy of several hundred thousand transponders is shown without a per-line object: the
// text given stays shared with the clipboard until the first edit, and only an edit copies it.
//
// Lines end at CR LF, LF, a lone CR, U+2028 or U+2029. The first edit turns every line end into one
// LF (line and column of every place stay the same), so that an edit can never join two line ends
// into one. There is always at least one line; an empty text is one empty line.
class ClipboardLines {
public:
    // A place in the text: a line and a column in it (UTF-16 units, 0 to the line's length).
    struct Pos {
        qsizetype line = 0;
        qsizetype column = 0;
        friend bool operator==(const Pos&, const Pos&) = default;
        friend auto operator<=>(const Pos&, const Pos&) = default;
    };

    ClipboardLines();

    // Takes the text as it is (without a copy) and forgets the undo history.
    void setText(QString text);
    // The text as it was given, untouched; empty once the text was edited.
    const QString& givenText() const { return m_given ? m_text : m_empty; }
    // True once any edit was made, also one that was undone again.
    bool changed() const { return !m_given; }

    qsizetype lineCount() const { return qsizetype(m_starts.size()); }
    QStringView line(qsizetype index) const;
    // The length of the longest line, for the horizontal scroll range.
    qsizetype longestLine() const { return m_longest; }
    // The place moved into the text: a line within the lines, a column within its line.
    Pos clamped(Pos pos) const;
    Pos end() const { return {lineCount() - 1, line(lineCount() - 1).size()}; }

    // The text between two places (in either order), lines joined by LF.
    QString textBetween(Pos a, Pos b) const;
    // The whole text, lines joined by LF.
    QString plainText() const { return textBetween({0, 0}, end()); }
    // The text as it goes to the clipboard: every line followed by CR LF, where an empty last line
    // after a line end is no line of its own. Empty when the text is empty.
    QString clipboardText() const;
    // True when clipboardText() would be the given text itself: nothing edited, and the given text
    // already has every line followed by CR LF.
    bool givenTextIsClipboardText() const;

    // Replaces the text between a and b (either order) by `with`, whose line ends of any form
    // become LF. Returns the place behind the inserted text. A typed character (`typing`) joins
    // the previous edit's undo step when it continues it directly.
    Pos replace(Pos a, Pos b, QStringView with, bool typing = false);
    // Ends the undo step that typing continues (the caret moved, or an edit of another kind).
    void closeUndoStep() { m_typingOpen = false; }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Undo and redo return the place where the restored text ends, and where it starts in `start`.
    Pos undo(Pos* start = nullptr);
    Pos redo(Pos* start = nullptr);

private:
    struct Edit {
        qsizetype offset;
        QString removed;
        QString inserted;
    };

    qsizetype offset(Pos pos) const { return m_starts[size_t(pos.line)] + pos.column; }
    Pos position(qsizetype offset) const;
    // Length of the line end in front of the start of line `index` (1 or 2).
    qsizetype breakBefore(qsizetype index) const;
    void index();
    void measureLongest();
    void normalizeLineEnds();
    // Replaces m_text[from, to) by `with` (LF line ends only) and keeps the index right.
    void apply(qsizetype from, qsizetype to, const QString& with);

    QString m_text;
    std::vector<qsizetype> m_starts;
    qsizetype m_longest = 0;
    bool m_crLfOnly = true; // every line end of the indexed text is CR LF
    bool m_given = true;
    QString m_empty;
    std::vector<Edit> m_undo, m_redo;
    bool m_typingOpen = false;
};

} // namespace velmora
