/*
 * Reads an ".ini" satellite list line by line into one table. readIniList tracks the current
 * section: SATTYPE lines give position and name, DVB lines go to readLine, which builds a row from
 * the first four comma-separated fields and passes the rest to takeField. What cannot be used
 * becomes a note with its line number and reading goes on. After the last line the stated count is
 * compared with the lines found and the table's name is put together.
 */
#include "exchange/IniListReader.h"

#include "exchange/TextFiles.h"
#include "exchange/TransponderAttributes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <strings.h>
#include <vector>

namespace velmora {

namespace {

using Problem = ImportNote::Problem;

// The casts are needed because isspace is undefined for negative char values, which bytes above
// 127 can be.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool same(std::string_view a, std::string_view b) {
    // Sizes are compared first, since strncasecmp looks at a.size() characters only and would take
    // "S" for "S2".
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<int64_t> whole(std::string_view s) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole text: "12x" stops early and is refused, as are an empty text
    // and a value beyond 64 bits.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// A decimal number of MHz or kS/s ("10714", "10714.25") in thousandths: kHz or S/s.
std::optional<int64_t> thousandths(std::string_view s) {
    const size_t dot = s.find_first_of(".,");
    const auto units = whole(s.substr(0, dot));
    // The limit, 2147483, keeps the product below within 32 bits; the fraction can still pass it,
    // hence the second test at the end.
    if (!units || *units < 0 || *units > INT32_MAX / 1000)
        return std::nullopt;
    int64_t value = *units * 1000;
    if (dot != std::string_view::npos) {
        std::string_view fraction = s.substr(dot + 1);
        if (fraction.empty() || fraction.size() > 3 || !whole(fraction))
            return std::nullopt;
        int64_t f = *whole(fraction);
        // Pads the fraction to three digits: "10714.25" gives 10714000, then 25 becomes 250, in
        // all 10714250.
        for (size_t i = fraction.size(); i < 3; ++i)
            f *= 10;
        value += f;
    }
    if (value > INT32_MAX)
        return std::nullopt;
    return value;
}

// The FEC digits of the lists and the receiver's satellite FEC codes.
struct FecDigits {
    const char* digits;
    int32_t code;
};
constexpr FecDigits kFec[] = {{"0", 0},  {"12", 1}, {"23", 2}, {"34", 3},  {"56", 4},  {"78", 5},
                              {"89", 6}, {"35", 7}, {"45", 8}, {"910", 9}, {"67", 10}, {"AUTO", 0}};
// The text is compared with a field regardless of case; the attribute is the name handed to
// setTransponderAttribute.
struct Word {
    const char* text;
    const char* attribute;
    int32_t code;
};
// The words of the fields after the FEC; one table for every source's spelling.
constexpr Word kWords[] = {
    {"S", "system", 0},          {"DVB-S", "system", 0},      {"DVBS", "system", 0},
    {"S2", "system", 1},         {"DVB-S2", "system", 1},     {"DVBS2", "system", 1},
    {"QPSK", "modulation", 1},   {"8PSK", "modulation", 2},   {"8-PSK", "modulation", 2},
    {"PSK8", "modulation", 2},   {"QAM16", "modulation", 3},  {"16QAM", "modulation", 3},
    {"16APSK", "modulation", 4}, {"APSK16", "modulation", 4}, {"32APSK", "modulation", 5},
    {"APSK32", "modulation", 5}, {"0.35", "rolloff", 0},      {"0.25", "rolloff", 1},
    {"0.20", "rolloff", 2},      {"0.2", "rolloff", 2},
};
// Words that name what the number after them is.
struct Lead {
    const char* text;
    const char* attribute;
    int32_t plsMode; // -1: no mode
};
constexpr Lead kLeads[] = {
    {"MIS", "is_id", -1},   {"ISI", "is_id", -1},    {"IS", "is_id", -1},     {"STREAM", "is_id", -1},
    {"PLS", "pls_code", 1}, {"GOLD", "pls_code", 1}, {"ROOT", "pls_code", 0}, {"COMBO", "pls_code", 2},
};

// Each character of by separates on its own. Empty parts are kept, so "a,,b" gives three and a
// field's index stays its place in the line; even an empty text gives one part.
std::vector<std::string_view> split(std::string_view s, std::string_view by) {
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (true) {
        const size_t next = s.find_first_of(by, at);
        parts.push_back(trim(s.substr(at, next == std::string_view::npos ? s.npos : next - at)));
        if (next == std::string_view::npos)
            return parts;
        at = next + 1;
    }
}

// One field after the FEC; false when it is not understood.
bool takeField(const KindDesc& desc, TransponderRow& row, std::string_view field, bool afterModulation) {
    for (const Word& w : kWords)
        if (same(field, w.text)) {
            setTransponderAttribute(desc, row, w.attribute, w.code);
            return true;
        }
    // A bare number after the modulation is the stream id (0..255).
    if (const auto n = whole(field)) {
        // A number ahead of the modulation is refused and so noted, as nothing tells what it
        // means: in "8PSK,5" the 5 is the stream id, in "5,8PSK" it is not.
        if (afterModulation && *n >= 0 && *n <= 255) {
            setTransponderAttribute(desc, row, "is_id", int32_t(*n));
            return true;
        }
        return false;
    }
    // "MIS 5", "MIS=5" and "MIS : 5" all come out as two words once the empty ones between
    // neighbouring separators are gone.
    std::vector<std::string_view> words = split(field, " :=");
    std::erase_if(words, [](std::string_view w) { return w.empty(); });
    if (words.size() == 2 && same(words[0], "PILOT")) {
        if (same(words[1], "ON") || same(words[1], "OFF")) {
            setTransponderAttribute(desc, row, "pilot", same(words[1], "ON") ? 1 : 0);
            return true;
        }
        return false;
    }
    if (words.size() == 2 && (same(words[0], "RO") || same(words[0], "ROLLOFF"))) {
        // Reuses the roll-off rows of kWords, so "RO 0.25" gives code 1, while "RO QPSK" is
        // refused because its attribute differs.
        for (const Word& w : kWords)
            if (std::string_view(w.attribute) == "rolloff" && same(words[1], w.text)) {
                setTransponderAttribute(desc, row, "rolloff", w.code);
                return true;
            }
        return false;
    }
    // "PLS GOLD 8": the mode word moves to the front.
    if (words.size() == 3 && same(words[0], "PLS"))
        words.erase(words.begin());
    if (words.size() != 2)
        return false;
    const auto n = whole(words[1]);
    // This is the wider limit, for PLS codes; stream ids get their narrower one once the lead word
    // is known.
    if (!n || *n < 0 || *n > 262143)
        return false;
    for (const Lead& l : kLeads)
        if (same(words[0], l.text)) {
            if (l.plsMode < 0 && *n > 255)
                return false;
            setTransponderAttribute(desc, row, l.attribute, int32_t(*n));
            // The mode is stored with the code: "PLS GOLD 8" and "PLS 8" both give pls_code 8 and
            // pls_mode 1, "ROOT 8" gives mode 0.
            if (l.plsMode >= 0)
                setTransponderAttribute(desc, row, "pls_mode", l.plsMode);
            return true;
        }
    return false;
}

void readLine(ImportedTable& t, long number, std::string_view value) {
    const KindDesc& desc = kindDesc(Kind::Satellite);
    // For example "10714,H,22000,56" gives frequency 10714000, polarization 0, symbol_rate
    // 22000000 and fec_inner 4.
    const std::vector<std::string_view> fields = split(value, ",");
    if (fields.size() < 3) {
        t.notes.push_back({number, Problem::NotTransponder, {}, asUtf8(value)});
        return;
    }
    TransponderRow row;
    applyColumnDefaults(desc.transponder, row.ints);
    // What a table lists is meant to be scanned.
    row.ints.set(desc.transponder.activeSlot, 1);
    const auto frequency = thousandths(fields[0]);
    const auto symbolRate = thousandths(fields[2]);
    // Stays -1 for a field that is not exactly one of the four letters, in either case, and the
    // line is then rejected below.
    int32_t polarization = -1;
    if (fields[1].size() == 1)
        switch (std::toupper(static_cast<unsigned char>(fields[1][0]))) {
        case 'H':
            polarization = 0;
            break;
        case 'V':
            polarization = 1;
            break;
        case 'L':
            polarization = 2;
            break;
        case 'R':
            polarization = 3;
            break;
        }
    // Without any one of these three the whole line is dropped with a single note; faults in later
    // fields cost only the field.
    if (!frequency || polarization < 0 || !symbolRate) {
        t.notes.push_back({number, Problem::NotTransponder, {}, asUtf8(value)});
        return;
    }
    setTransponderAttribute(desc, row, "frequency", int32_t(*frequency));
    setTransponderAttribute(desc, row, "polarization", polarization);
    setTransponderAttribute(desc, row, "symbol_rate", int32_t(*symbolRate));
    // A missing FEC is the receiver's automatic one.
    setTransponderAttribute(desc, row, "fec_inner", 0);
    if (fields.size() > 3 && !fields[3].empty()) {
        bool known = false;
        for (const FecDigits& f : kFec)
            if (same(fields[3], f.digits)) {
                setTransponderAttribute(desc, row, "fec_inner", f.code);
                known = true;
            }
        // The row keeps the automatic FEC set above. Field numbers in notes count from 1, so the
        // FEC is "4".
        if (!known)
            t.notes.push_back({number, Problem::UnknownField, "4", asUtf8(fields[3])});
    }
    bool afterModulation = false;
    for (size_t i = 4; i < fields.size(); ++i) {
        if (fields[i].empty())
            continue;
        if (!takeField(desc, row, fields[i], afterModulation))
            t.notes.push_back({number, Problem::UnknownField, std::to_string(i + 1), asUtf8(fields[i])});
        // Updated after the field is taken, so the first filled field behind the FEC can never
        // pass as a bare stream id.
        afterModulation = afterModulation || transponderAttribute(desc, row, "modulation").has_value();
    }
    t.rows.push_back(std::move(row));
}

} // namespace

std::string positionText(int32_t tenths) {
    // The sign is removed first because % keeps it: 192 gives "19.2E", -50 gives "5.0W", and 0
    // counts as east.
    const int32_t a = tenths < 0 ? -tenths : tenths;
    return std::to_string(a / 10) + "." + std::to_string(a % 10) + (tenths < 0 ? "W" : "E");
}

ImportedTable readIniList(std::string_view text, const std::string& source) {
    ImportedTable t;
    t.source = source;
    t.kind = Kind::Satellite;
    t.kindKnown = true;
    // Lines before the first section are noted as misplaced, those in a section of another name
    // are passed over silently.
    enum class In { None, SatType, Dvb, Other } in = In::None;
    std::string name;
    std::optional<int64_t> count;
    long countLine = 0;
    long number = 0;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = trim(text.substr(at, end - at));
        at = end + 1;
        // Counted before blank lines and comments are skipped, so that the numbers in notes agree
        // with the file.
        ++number;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // The name starts behind the bracket, so its length is close - 1; with no closing
            // bracket the rest of the line is taken.
            const std::string_view section = trim(line.substr(1, close == line.npos ? line.npos : close - 1));
            in = same(section, "SATTYPE") ? In::SatType : same(section, "DVB") ? In::Dvb : In::Other;
            continue;
        }
        const size_t eq = line.find('=');
        if (in == In::Other)
            continue;
        if (eq == std::string_view::npos || in == In::None) {
            t.notes.push_back({number, Problem::NotTransponder, {}, asUtf8(line)});
            continue;
        }
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        if (in == In::SatType) {
            if (key == "1") {
                const auto p = whole(value);
                // Positions run eastward in tenths of a degree from 0 to 3599, and the half from
                // 1800 on becomes west: 3550 turns into -50, which is 5.0W, while 192 stays.
                if (p && *p >= 0 && *p < 3600)
                    t.position = int32_t(*p >= 1800 ? *p - 3600 : *p);
                else
                    t.notes.push_back({number, Problem::NotNumber, "1", asUtf8(value)});
            } else if (key == "2") {
                name = asUtf8(value);
            }
            continue;
        }
        // Key 0 holds the number of lines. The other keys are not looked at: rows follow the order
        // of the file. A count that is no number leaves the optional empty, which omits the
        // comparison at the end.
        if (key == "0") {
            count = whole(value);
            countLine = number;
            continue;
        }
        readLine(t, number, value);
    }
    // Lines noted as no transponder count too, so one bad line is not reported twice: a count of 3
    // agrees with two rows and one such note.
    const size_t lines =
        t.rows.size() + size_t(std::count_if(t.notes.begin(), t.notes.end(), [](const ImportNote& n) {
            return n.problem == Problem::NotTransponder;
        }));
    if (count && *count != int64_t(lines))
        t.notes.push_back({countLine, Problem::CountDiffers, std::to_string(*count), std::to_string(lines)});
    // Position 192 with the name "Astra" gives "19.2E Astra", and "19.2E" without a name. With
    // neither, the name stays empty for readImportText to fill.
    if (t.position)
        t.name = name.empty() ? positionText(*t.position) : positionText(*t.position) + " " + name;
    else
        t.name = name;
    return t;
}

// A missing name or position is not taken from the file's name here; only readImportText does
// that.
ImportedTable readIniListFile(const std::string& path) {
    return readIniList(readTableFile(path), baseName(path));
}

} // namespace velmora
