/*
 * Turns a comparison of two lists into the cells of two tables: the entries that differ, and the
 * transponders of one chosen entry on both sides. Both models hold a bare pointer to a
 * CompareSession they don't own, so the owner must hand them a new one, or null, when it replaces
 * the session. The entry model reads the comparison afresh for each cell, while the transponder
 * model works on a copy of the rows taken in show(). Texts and colours are built whenever a view
 * asks, so a change of language or palette needs only a repaint.
 */
#include "ui/compare/CompareModels.h"
#include "ui/editor/TextColors.h"

#include "compare/Meaning.h"
#include "compare/Merge.h"
#include "document/CompareSession.h"
#include "store/CodeTables.h"
#include "store/Values.h"
#include "ui/editor/TextColors.h"
#include "ui/editor/UiText.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace velmora {
namespace {

// The parts of dlgCmpStates.
enum State {
    // The numbers are positions in the text of dlgCmpStates, split at '|': kAdded is part 0,
    // kConflict part 5. A new state has to go into the enum and into the text of each language at
    // the same place.
    kAdded,
    kRemoved,
    kRenamed,
    kChanged,
    kKept,
    kConflict,
    kTheirsTaken,
    kMineStays,
    kSwitchedOn,
    kSwitchedOff,
    kComment,
    kAbsent,
};

// Blends channel by channel: t = 0 gives a, t = 1 gives b. With a channel at 1.0 in a and 0.0 in
// b, t = 0.30 gives 0.70.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t),
                            float(a.greenF() * (1 - t) + b.greenF() * t),
                            float(a.blueF() * (1 - t) + b.blueF() * t));
}

QString part(Msg m, int index) {
    // Split again at each call, so the text is that of the current language. A text with too few
    // parts gives an empty string instead of an access past the end of the list.
    const QStringList parts = msg(m).split(QLatin1Char('|'));
    return index < parts.size() ? parts[index] : QString();
}

// Zero becomes an empty cell, so that only the counts that matter stand out in the table.
QString number(size_t n) {
    return n == 0 ? QString() : fromStd(groupedNumber(int32_t(n)));
}

QString mergeText(CompareSession::Merge m) {
    switch (m) {
    case CompareSession::Merge::Theirs:
        return part(Msg::dlgCmpStates, kTheirsTaken);
    case CompareSession::Merge::Mine:
        return part(Msg::dlgCmpStates, kMineStays);
    case CompareSession::Merge::Conflict:
        return part(Msg::dlgCmpStates, kConflict);
    case CompareSession::Merge::None:
        break;
    }
    // Reached for None, where the merge has nothing to say. stateOf() tests for this empty text to
    // leave out its ": ".
    return {};
}

} // namespace

// The highlight colour of the palette turned to another hue, its saturation and value kept.
QColor turned(const QColor& colour, int hue) {
    // Saturation and value are raised to at least 120 and 160 of 255. A grey highlight has
    // saturation 0 and would stay grey at any hue, so added and conflict would look the same.
    const QColor hsv = colour.toHsv();
    return QColor::fromHsv(hue, std::max(hsv.hsvSaturation(), 120), std::max(hsv.value(), 160));
}

CompareColours CompareColours::fromPalette() {
    const QPalette p = QGuiApplication::palette();
    const QColor base = p.color(QPalette::Base);
    const QColor highlight = p.color(QPalette::Highlight);
    // Each a tint of the base, so the palette's text colour reads on it on light and dark themes:
    // changed in the highlight's own hue, added in green and a conflict in orange of its strength.
    CompareColours c;
    c.changed = mix(base, highlight, 0.30);
    c.added = mix(base, turned(highlight, 120), 0.30);
    c.conflict = mix(base, turned(highlight, 25), 0.40);
    // The theme's faint text, as far as it still reads on the base and on the strongest tint (a
    // removed entry can be a conflict).
    c.removedText = readableOn(readableOn(p.color(QPalette::PlaceholderText), base), c.conflict);
    return c;
}

// ---- entries ----------------------------------------------------------------------------------

void CompareEntryModel::setSession(const CompareSession* session) {
    // The pointer changes between the begin and the end of the reset, so views drop their old
    // indexes before they ask for rows of the new session.
    beginResetModel();
    m_session = session;
    endResetModel();
}

// The pointer stays, but the entries behind it may have changed in number and order. The reset
// also clears the current row of a view, which the caller has to set again.
void CompareEntryModel::reload() {
    beginResetModel();
    endResetModel();
}

int CompareEntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_session ? 0 : int(m_session->comparison().entries.size());
}

int CompareEntryModel::columnCount(const QModelIndex& parent) const {
    // Seven columns, matching the cases 0 to 6 in data() and the parts of dlgCmpEntryColumns.
    // CompareWindow::updateTexts() has a width for each as well.
    return parent.isValid() ? 0 : 7;
}

