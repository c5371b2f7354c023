#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace velmora {

class CodeTables;
class CompareEntryModel;
class CompareSession;
class CompareTransponderModel;
class Interaction;

// The compare view: what is compared with what, the summary, the entries that differ with their
// counts and, for the entry under the cursor, its transponders on both sides with the differences
// coloured. Its buttons take theirs or keep mine for a transponder or an entry, or take all
// additions, all changes or everything; each take is one step of the document's undo history.
// The buttons "Compare with a file…" and "Compare with the receiver's file" ask for the other list
// (fileRequested, receiverRequested); whoever listens starts a session with show().
class CompareWindow : public QWidget {
    Q_OBJECT
public:
    CompareWindow(Interaction& ui, QWidget* parent);
    ~CompareWindow() override;

    // Shows the session (the window takes it); null shows the choice of a list alone.
    void show(std::unique_ptr<CompareSession> session);
    CompareSession* session() const { return m_session.get(); }
    // Ends the session (the kind's tables were replaced by another file); the window stays as it is.
    void clear();
    // The document changed outside the session's takes: compare again.
    void documentChanged();
    // Captions and texts in the current language.
    void updateTexts();
    // The code tables whose names the differences show (the document's).
    void setCodes(const CodeTables* codes);

    // The entry and transponder rows under the cursor (-1 for none).
    int currentEntry() const;
    int currentTransponder() const;

signals:
    void fileRequested();
    void receiverRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void reload(int entry);
    void showEntry(int entry);
    void updateButtons();
    // Runs a take and shows the comparison again around the same entry.
    template <typename Take> void take(Take&& run);

    Interaction& m_ui;
    std::unique_ptr<CompareSession> m_session;
    QLabel* m_hint = nullptr;
    QLabel* m_sides = nullptr;
    QLabel* m_base = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_file = nullptr;
    QPushButton* m_receiver = nullptr;
    QTableView* m_entries = nullptr;
    QTableView* m_transponders = nullptr;
    CompareEntryModel* m_entryModel = nullptr;
    CompareTransponderModel* m_transModel = nullptr;
    QPushButton* m_takeTrans = nullptr;
    QPushButton* m_keepTrans = nullptr;
    QPushButton* m_takeEntry = nullptr;
    QPushButton* m_keepEntry = nullptr;
    QPushButton* m_takeAdditions = nullptr;
    QPushButton* m_takeChanges = nullptr;
    QPushButton* m_takeAll = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace velmora
