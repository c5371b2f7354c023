#pragma once

#include "document/Edit.h"
#include "document/KindCursor.h"
#include "document/UndoHistory.h"
#include "lang/Catalogue.h"
#include "store/Kind.h"
#include "store/TuningTables.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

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
    // Unsaved changes: the marker the window shows in red. It follows the history alone.
    bool changed = false;
    // The data came from a file or the receiver, or went to one: an empty list of the kind is then
    // one to fill, not a sign that nothing is open.
    bool holdsFile = false;
    FileStatus status;
    // What the status said when the data was last the file's: an undo back to that state shows it again.
    FileStatus settledStatus;
    // The entry and transponder that were current when the kind was last written, by identity.
    int32_t rememberedEntry = 0;
    int32_t rememberedTransponder = 0;
    // The transponders the file repeated exactly when it was opened, by identity, each with the
    // hash of the row as read, in the order of their identities: the grid marks each while it is
    // there unchanged. The next open of the kind replaces them.
    struct Duplicate {
        int32_t entryId = 0;
        int32_t transponderId = 0;
        uint64_t hash = 0;
    };
    std::vector<Duplicate> duplicates;
};

// The document under the window: the tables of the four kinds (TuningTables), the current kind, and per kind
// where its data came from, whether it has unsaved changes, what its file status says and where its
// cursor stands. No widget keeps any of this; the window draws the marker, the status texts and its
// title from here and hears about every change through the listeners.
//
// The document is the one gateway for changes of the rows: the window reads the tables (const) and
// changes them only by handing an Edit to apply(). apply, undo and redo run the edit, keep or move
// the step of the history, set the changed marker and the file status from the history's saved
// state, and send one notice, Change::Edited. Only the open and save chain (FileChain, beside this
// class) replaces or writes the tables as a whole.
class Document {
public:
    enum class Change {
        CurrentKind, // the current kind is another one
        FileStatus,  // a kind's status text or changed marker (opened, saved, transferred)
        Encoding,    // the encoding the tables are written in
        Loaded,      // a kind's tables were replaced from a file: the views show them anew
        Writing,     // a kind is about to be written: the views hand over their unsaved texts
        Written,     // a kind was written: the intro comment as saved, the cursor put back
        Edited,      // an edit, undo or redo changed a kind's rows, its marker and its status
    };
    using Listener = std::function<void(Change, Kind)>;

    explicit Document(TuningTables& tables);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The tables, to read. They change through apply() (and the file chain) only.
    const TuningTables& tables() const { return m_tables; }

    Kind currentKind() const { return m_current; }
    void setCurrentKind(Kind kind);

    const KindDocument& state(Kind kind) const { return m_kinds[kindIndex(kind)]; }
    bool isChanged(Kind kind) const { return state(kind).changed; }
    // Whether any kind holds unsaved changes.
    bool anyChanged() const;

    // ---- edits: the one way the rows change ----------------------------------------------
    // Performs the edit on the kind as one step of its undo history, leaves the cursor where the
    // edit put it, lets the marker and the status follow the history, and tells the listeners once
    // (Edited). Returns false, with nothing kept and no notice, when the edit changed nothing. An
    // edit that refuses throws, with the tables, the cursor and the history as they were.
    // The views are detached while it runs (one view batch).
    bool apply(Kind kind, std::unique_ptr<Edit> edit);
    // Takes the kind's last step back / does the next one again, the same way; returns where the
    // user finds it. Without such a step nothing happens (no notice).
    UndoPlace undo(Kind kind);
    UndoPlace redo(Kind kind);
    const UndoHistory& history() const { return m_history; }

    // New rows with the next identity of their table and the columns' defaults, for an edit to add.
    EntryRow newEntry(Kind kind);
    TransponderRow newTransponder(Kind kind);

    // ---- the cursor: the document's view of a kind ------------------------------------------
    const KindCursor& cursor(Kind kind) const { return m_cursors[kindIndex(kind)]; }

    // Everything the document holds of one kind: its rows, its undo steps, its file state and its
    // cursor. An open of several kinds from an archive takes each kind out before it replaces it,
    // and puts them all back when the user cancels it at a later question.
    struct KindSnapshot {
        KindData data;
        UndoHistory::KindHistory history;
        KindDocument state;
        KindCursor cursor;
    };
    // Moves the kind out; it is left empty, unchanged, with no steps.
    KindSnapshot takeKind(Kind kind);
    // Moves it back and tells the listeners (Loaded, Encoding, FileStatus).
    void putBackKind(Kind kind, KindSnapshot snapshot);
    // The grids tell where the user put the cursor; no notice.
    void setCursor(Kind kind, KindCursor cursor) { m_cursors[kindIndex(kind)] = cursor; }
    // The entry under the cursor, null when there is none.
    const EntryRow* currentEntry(Kind kind) const;
    // Whether the row is one of the exact duplicates the kind's file held when it was opened, and
    // is as it was read.
    bool isOpenedDuplicate(Kind kind, int32_t entryId, const TransponderRow& row) const;

    // ---- the changed marker and the file status ------------------------------------------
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

    // ---- encoding and language -----------------------------------------------------------------
    // The encoding the tables are written in: the one of the file read last (the settings file's at
    // the start).
    const std::string& encoding() const;
    void setEncoding(const std::string& encoding);
    // The language of the user interface, as the tables keep it for their texts; the code tables
    // show their names in it (the window refreshes what shows them).
    int language() const;
    void setLanguage(int language);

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
    // The views' detach and attach around batch work on the tables (TuningTables::ViewEvent).
    // Told which entry and transponders each row change reached (see TuningTables::setRowListener).
    void setRowListener(TuningTables::RowListener listener) { m_tables.setRowListener(std::move(listener)); }
    void addViewListener(TuningTables::ViewListener listener) {
        m_tables.addViewListener(std::move(listener));
    }
    // Tells the listeners; the open and save chain calls it for Loaded and Written.
    void notify(Change change, Kind kind) const;

private:
    friend class FileChain;

    // For the open and save chain: the tables to load and write, the history to forget, and the
    // cursor put on the first rows after a load.
    TuningTables& mutableTables() { return m_tables; }
    void forgetHistory(Kind kind);
    void cursorToStart(Kind kind);
    // The exact duplicates the file just opened held (TuningTables::load), for the grid to mark.
    void keepDuplicates(Kind kind, const std::vector<DuplicateRow>& duplicates);

    KindDocument& edit(Kind kind) { return m_kinds[kindIndex(kind)]; }
    EditContext contextOf(Kind kind);
    // Undo (forward false) or redo one step of the kind's history, as one view batch and one notice.
    UndoPlace step(Kind kind, bool forward);
    // After an edit, undo or redo: the marker and the status follow the history (unchanged again
    // at the state last opened or saved, with that state's status text).
    void followHistory(Kind kind);
    void settle(Kind kind, FileStatus status);
    // The kind's data is the file at path now (empty: none on this computer, no archive), in the
    // current encoding; settles with status.
    void placeFile(Kind kind, const std::string& path, FileStatus status);

    TuningTables& m_tables;
    Kind m_current = Kind::Satellite;
    std::array<KindDocument, kKindCount> m_kinds;
    std::array<KindCursor, kKindCount> m_cursors;
    UndoHistory m_history;
    std::vector<Listener> m_listeners;
};

} // namespace velmora