QString CompareEntryModel::stateOf(int row) const {
    // Needs a session and a row within the comparison; neither is checked here. data() calls it
    // only after its own check.
    const EntryDifference& e = m_session->comparison().entries[row];
    if (m_session->isKept(size_t(row)))
        return part(Msg::dlgCmpStates, kKept);
    // Added and removed are asked first, since such an entry stands on one side only. An entry
    // both renamed and changed shows as renamed, and its counts tell the rest.
    QString state = part(Msg::dlgCmpStates, e.entryAdded()     ? kAdded
                                            : e.entryRemoved() ? kRemoved
                                            : e.renamed        ? kRenamed
                                                               : kChanged);
    const QString merge = mergeText(m_session->mergeOf(size_t(row)));
    // In a three-way comparison the outcome of the merge follows the state after a colon, for
    // example the texts of kChanged and kConflict joined by ": ".
    return merge.isEmpty() ? state : state + QStringLiteral(": ") + merge;
}

QVariant CompareEntryModel::data(const QModelIndex& index, int role) const {
    if (!m_session || !index.isValid())
        return {};
    const EntryDifference& e = m_session->comparison().entries[index.row()];
    const Kind kind = m_session->kind();
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            // A negative index means the entry is missing on that side. The label is mine where
            // there is one, so a renamed entry appears under its present name; an added one has
            // only theirs.
            return fromStd(entryLabel(kind, e.mine >= 0 ? m_session->mine().entries[e.mine]
                                                        : m_session->theirs().entries[e.theirs]));
        case 1:
            return stateOf(index.row());
        case 2:
            return number(e.added);
        case 3:
            return number(e.removed);
        case 4:
            return number(e.changed);
        case 5:
            return number(e.switched);
        case 6:
            return number(e.comments);
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() >= 2)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // The first match wins: a conflict colours the whole row, even for an added entry. The changed
    // tint covers just the columns 0 and 1, and only when the name or the attributes differ; an
    // entry whose transponders alone differ is told by its counts. Kept entries get no tint.
    if (role == Qt::BackgroundRole && !m_session->isKept(size_t(index.row()))) {
        const CompareColours c = CompareColours::fromPalette();
        if (m_session->mergeOf(size_t(index.row())) == CompareSession::Merge::Conflict)
            return c.conflict;
        if (e.entryAdded())
            return c.added;
        if (!e.entryRemoved() && (e.renamed || e.attributesChanged()) && index.column() <= 1)
            return c.changed;
    }
    if (role == Qt::ForegroundRole && (e.entryRemoved() || m_session->isKept(size_t(index.row()))))
        return CompareColours::fromPalette().removedText;
    if (role == Qt::FontRole && e.entryRemoved() && index.column() == 0) {
        QFont font;
        font.setStrikeOut(true);
        return font;
    }
    return {};
}

QVariant CompareEntryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The section number is the position in the '|' separated text, so the order of the captions
    // must follow the cases of data().
    return part(Msg::dlgCmpEntryColumns, section);
}

// ---- transponders -----------------------------------------------------------------------------

void CompareTransponderModel::show(const CompareSession* session, int entry) {
    beginResetModel();
    m_session = session;
    // An index out of range, or no session, becomes -1. The next line relies on this and leaves
    // the rows empty, so no cell is asked for without a valid entry.
    m_entry = session && entry >= 0 && entry < int(session->comparison().entries.size()) ? entry : -1;
    m_rows = m_entry >= 0 ? session->rows(size_t(m_entry)) : std::vector<TransponderDifference>{};
    endResetModel();
}

