#pragma once

#include "store/CodeTables.h"
#include "store/Kind.h"
#include "store/KindData.h"
#include "store/Progress.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

// A transponder together with the place it holds (or held) in its entry's list.
struct PlacedTransponder {
    size_t index = 0;
    TransponderRow row;
};

// The data store: the tables of all four kinds, the code tables, the identity counters and the
// readers and writers. Views hear about batch work through the disconnect/connect notifications.
class TuningTables {
public:
    enum class ViewEvent { Disconnect, Connect };
    using ViewListener = std::function<void(ViewEvent)>;

    TuningTables();

    // The language of the user interface, and the encoding a kind that holds no file of its own is
    // written in (the last file read set it, or the settings file).
    int currentLanguage = 0;
    std::string defaultEncoding;
    // Whether load keeps the file's text for a save that follows its layout. Readings that never
    // save (velmora-tool info, check, diff) turn it off and spare about the file's size; a save
    // of data read so writes the program's own layout.
    bool keepFileText = true;

    KindData& data(Kind kind) { return m_data[kindIndex(kind)]; }
    const KindData& data(Kind kind) const { return m_data[kindIndex(kind)]; }

    CodeTables& codeTables() { return m_codes; }
    const CodeTables& codeTables() const { return m_codes; }

    // Fills the code tables from Explanation.xml; problems go to report, texts come from text.
    void loadCodeTables(const std::string& explanationPath, const MessageSink& report, const TextFn& text);

    // ---- views --------------------------------------------------------------------------
    void addViewListener(ViewListener listener) { m_listeners.push_back(std::move(listener)); }
    void disconnectViews();
    void connectViews();
    bool isConnected() const { return m_detachDepth == 0; }

    // ---- what the row changes reach --------------------------------------------------------
    // Told after every change of rows below with the entry and the transponders it reached (the
    // identities changed, added or removed; none when the entry itself was added, changed or
    // removed), so that a check can look at those rows alone. Whole loads and deleteAll tell
    // nothing: the kind's tables are new then.
    using RowListener =
        std::function<void(Kind kind, int32_t entryId, const std::vector<int32_t>& transponders)>;
    void setRowListener(RowListener listener) { m_rowListener = std::move(listener); }
    // Tells the row listener that these transponders of the entry changed in place (an edit that
    // changes a field of rows without moving them).
    void transpondersChanged(Kind kind, int32_t entryId, const std::vector<int32_t>& ids) const {
        touched(kind, entryId, ids);
    }

    // ---- rows ---------------------------------------------------------------------------
    // New rows get the next identity of their table and the columns' defaults.
    EntryRow newEntry(Kind kind);
    TransponderRow newTransponder(Kind kind);
    int32_t lastEntryId(Kind kind) const { return m_entryIds[kindIndex(kind)]; }
    int32_t lastTransponderId(Kind kind) const { return m_transIds[kindIndex(kind)]; }

    // Lists keep the order of the file (or the one the user gave them). A new row goes at its
    // sorted place while its list is in the kind's order, and otherwise at index at (the caller
    // puts it behind its cursor's row; at the end when at is -1). Returns its index. Texts are
    // cut to their column sizes.
    int insertEntry(Kind kind, EntryRow row, int at = -1);
    // Replaces the entry at index (its transponders stay with it); it keeps its place.
    int updateEntry(Kind kind, int index, EntryRow row);
    // Adds a transponder to an entry as insertEntry places an entry; throws DuplicateKeyError
    // (nothing added).
    int insertTransponder(Kind kind, int entryIndex, TransponderRow row, int at = -1);
    // Puts the entries, or the transponders of one entry, into the kind's order (stable) and
    // returns the identities in the order they had, for orderEntries/orderTransponders to take
    // the sort back. The caller's cursor follows its rows by their identities.
    std::vector<int32_t> sortEntries(Kind kind);
    std::vector<int32_t> sortTransponders(Kind kind, int entryIndex);
    // Puts the rows into the order of these identities (rows not named stay behind, in order).
    void orderEntries(Kind kind, const std::vector<int32_t>& ids);
    void orderTransponders(Kind kind, int entryIndex, const std::vector<int32_t>& ids);
    // Adds rows to an entry in one pass. In a list in the kind's order, with the result of
    // inserting them one after the other: rows with equal keys keep their order, behind the rows
    // already there; in any other list they go together, in their order, behind the row follow
    // names (at the end without one), which keeps its index. Where the kind's key is
    // unique, the first row (in the given order) that clashes with the entry or with an earlier row
    // stops the batch: the rows before it are added, it and the rest are not, and refusal (when
    // given) receives the duplicate-key text. The added rows take the next identities in their
    // order. follow (when given) is the index of one of the entry's rows before the batch and is
    // set to that row's index after it (the caller's cursor, without a search through the rows).
    // Returns how many were added.
    size_t insertTransponders(Kind kind, int entryIndex, std::vector<TransponderRow> rows,
                              std::string* refusal = nullptr, int* follow = nullptr);
    // Replaces a transponder, which keeps its place; throws DuplicateKeyError and keeps the old
    // row when it would clash.
    int updateTransponder(Kind kind, int entryIndex, int transIndex, TransponderRow row);
    // Deletes the transponders with these identities from an entry; returns how many went.
    size_t deleteTransponders(Kind kind, int entryIndex, const std::vector<int32_t>& ids);
    // Deletes the entry at index with all its transponders.
    void deleteEntry(Kind kind, int index);
    void deleteAll(Kind kind);

