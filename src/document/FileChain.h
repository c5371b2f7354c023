#pragma once

#include "base/Settings.h"
#include "document/Document.h"
#include "store/Kind.h"

#include <list>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class Document;
class FilePrompts;

// Opening and saving without a window: the chain from a path to a loaded kind (extension test, ZIP
// archive, one XML file, content test, the unsaved-data question, load) and the save of the current
// kind with the cursor put back. Every question and message goes through FilePrompts; a failure
// leaves the tables, the marker and the files on disk as they were.
class FileChain {
public:
    enum class SaveOutcome {
        Saved,
        Cancelled, // the user cancelled the file dialog
        Empty,     // the kind has no entries: nothing to store
        Failed,    // the writer reported an error; the data and the marker stay
    };

    // settingsFile receives the encoding of every file opened (the next start begins with it).
    FileChain(Document& document, std::string settingsFile);
    // The same with the settings file as the program folder gives it (see ProgramFolder::settings).
    FileChain(Document& document, Settings settings);

    // ".xml" opens the file, ".zip" every XML entry of the archive; the extension is taken from the
    // name's last dot and compared without regard to letter case. Returns the kinds opened, in order.
    std::vector<Kind> open(const std::string& path, FilePrompts& prompts);
    // Opens one tuning file and tells the prompts which kind it became.
    std::optional<Kind> openXml(const std::string& path, FilePrompts& prompts);
    // Finds the kind from the root element, offers to save unsaved data of that kind (Yes, No or
    // Cancel), reads the file and makes its kind current. The kind loaded, or nothing (and no change)
    // on failure, on Cancel and when the save after Yes was cancelled or failed. letGo names a kind
    // whose unsaved data the user has just agreed to give up (a download asks before it starts):
    // it is not asked about again.
    std::optional<Kind> load(const std::string& path, FilePrompts& prompts, std::optional<Kind> letGo = {});
    // The last load stopped at the user's word (Cancel, or a save that did not happen): an archive's
    // remaining entries are not opened either.
    bool openCancelled() const { return m_openCancelled; }
    // The last open was stopped (the Stop button, SIGINT or SIGTERM; see StopRequest): the file
    // being read was left as it was, an archive's remaining entries were not opened.
    bool openStopped() const { return m_openStopped; }

    // Saves the current kind to a file the user names. A comment character the kind's encoding
    // cannot hold asks first: UTF-8 instead (which the kind keeps), or nothing written (Cancelled).
    SaveOutcome saveCurrent(FilePrompts& prompts);
    // Asks before a save replaces an existing file that is not the kind's own; names the other
    // kind the file holds, if any. True when the save may go on.
    bool mayReplace(Kind kind, const std::string& path, FilePrompts& prompts) const;
    // Writes the kind with its writer, as the save and the upload do: the views hand over their
    // unsaved texts first, and the entry and transponder that were current are current again
    // afterwards. Throws VelmoraError when the file cannot be written.
    void write(Kind kind, const std::string& path, FilePrompts& prompts);

    // ---- the kept base of a comparison ------------------------------------------------------
    // Every file a kind is loaded from (opened, taken from an archive, downloaded) is copied into
    // folder as that kind's base, so that comparing with a newer list can tell what changed on each
    // side since then. Off until a folder is given.
    void keepBasesIn(std::string folder) { m_baseFolder = std::move(folder); }
    // The kind's kept base, or nothing when none is kept.
    std::optional<std::string> keptBase(Kind kind) const;

private:
    void keepBase(Kind kind, const std::string& path);
    std::vector<Kind> openArchive(const std::string& path, FilePrompts& prompts);
    std::optional<Kind> openXml(const std::string& path, const std::string& archive, const std::string& entry,
                                FilePrompts& prompts);
    void rememberEncoding(FilePrompts& prompts);
    // Why a file was not read: to the error box, or to the archive's list while one is opened.
    void refuse(const std::string& message, FilePrompts& prompts);

    Document& m_document;
    Settings m_settings;
    bool m_openCancelled = false;
    // While an archive opens: the kinds it replaced so far, as they were.
    std::list<std::pair<Kind, Document::KindSnapshot>>* m_takenAside = nullptr;
    bool m_openStopped = false;
    std::string* m_refusals = nullptr;
    std::string m_baseFolder;
};

} // namespace velmora
