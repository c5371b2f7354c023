#pragma once

#include "check/CheckState.h"
#include "document/Document.h"
#include "store/Kind.h"
#include "ui/editor/TuningTableModel.h"

#include <QObject>
#include <array>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QTimer;
class QWidget;

namespace velmora {

class FindingsModel;
class Interaction;
class KindViews;
class NavBar;
class PanelStatusBar;
class TuningTables;

// The check in the window: it checks a kind after every open and, edit by edit, the rows each edit
// touched; marks rows with findings in the grids (an icon in the first column, the messages as its
// tooltip); shows the counts of the current kind in the main status bar; and, on its command
// (navigation bar, F7), the findings list under the grids, where a double click or Enter goes to
// the row, "Fix" fixes the finding and "Fix all safe" applies every safe fix as one step.
class CheckFeature : public QObject, public RowMarks {
    Q_OBJECT
public:
    // The main status bar's panel that shows the counts.
    static constexpr int kCountsPanel = 4;

    struct Parts {
        Document& document;
        KindViews& views;
        Interaction& ui;
        QSplitter& area;  // the page area's splitter, where the list goes under the pages
        QAction& command; // actCheck
        NavBar& nav;
        PanelStatusBar& status;
    };
    explicit CheckFeature(const Parts& parts, QObject* parent = nullptr);

    const CheckState& state(Kind kind) const { return m_states[kindIndex(kind)]; }
    QWidget* panel() const { return m_panel; }
    FindingsModel* model() const { return m_model; }
    QTableView* list() const { return m_list; }

    // The command: shows the list of the current kind (or hides it when it shows).
    void toggleList();
    // Goes to the row of the finding in that line of the list.
    void goTo(int line);
    // The fix of the finding in the current line / every safe fix of the kind shown, as one step.
    void fixCurrent();
    void fixAllSafe();
    // Captions in the current language.
    void updateTexts();

    bool markOf(Kind kind, int32_t entryId, int32_t transponderId, bool& error, QString& tip) const override;

private:
    void onDocumentChange(Document::Change change, Kind kind);
    void onRowsTouched(Kind kind, int32_t entryId, const std::vector<int32_t>& transponders);
    // Re-checks what the kind's edits touched since the last time.
    void recheckPending(Kind kind);
    void applyFixes(std::vector<Finding> fixes);
    // The counts, the marks and the list after the findings of a kind changed.
    void show(Kind kind);
    void updateButtons();

    Document& m_document;
    const TuningTables& m_tables;
    KindViews& m_views;
    Interaction& m_ui;
    PanelStatusBar& m_status;
    QAction& m_command;
    NavBar& m_nav;
    std::array<CheckState, kKindCount> m_states;
    std::array<std::vector<CheckTouch>, kKindCount> m_pending;
    // A large batch (a paste of thousands of rows, a whole entry) is re-checked when the edits have
    // rested for 300 ms, as the status bar follows a resting cursor, so that the edit itself stays as
    // quick as before and a run of them is checked once; small edits are re-checked at once.
    QTimer* m_later = nullptr;
    std::array<bool, kKindCount> m_deferred{};
    QSplitter& m_area;
    QWidget* m_panel = nullptr;
    QLabel* m_title = nullptr;
    QTableView* m_list = nullptr;
    FindingsModel* m_model = nullptr;
    QPushButton* m_fix = nullptr;
    QPushButton* m_fixAll = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace velmora
