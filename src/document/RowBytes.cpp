/*
 * Adds up the memory of rows and text lines, structs plus what they hold on the heap. Vectors
 * count by capacity, so spare slots are included.
 */
#include "document/RowBytes.h"

namespace velmora {

// Leaves out sizeof(TransponderRow): the overloads below count the structs through their vector's
// capacity, and adding it here would count them twice.
size_t bytesOf(const TransponderRow& row) {
    return row.comment.heapBytes() + row.extra.heapBytes();
}

size_t bytesOf(const EntryRow& row) {
    size_t n = sizeof(EntryRow) + heapBytesOf(row.comment) + heapBytesOf(row.extra);
    for (const std::string& t : row.texts)
        n += heapBytesOf(t);
    // Unlike for texts, the string objects themselves are added here.
    for (const std::string& t : row.before)
        n += sizeof(std::string) + heapBytesOf(t);
    for (const std::string& t : row.inner)
        n += sizeof(std::string) + heapBytesOf(t);
    n += row.transponders.capacity() * sizeof(TransponderRow);
    for (const TransponderRow& t : row.transponders)
        n += bytesOf(t);
    return n;
}

size_t bytesOf(const std::vector<PlacedTransponder>& rows) {
    size_t n = rows.capacity() * sizeof(PlacedTransponder);
    for (const PlacedTransponder& t : rows)
        n += bytesOf(t.row);
    return n;
}

size_t bytesOf(const std::vector<std::string>& lines) {
    size_t n = lines.capacity() * sizeof(std::string);
    for (const std::string& line : lines)
        n += heapBytesOf(line);
    return n;
}

} // namespace velmora
