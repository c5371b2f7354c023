#pragma once

#include "store/Kind.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QFrame;
class QPlainTextEdit;
class QTimer;
class QWidget;

namespace velmora {

class Document;
class FindBar;
class GridFooter;
class GridView;
class Interaction;
class PanelStatusBar;
class TuningTables;
class TuningTableModel;

// Everything the window shows of one tuning kind: its intro comment page, its delivery entry page
// and its transponder page (grid, footer, detail panel, status bar), the two grid models, the
// kind's status-bar timer, and its file status panel, which draws the document's changed marker and
// status text of the kind.
class KindPages : public QObject {
    Q_OBJECT
public:
    // Panel 6 of the entry status bar shows the kind's file state; red marks unsaved changes.
    static constexpr int kFileStatusPanel = 6;
    static constexpr int kEntryPanels = 7;
    static constexpr int kTransponderPanels = 10;

    // ui shows the failures of the pages' own commands (find, column order, typing).
    KindPages(Document& document, Kind kind, Interaction& ui, QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    // The kind's label in the first panel of the main status bar (" satellites: ").
    QString statusLabel() const;

    // The intro comment page is there from the start; the box in it is built when first asked for
    // (the page shown, a test), with the store's intro comment in it, and announced by commentBoxBuilt.
    QWidget* commentPage() const { return m_commentPage; }
    QPlainTextEdit* commentBox() const;
    // The box when it has been built, nullptr before: asking builds nothing.
    QPlainTextEdit* builtCommentBox() const { return m_commentBox; }
    // The entry and transponder pages are there from the start; what they show (grids, find bars,
    // footers, detail frames, status bars) is built when one of them is first shown or any of it
    // is first asked for, both pages at once, and announced by gridsBuilt.
    QWidget* entryPage() const { return m_entryPage; }
    QWidget* transponderPage() const { return m_transPage; }
    bool gridsBuilt() const { return m_gridsBuilt; }
    // Runs f now when the grid pages are built, otherwise when they are (while context lives).
    void whenGridsBuilt(QObject* context, std::function<void()> f);
    GridView* entryGrid() const { return built().m_entryGrid; }
    GridView* transponderGrid() const { return built().m_transGrid; }
    // The find boxes above the grids (Ctrl+F).
    FindBar* entryFind() const { return built().m_entryFind; }
    FindBar* transponderFind() const { return built().m_transFind; }
    GridFooter* entryFooter() const { return built().m_entryFooter; }
    GridFooter* transponderFooter() const { return built().m_transFooter; }
    // The detail panels under the grids; collapsed while browsing.
    QFrame* entryDetail() const { return built().m_entryDetail; }
    QFrame* transponderDetail() const { return built().m_transDetail; }
    PanelStatusBar* entryBar() const { return built().m_entryBar; }
    PanelStatusBar* transponderBar() const { return built().m_transBar; }
    TuningTableModel* entryModel() const { return m_entryModel; }
    TuningTableModel* transponderModel() const { return m_transModel; }
    QTimer* timer() const { return m_timer; }

    // The one-shot delay of the kind's status bar update: every call starts the 300 ms anew.
    void restartTimer();
    // Name of the current entry, empty when the kind has none.
    QString currentEntryName() const;

    // The file status panel as drawn: red while the document has unsaved changes of the kind.
    bool isChanged() const;
    QString fileStatusText() const;
    QColor fileStatusColor() const;

    // Cursor of the entry grid and, following it, the transponder grid.
    void selectEntry(int row);
    void selectTransponder(int row);

    // The intro comment box and the store's intro comment of the kind; what the box holds goes in
    // as one step of the undo history, with the changed marker, when it differs.
    void loadIntroFromStore();
    void storeIntroFromBox();

signals:
    void timerFired(velmora::Kind kind);
    // The comment box was built into the comment page (see commentBox).
    void commentBoxBuilt(QPlainTextEdit* box);
    // The grid pages were built (see entryPage).
    void gridsBuiltNow();
    void entryHintClicked(int panel);
    void transponderHintClicked(int panel);

private:
    void buildCommentPage();
    void buildCommentBox();
    QWidget* buildPageFrame(bool transponders);
    void buildGridPage(bool transponders);
    void buildGridPages();
    const KindPages& built() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onViewEvent(bool connect);
    void onDocumentChange(int change);
    void drawFileStatus();
    void onEntryRowChanged(int row);
    void onTransponderRowChanged(int row);
    // The box's text into the tables as an edit of the current typing session.
    void applyIntro();

    Document& m_document;
    Interaction& m_ui;
    const TuningTables& m_dm;
    Kind m_kind;
    QWidget* m_commentPage = nullptr;
    QPlainTextEdit* m_commentBox = nullptr;
    QWidget* m_entryPage = nullptr;
    QWidget* m_transPage = nullptr;
    TuningTableModel* m_entryModel;
    TuningTableModel* m_transModel;
    GridView* m_entryGrid = nullptr;
    GridView* m_transGrid = nullptr;
    FindBar* m_entryFind = nullptr;
    FindBar* m_transFind = nullptr;
    GridFooter* m_entryFooter = nullptr;
    GridFooter* m_transFooter = nullptr;
    QFrame* m_entryDetail = nullptr;
    QFrame* m_transDetail = nullptr;
    PanelStatusBar* m_entryBar = nullptr;
    PanelStatusBar* m_transBar = nullptr;
    QTimer* m_timer;
    bool m_gridsBuilt = false;
    bool m_buildingGrids = false;
    QString m_statusText;
    QColor m_statusColor;
    bool m_restoring = false;
    bool m_loadingIntro = false;
    // Typing into the comment box between two hand-overs is one step (see IntroEdit).
    int64_t m_introSession = 1;
};

} // namespace velmora
