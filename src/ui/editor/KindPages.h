#pragma once

#include "store/Kind.h"

#include <QColor>
#include <QObject>
#include <QString>

class QFrame;
class QPlainTextEdit;
class QTimer;
class QWidget;

namespace velmora {

class FindBar;
class GridFooter;
class GridView;
class PanelStatusBar;
class TDM;
class TuningTableModel;

// Everything the window shows of one tuning kind: its intro comment page, its delivery entry page
// and its transponder page (grid, footer, detail panel, status bar), the two grid models, the
// kind's status-bar timer, its file status panel with the changed marker, and the kind's window
// fields (path of the last file, positions remembered across a save).
class KindPages : public QObject {
    Q_OBJECT
public:
    // Panel 6 of the entry status bar shows the kind's file state; red marks unsaved changes.
    static constexpr int kFileStatusPanel = 6;
    static constexpr int kEntryPanels = 7;
    static constexpr int kTransponderPanels = 10;

    KindPages(TDM& dm, Kind kind, QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    // The kind's label in the first panel of the main status bar (" satellites: ").
    QString statusLabel() const;

    QWidget* commentPage() const { return m_commentPage; }
    QWidget* entryPage() const { return m_entryPage; }
    QWidget* transponderPage() const { return m_transPage; }
    QPlainTextEdit* commentBox() const { return m_commentBox; }
    GridView* entryGrid() const { return m_entryGrid; }
    GridView* transponderGrid() const { return m_transGrid; }
    // The find boxes above the grids (Ctrl+F).
    FindBar* entryFind() const { return m_entryFind; }
    FindBar* transponderFind() const { return m_transFind; }
    GridFooter* entryFooter() const { return m_entryFooter; }
    GridFooter* transponderFooter() const { return m_transFooter; }
    // The detail panels under the grids; collapsed while browsing.
    QFrame* entryDetail() const { return m_entryDetail; }
    QFrame* transponderDetail() const { return m_transDetail; }
    PanelStatusBar* entryBar() const { return m_entryBar; }
    PanelStatusBar* transponderBar() const { return m_transBar; }
    TuningTableModel* entryModel() const { return m_entryModel; }
    TuningTableModel* transponderModel() const { return m_transModel; }
    QTimer* timer() const { return m_timer; }

    // The one-shot delay of the kind's status bar update: every call starts the 300 ms anew.
    void restartTimer();
    // Name of the current entry, empty when the kind has none.
    QString currentEntryName() const;

    // File status panel: a state text in black clears the changed marker.
    void showFileState(const QString& text);
    // The last file state shown, in black again: an undo took the kind back to its saved state.
    void restoreFileState();
    // Sets the changed marker: the panel turns red, with a new text or keeping its text.
    void markChanged(const QString& text);
    void markChangedKeepText();
    bool isChanged() const;
    // A new text that keeps the panel's colour (and so the marker).
    void setFileStatusText(const QString& text);
    QString fileStatusText() const;
    QColor fileStatusColor() const;

    // The kind's window fields: last file path, entry and transponder identities kept over a save.
    QString path;
    int32_t entryArch = 0;
    int32_t transponderArch = 0;

    // Cursor of the entry grid and, following it, the transponder grid.
    void selectEntry(int row);
    void selectTransponder(int row);

    // The intro comment box and the store's intro comment of the kind.
    void loadIntroFromStore();
    void storeIntroFromBox();

signals:
    void timerFired(velmora::Kind kind);
    void entryHintClicked(int panel);
    void transponderHintClicked(int panel);

private:
    void buildCommentPage();
    QWidget* buildGridPage(bool transponders);
    void onViewEvent(bool connect);
    void onEntryRowChanged(int row);
    void onTransponderRowChanged(int row);

    TDM& m_dm;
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
    QString m_fileState;
    GridFooter* m_entryFooter = nullptr;
    GridFooter* m_transFooter = nullptr;
    QFrame* m_entryDetail = nullptr;
    QFrame* m_transDetail = nullptr;
    PanelStatusBar* m_entryBar = nullptr;
    PanelStatusBar* m_transBar = nullptr;
    QTimer* m_timer;
    bool m_restoring = false;
};

} // namespace velmora
