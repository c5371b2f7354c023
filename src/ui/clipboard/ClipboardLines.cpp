/*
 * Keeps the text as one string plus m_starts, the offset at which each line begins, so that a line
 * is handed out as a view without copying. setText() indexes the whole text. The first replace()
 * turns the line ends into LF and clears m_given; from then on apply() patches the index and every
 * change is recorded as an offset with the removed and inserted text. undo() and redo() run these
 * records through apply() again, so their offsets hold only while both stacks follow the text step
 * by step.
 */
#include "ui/clipboard/ClipboardLines.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {
namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

bool endsLine(char16_t c) {
    return c == u'\n' || c == u'\r' || c == kLineSeparator || c == kParagraphSeparator;
}

// The first character at or after i that ends a line, or n. Eight characters at a time where the
// processor allows: a large clipboard text is indexed whenever the window opens on it.
qsizetype nextLineEnd(const char16_t* p, qsizetype i, qsizetype n) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i ls = _mm_set1_epi16(short(kLineSeparator));
    const __m128i ps = _mm_set1_epi16(short(kParagraphSeparator));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)),
                                         _mm_or_si128(_mm_cmpeq_epi16(v, ls), _mm_cmpeq_epi16(v, ps)));
        // The mask has two bits per 16-bit character, so the lowest set bit is halved: a hit on
        // character 4 sets bits 8 and 9, and 8 / 2 gives 4.
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    // Takes the last characters, fewer than eight, or the whole text where SSE2 is not there.
    for (; i < n; ++i)
        if (endsLine(p[i]))
            return i;
    return n;
}

// constData() does not detach, so reading the text leaves it shared with whoever else holds the
// string.
const char16_t* chars(const QString& s) {
    return reinterpret_cast<const char16_t*>(s.constData());
}

// `text` with every line end as one LF.
QString withLfLineEnds(QStringView text) {
    QString out;
    out.reserve(text.size());
    const char16_t* p = reinterpret_cast<const char16_t*>(text.data());
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start <= n) {
        const qsizetype end = nextLineEnd(p, start, n);
        out += text.mid(start, end - start);
        if (end == n)
            break;
        out += u'\n';
        // Steps over CR LF as one line end, so "a\r\nb\rc" becomes "a\nb\nc". The bound check
        // comes first because a CR may be the last character.
        start = end + (p[end] == u'\r' && end + 1 < n && p[end + 1] == u'\n' ? 2 : 1);
    }
    return out;
}

} // namespace

ClipboardLines::ClipboardLines() {
    index();
}

void ClipboardLines::setText(QString text) {
    m_text = std::move(text);
    m_given = true;
    m_undo.clear();
    m_redo.clear();
    m_typingOpen = false;
    index();
}

// Rebuilds the line starts, the longest length and m_crLfOnly in one pass. For "a\r\nb\n" the
// starts become 0, 3 and 5; the last one equals the text's size and stands for the empty line
// behind the final line end.
void ClipboardLines::index() {
    m_starts.clear();
    m_starts.push_back(0);
    m_longest = 0;
    m_crLfOnly = true;
    const char16_t* p = chars(m_text);
    const qsizetype n = m_text.size();
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = nextLineEnd(p, start, n);
        m_longest = std::max(m_longest, end - start);
        if (end == n)
            break;
        const bool crLf = p[end] == u'\r' && end + 1 < n && p[end + 1] == u'\n';
        m_crLfOnly = m_crLfOnly && crLf;
        start = end + (crLf ? 2 : 1);
        m_starts.push_back(start);
    }
}

// Goes through all lines again because an edit may have shortened the very line that was longest.
void ClipboardLines::measureLongest() {
    m_longest = 0;
    for (qsizetype i = 0; i < lineCount(); ++i)
        m_longest = std::max(m_longest, line(i).size());
}

qsizetype ClipboardLines::breakBefore(qsizetype index) const {
    // A CR is always a line end, so a CR in front of an LF is the first half of the same one.
    const qsizetype s = m_starts[size_t(index)];
    return s >= 2 && m_text[s - 1] == u'\n' && m_text[s - 2] == u'\r' ? 2 : 1;
}

// The view points into m_text and holds only until the text next changes.
QStringView ClipboardLines::line(qsizetype index) const {
    const qsizetype start = m_starts[size_t(index)];
    const qsizetype end =
        index + 1 < lineCount() ? m_starts[size_t(index + 1)] - breakBefore(index + 1) : m_text.size();
    return QStringView(m_text).mid(start, end - start);
}

// The line is clamped first, as the range of the column depends on it. m_starts is never empty, so
// the upper bound is at least 0.
ClipboardLines::Pos ClipboardLines::clamped(Pos pos) const {
    pos.line = std::clamp<qsizetype>(pos.line, 0, lineCount() - 1);
    pos.column = std::clamp<qsizetype>(pos.column, 0, line(pos.line).size());
    return pos;
}

ClipboardLines::Pos ClipboardLines::position(qsizetype offset) const {
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    const qsizetype lineIndex = qsizetype(it - m_starts.begin()) - 1;
    return clamped({lineIndex, offset - m_starts[size_t(lineIndex)]});
}

