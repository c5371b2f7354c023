#pragma once

#include "store/Kind.h"
#include "store/Rows.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The line that parts two comments of the intro on the Intro Comment page: a file may have
// several comments before its root, and each is written back as a comment of its own.
inline constexpr std::string_view kIntroBreak = "--><!--";

// The two nested tables of one kind and the kind's intro comment. Where the cursor stands is the
// document's business (document/KindCursor.h), not the tables'.
struct KindData {
    std::vector<EntryRow> entries;  // in the order of the file (or as the user put them)
    std::vector<std::string> intro; // lines of the intro comment (comments parted by kIntroBreak)
    // What stood after the last entry inside the root, and the comments after the root, as written.
    std::vector<std::string> tail;
    std::vector<std::string> after;
    // Attributes of the root element (' name="value"' pairs, escaped), kept as the file had them.
    std::string rootAttributes;
    // The encoding the kind's file was read in, empty while the kind holds no file; a UTF-16 or
    // UTF-32 file without a byte order in its name remembers the order of its bytes.
    std::string encoding;
    bool bigEndian = false;
    // The text of the file the kind was read from, which a save follows; none for a kind made
    // from nothing. Shared, never changed: copies of the data (an undo, an open that may be
    // cancelled) cost nothing.
    std::shared_ptr<const FileSource> source;
    size_t transponderCount() const;
};

// Forgets the text of the file the data was read from: the next save writes the program's own
// layout.
void dropFileLayout(KindData& data);

// A transponder that repeats an earlier one of its entry.
struct DuplicateRow {
    int32_t entryId = 0;
    int32_t transponderId = 0;
};

// The identities of the rows that repeat an earlier row exactly, where the kind's key is unique
// (none for the other kinds), in the order of the rows.
std::vector<int32_t> duplicateRows(const KindDesc& kind, const std::vector<TransponderRow>& rows);

// True when the rows are in the kind's order (each not before the one in front of it).
bool entriesInOrder(const KindDesc& kind, const std::vector<EntryRow>& rows);
bool transpondersInOrder(const KindDesc& kind, const std::vector<TransponderRow>& rows);
// The same for an entry's transponders, looked at only when the entry does not know it.
bool transpondersInOrder(const KindDesc& kind, EntryRow& entry);

// Ordering of rows by the kind's sort keys. Absent values sort first; names compare by code point.
bool entryLess(const KindDesc& kind, const EntryRow& a, const EntryRow& b);
// <0, 0, >0. For satellites every written attribute takes part (frequency, polarization, then
// the others in written order); an always-written column compares as written, absent as 0.
int compareTransponders(const KindDesc& kind, const TransponderRow& a, const TransponderRow& b);

// Position where a row goes so that rows with equal keys keep their insertion order.
size_t entryInsertPos(const KindDesc& kind, const std::vector<EntryRow>& rows, const EntryRow& row);
size_t transponderInsertPos(const KindDesc& kind, const std::vector<TransponderRow>& rows,
                            const TransponderRow& row);

// Room to keep for an entry's transponders: the rows themselves, and for an entry of thousands of
// rows an eighth more. A vector that large is mapped memory, so the room costs address space and
// no resident memory until used, and lets a paste merge its rows in place instead of moving the
// whole entry into fresh memory.
size_t transponderRoom(size_t rows);

// Sorts an entry's transponders (stable) and, with refuseDuplicates, refuses a full duplicate where
// the kind's key is unique. Rows read from a file may hold duplicates (the file opens all the same):
// code that only orders such rows passes false.
void sortTransponders(const KindDesc& kind, EntryRow& entry, bool refuseDuplicates = true);
void sortEntries(const KindDesc& kind, std::vector<EntryRow>& entries);

// Text of the duplicate-key error for a transponder under an entry.
std::string duplicateKeyMessage(const KindDesc& kind, const EntryRow& entry, const TransponderRow& row);

} // namespace velmora