    // Row moves for taking a change back: rows leave and return by moving, never by copying, and
    // each call is one pass over the list whatever the number of rows.
    // Removes the transponders with these identities and hands them over with their places, ascending.
    std::vector<PlacedTransponder> takeTransponders(Kind kind, int entryIndex,
                                                    const std::vector<int32_t>& ids);
    // Puts transponders back at their places (ascending, counted in the list as it is afterwards),
    // as takeTransponders handed them over. The entry's count follows.
    void putBackTransponders(Kind kind, int entryIndex, std::vector<PlacedTransponder> rows);
    // Removes the entry at index with its transponders and hands it over.
    EntryRow takeEntry(Kind kind, int index);
    // Puts an entry back at exactly this index (where takeEntry or an insert had it).
    void putBackEntry(Kind kind, int index, EntryRow row);

    int findEntry(Kind kind, int32_t id) const;
    int findTransponder(Kind kind, int entryIndex, int32_t id) const;

    // ---- files --------------------------------------------------------------------------
    // Reads a tuning file of the given kind. On success the kind's tables, intro comment, its own
    // encoding and defaultEncoding are replaced; on any error (thrown) everything stays as it was.
    // Returns the transponders that repeat an earlier one exactly (the file opens all the same).
    std::vector<DuplicateRow> load(Kind kind, const std::string& path, const ProgressFn& progress = {});
    // Writes the kind's tables in the kind's encoding. The intro comment loses its empty first and
    // last lines. A comment character the encoding cannot hold throws UnencodableTextError.
    void save(Kind kind, const std::string& path, const ProgressFn& progress = {});

    // The encoding a save of the kind writes: the one of the file it was read from, defaultEncoding (the
    // settings file's) for a kind that holds no file.
    std::string encodingOf(Kind kind) const;
    void setEncoding(Kind kind, const std::string& encoding);

    // Identity counters handed to a reader so that rows of a file take the next numbers.
    int32_t& entryCounter(Kind kind) { return m_entryIds[kindIndex(kind)]; }
    int32_t& transponderCounter(Kind kind) { return m_transIds[kindIndex(kind)]; }

private:
    // Texts are cut to their columns; a text equal to the old row's is left whole.
    void cutTexts(const KindDesc& desc, EntryRow& row, const EntryRow* old = nullptr) const;
    void cutTexts(const KindDesc& desc, TransponderRow& row, const RareText* oldComment = nullptr) const;
    int placeEntry(Kind kind, EntryRow row, int at);
    int placeTransponder(Kind kind, int entryIndex, TransponderRow row, int at);
    size_t insertBlock(Kind kind, int entryIndex, std::vector<TransponderRow> rows, std::string* refusal,
                       const int* follow);

    std::array<KindData, kKindCount> m_data;
    std::array<int32_t, kKindCount> m_entryIds{};
    std::array<int32_t, kKindCount> m_transIds{};
    CodeTables m_codes;
    void touched(Kind kind, int32_t entryId, const std::vector<int32_t>& transponders = {}) const {
        if (m_rowListener)
            m_rowListener(kind, entryId, transponders);
    }

    std::vector<ViewListener> m_listeners;
    RowListener m_rowListener;
    int m_detachDepth = 0;
};

// Detaches the views for the lifetime of the guard; attaches them again even when an error escapes.
class ViewBatch {
public:
    explicit ViewBatch(TuningTables& dm) : m_dm(dm) { m_dm.disconnectViews(); }
    ~ViewBatch() { m_dm.connectViews(); }
    ViewBatch(const ViewBatch&) = delete;
    ViewBatch& operator=(const ViewBatch&) = delete;

private:
    TuningTables& m_dm;
};

} // namespace velmora
