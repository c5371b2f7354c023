/*
 * Builds the XML inputs of the benchmarks in memory, writes them to one folder under the system's
 * temporary directory and hands out their paths. Row contents follow from a running row number
 * alone, so the same row count gives the same bytes on every run. Each path function keeps its
 * result in a function-local static: the first call pays for building and writing the file, later
 * calls only return the path.
 */
#include "BenchFiles.h"

#include "clipboard/TransponderLine.h"
#include "store/TextEncoding.h"
#include "store/TuningTables.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora::bench {
namespace {

constexpr int kPerSatellite = 168; // 300 000 rows: 1 786 satellites

// A newer list changes every 50th symbol rate, moves every 97th frequency by 1 MHz and drops every
// 101st row.
void transponderLine(std::ostream& out, int n, int freq, int pol, bool newer = false) {
    // The caller still counts a dropped row, so the rows after it keep their numbers and patterns
    // in both lists. Of 300 000 rows 2 970 go, the first at n = 100.
    if (newer && n % 101 == 100)
        return;
    const bool inactive = n % 20 == 19;
    out << "\t\t" << (inactive ? "<!-- " : "") << "<transponder frequency=\""
        << freq + (newer && n % 97 == 5 ? 1000 : 0) << "\" symbol_rate=\""
        << (newer && n % 50 == 7 ? 30000000 : 27500000) << "\" polarization=\"" << pol
        << "\" fec_inner=\"3\" system=\"1\" modulation=\"2\"";
    if (n % 10 == 3)
        out << " is_id=\"" << n % 256 << "\" pls_code=\"262141\" pls_mode=\"1\"";
    // The comment around an inactive row must close before the note opens, because XML comments
    // cannot nest. Row 119 has both: 119 % 20 is 19 and 119 % 7 is 0.
    out << (inactive ? " /> -->" : " />");
    if (n % 7 == 0)
        out << " <!-- note " << n << " -->";
    out << "\n";
}

// The newer list also renames every 40th satellite.
std::string satellitesText(const char* encoding, bool newer = false) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"" << encoding
        << "\"?>\n<!--\n  generated for the benchmark\n-->\n<satellites>\n";
    int n = 0;
    for (int s = 0; n < benchRows(); ++s) {
        out << "\t<sat name=\"Satellite " << s << (newer && s % 40 == 1 ? " new" : "")
            << "\" flags=\"1\" position=\"" << (s % 3600) - 1800 << "\">\n";
        // n runs on across satellites and ends both loops, so the last satellite may be short: 300
        // 000 rows fill 1 785 satellites and leave 120 for the last.
        for (int t = 0; t < kPerSatellite && n < benchRows(); ++t, ++n)
            transponderLine(out, n, 10700000 + (t / 2) * 5000, t % 2, newer);
        out << "\t</sat>\n";
    }
    out << "</satellites>\n";
    return out.str();
}

std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = folder() + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps newline translation away from the UTF-16 bytes.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// One satellite whose transponders have the frequencies first, first + step, ...
std::string oneSatellite(int count, int first, int step) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n"
        << "\t<sat name=\"Big\" flags=\"1\" position=\"130\">\n";
    for (int i = 0; i < count; ++i)
        transponderLine(out, i, first + i * step, 0);
    out << "\t</sat>\n</satellites>\n";
    return out.str();
}

} // namespace

int benchRows() {
    static const int rows = [] {
        const char* env = std::getenv("VELMORA_BENCH_ROWS");
        const long n = env ? std::strtol(env, nullptr, 10) : 0;
        // An unset variable, text without a leading number and a value out of range all give 300
        // 000. The lower bound equals kPasteLines, which keeps the step in pasteLinesPath() from
        // becoming 0.
        return n >= 10000 && n <= 20000000 ? static_cast<int>(n) : 300000;
    }();
    return rows;
}

std::string rowsText() {
    const std::string digits = std::to_string(benchRows());
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes in where a multiple of three digits remains: "10000" gets it at i = 2. The
        // test for i > 0 prevents a leading space in "300000".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ' ';
        text += digits[i];
    }
    return text;
}

std::string folder() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "velmora-bench";
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

const std::string& satellitesPath() {
    static const std::string p = write("satellites.xml", satellitesText("UTF-8"));
    return p;
}

const std::string& satellitesNewerPath() {
    static const std::string p = write("satellites-newer.xml", satellitesText("UTF-8", true));
    return p;
}

const std::string& satellitesUtf16Path() {
    static const std::string p =
        write("satellites-utf16.xml", encodeText(satellitesText("UTF-16"), "UTF-16"));
    return p;
}

const std::string& cablesPath() {
    static const std::string p = [] {
        std::ostringstream out;
        out << "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<cables>\n";
        int n = 0;
        for (int c = 0; n < benchRows(); ++c) {
            // \xF6 is a single iso-8859-1 byte, matching the declared encoding. The escape ends at
            // the l; a following hex digit would be read as part of it.
            out << "\t<cable name=\"Netz K\xF6ln " << c
                << "\" flags=\"9\" satfeed=\"false\" countrycode=\"DEU\">\n";
            for (int t = 0; t < 100 && n < benchRows(); ++t, ++n)
                out << "\t\t<transponder frequency=\"" << 114000 + t * 8000
                    << "\" symbol_rate=\"6900000\" fec_inner=\"0\" modulation=\"5\" />\n";
            out << "\t</cable>\n";
        }
        out << "</cables>\n";
        return write("cables.xml", out.str());
    }();
    return p;
}

const std::string& bigSatellitePath() {
    static const std::string p = write("big-satellite.xml", oneSatellite(benchRows(), 10000000, 2));
    return p;
}

// With 300 000 rows the step is 2 * 30 = 60, so the lines run from 10000001 to 10599941, while the
// big satellite ends at 10599998.
const std::string& pasteLinesPath() {
    // Odd frequencies spread over the whole range of the big satellite: every line lands between
    // two of its rows.
    static const std::string p =
        write("paste-lines.xml", oneSatellite(kPasteLines, 10000001, 2 * (benchRows() / kPasteLines)));
    return p;
}

const std::string& pasteText() {
    static const std::string text = [] {
        TuningTables dm;
        dm.load(Kind::Satellite, pasteLinesPath());
        // The pointers refer to rows inside dm, so dm must stay alive and unchanged until the text
        // is built.
        std::vector<const TransponderRow*> rows;
        for (const TransponderRow& t : dm.data(Kind::Satellite).entries.at(0).transponders)
            rows.push_back(&t);
        return buildClipboardText(kindDesc(Kind::Satellite), rows);
    }();
    return text;
}

const std::string& copySatellitePath() {
    static const std::string p = write("copy-satellite.xml", oneSatellite(kCopyRows, 10000000, 2));
    return p;
}

} // namespace velmora::bench
