#pragma once

#include "document/UndoHistory.h"
#include "lang/Catalogue.h"
#include "store/Kind.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

class TuningTables;

// What the file status of a kind says: a catalogue text and the path that follows it ("Opened file: "
// and the path; "The data has been changed. Save them." with none).
struct FileStatus {
    Msg message = Msg::sbMainOpenFile;
    std::string path;
};

// The document state of one kind, apart from its tables.
struct KindDocument {
    // The file the kind was last opened from or saved to; empty until then and after a transfer.
    std::string path;
    // For a file taken from a ZIP archive: the archive and the entry's name in it (path is then the
    // entry's extracted copy).
    std::string archive;
    std::string archiveEntry;
    // The encoding the kind's file was read in or last written in.
    std::string encoding;
    // Unsaved changes: the marker the window shows in red.
    bool changed = false;
    FileStatus status;
    // What the status said when the data was last the file's: an undo back to that state shows it again.
    FileStatus settledStatus;
    // The entry and transponder that were current when the kind was last written, by identity.
    int32_t rememberedEntry = 0;
    int32_t rememberedTransponder = 0;
};

// The document under the window: the tables of the four kinds (TuningTables), the current kind, and per kind
// where its data came from, whether it has unsaved changes and what its file status says. No widget
// keeps any of this; the window draws the marker, the status texts and its title from here and hears
// about every change through the listeners.
class Document {
public:
    enum class Change {
        CurrentKind, // the current kind is another one
        FileStatus,  // a kind's status text or changed marker
        Encoding,    // the encoding the tables are written in
        Loaded,      // a kind's tables were replaced from a file: the views show them anew
        Writing,     // a kind is about to be written: the views hand over their unsaved texts
        Written,     // a kind was written: the intro comment as saved, the cursor put back
    };
    using Listener = std::function<void(Change, Kind)>;

    explicit Document(TuningTables& tables);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    TuningTables& tables() const { return m_tables; }

    Kind currentKind() const { return m_current; }
    void setCurrentKind(Kind kind);

    const KindDocument& state(Kind kind) const { return m_kinds[kindIndex(kind)]; }
    bool isChanged(Kind kind) const { return state(kind).changed; }
    // Whether any kind holds unsaved changes.
    bool anyChanged() const;

    // ---- the changed marker and the file status ------------------------------------------
    // An edit was saved into the tables: the marker is set, with the "changed" text or keeping the
    // status text as it is.
    void markChanged(Kind kind, bool withText);
    // The kind's data is the file's: the marker goes and the status names where it came from or went.
    void fileOpened(Kind kind, const std::string& path);
    void fileOpenedFromArchive(Kind kind, const std::string& path, const std::string& archive,
                               const std::string& entry);
    void fileSaved(Kind kind, const std::string& path);
    void downloaded(Kind kind);
    void uploaded(Kind kind);
    // A status text alone; the marker stays as it is.
    void setStatus(Kind kind, FileStatus status);
    // The status text in the current language.
    std::string statusText(Kind kind) const;

    // ---- undo history ------------------------------------------------------------------------
    // Every change of the tables the user can take back. Opening a kind's file forgets its steps;
    // opening and saving mark the state an undo can return to unchanged.
    UndoHistory& history() { return m_history; }
    const UndoHistory& history() const { return m_history; }
    // After an undo or redo: the marker and the status follow the history (unchanged again at the
    // state last opened or saved, with that state's status text).
    void followHistory(Kind kind);

    // ---- encoding ---------------------------------------------------------------------------
    // The encoding the tables are written in: the one of the file read last (the settings file's at
    // the start).
    const std::string& encoding() const;
    void setEncoding(const std::string& encoding);

    // The window title in the current language.
    std::string windowTitle() const;

    // ---- remembered rows ---------------------------------------------------------------------
    // Keeps the identities of the kind's current entry and transponder, and later makes those rows
    // current again wherever they went (a write normalises nothing that moves rows today, but the
    // cursor must not depend on that).
    void rememberRows(Kind kind);
    void restoreRows(Kind kind);

    // ---- listeners ---------------------------------------------------------------------------
    void addListener(Listener listener) { m_listeners.push_back(std::move(listener)); }
    // Tells the listeners; the open and save chain calls it for Loaded and Written.
    void notify(Change change, Kind kind) const;

private:
    KindDocument& edit(Kind kind) { return m_kinds[kindIndex(kind)]; }
    void settle(Kind kind, FileStatus status);
    // The kind's data is the file at path now (empty: none on this computer, no archive), in the
    // current encoding; settles with status.
    void placeFile(Kind kind, const std::string& path, FileStatus status);

    TuningTables& m_tables;
    Kind m_current = Kind::Satellite;
    std::array<KindDocument, 4> m_kinds;
    UndoHistory m_history;
    std::vector<Listener> m_listeners;
};

} // namespace velmora
