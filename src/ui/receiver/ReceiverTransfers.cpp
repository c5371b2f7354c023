#include "ui/receiver/ReceiverTransfers.h"
#include "ui/editor/UiText.h"

#include "base/Errors.h"
#include "base/ProgramFolder.h"
#include "base/Settings.h"
#include "document/Document.h"
#include "document/FileChain.h"
#include "document/FilePrompts.h"
#include "document/UndoHistory.h"
#include "lang/Catalogue.h"
#include "lang/KindTexts.h"
#include "receiver/ConnectionSettings.h"
#include "receiver/ReceiverConnection.h"
#include "receiver/ReceiverDownload.h"
#include "receiver/ReceiverTexts.h"
#include "receiver/ReceiverUpload.h"
#include "store/TuningTables.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/KindViews.h"
#include "ui/editor/ListEditing.h"
#include "ui/editor/TextColors.h"
#include "ui/receiver/ReceiverPage.h"
#include "ui/receiver/TransferThread.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>
#include <utility>

namespace velmora {
namespace {

// Runs a step of the transfer on the window's thread, the transfer waiting for it. Its failure
// comes back to the transfer with the text a command's failure shows (failureMessage), for the
// transfer to report in its log and a message box.
void onWindow(TransferThread& thread, const std::function<void()>& step) {
    thread.call([&step] {
        try {
            step();
        } catch (const VelmoraError&) {
            throw;
        } catch (...) {
            throw VelmoraError(failureMessage(std::current_exception()).toStdString());
        }
    });
}

} // namespace

// What a download leaves for its end on the window's thread.
struct ReceiverTransfers::DownloadRun {
    DownloadResult result;
    std::optional<Kind> loadedKind; // the kind the open flow filled, when it did (window's thread)
    // The kind whose unsaved changes the user gave up before the download, and its undo history
    // then: the load asks again only when the kind was edited since.
    std::optional<Kind> letGo;
    size_t stepsThen = 0;
    size_t doneThen = 0;
};

struct ReceiverTransfers::UploadRun {
    UploadResult result;
};

ReceiverTransfers::ReceiverTransfers(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_page(parts.page), m_keeper(parts.secrets),
      m_thread(new TransferThread(this)) {
    setObjectName(QStringLiteral("ReceiverTransfers"));
    // The tuner lines of the settings file are drawn again in a new theme's blue.
    followPalette(&parts.settingsView, [view = &parts.settingsView] { markTunerLines(*view); });
    connect(m_page.downloadButton(), &QPushButton::clicked, this, guarded(parts.ui, [this] { download(); }));
    connect(m_page.uploadButton(), &QPushButton::clicked, this, guarded(parts.ui, [this] { upload(); }));
    connect(m_page.stopButton(), &QPushButton::clicked, this, guarded(parts.ui, [this] { stop(); }));
    connect(m_thread, &TransferThread::progress, this,
            [this](qulonglong done, qulonglong total) { m_page.showProgress(done, total); });

    // The store is asked only when the user chose to keep the password: a desktop whose store is
    // locked would otherwise ask for its unlocking at every start. A password an older settings
    // file still holds comes first; the next transfer moves it into the store.
    const ConnectionSettings values = m_page.connectionValues();
    if (values.savePass)
        m_page.passEdit()->setText(fromStd(m_keeper.recall(values.pass)));
}

ReceiverTransfers::~ReceiverTransfers() {
    abandon();
}

void ReceiverTransfers::abandon() {
    m_thread->abandon();
}

void ReceiverTransfers::setTimeouts(const FtpTimeouts& ftp, const TelnetTimeouts& telnet,
                                    int restartRetryMs) {
    m_ftpTimeouts = ftp;
    m_telnetTimeouts = telnet;
    m_restartRetryMs = restartRetryMs;
}

void ReceiverTransfers::setSshFolders(const QString& sshFolder, const QString& programKnownHosts) {
    m_sshFolder = sshFolder.toStdString();
    m_programKnownHosts = programKnownHosts.toStdString();
}

void ReceiverTransfers::stop() {
    if (!m_thread->isRunning())
        return;
    m_thread->requestStop();
    // Once is enough; the transfer's end gives the controls back.
    m_page.stopButton()->setEnabled(false);
}

void ReceiverTransfers::stopForClose() {
    m_quietStop = true;
    stop();
}

ReceiverConnection ReceiverTransfers::connection() const {
    const ConnectionSettings values = m_page.connectionValues();
    ReceiverConnection c;
    c.host = values.ip;
    c.user = values.user;
    c.password = values.pass;
    c.pathSatellites = values.pathSatellites;
    c.automaticFolder = values.automaticFolder;
    c.pathSettings = values.pathSettings;
    c.ftpPort = values.ftpPort;
    c.telnetPort = values.telnetPort;
    c.transport = values.transport;
    c.sshPort = values.sshPort;
    c.restart = values.restart;
    c.webPort = values.webPort;
    c.restartRetryMs = m_restartRetryMs;
    c.sshFolder = m_sshFolder;
    c.programKnownHosts = m_programKnownHosts;
    c.ftpTimeouts = m_ftpTimeouts;
    c.telnetTimeouts = m_telnetTimeouts;
    return c;
}

TransferHooks ReceiverTransfers::hooks(std::function<void()> saveSettings) {
    TransferThread* thread = m_thread;
    TransferHooks h;
    h.clearLog = [this, thread] { thread->post([this] { m_page.clearLog(); }); };
    h.log = [this, thread](const LogLine& line) {
        // A dated line carries the moment it was said, not the moment the window shows it.
        const QDateTime when = QDateTime::currentDateTime();
        const QString text = fromStd(line.text);
        const bool dated = line.dated;
        thread->post([this, text, dated, when] {
            m_page.appendLine(dated ? ReceiverPage::datedLine(text, when) : text);
        });
    };
    // No message box holds up the transfer: a stopped receiver must not wait for a click before
    // its restart. The failures are shown once the transfer's closing steps have run.
    h.failure = [this, thread](const std::string& message) {
        thread->post([this, text = fromStd(message)] { m_failures.append(text); });
    };
    // An unknown SSH host key is the one question a transfer asks, before anything is sent.
    h.acceptHostKey = [this, thread](const std::string& host, const std::string& fingerprint) {
        bool accepted = false;
        try {
            onWindow(*thread, [&] {
                accepted = m_parts.ui.question(msg(Msg::dlgHostKey).arg(fromStd(host), fromStd(fingerprint)));
            });
        } catch (const TransferThread::WindowGone&) {
            return false;
        } catch (const VelmoraError&) {
            return false;
        }
        return accepted;
    };
    // The window paints by itself now.
    h.repaint = nullptr;
    h.saveSettings = [thread, save = std::move(saveSettings)] { onWindow(*thread, save); };
    h.progress = [thread](std::uint64_t done, std::uint64_t total) { thread->reportProgress(done, total); };
    h.stop = thread->stopFlag();
    return h;
}

void ReceiverTransfers::setTransferControlsEnabled(bool enabled) {
    m_parts.views.setNavigationEnabled(enabled);
    m_page.setTransferRunning(!enabled);
}

void ReceiverTransfers::saveConnection(bool withEncoding) {
    const ConnectionSettings values = m_page.connectionValues();
    // The password goes to the secret store, never into the settings file. Without a store it is
    // kept for this session only, and the log says so.
    if (!m_keeper.remember(values.savePass, values.pass))
        m_page.appendLine(QString::fromUtf8(kTextPasswordNotSaved));
    if (!values.savePass)
        m_page.passEdit()->clear();
    Settings settings = m_parts.folder.settings();
    writeConnection(settings, values);
    if (withEncoding)
        settings.writeString(ini::kGlobal, ini::kTextCode, m_parts.document.encoding());
}

void ReceiverTransfers::endTransfer(const std::exception_ptr& failure, bool stopped,
                                    const std::function<void()>& takeResult) {
    // Each part runs through the command boundary: the transfer ends whatever fails on the way.
    QString failureText;
    if (failure) {
        // The sequences report every failure they know; one that escaped them goes into the log,
        // while the controls are still locked, and is shown as a failed command's.
        runCommand(m_parts.ui, [&] {
            failureText = failureMessage(failure);
            m_page.appendLine(failureText);
        });
    }
    // The failures the transfer reported, now that its closing steps have run (the controls are
    // still locked). A box that cannot be shown is a failure of its own: the log gets its text and
    // the error box shows it.
    const QStringList failures = std::exchange(m_failures, {});
    for (const QString& message : failures)
        runCommand(m_parts.ui, [&] {
            try {
                m_parts.ui.information(message);
            } catch (...) {
                m_page.appendLine(failureMessage(std::current_exception()));
                throw;
            }
        });
    runCommand(m_parts.ui, takeResult);
    m_running = false;
    runCommand(m_parts.ui, [&] {
        if (!failureText.isEmpty())
            m_parts.ui.error(failureText);
        if (stopped && !m_quietStop)
            m_parts.ui.information(msg(Msg::msgRecStopped));
    });
    m_quietStop = false;
    emit transferFinished();
}

// ---- download -------------------------------------------------------------------------------

void ReceiverTransfers::download() {
    Document& document = m_parts.document;
    if (m_running)
        return;
    // Every kind-dependent step keeps to the kind chosen now, even when the file loaded is
    // another kind's.
    const Kind kind = document.currentKind();
    m_running = true;
    auto run = std::make_shared<DownloadRun>();
    if (!beginDownload(kind, *run)) {
        m_running = false;
        return;
    }

    const ProgramFolder& folder = m_parts.folder;
    const DownloadFiles files{folder.workFile("Temp.tmp").string(), folder.workFile("settings.tmp").string()};
    TransferThread* thread = m_thread;
    DownloadActions actions;
    actions.loadTuningFile = [this, thread, kind, run](const std::string& path) {
        bool loaded = false;
        onWindow(*thread, [&] {
            // The open flow with its own error messages. Its unsaved-data question was asked
            // before the download, unless the kind was edited since or the file is another kind's.
            Interaction::Wait wait(m_parts.ui);
            const UndoHistory& history = m_parts.document.history();
            std::optional<Kind> letGo = run->letGo;
            if (letGo &&
                (history.stepCount(*letGo) != run->stepsThen || history.undoCount(*letGo) != run->doneThen))
                letGo.reset();
            loaded = m_parts.files.load(path, m_parts.prompts, letGo).has_value();
            if (loaded)
                run->loadedKind = m_parts.document.currentKind();
            // The kind's detail panels look unedited, as after Esc, whatever the load did.
            m_parts.editing.setPanelsNormal(kind);
        });
        return loaded;
    };
    actions.showSettingsFile = [this, thread](const std::string& path) {
        onWindow(*thread, [this, &path] { showSettingsFile(path); });
    };
    const ReceiverConnection receiver = connection();
    const TransferHooks transferHooks = hooks([this] { saveConnection(true); });
    m_thread->start(
        [=] { run->result = downloadFromReceiver(kind, receiver, files, actions, transferHooks); },
        [this, kind, run](const std::exception_ptr& failure) {
            endTransfer(failure, run->result.outcome == DownloadOutcome::Stopped,
                        [&] { finishDownload(kind, *run, failure); });
        });
}

void ReceiverTransfers::fetchForComparison(std::function<bool(const std::string& path)> compare) {
    if (m_running)
        return;
    const Kind kind = m_parts.document.currentKind();
    m_running = true;
    setTransferControlsEnabled(false);
    const ProgramFolder& folder = m_parts.folder;
    const DownloadFiles files{folder.workFile("Compare.tmp").string(),
                              folder.workFile("settings.tmp").string()};
    auto run = std::make_shared<DownloadRun>();
    TransferThread* thread = m_thread;
    DownloadActions actions;
    actions.loadTuningFile = [this, thread, compare](const std::string& path) {
        bool taken = false;
        onWindow(*thread, [&] {
            Interaction::Wait wait(m_parts.ui);
            taken = compare(path);
        });
        return taken;
    };
    // The settings file is the receiver's own business here: it is not shown.
    actions.showSettingsFile = [](const std::string&) {};
    const ReceiverConnection receiver = connection();
    const TransferHooks transferHooks = hooks([this] { saveConnection(false); });
    m_thread->start(
        [=] { run->result = downloadFromReceiver(kind, receiver, files, actions, transferHooks); },
        [this, run](const std::exception_ptr& failure) {
            endTransfer(failure, run->result.outcome == DownloadOutcome::Stopped,
                        [&] { setTransferControlsEnabled(true); });
        });
}

void ReceiverTransfers::finishDownload(Kind kind, DownloadRun& run, const std::exception_ptr& failure) {
    if (!run.result.tuningFileLoaded)
        run.loadedKind.reset();
    if (!failure && run.result.outcome == DownloadOutcome::Downloaded)
        m_parts.views.showEntries(run.loadedKind.value_or(kind));
    finishDownload(run.loadedKind);
}

bool ReceiverTransfers::beginDownload(Kind kind, DownloadRun& run) {
    if (m_parts.document.isChanged(kind)) {
        // Cancel, or a save dialog cancelled after Yes, stops the download before anything happens.
        const Interaction::Answer answer = m_parts.ui.askYesNoCancel(msg(kindTexts(kind).unsavedQuestion));
        if (answer == Interaction::Answer::Cancel)
            return false;
        if (answer == Interaction::Answer::No) {
            run.letGo = kind;
            run.stepsThen = m_parts.document.history().stepCount(kind);
            run.doneThen = m_parts.document.history().undoCount(kind);
        }
        if (answer == Interaction::Answer::Yes) {
            const FileChain::SaveOutcome saved = m_parts.files.saveCurrent(m_parts.prompts);
            if (saved == FileChain::SaveOutcome::Cancelled || saved == FileChain::SaveOutcome::Failed)
                return false;
        }
    }
    setTransferControlsEnabled(false);
    return true;
}

void ReceiverTransfers::finishDownload(std::optional<Kind> loadedKind) {
    setTransferControlsEnabled(true);
    // Only data that really came from the receiver counts as unchanged; after a failed download
    // the marker keeps protecting the user's edits.
    if (loadedKind)
        m_parts.document.downloaded(*loadedKind);
}

void ReceiverTransfers::showSettingsFile(const std::string& path) {
    QFile file(fromStd(path));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError("Cannot read " + path + ": " + file.errorString().toStdString());
    showSettingsText(m_parts.settingsView, QString::fromUtf8(file.readAll()));
}

void ReceiverTransfers::markTunerLines(QPlainTextEdit& view) {
    // Blue, as far as the theme's base lets blue read.
    QTextCharFormat blue;
    blue.setForeground(readableOn(QColor(Qt::blue), QGuiApplication::palette().color(QPalette::Base)));
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        if (!block.text().contains(QLatin1String("config.Nims"), Qt::CaseSensitive))
            continue;
        QTextCursor line(block);
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.mergeCharFormat(blue);
    }
}

void ReceiverTransfers::showSettingsText(QPlainTextEdit& view, const QString& text) {
    // Line by line: the line break that ends the last line starts no empty line of its own.
    QString plain = text;
    plain.remove(u'\r');
    if (plain.endsWith(u'\n'))
        plain.chop(1);
    view.setPlainText(plain);
    markTunerLines(view);
    QTextCursor start(view.document());
    start.movePosition(QTextCursor::Start);
    view.setTextCursor(start);
    view.ensureCursorVisible();
}

// ---- upload ---------------------------------------------------------------------------------

void ReceiverTransfers::upload() {
    const TuningTables& dm = m_parts.document.tables();
    if (m_running)
        return;
    const Kind kind = m_parts.document.currentKind();
    if (dm.data(kind).entries.empty()) {
        m_parts.ui.information(msg(Msg::msgDBEmptySt));
        return;
    }
    m_running = true;
    setTransferControlsEnabled(false);
    TransferThread* thread = m_thread;
    UploadActions actions;
    // The writer goes through the tables: it runs on the window's thread, the transfer waiting.
    actions.writeTuningFile = [this, thread, kind](const std::string& path) {
        onWindow(*thread, [&] {
            Interaction::Wait wait(m_parts.ui);
            m_parts.files.write(kind, path, m_parts.prompts);
        });
    };
    // The one backup folder of the window and the tool.
    actions.backupFolder = m_backupFolder.isEmpty()
                               ? (ProgramFolder::defaultUserStateFolder() / "backups").string()
                               : m_backupFolder.toStdString();
    const std::string workFile = m_parts.folder.workFile("Temp.tmp").string();
    const ReceiverConnection receiver = connection();
    const TransferHooks transferHooks = hooks([this] { saveConnection(false); });
    auto run = std::make_shared<UploadRun>();
    m_thread->start([=] { run->result = uploadToReceiver(kind, receiver, workFile, actions, transferHooks); },
                    [this, kind, run](const std::exception_ptr& failure) {
                        endTransfer(failure, run->result.upload == UploadFailure::Stopped,
                                    [&] { finishUpload(kind, run->result.stored); });
                    });
}

void ReceiverTransfers::finishUpload(Kind kind, bool stored) {
    setTransferControlsEnabled(true);
    // The data counts as saved only when the receiver has the file.
    if (stored)
        m_parts.document.uploaded(kind);
}

} // namespace velmora
