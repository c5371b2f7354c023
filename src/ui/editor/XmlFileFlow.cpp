#include "ui/editor/XmlFileFlow.h"
#include "ui/editor/UiText.h"

#include "base/Errors.h"
#include "base/PrivateTempFolder.h"
#include "base/ProgramFolder.h"
#include "base/Settings.h"
#include "base/ZipArchive.h"
#include "document/UndoHistory.h"
#include "lang/Catalogue.h"
#include "store/KindDetect.h"
#include "store/TDM.h"
#include "ui/editor/GridView.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/ListEditing.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/TFMain.h"
#include "ui/editor/UndoCommands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <filesystem>
#include <memory>

namespace velmora {
namespace {

// The extension as the open chain compares it: from the file name's last dot, dot included.
QString extensionOf(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// Readers and writers report each delivery entry: its kind's label and name go to the main status
// bar, and pending events (painting, timers, not the user's input) get their turn.
ProgressFn statusProgress(PanelStatusBar* status) {
    return [status](const std::string& label, const std::string& entryName) {
        status->setText(0, fromStd(label));
        status->setText(1, fromStd(entryName));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

Msg exitQuestion(Kind kind) {
    const Msg questions[] = {Msg::dlgAExit, Msg::dlgCExit, Msg::dlgSExit, Msg::dlgTExit};
    return questions[kindIndex(kind)];
}

} // namespace

XmlFileFlow::XmlFileFlow(TFMain& window) : m_window(window) {}

void XmlFileFlow::actXmlOpen() {
    const QString path = m_window.interaction().openFile(msg(Msg::dlgOpenTitle), msg(Msg::dlgOpenFilter),
                                                         QStringLiteral("xml"));
    if (!path.isEmpty())
        TestFileExt(path);
}

void XmlFileFlow::TestFileExt(const QString& path) {
    const QString ext = extensionOf(path);
    if (ext == QLatin1String(".xml"))
        TestXmlFile(path);
    else if (ext == QLatin1String(".zip"))
        TestZipFile(path);
    else
        m_window.interaction().error(msg(Msg::msgErrExt));
}

void XmlFileFlow::TestZipFile(const QString& path) {
    Interaction& ui = m_window.interaction();
    std::unique_ptr<ZipArchive> zip;
    try {
        zip = std::make_unique<ZipArchive>(path.toStdString());
    } catch (const VelmoraError& e) {
        // An archive that cannot be opened is reported as such, and that is all.
        ui.error(QString::fromUtf8(e.what()));
        return;
    }
    int xmlEntries = 0;
    try {
        for (size_t i = 0; i < zip->entryCount(); ++i) {
            const std::string name = zip->entryName(i);
            if (extensionOf(fromStd(name)) != QLatin1String(".xml") || name.back() == '/')
                continue;
            ++xmlEntries;
            // Each entry gets a fresh folder of its own under its bare file name: no entry name
            // can reach outside that folder or replace a file that is already there.
            PrivateTempFolder folder;
            const std::string target =
                (std::filesystem::path(folder.path()) / ZipArchive::lastPathComponent(name)).string();
            zip->extract(i, target);
            TestXmlFile(fromStd(target));
        }
    } catch (const VelmoraError& e) {
        ui.error(QString::fromUtf8(e.what()));
    }
    if (xmlEntries == 0)
        ui.error(msg(Msg::msgErrNoXml));
}

void XmlFileFlow::TestXmlFile(const QString& path) {
    TDM& dm = m_window.dataStore();
    Interaction& ui = m_window.interaction();
    {
        Interaction::Wait wait(ui);
        if (LoadXmlFile(path)) {
            const Kind kind = dm.currentKind();
            KindPages& pages = m_window.kindPages(kind);
            m_window.showEntryPage(kind);
            pages.path = path;
            m_window.showFileState(kind, msg(Msg::sbMainOpenFile) + path);
            pages.entryGrid()->setFocus();
            try {
                Settings(m_window.programFolder().settingsPath())
                    .writeString(ini::kGlobal, ini::kTextCode, dm.TextCode);
            } catch (const VelmoraError& e) {
                ui.error(QString::fromUtf8(e.what()));
            }
        }
    }
    m_window.updateFormatPanel();
}

bool XmlFileFlow::LoadXmlFile(const QString& path) {
    TDM& dm = m_window.dataStore();
    Interaction& ui = m_window.interaction();
    const Detection found = detectKind(path.toStdString());
    if (found.status == Detection::NotXml) {
        ui.error(msg(Msg::msgErrNoXml));
        return false;
    }
    if (found.status == Detection::UnknownRoot) {
        ui.error(QString::fromUtf8(kUnknownRootText));
        return false;
    }
    const Kind kind = found.kind;
    const Kind previousKind = dm.currentKind();
    m_window.setCurrentKind(kind);
    if (m_window.isChanged(kind) && ui.question(msg(exitQuestion(kind)))) {
        // The unsaved data is replaced only when it was saved or the user let it go; a save that
        // failed keeps it.
        if (actXmlSave() == SaveOutcome::Failed) {
            m_window.setCurrentKind(previousKind);
            return false;
        }
    }
    // The reader changes nothing unless it reads the whole file, and the intro comment box follows
    // only then: a file that fails part-way leaves the kind as it was.
    const ProgressFn progress = statusProgress(m_window.mainStatus());
    try {
        dm.load(kind, path.toStdString(), progress);
    } catch (const XmlSyntaxError&) {
        m_window.setCurrentKind(previousKind);
        ui.error(msg(Msg::msgErrNoXml));
        return false;
    } catch (const VelmoraError& e) {
        m_window.setCurrentKind(previousKind);
        ui.error(QString::fromUtf8(e.what()));
        return false;
    }
    // The history of the tables it replaced is no use any more.
    m_window.editing().history().clear(kind);
    m_window.kindPages(kind).loadIntroFromStore();
    return true;
}

XmlFileFlow::SaveOutcome XmlFileFlow::actXmlSave() {
    TDM& dm = m_window.dataStore();
    Interaction& ui = m_window.interaction();
    if (dm.TypeXml < 1 || dm.TypeXml > 4)
        return SaveOutcome::NoKind;
    const Kind kind = dm.currentKind();
    KindPages& pages = m_window.kindPages(kind);
    if (dm.data(kind).entries.empty()) {
        ui.information(msg(Msg::msgDBEmptySt));
        return SaveOutcome::Empty;
    }
    const QString path =
        ui.saveFile(msg(Msg::dlgSaveXmlTitle), msg(Msg::dlgSaveXmlFilter),
                    QString::fromLatin1(kindDesc(kind).defaultFileName), QStringLiteral("xml"));
    if (path.isEmpty())
        return SaveOutcome::Cancelled;

    Interaction::Wait wait(ui);
    try {
        writeKindFile(kind, path.toStdString());
    } catch (const VelmoraError& e) {
        ui.error(QString::fromUtf8(e.what()));
        return SaveOutcome::Failed;
    }
    pages.path = path;
    m_window.showFileState(kind, msg(Msg::sbMainSaveFile) + path);
    return SaveOutcome::Saved;
}

void XmlFileFlow::writeKindFile(Kind kind, const std::string& path) {
    TDM& dm = m_window.dataStore();
    KindPages& pages = m_window.kindPages(kind);
    const KindData& data = dm.data(kind);
    const EntryRow* entry = data.current();
    pages.entryArch = entry ? entry->id : 0;
    pages.transponderArch = entry && data.currentTransponder >= 0 &&
                                    data.currentTransponder < static_cast<int>(entry->transponders.size())
                                ? entry->transponders[data.currentTransponder].id
                                : 0;
    // What was typed into the intro comment box is a step of its own before the save.
    m_window.undoCommands().commitIntro(kind);
    dm.save(kind, path, statusProgress(m_window.mainStatus()));
    // The writer drops empty first and last intro lines; the box shows what was written.
    pages.loadIntroFromStore();
    const int entryRow = dm.findEntry(kind, pages.entryArch);
    if (entryRow >= 0) {
        pages.selectEntry(entryRow);
        const int transRow = dm.findTransponder(kind, entryRow, pages.transponderArch);
        if (transRow >= 0)
            pages.selectTransponder(transRow);
    }
}

} // namespace velmora
