#pragma once

#include "store/CodeTables.h"
#include "store/Kind.h"
#include "store/KindData.h"

#include <map>
#include <string>
#include <vector>

namespace velmora {

// What an export wrote and what the format had no place for.
struct ExportReport {
    std::vector<std::string> files;        // paths written, in entry order
    std::map<std::string, size_t> leftOut; // attribute -> transponders whose value was left out
    size_t transponders = 0;
};

// One entry as a DVBv5 table: a comment naming the entry, then one section per transponder
// ("[CHANNEL]", or the transponder's comment in brackets). Values the format has no key or value for
// are counted into report.leftOut.
std::string dvbv5TableText(const KindDesc& kind, const EntryRow& entry, ExportReport& report);
// The file name an entry's table gets, chosen so that an import of it names the entry again:
// "19.2E Astra" at 192 -> "Astra-19.2E", "Berlin (Germany)" with DEU -> "de-Berlin".
std::string dvbv5FileName(const KindDesc& kind, const EntryRow& entry);
// Writes the entries (indices into data.entries) into folder, one file each, made when missing;
// a second entry of the same file name gets "-2", "-3" .... Each file is replaced safely; throws
// FileError.
ExportReport exportDvbV5(const KindDesc& kind, const KindData& data, const std::vector<int>& entries,
                         const std::string& folder);

// The entries as CSV (RFC 4180: comma-separated, CR LF line ends, a field quoted when it holds a
// comma, a quote or a line break, quotes doubled), UTF-8: a header of attribute names, then one row
// per transponder: the entry's name and position or country code, every transponder attribute as
// the file holds it (empty when absent), and after each code its name from the code tables.
std::string csvText(const KindDesc& kind, const KindData& data, const std::vector<int>& entries,
                    const CodeTables& codes, ExportReport& report);
// Writes csvText to path safely; throws FileError.
ExportReport exportCsv(const KindDesc& kind, const KindData& data, const std::vector<int>& entries,
                       const CodeTables& codes, const std::string& path);

// The user's text for what an export wrote ("3 entries, 412 transponders written to ...") and, on
// further lines, what it left out.
std::string exportReportText(const ExportReport& report, size_t entries, const std::string& where);

} // namespace velmora
