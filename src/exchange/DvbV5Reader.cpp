/*
 * Turns DVBv5 text into transponder rows of a single kind, collecting notes on whatever it could
 * not use. The text is split into lines, and lines with a key gather in the open section until the
 * next header or the end of the text closes it. Only then does finish convert the section, because
 * the delivery system, which may stand on any of its lines, decides what the other keys mean. A
 * section yields one row or none, and the first one with a known system fixes the table's kind for
 * those that follow.
 */
#include "exchange/DvbV5Reader.h"

#include "exchange/DvbV5Codes.h"
#include "exchange/TextFiles.h"
#include "exchange/TransponderAttributes.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <strings.h>
#include <vector>

namespace velmora {

namespace {

using Problem = ImportNote::Problem;

// Carriage returns count as blanks, so files with CRLF line ends read the same as those with LF.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Accepts a number only if it fills the whole text: "12k" and an empty text give nothing. The plus
// sign is skipped by hand because from_chars does not take one.
std::optional<int64_t> wholeNumber(std::string_view s) {
    int64_t v = 0;
    const char* begin = s.data();
    if (!s.empty() && s.front() == '+')
        ++begin;
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || begin == s.data() + s.size())
        return std::nullopt;
    return v;
}

// Keeps its line number so that a note made when the section ends still points to the right place.
struct Line {
    long number;
    std::string key;
    std::string value;
};

// Its own line is that of the header, used for notes on something the section lacks.
struct Section {
    long line = 0;
    std::string name;
    std::vector<Line> lines;
};

void note(ImportedTable& t, long line, Problem p, std::string key, std::string value = {}) {
    t.notes.push_back({line, p, std::move(key), std::move(value)});
}

// The values a transponder needs before the receiver takes it.
std::span<const char* const> neededAttributes(Kind kind) {
    static constexpr const char* sat[] = {"frequency", "symbol_rate", "polarization"};
    static constexpr const char* cable[] = {"frequency", "symbol_rate"};
    static constexpr const char* terr[] = {"centre_frequency"};
    static constexpr const char* atsc[] = {"frequency"};
    switch (kind) {
    case Kind::Satellite:
        return sat;
    case Kind::Cable:
        return cable;
    case Kind::Terrestrial:
        return terr;
    case Kind::Atsc:
        return atsc;
    }
    return {};
}

// Converts a finished section and appends its row. It returns without a row when the system is
// missing, unknown or of another kind, or when a needed value is absent; a bad value on a single
// line costs only that line.
void finish(ImportedTable& t, Section& s) {
    const Line* system = nullptr;
    // No break: with several DELIVERY_SYSTEM lines the last one counts.
    for (const Line& l : s.lines)
        if (sameText(l.key, "DELIVERY_SYSTEM"))
            system = &l;
    if (!system) {
        note(t, s.line, Problem::Missing, "DELIVERY_SYSTEM");
        return;
    }
    const DvbV5System* found = nullptr;
    for (const DvbV5System& d : dvbv5Systems())
        if (sameText(system->value, d.text))
            found = &d;
    if (!found) {
        note(t, system->number, Problem::NoKind, "DELIVERY_SYSTEM", system->value);
        return;
    }
    // The kind is settled here, before the needed values are checked, so even a section that is
    // dropped further down decides it.
    if (!t.kindKnown) {
        t.kind = found->kind;
        t.kindKnown = true;
    } else if (found->kind != t.kind) {
        note(t, system->number, Problem::OtherKind, kindDesc(t.kind).name, kindDesc(found->kind).name);
        return;
    }
    const KindDesc& desc = kindDesc(t.kind);
    // Defaults go in first, so that the values of the section replace them.
    TransponderRow row;
    applyColumnDefaults(desc.transponder, row.ints);
    // What a table lists is meant to be scanned.
    row.ints.set(desc.transponder.activeSlot, 1);
    // An ATSC transponder is ATSC unless it says otherwise; the others name their system.
    if (t.kind != Kind::Atsc || found->system != 0)
        setTransponderAttribute(desc, row, "system", found->system);

    // Set once the section names a PLS code or mode itself; the stream id is then not unpacked.
    bool plsGiven = false;
    for (const Line& l : s.lines) {
        if (&l == system)
            continue;
        if (sameText(l.key, "DELIVERY_SYSTEM"))
            continue; // an earlier one, overridden by the last
        const DvbV5Key* key = findDvbV5Key(t.kind, l.key);
        if (!key) {
            note(t, l.number, Problem::UnknownKey, l.key, l.value);
            continue;
        }
        if (key->conversion == DvbV5Conversion::Code) {
            // Three outcomes: no match is noted, kLeftAbsent writes nothing and is no problem, and
            // any other code is stored.
            const auto code = dvbv5Code(*key, l.value);
            if (!code)
                note(t, l.number, Problem::NoCode, l.key, l.value);
            else if (*code != kLeftAbsent)
                setTransponderAttribute(desc, row, key->attribute, *code);
            if (code && std::string_view(key->attribute) == "pls_mode")
                plsGiven = true;
            continue;
        }
        auto number = wholeNumber(l.value);
        // "No stream" in the Linux DVB API is all bits set; the receiver's "none" is an absent is_id.
        if (number && std::string_view(key->key) == "STREAM_ID" && (*number == -1 || *number == 0xFFFFFFFFLL))
            continue;
        // Hz to kHz, halves away from zero, so that a value written back as kHz * 1000 reads the same.
        if (number && key->conversion == DvbV5Conversion::Thousandth) {
            // The range check comes before the rounding and bounds the result to what an int32_t
            // holds. 113000499 gives 113000 and 113000500 gives 113001; negative values are
            // mirrored.
            const int64_t n = *number;
            if (n > INT32_MAX * 1000LL || n < INT32_MIN * 1000LL)
                number = std::nullopt;
            else
                number = n >= 0 ? (n + 500) / 1000 : -((-n + 500) / 1000);
        }
        // Catches text that is no number, a frequency rejected above and plain numbers too large
        // for the attribute, all under the same note.
        if (!number || *number < INT32_MIN || *number > INT32_MAX) {
            note(t, l.number, Problem::NotNumber, l.key, l.value);
            continue;
        }
        if (std::string_view(key->attribute) == "pls_code")
            plsGiven = true;
        setTransponderAttribute(desc, row, key->attribute, int32_t(*number));
    }
    // The Linux DVB API packs the PLS into a satellite stream id: the id in the low byte, the code
    // above it and the mode in bits 26 and 27.
    if (t.kind == Kind::Satellite && !plsGiven) {
        // For example 67134469 is 5 + 100 * 256 + 1 * 2^26, which gives is_id 5, pls_code 100 and
        // pls_mode 1. An id up to 255 has nothing packed above it and stays as it is.
        const auto id = transponderAttribute(desc, row, "is_id");
        if (id && *id > 255) {
            setTransponderAttribute(desc, row, "is_id", *id & 0xFF);
            setTransponderAttribute(desc, row, "pls_code", (*id >> 8) & 0x3FFFF);
            // Modes 0 to 2 are Root, Gold and Combo; the API has no fourth.
            if (const int32_t mode = (*id >> 26) & 3; mode < 3)
                setTransponderAttribute(desc, row, "pls_mode", mode);
            else
                for (const Line& l : s.lines)
                    if (sameText(l.key, "STREAM_ID"))
                        note(t, l.number, Problem::NoCode, l.key, l.value);
        }
    }
    // Checked on the row rather than the lines, so a needed key whose value was refused counts as
    // missing as well, unless a default filled it.
    for (const char* needed : neededAttributes(t.kind))
        if (!transponderAttribute(desc, row, needed)) {
            // The note names the key as the table writes it, such as SYMBOL_RATE, so the attribute
            // is traced back to its key.
            const DvbV5Key* k = nullptr;
            for (const DvbV5Key& candidate : dvbv5Keys(t.kind))
                if (std::string_view(candidate.attribute) == needed)
                    k = &candidate;
            note(t, s.line, Problem::Missing, k ? k->key : needed);
            return;
        }
    // CHANNEL is the format's generic section name and tells nothing about the transponder, so it
    // does not become a comment.
    if (!s.name.empty() && !sameText(s.name, "CHANNEL"))
        row.comment = asUtf8(s.name);
    t.rows.push_back(std::move(row));
}

} // namespace

