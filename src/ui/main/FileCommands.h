#pragma once

#include "document/FileChain.h"
#include "document/FilePrompts.h"
#include "store/Kind.h"

#include <QString>
#include <string>

namespace velmora {

class MainWindow;

// The window's half of opening and saving: the open command's file dialog, and the answers the
// document's file chain asks for (message boxes, the save dialog, the wait cursor, the status bar's
// progress, the page of a kind just opened). The chain itself is the document's.
class FileCommands : public FilePrompts {
public:
    using SaveOutcome = FileChain::SaveOutcome;

    FileCommands(MainWindow& window, FileChain& chain);

    // The open command: a file dialog, then the extension test.
    void actXmlOpen();
    // Opens a tuning file or every tuning file of a ZIP archive.
    void TestFileExt(const QString& path);
    // Loads one tuning file without showing it, as the download does. True when the kind's tables
    // now hold the file.
    bool LoadXmlFile(const QString& path);
    // Saves the current kind to a file the user names.
    SaveOutcome actXmlSave();
    // Writes the kind as the save does; throws VelmoraError when the file cannot be written.
    void writeKindFile(Kind kind, const std::string& path);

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
    MainWindow& m_window;
    FileChain& m_chain;
};

} // namespace velmora
