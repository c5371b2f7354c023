#pragma once

#include "receiver/FtpClient.h"
#include "receiver/PasswordKeeper.h"
#include "receiver/TelnetSession.h"
#include "receiver/TransferHooks.h"
#include "store/Kind.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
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
class TransferThread;

// The window's side of the receiver link: "Download" fetches the current kind's tuning file and
// the receiver's settings file and loads them as the open command would; "Upload" writes the
// current kind, stops the receiver's user interface, sends the file and restarts the receiver.
// The sequences themselves are the core's (downloadFromReceiver, uploadToReceiver). They run on a
// thread of their own (TransferThread) while the window stays alive: log lines appear as they
// happen, the progress bar shows the bytes moved and Stop ends the transfer in order. This class
// gives the sequences the window: the connection log, message boxes, the locked transfer controls,
// the open flow and the writer, the settings file and the receiver password in the secret store;
// everything of the window runs on the window's thread, the sequence waiting for it.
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

    // Stops and waits for a transfer still running (see TransferThread::abandon).
    ~ReceiverTransfers() override;

    // Time limits of the receiver's services and the pause between restart tries; the defaults
    // are the receiver link's own.
    void setTimeouts(const FtpTimeouts& ftp, const TelnetTimeouts& telnet, int restartRetryMs = 3000);
    // The SSH folder (keys, known_hosts) and the program's list of host keys; empty for the
    // user's own (~/.ssh, the state folder).
    void setSshFolders(const QString& sshFolder, const QString& programKnownHosts);
    // Where uploads keep the receiver's previous files; empty for the state folder's backups.
    void setBackupFolder(const QString& folder) { m_backupFolder = folder; }
    // From the click on Download or Upload until the transfer's end has been handled.
    bool isRunning() const { return m_running; }

    // Start a transfer and return at once; transferFinished tells its end.
    void download();
    void upload();
    // A download that only compares: fetches the current kind's tuning file as download() does and
    // hands it to compare on the window's thread (the file goes when compare returns), leaving the
    // document as it is: nothing is loaded, no unsaved-data question, no marker or status changes.
    // compare returns whether it took the file (a VelmoraError it throws is shown as a failure).
    void fetchForComparison(std::function<bool(const std::string& path)> compare);
    // Stop: the transfer ends within about a second, its closing steps still run (a stopped
    // receiver is restarted, the settings are written), and the user is told that it was stopped.
    void stop();
    // The same for a window that closes once the transfer has ended: nothing more is said about
    // the stop than the log line.
    void stopForClose();
    // For the window's end: stops the transfer and waits for its thread; nothing more of it runs
    // on the window's thread.
    void abandon();

    // Shows the receiver's settings file: every line holding "config.Nims" (exact case) in blue,
    // the caret at the start.
    static void showSettingsText(QPlainTextEdit& view, const QString& text);
    // The lines of the settings file that set up the tuners (config.Nims) in blue.
    static void markTunerLines(QPlainTextEdit& view);

signals:
    // A transfer has ended and the window has taken over again: controls unlocked, file state set.
    void transferFinished();

private:
    struct DownloadRun;
    struct UploadRun;

    // Before the download: offers to save unsaved data of the kind, then locks the controls.
    // False when the user cancelled the unsaved-data question or its save: no download then.
    // When the user let the data go, run remembers it, so that the load does not ask again.
    bool beginDownload(Kind kind, DownloadRun& run);
    // After the download: controls back, format panel, and the file state of the kind that was
    // loaded from the receiver, if any.
    void finishDownload(std::optional<Kind> loadedKind);
    void finishUpload(Kind kind, bool stored);
    // What a download leaves on the window's thread; failure is what escaped the sequence, if anything.
    void finishDownload(Kind kind, DownloadRun& run, const std::exception_ptr& failure);
    // Common end of both on the window's thread: a failure that escaped the sequence goes into the
    // log, takeResult gives the controls back and takes the result in, then the failure's message,
    // the stop message and transferFinished.
    void endTransfer(const std::exception_ptr& failure, bool stopped,
                     const std::function<void()>& takeResult);

    ReceiverConnection connection() const;
    // Hooks for the transfer's thread: every call reaches the window on its own thread.
    TransferHooks hooks(std::function<void()> saveSettings);
    // Navigation bar, transfer and log buttons, connection fields; Stop and the progress bar.
    void setTransferControlsEnabled(bool enabled);
    // The closing write of the connection fields; withEncoding for the download.
    void saveConnection(bool withEncoding);
    void showSettingsFile(const std::string& path);

    Parts m_parts;
    ReceiverPage& m_page;
    PasswordKeeper m_keeper;
    FtpTimeouts m_ftpTimeouts;
    TelnetTimeouts m_telnetTimeouts;
    int m_restartRetryMs = 3000;
    std::string m_sshFolder;
    std::string m_programKnownHosts;
    QString m_backupFolder;
    // The failures the running transfer reported, shown when it has ended.
    QStringList m_failures;
    TransferThread* m_thread;
    bool m_running = false;
    bool m_quietStop = false; // the window closes after the transfer: no stop message
};

} // namespace velmora
