#pragma once

#include "receiver/FtpClient.h"
#include "receiver/PasswordKeeper.h"
#include "receiver/TelnetSession.h"
#include "receiver/TransferHooks.h"
#include "store/Kind.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QPlainTextEdit;

namespace velmora {

struct ConnectionSettings;
struct ReceiverConnection;
class Document;
class FileChain;
class FilePrompts;
class Interaction;
class KindViews;
class ListEditing;
class ProgramFolder;
class ReceiverPage;
class SecretStore;

// The window's side of the receiver link: "Download" fetches the current kind's tuning file and
// the receiver's settings file and loads them as the open command would; "Upload" writes the
// current kind, stops the receiver's user interface, sends the file and restarts the receiver.
// The sequences themselves are the core's (downloadFromReceiver, uploadToReceiver); this class
// gives them the window: the connection log, message boxes, repainting, the locked transfer
// controls, the settings file and the receiver password in the secret store.
class ReceiverTransfers : public QObject {
    Q_OBJECT
public:
    // What a transfer works with: the window's pages and list editing, the document with its file
    // chain and the window's answers to it, the dialogs, the program folder and the secret store.
    struct Parts {
        ReceiverPage& page;
        QPlainTextEdit& settingsView;
        KindViews& views;
        ListEditing& editing;
        Document& document;
        FileChain& files;
        FilePrompts& prompts;
        Interaction& ui;
        const ProgramFolder& folder;
        SecretStore& secrets;
    };

    // Connects the Receiver page's transfer buttons and puts a remembered password into the
    // password box. The page's connection fields must already hold the settings file's values.
    ReceiverTransfers(const Parts& parts, QObject* parent);

    // Time limits of the receiver's services; the defaults are the receiver link's own.
    void setTimeouts(const FtpTimeouts& ftp, const TelnetTimeouts& telnet);
    bool isRunning() const { return m_running; }

    void actRecDownloadExecute();
    void actRecUploadExecute();

    // Shows the receiver's settings file: every line holding "config.Nims" (exact case) in blue,
    // the caret at the start.
    static void showSettingsText(QPlainTextEdit& view, const QString& text);

private:
    // Before the download: offers to save unsaved data of the kind, then locks the controls.
    // False when the user cancelled the unsaved-data question or its save: no download then.
    bool DownloadStart(Kind kind);
    // After the download: controls back, format panel, and the file state of the kind that was
    // loaded from the receiver, if any.
    void DownloadEnd(std::optional<Kind> loadedKind);
    void UploadEnd(Kind kind, bool stored);

    ReceiverConnection connection() const;
    TransferHooks hooks(std::function<void()> saveSettings);
    // Navigation bar, both transfer buttons and both log buttons.
    void setTransferControlsEnabled(bool enabled);
    // The closing write of the connection fields; withTextCode for the download.
    void saveConnection(bool withTextCode);
    void showSettingsFile(const std::string& path);

    Parts m_parts;
    ReceiverPage& m_page;
    PasswordKeeper m_keeper;
    FtpTimeouts m_ftpTimeouts;
    TelnetTimeouts m_telnetTimeouts;
    bool m_running = false;
};

} // namespace velmora
