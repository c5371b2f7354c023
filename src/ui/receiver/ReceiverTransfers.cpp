#include "ui/receiver/ReceiverTransfers.h"
#include "ui/editor/UiText.h"

#include "base/Errors.h"
#include "base/ProgramFolder.h"
#include "base/Settings.h"
#include "document/Document.h"
#include "document/FileChain.h"
#include "document/FilePrompts.h"
#include "lang/Catalogue.h"
#include "receiver/ConnectionSettings.h"
#include "receiver/ReceiverConnection.h"
#include "receiver/ReceiverDownload.h"
#include "receiver/ReceiverTexts.h"
#include "receiver/ReceiverUpload.h"
#include "store/TDM.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/KindViews.h"
#include "ui/editor/ListEditing.h"
#include "ui/receiver/ReceiverPage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

namespace velmora {
namespace {

Msg unsavedQuestion(Kind kind) {
    const Msg questions[] = {Msg::dlgAExit, Msg::dlgCExit, Msg::dlgSExit, Msg::dlgTExit};
    return questions[kindIndex(kind)];
}

// Unsets the running flag however a transfer ends.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~RunningFlag() { m_flag = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace

ReceiverTransfers::ReceiverTransfers(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_page(parts.page), m_keeper(parts.secrets) {
    setObjectName(QStringLiteral("ReceiverTransfers"));
    connect(m_page.downloadButton(), &QPushButton::clicked, this,
            guarded(parts.ui, [this] { actRecDownloadExecute(); }));
    connect(m_page.uploadButton(), &QPushButton::clicked, this, guarded(parts.ui, [this] { actRecUploadExecute(); }));

    // The store is asked only when the user chose to keep the password: a desktop whose store is
    // locked would otherwise ask for its unlocking at every start. A password an older settings
    // file still holds comes first; the next transfer moves it into the store.
    const ConnectionSettings values = m_page.connectionValues();
    if (values.savePass)
        m_page.passEdit()->setText(fromStd(m_keeper.recall(values.pass)));
}

void ReceiverTransfers::setTimeouts(const FtpTimeouts& ftp, const TelnetTimeouts& telnet) {
    m_ftpTimeouts = ftp;
    m_telnetTimeouts = telnet;
}

ReceiverConnection ReceiverTransfers::connection() const {
    const ConnectionSettings values = m_page.connectionValues();
    ReceiverConnection c;
    c.host = values.ip;
    c.user = values.user;
    c.password = values.pass;
    c.pathSatellites = values.pathSatellites;
    c.pathSettings = values.pathSettings;
    c.ftpPort = values.ftpPort;
    c.telnetPort = values.telnetPort;
    c.ftpTimeouts = m_ftpTimeouts;
    c.telnetTimeouts = m_telnetTimeouts;
    return c;
}

TransferHooks ReceiverTransfers::hooks(std::function<void()> saveSettings) {
    TransferHooks h;
    h.clearLog = [this] { m_page.clearLog(); };
    h.log = [this](const LogLine& line) {
        if (line.dated)
            m_page.appendDatedLine(fromStd(line.text));
        else
            m_page.appendLine(fromStd(line.text));
    };
    h.failure = [this](const std::string& message) { m_parts.ui.information(fromStd(message)); };
    // Painting and timers get their turn, the user's input does not: the locked controls are not
    // enough while a click could still reach the grids or the page's text boxes.
    h.repaint = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    h.saveSettings = std::move(saveSettings);
    return h;
}

void ReceiverTransfers::setTransferControlsEnabled(bool enabled) {
    m_parts.views.setNavigationEnabled(enabled);
    m_page.setTransferButtonsEnabled(enabled);
}

void ReceiverTransfers::saveConnection(bool withTextCode) {
    const ConnectionSettings values = m_page.connectionValues();
    // The password goes to the secret store, never into the settings file. Without a store it is
    // kept for this session only, and the log says so.
    if (!m_keeper.remember(values.savePass, values.pass))
        m_page.appendLine(QString::fromUtf8(kTextPasswordNotSaved));
    if (!values.savePass)
        m_page.passEdit()->clear();
    Settings settings = m_parts.folder.settings();
    writeConnection(settings, values);
    if (withTextCode)
        settings.writeString(ini::kGlobal, ini::kTextCode, m_parts.document.encoding());
}

// ---- download -------------------------------------------------------------------------------

void ReceiverTransfers::actRecDownloadExecute() {
    Document& document = m_parts.document;
    if (m_running)
        return;
    RunningFlag running(m_running);
    // Every kind-dependent step keeps to the kind chosen now, even when the file loaded is
    // another kind's.
    const Kind kind = document.currentKind();
    if (!DownloadStart(kind))
        return;

    std::optional<Kind> loadedKind; // the kind LoadXmlFile filled, when it did
    {
        Interaction::Wait wait(m_parts.ui);
        const ProgramFolder& folder = m_parts.folder;
        const DownloadFiles files{folder.workFile("Temp.tmp").string(),
                                  folder.workFile("settings.tmp").string()};
        DownloadActions actions;
        actions.loadTuningFile = [&](const std::string& path) {
            // The open flow: its own unsaved-data question, its own error messages.
            const bool loaded = m_parts.files.load(path, m_parts.prompts).has_value();
            if (loaded)
                loadedKind = document.currentKind();
            // The kind's detail panels look unedited, as after Esc, whatever the load did.
            m_parts.editing.setPanelsNormal(kind);
            return loaded;
        };
        actions.showSettingsFile = [this](const std::string& path) { showSettingsFile(path); };
        const DownloadResult result =
            downloadFromReceiver(kind, connection(), files, actions, hooks([this] { saveConnection(true); }));
        if (!result.tuningFileLoaded)
            loadedKind.reset();
        if (result.outcome == DownloadOutcome::Downloaded)
            m_parts.views.showEntries(loadedKind.value_or(kind));
        DownloadEnd(loadedKind);
    }
}

bool ReceiverTransfers::DownloadStart(Kind kind) {
    if (m_parts.document.isChanged(kind)) {
        // Cancel, or a save dialog cancelled after Yes, stops the download before anything happens.
        const Interaction::Answer answer = m_parts.ui.askYesNoCancel(msg(unsavedQuestion(kind)));
        if (answer == Interaction::Answer::Cancel)
            return false;
        if (answer == Interaction::Answer::Yes) {
            const FileChain::SaveOutcome saved = m_parts.files.saveCurrent(m_parts.prompts);
            if (saved == FileChain::SaveOutcome::Cancelled || saved == FileChain::SaveOutcome::Failed)
                return false;
        }
    }
    setTransferControlsEnabled(false);
    return true;
}

void ReceiverTransfers::DownloadEnd(std::optional<Kind> loadedKind) {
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

void ReceiverTransfers::showSettingsText(QPlainTextEdit& view, const QString& text) {
    // Line by line: the line break that ends the last line starts no empty line of its own.
    QString plain = text;
    plain.remove(u'\r');
    if (plain.endsWith(u'\n'))
        plain.chop(1);
    view.setPlainText(plain);
    QTextCharFormat blue;
    blue.setForeground(Qt::blue);
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        if (!block.text().contains(QLatin1String("config.Nims"), Qt::CaseSensitive))
            continue;
        QTextCursor line(block);
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.mergeCharFormat(blue);
    }
    QTextCursor start(view.document());
    start.movePosition(QTextCursor::Start);
    view.setTextCursor(start);
    view.ensureCursorVisible();
}

// ---- upload ---------------------------------------------------------------------------------

void ReceiverTransfers::actRecUploadExecute() {
    TDM& dm = m_parts.document.tables();
    if (m_running)
        return;
    const Kind kind = m_parts.document.currentKind();
    if (dm.data(kind).entries.empty()) {
        m_parts.ui.information(msg(Msg::msgDBEmptySt));
        return;
    }
    RunningFlag running(m_running);
    Interaction::Wait wait(m_parts.ui);
    setTransferControlsEnabled(false);
    UploadActions actions;
    actions.writeTuningFile = [this, kind](const std::string& path) {
        m_parts.files.write(kind, path, m_parts.prompts);
    };
    // Beside the settings file, which is in the user's configuration folder when the program
    // folder cannot be written.
    actions.backupFolder = (m_parts.folder.settingsPath().parent_path() / "backups").string();
    const std::string workFile = m_parts.folder.workFile("Temp.tmp").string();
    const UploadResult result =
        uploadToReceiver(kind, connection(), workFile, actions, hooks([this] { saveConnection(false); }));
    UploadEnd(kind, result.stored);
}

void ReceiverTransfers::UploadEnd(Kind kind, bool stored) {
    setTransferControlsEnabled(true);
    // The data counts as saved only when the receiver has the file.
    if (stored)
        m_parts.document.uploaded(kind);
}

} // namespace velmora
