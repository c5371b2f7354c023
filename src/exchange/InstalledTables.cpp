/*
 * Lists the tables in one folder per kind, sorts that kind's tables and appends them, so the
 * result follows the order of kinds in the loop. Grouping and ordering rest on the file name
 * alone, from which tableName supplies the position or country. No file is opened.
 */
#include "exchange/InstalledTables.h"

#include "exchange/DvbV5Codes.h"

#include <algorithm>
#include <filesystem>

namespace velmora {

std::vector<InstalledTable> installedTables(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<InstalledTable> tables;
    for (Kind kind : {Kind::Satellite, Kind::Cable, Kind::Terrestrial, Kind::Atsc}) {
        std::error_code ec;
        const fs::path folder = fs::path(root) / dvbv5Folder(kind);
        fs::directory_iterator it(folder, ec), end;
        std::vector<InstalledTable> ofKind;
        // Errors go to ec instead of being thrown: a missing folder skips the loop, and a failed
        // step ends it with the tables gathered so far.
        for (; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError))
                continue;
            InstalledTable t;
            t.kind = kind;
            t.path = it->path().string();
            t.file = it->path().filename().string();
            t.name = tableName(kind, t.file);
            if (kind == Kind::Satellite)
                t.group = t.name.position ? t.name.name.substr(0, t.name.name.find(' ')) : "";
            else
                t.group = t.name.country;
            ofKind.push_back(std::move(t));
        }
        std::sort(ofKind.begin(), ofKind.end(), [](const InstalledTable& a, const InstalledTable& b) {
            if (a.kind == Kind::Satellite) {
                // East to west; tables without a position last.
                const int pa = a.name.position ? -*a.name.position : 100000;
                const int pb = b.name.position ? -*b.name.position : 100000;
                if (pa != pb)
                    return pa < pb;
            } else if (a.group != b.group) {
                // The groups differ here, so at most one is empty; the table without a country
                // sorts last.
                if (a.group.empty() || b.group.empty())
                    return b.group.empty();
                return a.group < b.group;
            }
            return a.file < b.file;
        });
        tables.insert(tables.end(), std::make_move_iterator(ofKind.begin()),
                      std::make_move_iterator(ofKind.end()));
    }
    return tables;
}

} // namespace velmora
