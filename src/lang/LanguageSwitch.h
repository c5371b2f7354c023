#pragma once

#include "base/ProgramFolder.h"
#include "lang/CaptionTargets.h"
#include "lang/Catalogue.h"
#include "lang/LanguageFile.h"

namespace velmora {

// Applies a user-interface language: loads Languages.xml from the program folder, refills the message
// catalogue and, once the main window has registered itself, every control caption; and keeps the
// chosen language number in the settings file.
class LanguageSwitch {
public:
    LanguageSwitch(ProgramFolder folder, LanguageFile::MessageSink report);

    // The window whose captions follow the language; nullptr for the catalogue alone.
    void setCaptionTargets(CaptionTargets* targets) { m_targets = targets; }

    // Loads the file and selects the language (see LanguageFile::open).
    void loadFile(int language);

    // What the data store does when it is created: loadFile, then the message texts alone, so that its
    // own messages about Explanation.xml already appear in the chosen language. The file stays loaded
    // until the next loadFile.
    void loadMessages(int language);

    // The whole refresh, in this order: loadFile; window captions; page tabs, navigation bar, labels,
    // buttons, check boxes; status texts and bars; lookup box columns and grids; dialog texts,
    // messages and log lines. The loaded file is let go at the end, so every lookup afterwards fails.
    void applyLanguage(int language);

    // applyLanguage, then writes the number to the settings file (Global/Language) as given, also one that
    // names no language and therefore shows English. Throws FileError when the settings file cannot be
    // written; the language is applied all the same.
    void loadLanguage(int language);

    // The control captions alone (page tabs, labels, buttons, check boxes, lookup boxes, grids,
    // status bar panels), for
    // controls built after the language was applied: from the file when fromFile (the last load
    // read it), otherwise their English defaults as a failed load left them. Nothing else changes.
    void applyCaptions(int language, bool fromFile);

    // The lookup into the currently loaded file; fails for every key when none is loaded.
    LanguageLookup lookup() const;

    const LanguageFile& file() const { return m_file; }

private:
    ProgramFolder m_folder;
    LanguageFile::MessageSink m_report;
    LanguageFile m_file;
    CaptionTargets* m_targets = nullptr;
};

} // namespace velmora
