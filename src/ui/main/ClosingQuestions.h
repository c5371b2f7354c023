#pragma once

#include <QObject>

class QWidget;

namespace velmora {

class Document;
class FileCommands;
class Interaction;
class ListEditing;
class ReceiverTransfers;

// What closing the window asks first, for the window, the keys and the system's end requests
// alike: an open detail panel, the kinds with unsaved changes, a transfer with the receiver.
class ClosingQuestions : public QObject {
    Q_OBJECT
public:
    // window: the main window, which closes by itself once a transfer it waited for has ended.
    ClosingQuestions(QWidget& window, Document& document, ListEditing& editing, FileCommands& files,
                     ReceiverTransfers& transfers, Interaction& ui);

    // Asks for every kind with unsaved changes whether to save it, and saves it when the user says
    // so, an open detail panel first. False when the user cancelled or a save failed: the window, its
    // data and the marker then stay. Closing the window and the desktop's log-out both ask this way.
    bool offerToSaveChanges();
    // A transfer with the receiver running when the window is to close: asks whether to stop it
    // (when mayAsk; without, it is stopped). Yes stops it and waits for its closing steps (the
    // receiver restarted, the settings written) before this returns true; No returns false and
    // the transfer goes on. True at once when no transfer runs.
    bool stopTransferForExit(bool mayAsk);
    // The user closes the window: true when it may close now. While a transfer runs the window stays
    // until it has ended (a receiver it stopped must be restarted and the connection fields
    // written); when the user agrees to stop it, the window closes by itself at its end.
    bool closeRequested();

private:
    QWidget& m_window;
    Document& m_document;
    ListEditing& m_editing;
    FileCommands& m_files;
    ReceiverTransfers& m_transfers;
    Interaction& m_ui;
    // The user agreed to stop the transfer and close: the window closes when the transfer ends.
    bool m_closeAfterTransfer = false;
};

} // namespace velmora
