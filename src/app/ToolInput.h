#pragma once

#include "store/Kind.h"
#include "store/KindData.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora {

class TuningTables;

// One tuning file a velmora-tool command reads: a file named on the command line, or one tuning
// entry (an entry whose name ends with ".xml", as the window takes them) of a ZIP archive named
// there.
struct ToolInput {
    // The path as given.
    std::string source;
    // The entry's name inside the archive; empty for a plain file.
    std::string entry;
    // The file to read: source itself, or the entry unpacked into a private folder that exists
    // during the call only.
    std::string path;
    Kind kind = Kind::Satellite; // as the window decides it, from the content

    bool inArchive() const { return !entry.empty(); }
    // What messages name: "FILE", or "ARCHIVE:ENTRY".
    std::string label() const { return inArchive() ? source + ":" + entry : source; }
    // Reads the input into the kind's tables of tables; returns the exact duplicate transponders.
    std::vector<DuplicateRow> load(TuningTables& tables) const;
};

// Whether the file at path is a ZIP archive, by its first bytes (an archive is recognised by its
// content, as a tuning file's kind is, whatever its name).
bool isZipArchive(const std::string& path);

// Calls each for the tuning file at path, or for every tuning entry of the ZIP archive at path in
// archive order. An archive's other entries go to other, when given, unpacked likewise (path
// empty for a folder entry), so that a command that rewrites the archive loses none of them.
// Every input gets its turn whatever happened to those before it; what failed comes back, each as
// "LABEL: reason" in order: a file or entry of no tuning kind, an archive that cannot be read or
// holds no ".xml" entry, and every VelmoraError thrown by each or other for that input. An empty
// result means everything was read.
std::vector<std::string>
forEachToolInput(const std::string& path, const std::function<void(const ToolInput&)>& each,
                 const std::function<void(const std::string& entry, const std::string& path)>& other = {});

} // namespace velmora
