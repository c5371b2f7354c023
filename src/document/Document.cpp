/*
 * Runs edits, undo and redo on the tables of a kind and keeps that kind's cursor, history, changed
 * marker and file status in step with them. apply() and step() share one path: a context over the
 * tables and the cursor, the edit's work, the history, the marker and status derived from it, then
 * a single Edited notice. Opening and saving go through settle() instead, which marks the present
 * point of the history as saved; later edits are measured against that mark. The tables belong to
 * the caller and must outlive the document.
 */
#include "document/Document.h"

#include "store/TuningTables.h"

#include <algorithm>
#include <optional>

namespace velmora {

Document::Document(TuningTables& tables) : m_tables(tables) {}

void Document::setCurrentKind(Kind kind) {
    if (kind == m_current)
        return;
    m_current = kind;
    notify(Change::CurrentKind, kind);
}

bool Document::anyChanged() const {
    return std::any_of(m_kinds.begin(), m_kinds.end(), [](const KindDocument& k) { return k.changed; });
}

// The context refers to the kind's own cursor, so an edit that places the cursor changes the
// document's directly.
EditContext Document::contextOf(Kind kind) {
    return EditContext{m_tables, kind, m_cursors[kindIndex(kind)]};
}

bool Document::apply(Kind kind, std::unique_ptr<Edit> edit) {
    {
        // Only an edit that moves rows opens a batch. The inner block closes it before notify(),
        // so listeners hear of the edit after the batch has ended.
        std::optional<ViewBatch> batch;
        if (edit->movesRows())
            batch.emplace(m_tables);
        const EditContext c = contextOf(kind);
        // Only the cursor is put back here. An edit that returns false or throws must itself leave
        // the rows as it found them.
        const KindCursor before = c.cursor;
        try {
            if (!edit->perform(c)) {
                c.cursor = before;
                return false;
            }
        } catch (...) {
            c.cursor = before;
            throw;
        }
        m_history.push(kind, std::move(edit), c);
        // Must follow the push, since the marker is read from the history with the new step in it.
        followHistory(kind);
    }
    notify(Change::Edited, kind);
    return true;
}

UndoPlace Document::undo(Kind kind) {
    return step(kind, false);
}

UndoPlace Document::redo(Kind kind) {
    return step(kind, true);
}

UndoPlace Document::step(Kind kind, bool forward) {
    UndoPlace place;
    {
        ViewBatch batch(m_tables);
        const EditContext c = contextOf(kind);
        // With no step to run, the caller gets the present place among the entries and no notice
        // goes out.
        if (!(forward ? m_history.canRedo(kind) : m_history.canUndo(kind)))
            return c.place(UndoPlace::Page::Entries);
        place = forward ? m_history.redo(c) : m_history.undo(c);
        followHistory(kind);
    }
    notify(Change::Edited, kind);
    return place;
}

EntryRow Document::newEntry(Kind kind) {
    return m_tables.newEntry(kind);
}

TransponderRow Document::newTransponder(Kind kind) {
    return m_tables.newTransponder(kind);
}

// The pointer leads into the entries vector, so it holds only until the kind's entries change. The
// bounds check covers -1, the value for no entry, and an index left over from a longer list.
const EntryRow* Document::currentEntry(Kind kind) const {
    const KindCursor& c = cursor(kind);
    const auto& entries = m_tables.data(kind).entries;
    return c.entry >= 0 && c.entry < static_cast<int>(entries.size()) ? &entries[c.entry] : nullptr;
}

Document::KindSnapshot Document::takeKind(Kind kind) {
    KindSnapshot s{std::exchange(m_tables.data(kind), KindData{}), m_history.take(kind), state(kind),
                   cursor(kind)};
    m_cursors[kindIndex(kind)] = KindCursor{};
    return s;
}

void Document::putBackKind(Kind kind, KindSnapshot snapshot) {
    {
        ViewBatch batch(m_tables);
        m_tables.data(kind) = std::move(snapshot.data);
        m_history.putBack(kind, std::move(snapshot.history));
        edit(kind) = std::move(snapshot.state);
        m_cursors[kindIndex(kind)] = snapshot.cursor;
    }
    // Sent after the batch has closed and all four parts are back, so a listener never sees new
    // rows with an old cursor or history.
    notify(Change::Loaded, kind);
    notify(Change::Encoding, kind);
    notify(Change::FileStatus, kind);
}

// The binary search relies on keepDuplicates() having sorted the marks by transponder identity.
// With marks 4, 9 and 12, row 10 lands on 12 and fails the identity test. The hash drops the mark
// once the row's content differs from what was read.
bool Document::isOpenedDuplicate(Kind kind, int32_t entryId, const TransponderRow& row) const {
    const auto& marked = state(kind).duplicates;
    if (marked.empty())
        return false;
    const auto at =
        std::lower_bound(marked.begin(), marked.end(), row.id,
                         [](const KindDocument::Duplicate& d, int32_t id) { return d.transponderId < id; });
    return at != marked.end() && at->transponderId == row.id && at->entryId == entryId &&
           at->hash == rowHash(row);
}

void Document::keepDuplicates(Kind kind, const std::vector<DuplicateRow>& duplicates) {
    std::vector<KindDocument::Duplicate> marked;
    marked.reserve(duplicates.size());
    // The duplicates come in the order of the rows: each entry's rows are looked at once.
    for (size_t i = 0; i < duplicates.size();) {
        // Gathers one run of equal entry identities. For the pairs (5,7), (5,3), (8,1) the first
        // pass collects 7 and 3, sorts them to 3, 7 and sets end to 2, where the next pass starts
        // with entry 8. An entry no longer in the tables is skipped.
        const int32_t entryId = duplicates[i].entryId;
        size_t end = i;
        std::vector<int32_t> ids;
        for (; end < duplicates.size() && duplicates[end].entryId == entryId; ++end)
            ids.push_back(duplicates[end].transponderId);
        std::sort(ids.begin(), ids.end());
        const int at = m_tables.findEntry(kind, entryId);
        if (at >= 0)
            for (const TransponderRow& t : m_tables.data(kind).entries[size_t(at)].transponders)
                if (std::binary_search(ids.begin(), ids.end(), t.id))
                    marked.push_back({entryId, t.id, rowHash(t)});
        i = end;
    }
    std::sort(marked.begin(), marked.end(),
              [](const auto& a, const auto& b) { return a.transponderId < b.transponderId; });
    edit(kind).duplicates = std::move(marked);
}

void Document::forgetHistory(Kind kind) {
    m_history.clear(kind);
}

void Document::cursorToStart(Kind kind) {
    const auto& entries = m_tables.data(kind).entries;
    KindCursor& c = m_cursors[kindIndex(kind)];
    // -1 stands for no row, both in an empty list and in a first entry without transponders.
    c.entry = entries.empty() ? -1 : 0;
    c.transponder = entries.empty() || entries[0].transponders.empty() ? -1 : 0;
}

void Document::settle(Kind kind, FileStatus status) {
    KindDocument& k = edit(kind);
    k.changed = false;
    k.status = std::move(status);
    // Copied from k.status because the argument has been moved from. followHistory() shows this
    // text again when undo or redo returns to the saved point.
    k.settledStatus = k.status;
    m_history.markSaved(kind);
    notify(Change::FileStatus, kind);
}

// No notice of its own: the edit's notice tells of the marker and the status as well.
void Document::followHistory(Kind kind) {
    KindDocument& k = edit(kind);
    k.changed = m_history.isChanged(kind);
    // Replaces whatever setStatus() showed, since that text is not kept as the settled one.
    k.status = k.changed ? FileStatus{Msg::sbMainChange, {}} : k.settledStatus;
}

// Clears the archive names, so a file saved outside an archive no longer counts as coming from
// one.
void Document::placeFile(Kind kind, const std::string& path, FileStatus status) {
    KindDocument& k = edit(kind);
    k.path = path;
    k.holdsFile = true;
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
    // Must come first: it clears the archive fields that are filled in next.
    fileOpened(kind, path);
    KindDocument& k = edit(kind);
    k.archive = archive;
    k.archiveEntry = entry;
    // The extracted copy is gone after the open: the status names the archive and the entry.
    const size_t slash = archive.rfind('/');
    // The path part carries display text here: "sets/list.zip" with entry "a.xml" gives "list.zip:
    // a.xml". An archive name without a slash is used whole.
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
    settle(kind, {Msg::sbMainSaveUp, {}});
}

void Document::setStatus(Kind kind, FileStatus status) {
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
    // The encoding is shared by all kinds; the current kind is passed because a notice must name
    // one.
    notify(Change::Encoding, m_current);
}

int Document::language() const {
    return m_tables.currentLanguage;
}

void Document::setLanguage(int language) {
    m_tables.currentLanguage = language;
    m_tables.codeTables().setLanguage(language);
}

std::string Document::windowTitle() const {
    return text(Msg::wndMainCapt);
}

void Document::rememberRows(Kind kind) {
    const EntryRow* entry = currentEntry(kind);
    const int transponder = cursor(kind).transponder;
    KindDocument& k = edit(kind);
    // 0 is stored when there is no current row.
    k.rememberedEntry = entry ? entry->id : 0;
    k.rememberedTransponder =
        entry && transponder >= 0 && transponder < static_cast<int>(entry->transponders.size())
            ? entry->transponders[transponder].id
            : 0;
}

// If the remembered entry is gone, the cursor stays where it is. If only the transponder is gone,
// the cursor keeps its row in the same entry, or the first row when the entry had to change.
void Document::restoreRows(Kind kind) {
    const KindDocument& k = state(kind);
    KindCursor& c = m_cursors[kindIndex(kind)];
    const int entryRow = m_tables.findEntry(kind, k.rememberedEntry);
    if (entryRow < 0)
        return;
    if (entryRow != c.entry) {
        // Another entry: its first transponder, as when the user moves to it.
        c.entry = entryRow;
        c.transponder = m_tables.data(kind).entries[entryRow].transponders.empty() ? -1 : 0;
    }
    const int transRow = m_tables.findTransponder(kind, entryRow, k.rememberedTransponder);
    if (transRow >= 0)
        c.transponder = transRow;
}

// Listeners run one after another inside this call, in the order they were added. None may add a
// listener meanwhile, because growing the vector would invalidate the loop.
void Document::notify(Change change, Kind kind) const {
    for (const Listener& listener : m_listeners)
        listener(change, kind);
}

} // namespace velmora
