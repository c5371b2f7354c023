#pragma once

#include "compare/Comparison.h"

#include <QAbstractTableModel>
#include <QColor>

#include <vector>

namespace velmora {

class CodeTables;
class CompareSession;

// The colours of a comparison, from the palette so that a dark theme reads as well as a light
// one: each is the palette's base tinted with one of its own accent colours, with the text in the
// palette's text colour on it.
struct CompareColours {
    QColor added, changed, conflict, removedText;
    static CompareColours fromPalette();
};

// The entries that differ, with their state and counts: entry, state, added, removed, changed,
// switched, comments.
class CompareEntryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CompareEntryModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    // The session shown, null for none; the model is reset.
    void setSession(const CompareSession* session);
    // The session compared again: the model is reset.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The state text of an entry, in the current language.
    QString stateOf(int row) const;

private:
    const CompareSession* m_session = nullptr;
};

// Every transponder of one entry of the comparison on both sides, the differences coloured: mine,
// theirs, the difference, and with a base what the three-way merge does.
class CompareTransponderModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CompareTransponderModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    // The entry difference shown (its index in the session's comparison, -1 for none).
    void show(const CompareSession* session, int entry);
    int entry() const { return m_entry; }
    const TransponderDifference* rowAt(int row) const;
    // The code tables whose names a changed code shows with its number (null: the number alone).
    void setCodes(const CodeTables* codes) { m_codes = codes; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString sideText(bool mineSide, const TransponderDifference& d) const;
    QString differenceText(const TransponderDifference& d) const;
    // A slot's value in the difference: a code as its name in the shown language and its number,
    // "(absent)" in the shown language where the file leaves the value away.
    std::string valueText(const TransponderRow& row, int slot) const;

    const CompareSession* m_session = nullptr;
    const CodeTables* m_codes = nullptr;
    int m_entry = -1;
    std::vector<TransponderDifference> m_rows;
};

} // namespace velmora