QString ClipboardLines::textBetween(Pos a, Pos b) const {
    a = clamped(a);
    b = clamped(b);
    if (b < a)
        std::swap(a, b);
    if (!m_given)
        return m_text.mid(offset(a), offset(b) - offset(a)); // line ends are all LF by now
    if (a.line == b.line)
        return line(a.line).mid(a.column, b.column - a.column).toString();
    QString out;
    out += line(a.line).mid(a.column);
    for (qsizetype i = a.line + 1; i < b.line; ++i) {
        out += u'\n';
        out += line(i);
    }
    out += u'\n';
    out += line(b.line).left(b.column);
    return out;
}

QString ClipboardLines::clipboardText() const {
    qsizetype count = lineCount();
    if (count == 1 && line(0).isEmpty())
        return {};
    // A final line end ends the last line; it does not start another one.
    if (count > 1 && line(count - 1).isEmpty())
        --count;
    QString out;
    // Exactly enough for LF text without a final line end: "a\nb" has size 3 and two lines, and
    // "a\r\nb\r\n" needs 3 + 2 + 1 = 6.
    out.reserve(m_text.size() + count + 1);
    for (qsizetype i = 0; i < count; ++i) {
        out += line(i);
        out += QLatin1StringView("\r\n");
    }
    return out;
}

// "a\r\n" passes, as its last start 3 equals its size; "a\r\nb" does not. An empty text would pass
// that comparison too and is kept out by the line count.
bool ClipboardLines::givenTextIsClipboardText() const {
    return m_given && m_crLfOnly && lineCount() >= 2 && m_starts.back() == m_text.size();
}

void ClipboardLines::normalizeLineEnds() {
    const char16_t* p = chars(m_text);
    const bool lfOnly =
        std::none_of(p, p + m_text.size(), [](char16_t c) { return c != u'\n' && endsLine(c); });
    if (!lfOnly) {
        m_text = withLfLineEnds(m_text);
        index();
    }
}

// Drops the starts inside the replaced range, adds one behind each LF of `with` and shifts the
// later ones by delta. Replacing offsets 1 to 4 of "ab\ncd\nef" by "\n" removes start 3, adds 2
// and moves 6 to 4, which fits "a\nd\nef".
void ClipboardLines::apply(qsizetype from, qsizetype to, const QString& with) {
    const qsizetype firstLine = position(from).line;
    const qsizetype lastLine = position(to).line;
    m_text.replace(from, to - from, with);
    const qsizetype delta = with.size() - (to - from);
    auto at = m_starts.erase(m_starts.begin() + firstLine + 1, m_starts.begin() + lastLine + 1);
    std::vector<qsizetype> added;
    for (qsizetype i = with.indexOf(u'\n'); i >= 0; i = with.indexOf(u'\n', i + 1))
        added.push_back(from + i + 1);
    at = m_starts.insert(at, added.begin(), added.end()) + qsizetype(added.size());
    for (; at != m_starts.end(); ++at)
        *at += delta;
    measureLongest();
}

ClipboardLines::Pos ClipboardLines::replace(Pos a, Pos b, QStringView with, bool typing) {
    a = clamped(a);
    b = clamped(b);
    if (b < a)
        std::swap(a, b);
    if (a == b && with.isEmpty())
        return a;
    if (m_given) {
        normalizeLineEnds();
        m_given = false;
    }
    const QString inserted = withLfLineEnds(with);
    // Offsets are taken only now: normalizing may shorten the text, which moves offsets but not
    // lines and columns.
    const qsizetype from = offset(a), to = offset(b);
    QString removed = m_text.mid(from, to - from);
    // Typing "a" at offset 5 leaves a record ending at 6; a "b" typed at 6 extends it to "ab", and
    // one undo removes both. A replaced selection starts a record of its own.
    const bool continues = typing && m_typingOpen && !m_undo.empty() && removed.isEmpty() &&
                           m_undo.back().offset + m_undo.back().inserted.size() == from;
    if (continues)
        m_undo.back().inserted += inserted;
    else
        m_undo.push_back({from, std::move(removed), inserted});
    m_typingOpen = typing;
    // The undone edits refer to a text that no longer comes about, so their offsets would be
    // wrong.
    m_redo.clear();
    apply(from, to, inserted);
    return position(from + inserted.size());
}

// The last record describes the text as it stands now, so its inserted part lies exactly at its
// offset and can be swapped for the removed part. With nothing to undo the result is the end of
// the text and `start` stays untouched.
ClipboardLines::Pos ClipboardLines::undo(Pos* start) {
    m_typingOpen = false;
    if (m_undo.empty())
        return end();
    Edit e = std::move(m_undo.back());
    m_undo.pop_back();
    apply(e.offset, e.offset + e.inserted.size(), e.removed);
    if (start)
        *start = position(e.offset);
    const Pos after = position(e.offset + e.removed.size());
    m_redo.push_back(std::move(e));
    return after;
}

ClipboardLines::Pos ClipboardLines::redo(Pos* start) {
    m_typingOpen = false;
    if (m_redo.empty())
        return end();
    Edit e = std::move(m_redo.back());
    m_redo.pop_back();
    apply(e.offset, e.offset + e.removed.size(), e.inserted);
    if (start)
        *start = position(e.offset);
    const Pos after = position(e.offset + e.inserted.size());
    m_undo.push_back(std::move(e));
    return after;
}

} // namespace velmora
