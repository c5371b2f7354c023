#pragma once

#include "document/FileChain.h"
#include "document/FilePrompts.h"
#include "store/Kind.h"

#include <QString>
#include <chrono>
#include <memory>
#include <string>

namespace velmora {

class Document;
class Interaction;
class KindViews;
class OpenStop;
class PanelStatusBar;
class ProgramFolder;
class RecentFiles;

// The window's half of opening and saving: the open command's file dialog, and the answers the
// document's file chain asks for (message boxes, the save dialog, the wait cursor, the status bar's
// progress, the page of a kind just opened). The chain itself is the document's.
class FileCommands : public FilePrompts {
public:
    using SaveOutcome = FileChain::SaveOutcome;

    // status: the main status bar, where the readers and writers name the entries they go through.
    FileCommands(Document& document, FileChain& chain, const ProgramFolder& folder, Interaction& ui,
                 KindViews& views, PanelStatusBar& status);
    ~FileCommands() override;

    // The list of recent files that every open adds to and that opens through here.
    void setRecentFiles(RecentFiles* recent) { m_recent = recent; }

    // The open command: a file dialog, then the extension test.
    void actXmlOpen();
    // Opens a tuning file or every tuning file of a ZIP archive; what opened joins the recent files.
    void openByExtension(const QString& path);
    // A file picked from the recent files; one that is gone is said so and leaves the list.
    void openRecent(const QString& path);
    // Where the file dialogs of a kind start: the folder of the kind's file (an archive's folder for
    // a file taken from one), else the folder last used, else the home folder.
    QString dialogFolder(Kind kind) const;
    // Loads one tuning file without showing it, as the download does. True when the kind's tables
    // now hold the file.
    bool openTuningFile(const QString& path);
    // Saves the current kind to a file the user names.
    SaveOutcome actXmlSave();
    // Writes the kind as the save does; throws VelmoraError when the file cannot be written.
    void writeKindFile(Kind kind, const std::string& path);
    // The Stop of a long open (see OpenStop), and how long an open runs before it shows.
    OpenStop& openStop() { return *m_stop; }

    // ---- FilePrompts ------------------------------------------------------------------------
    void error(const std::string& text) override;
    void information(const std::string& text) override;
    bool question(const std::string& text) override;
    Answer askYesNoCancel(const std::string& text) override;
    std::string saveTarget(Kind kind) override;
    void progress(const std::string& label, const std::string& entryName) override;
    void beginWait() override;
    void endWait() override;
    void opened(Kind kind) override;

private:
    // The folder of a file opened or saved is where the dialogs start next time, also after a restart.
    void rememberFolder(const QString& path);

    Document& m_document;
    FileChain& m_chain;
    const ProgramFolder& m_folder;
    Interaction& m_ui;
    KindViews& m_views;
    PanelStatusBar& m_status;
    RecentFiles* m_recent = nullptr;
    std::unique_ptr<OpenStop> m_stop;
};

} // namespace velmora
