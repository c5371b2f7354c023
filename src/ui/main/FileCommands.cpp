#include "ui/main/FileCommands.h"

#include "ui/editor/Interaction.h"
#include "ui/editor/KindViews.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/RecentFiles.h"
#include "ui/editor/UiText.h"
#include "ui/main/OpenStop.h"

#include "base/Errors.h"
#include "base/ProgramFolder.h"
#include "base/Settings.h"
#include "document/Document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace velmora {

FileCommands::FileCommands(Document& document, FileChain& chain, const ProgramFolder& folder, Interaction& ui,
                           KindViews& views, PanelStatusBar& status)
    : m_document(document), m_chain(chain), m_folder(folder), m_ui(ui), m_views(views), m_status(status),
      m_stop(std::make_unique<OpenStop>(status)) {}

FileCommands::~FileCommands() = default;

namespace {

// An open with the Stop of a long one; a stopped open says so in the status bar, without a box.
class StoppableOpen {
public:
    StoppableOpen(OpenStop& stop, const FileChain& chain, PanelStatusBar& status)
        : m_stop(stop), m_chain(chain), m_status(status) {
        m_stop.begin();
    }
    ~StoppableOpen() {
        m_stop.end();
        if (m_chain.openStopped()) {
            m_status.setText(0, QString());
            m_status.setText(1, msg(Msg::msgOpenStopped));
        }
    }
    StoppableOpen(const StoppableOpen&) = delete;
    StoppableOpen& operator=(const StoppableOpen&) = delete;

private:
    OpenStop& m_stop;
    const FileChain& m_chain;
    PanelStatusBar& m_status;
};

} // namespace

void FileCommands::actXmlOpen() {
    const QString path = m_ui.openFile(msg(Msg::dlgOpenTitle), msg(Msg::dlgOpenFilter), QStringLiteral("xml"),
                                       dialogFolder(m_document.currentKind()));
    if (!path.isEmpty())
        openByExtension(path);
}

void FileCommands::openByExtension(const QString& path) {
    std::vector<Kind> opened;
    {
        const StoppableOpen open(*m_stop, m_chain, m_status);
        opened = m_chain.open(path.toStdString(), *this);
    }
    if (opened.empty())
        return;
    rememberFolder(path);
    if (m_recent != nullptr)
        m_recent->add(path);
}

void FileCommands::openRecent(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        // What is there instead is named: a pipe or a device, or a link that leads round.
        struct stat st {};
        const QByteArray local = QFile::encodeName(path);
        Msg why = Msg::msgErrRecentGone;
        const int rc = ::stat(local.constData(), &st);
        if (rc == 0 && !S_ISDIR(st.st_mode))
            why = Msg::msgErrRecentSpecial;
        else if (rc != 0 && errno == ELOOP)
            why = Msg::msgErrRecentLoop;
        m_ui.error(msg(why).arg(QDir::toNativeSeparators(path)));
        if (m_recent != nullptr)
            m_recent->remove(path);
        return;
    }
    openByExtension(path);
}

QString FileCommands::dialogFolder(Kind kind) const {
    const KindDocument& state = m_document.state(kind);
    // A file taken from an archive was read from a private copy that is gone: the archive counts.
    const std::string& file = state.archive.empty() ? state.path : state.archive;
    if (!file.empty()) {
        const QFileInfo info(fromStd(file));
        if (info.dir().exists())
            return info.absolutePath();
    }
    const QString last = fromStd(
        Settings(m_folder.settingsPath()).readString(ini::kGlobal, ini::kLastFolder, std::string_view()));
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

void FileCommands::rememberFolder(const QString& path) {
    try {
        Settings(m_folder.settingsPath())
            .writeString(ini::kGlobal, ini::kLastFolder, QFileInfo(path).absolutePath().toStdString());
    } catch (const VelmoraError&) {
        // An unwritable settings file is reported by the open and the save themselves (they write the
        // encoding there); the folder is then only lost for the next start.
    }
}

bool FileCommands::openTuningFile(const QString& path) {
    const StoppableOpen open(*m_stop, m_chain, m_status);
    return m_chain.load(path.toStdString(), *this).has_value();
}

FileCommands::SaveOutcome FileCommands::actXmlSave() {
    return m_chain.saveCurrent(*this);
}

void FileCommands::writeKindFile(Kind kind, const std::string& path) {
    m_chain.write(kind, path, *this);
}

void FileCommands::error(const std::string& text) {
    m_ui.error(fromStd(text));
}

void FileCommands::information(const std::string& text) {
    m_ui.information(fromStd(text));
}

bool FileCommands::question(const std::string& text) {
    return m_ui.question(fromStd(text));
}

FilePrompts::Answer FileCommands::askYesNoCancel(const std::string& text) {
    switch (m_ui.askYesNoCancel(fromStd(text))) {
    case Interaction::Answer::Yes:
        return Answer::Yes;
    case Interaction::Answer::No:
        return Answer::No;
    case Interaction::Answer::Cancel:
        break;
    }
    return Answer::Cancel;
}

std::string FileCommands::saveTarget(Kind kind) {
    // A kind taken out of an archive goes beside the archive, under the entry's name.
    const KindDocument& state = m_document.state(kind);
    QString proposed = QString::fromLatin1(kindDesc(kind).defaultFileName);
    if (!state.archive.empty())
        proposed = QFileInfo(fromStd(state.archive))
                       .absoluteDir()
                       .filePath(QFileInfo(fromStd(state.archiveEntry)).fileName());
    const QString path = m_ui.saveFile(msg(Msg::dlgSaveXmlTitle), msg(Msg::dlgSaveXmlFilter), proposed,
                                       QStringLiteral("xml"), dialogFolder(kind));
    if (!path.isEmpty())
        rememberFolder(path);
    return path.toStdString();
}

// Readers and writers report each delivery entry: its kind's label and name go to the main status
// bar, and pending events (painting, timers, not the user's input) get their turn.
void FileCommands::progress(const std::string& label, const std::string& entryName) {
    m_status.setText(0, fromStd(label));
    m_status.setText(1, fromStd(entryName));
    // A signal's socket waits as well: the window closes after the work, not in the middle of it.
    if (m_stop->active())
        m_stop->poll(true);
    else
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
}

void FileCommands::beginWait() {
    m_ui.beginWait();
}

void FileCommands::endWait() {
    m_ui.endWait();
}

void FileCommands::opened(Kind kind) {
    m_views.showEntries(kind);
}

} // namespace velmora
