/*
 * Tracks, for each kind of table, whether it has unsaved changes, which file it belongs to and
 * what its status line says, and reports changes to listeners. Edits raise the changed flag;
 * opening, saving and transfers end in settle, which clears it and marks the saved point in the
 * history. followHistory then derives flag and status from that point. The selected rows are
 * remembered and restored separately, by id.
 */
#include "document/Document.h"

#include "store/TuningTables.h"

#include <algorithm>

namespace velmora {

Document::Document(TuningTables& tables) : m_tables(tables), m_history(tables) {}

void Document::setCurrentKind(Kind kind) {
    // Choosing the current kind again notifies nobody.
    if (kind == m_current)
        return;
    m_current = kind;
    notify(Change::CurrentKind, kind);
}

bool Document::anyChanged() const {
    return std::any_of(m_kinds.begin(), m_kinds.end(), [](const KindDocument& k) { return k.changed; });
}

void Document::markChanged(Kind kind, bool withText) {
    KindDocument& k = edit(kind);
    k.changed = true;
    // Without text the flag is still raised, but the status shown so far stays.
    if (withText)
        k.status = {Msg::sbMainChange, {}};
    notify(Change::FileStatus, kind);
}

void Document::settle(Kind kind, FileStatus status) {
    KindDocument& k = edit(kind);
    k.changed = false;
    k.status = std::move(status);
    // Copied from k.status because the parameter has been moved from; followHistory shows this
    // copy again once the history is back at the saved point.
    k.settledStatus = k.status;
    m_history.markSaved(kind);
    notify(Change::FileStatus, kind);
}

void Document::followHistory(Kind kind) {
    KindDocument& k = edit(kind);
    k.changed = m_history.isChanged(kind);
    k.status = k.changed ? FileStatus{Msg::sbMainChange, {}} : k.settledStatus;
    notify(Change::FileStatus, kind);
}

// Clears the archive fields, so a caller that has an archive to name must set them afterwards. The
// encoding recorded is the tables' default at this moment.
void Document::placeFile(Kind kind, const std::string& path, FileStatus status) {
    KindDocument& k = edit(kind);
    k.path = path;
    k.archive.clear();
    k.archiveEntry.clear();
    k.encoding = encoding();
    settle(kind, std::move(status));
}

void Document::fileOpened(Kind kind, const std::string& path) {
    placeFile(kind, path, {Msg::sbMainOpenFile, path});
}

void Document::fileOpenedFromArchive(Kind kind, const std::string& path, const std::string& archive,
                                     const std::string& entry) {
    fileOpened(kind, path);
    KindDocument& k = edit(kind);
    k.archive = archive;
    k.archiveEntry = entry;
    // The extracted copy is gone after the open: the status names the archive and the entry.
    const size_t slash = archive.rfind('/');
    // Settling again replaces the status fileOpened set, so listeners are notified twice. For
    // "/data/lists.zip" and "sat.xml" the text after the message is "lists.zip: sat.xml".
    settle(kind, {Msg::sbMainOpenFile,
                  (slash == std::string::npos ? archive : archive.substr(slash + 1)) + ": " + entry});
}

void Document::fileSaved(Kind kind, const std::string& path) {
    placeFile(kind, path, {Msg::sbMainSaveFile, path});
}

// Data that came from or went to the receiver has no file on this computer to name.
void Document::downloaded(Kind kind) {
    placeFile(kind, {}, {Msg::sbMainOpenDown, {}});
}

void Document::uploaded(Kind kind) {
    // Only settles: path, archive and encoding keep their values.
    settle(kind, {Msg::sbMainSaveUp, {}});
}

void Document::setStatus(Kind kind, FileStatus status) {
    // The settled status is left alone, so the next followHistory replaces this text.
    edit(kind).status = std::move(status);
    notify(Change::FileStatus, kind);
}

std::string Document::statusText(Kind kind) const {
    const FileStatus& s = state(kind).status;
    return text(s.message) + s.path;
}

const std::string& Document::encoding() const {
    return m_tables.defaultEncoding;
}

void Document::setEncoding(const std::string& encoding) {
    m_tables.defaultEncoding = encoding;
    // The encoding is shared by all kinds, and the current one is passed only to fill the
    // argument. Kinds already placed keep the encoding recorded with their file.
    notify(Change::Encoding, m_current);
}

std::string Document::windowTitle() const {
    return text(Msg::wndMainCapt);
}

void Document::rememberRows(Kind kind) {
    const KindData& data = m_tables.data(kind);
    const EntryRow* entry = data.current();
    KindDocument& k = edit(kind);
    // Ids are kept instead of positions, which can shift when rows are added, removed or sorted; 0
    // stands for no row.
    k.rememberedEntry = entry ? entry->id : 0;
    k.rememberedTransponder = entry && data.currentTransponder >= 0 &&
                                      data.currentTransponder < static_cast<int>(entry->transponders.size())
                                  ? entry->transponders[data.currentTransponder].id
                                  : 0;
}

void Document::restoreRows(Kind kind) {
    const KindDocument& k = state(kind);
    KindData& data = m_tables.data(kind);
    const int entryRow = m_tables.findEntry(kind, k.rememberedEntry);
    // The remembered entry no longer exists, so the current selection stays untouched.
    if (entryRow < 0)
        return;
    if (entryRow != data.currentEntry) {
        // Another entry: its first transponder, as when the user moves to it.
        data.currentEntry = entryRow;
        data.currentTransponder = data.entries[entryRow].transponders.empty() ? -1 : 0;
    }
    // Looked up after the fallback above: if the transponder is gone, a newly chosen entry keeps
    // its first row and an unchanged entry keeps its present position.
    const int transRow = m_tables.findTransponder(kind, entryRow, k.rememberedTransponder);
    if (transRow >= 0)
        data.currentTransponder = transRow;
}

// Listeners run before the calling method goes on, so state they read must be complete by then.
void Document::notify(Change change, Kind kind) const {
    for (const Listener& listener : m_listeners)
        listener(change, kind);
}

} // namespace velmora