const TransponderDifference* CompareTransponderModel::rowAt(int row) const {
    // The pointer leads into m_rows and holds until the next show(). Callers may pass -1 for "no
    // row" and get null.
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

int CompareTransponderModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CompareTransponderModel::columnCount(const QModelIndex& parent) const {
    // The fourth column, what the merge does, exists only when the session has a base.
    return parent.isValid() ? 0 : (m_session && m_session->threeWay() ? 4 : 3);
}

QString CompareTransponderModel::sideText(bool mineSide, const TransponderDifference& d) const {
    const EntryDifference& e = m_session->comparison().entries[size_t(m_entry)];
    const int row = mineSide ? d.mine : d.theirs;
    // The transponder is missing on this side, so its cell stays empty. The check must come before
    // the lookup below, where a negative row would turn into a huge index.
    if (row < 0)
        return {};
    const KindData& data = mineSide ? m_session->mine() : m_session->theirs();
    const TransponderRow& t = data.entries[size_t(mineSide ? e.mine : e.theirs)].transponders[size_t(row)];
    const Kind kind = m_session->kind();
    std::string text = transponderLabel(kind, t);
    // Satellites and cables name a transponder with its symbol rate as well.
    if (kind == Kind::Satellite || kind == Kind::Cable)
        text += "  " + valueText(t, 1);
    if (!isActive(kind, t))
        text += "  (" + part(Msg::dlgCmpStates, kSwitchedOff).toStdString() + ")";
    if (!t.comment.empty())
        text += "  <!-- " + t.comment.str() + " -->";
    return fromStd(text);
}

std::string CompareTransponderModel::valueText(const TransponderRow& row, int slot) const {
    // A value the file leaves away, in the window's language (velmora-tool keeps "(absent)").
    if (!row.ints.has(slot))
        return "(" + part(Msg::dlgCmpStates, kAbsent).toStdString() + ")";
    // Looks for the lookup column that fills this slot. A code with a name shows as the name
    // followed by the number in brackets, so two codes of the same name can still be told apart.
    if (m_codes)
        for (const ColumnDesc& c : kindDesc(m_session->kind()).transponder.columns)
            if (c.type == ColumnType::Lookup && c.slot == slot) {
                const int32_t value = row.ints.get(slot);
                if (const std::string* name = m_codes->shownName(c.codeTable, value))
                    return *name + " (" + std::to_string(value) + ")";
                // The column was found but its table has no name for the value: the plain text of
                // the slot below serves instead.
                break;
            }
    return slotValueText(m_session->kind(), row, slot);
}

QString CompareTransponderModel::differenceText(const TransponderDifference& d) const {
    // Added and removed rows return early because one of d.mine and d.theirs is negative there,
    // and the lookups below index both sides.
    if (d.added())
        return part(Msg::dlgCmpStates, kAdded);
    if (d.removed())
        return part(Msg::dlgCmpStates, kRemoved);
    const EntryDifference& e = m_session->comparison().entries[size_t(m_entry)];
    const Kind kind = m_session->kind();
    const TransponderRow& m = m_session->mine().entries[size_t(e.mine)].transponders[size_t(d.mine)];
    const TransponderRow& t = m_session->theirs().entries[size_t(e.theirs)].transponders[size_t(d.theirs)];
    QStringList parts;
    // Bit n of changedSlots stands for slot n: the value 5, binary 101, lists slots 0 and 2. The
    // shift binds tighter than the &, so no brackets are needed.
    for (int slot = 0; slot < kindDesc(kind).transponder.intSlots; ++slot)
        if (d.changedSlots >> slot & 1u)
            parts << fromStd(std::string(transponderSlotName(kind, slot)) + " " + valueText(m, slot) + " → " +
                             valueText(t, slot));
    // Extra values are listed by name alone, without the old and the new value.
    if (d.extra)
        for (const std::string& name : differingExtra(kind, m.extra.view(), t.extra.view()))
            parts << fromStd(name);
    // The word follows the state on their side, that is what taking the row would lead to.
    if (d.switched)
        parts << part(Msg::dlgCmpStates, isActive(kind, t) ? kSwitchedOn : kSwitchedOff);
    if (d.comment)
        parts << part(Msg::dlgCmpStates, kComment);
    return parts.join(QStringLiteral(", "));
}

QVariant CompareTransponderModel::data(const QModelIndex& index, int role) const {
    if (!m_session || !index.isValid() || m_entry < 0)
        return {};
    const TransponderDifference& d = m_rows[size_t(index.row())];
    // A row the user decided to keep still differs; it is shown faint and without tint, and its
    // difference text starts with the kept state.
    const bool kept = m_session->isKept(size_t(m_entry), d);
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return sideText(true, d);
        case 1:
            return sideText(false, d);
        case 2:
            return kept && d.any() ? part(Msg::dlgCmpStates, kKept) + QStringLiteral(": ") + differenceText(d)
                                   : differenceText(d);
        case 3:
            return mergeText(m_session->mergeOf(size_t(m_entry), d));
        }
    }
    // Rows without a difference and kept rows leave here, before the palette is read, so the code
    // below deals only with open differences.
    if (!d.any() || kept) {
        if (role == Qt::ForegroundRole && kept)
            return CompareColours::fromPalette().removedText;
        return {};
    }
    const CompareColours c = CompareColours::fromPalette();
    if (role == Qt::BackgroundRole) {
        // A conflict tints the whole row. Otherwise the tint marks the side that brings something:
        // an added row leaves out column 0, which is empty, and a changed row starts at column 1.
        // A removed row has no tint but is struck out and faint in column 0.
        if (m_session->mergeOf(size_t(m_entry), d) == CompareSession::Merge::Conflict)
            return c.conflict;
        if (d.added() && index.column() != 0)
            return c.added;
        if (!d.added() && !d.removed() && index.column() >= 1)
            return c.changed;
    }
    if (role == Qt::ForegroundRole && d.removed() && index.column() == 0)
        return c.removedText;
    if (role == Qt::FontRole && d.removed() && index.column() == 0) {
        QFont font;
        font.setStrikeOut(true);
        return font;
    }
    return {};
}

QVariant CompareTransponderModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return part(Msg::dlgCmpTransColumns, section);
}

} // namespace velmora
