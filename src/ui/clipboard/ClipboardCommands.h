#pragma once

#include "store/Kind.h"

#include <QObject>
#include <functional>
#include <vector>

class QWidget;

namespace velmora {

class Interaction;
class ClipboardWindow;
class Document;
struct TransponderRow;

// Copy, paste and the clipboard window of the four transponder pages.
class ClipboardCommands : public QObject {
    Q_OBJECT
public:
    // A paste is an edit of the document, one step of its history.
    ClipboardCommands(Document& document, Interaction& ui, QWidget* window);

    // F10: the clipboard window on the clipboard's text; afterwards the clipboard holds the
    // window's text. msgClipEmpty when the clipboard holds no text.
    void showClipboard();
    // Ctrl+C: the rows (indexes into the current entry's transponders, any order) as transponder
    // lines in grid order on the clipboard, then the clipboard window. Nothing when rows is empty.
    void copy(Kind kind, std::vector<int> rows);
    // Ctrl+C on the entry grid: every transponder of the entries (indexes into the kind's entries,
    // any order), entry by entry in table order, as copy() puts them.
    void copyEntries(Kind kind, std::vector<int> entries);
    // Ctrl+V: every transponder line of the clipboard into the current entry. Returns true when
    // rows were added, so the caller sets the kind's changed marker.
    bool paste(Kind kind);

signals:
    // The clipboard window is open (tests and the window use it).
    void clipboardWindowShown(velmora::ClipboardWindow* window);

private:
    void copyRows(Kind kind, const std::vector<const TransponderRow*>& rows);

    Document& m_document;
    Interaction& m_ui;
    QWidget* m_window;
};

} // namespace velmora