ImportedTable readDvbV5(std::string_view text, const std::string& source) {
    ImportedTable t;
    t.source = source;
    std::optional<Section> open;
    long number = 0;
    size_t at = 0;
    // The bound is inclusive so that a last line without a line end is read; at then becomes size
    // + 1, which ends the loop. A text ending in a line end gives one more empty line, which is
    // skipped.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        // The comment is cut before the line is examined, so a # also ends a value or a section
        // name.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = trim(line);
        if (line.empty())
            continue;
        if (line.front() == '[') {
            if (open)
                finish(t, *open);
            open.emplace();
            open->line = number;
            // Without a closing bracket the rest of the line is the name; with one, whatever
            // follows the bracket is ignored.
            const size_t close = line.find(']');
            open->name =
                std::string(trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
            continue;
        }
        // Splits at the first equals sign; any later one stays part of the value.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            note(t, number, Problem::NotTransponder, {}, asUtf8(line));
            continue;
        }
        Line l{number, asUtf8(trim(line.substr(0, eq))), asUtf8(trim(line.substr(eq + 1)))};
        // A key before the first header belongs to no transponder, so it is noted and dropped.
        if (!open) {
            note(t, number, Problem::NotTransponderKey, l.key, l.value);
            continue;
        }
        open->lines.push_back(std::move(l));
    }
    // No header follows the last section, so it has to be finished here.
    if (open)
        finish(t, *open);
    // A section's notes come when it ends; the user reads them in the order of the lines.
    std::stable_sort(t.notes.begin(), t.notes.end(),
                     [](const ImportNote& a, const ImportNote& b) { return a.line < b.line; });
    return t;
}

ImportedTable readDvbV5File(const std::string& path) {
    return readDvbV5(readTableFile(path), baseName(path));
}

// Tests what stands between the line's start and each equals sign. A commented-out
// "#DELIVERY_SYSTEM=" does not match, because the # remains part of the compared text.
bool looksLikeDvbV5(std::string_view text) {
    size_t at = 0;
    while ((at = text.find('=', at)) != std::string_view::npos) {
        size_t start = text.rfind('\n', at);
        start = start == std::string_view::npos ? 0 : start + 1;
        if (sameText(trim(text.substr(start, at - start)), "DELIVERY_SYSTEM"))
            return true;
        ++at;
    }
    return false;
}

} // namespace velmora
