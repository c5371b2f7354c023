/*
 * Works out which satellite positions the tuners in a receiver's settings text are set up for.
 * tunerSatellites first gathers the lines into one key map per tuner, with keys in lower case and
 * the optional level removed, because resolve looks keys up in that form. Resolving starts after
 * the whole text is gathered, since a tuner may borrow the satellites of one that appears later.
 * Lines and values that do not parse are passed over, so broken input shrinks the result rather
 * than failing.
 */
#include "exchange/ReceiverTuners.h"

#include <cctype>
#include <charconv>
#include <map>
#include <optional>

namespace velmora {

namespace {

using Keys = std::map<std::string, std::string>; // lower-case key below the tuner -> value

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The whole view must be one decimal int: "12a", a leading blank, an empty view and a value too
// large for int give nothing.
std::optional<int> number(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// The receiver counts positions 0 to 3599 eastwards; the tuning files write west as negative.
std::optional<int32_t> position(std::string_view value) {
    const auto p = number(trim(value));
    if (!p || *p < 0 || *p >= 3600)
        return std::nullopt;
    // 3300 becomes -300, which is 30.0W; exactly 1800 stays positive.
    return *p > 1800 ? *p - 3600 : *p;
}

void addList(std::string_view list, std::set<int32_t>& out) {
    size_t at = 0;
    while (at < list.size()) {
        const size_t next = list.find_first_of(",[] ", at);
        const std::string_view part = list.substr(at, next == std::string_view::npos ? list.npos : next - at);
        // Neighbouring separators, as in "[192, 130]", leave empty parts, which position refuses,
        // so they need no case of their own.
        if (const auto p = position(part))
            out.insert(*p);
        if (next == std::string_view::npos)
            break;
        at = next + 1;
    }
}

std::string valueOf(const Keys& keys, const std::string& key, const std::string& fallback = {}) {
    const auto it = keys.find(key);
    return it == keys.end() ? fallback : it->second;
}

// Follows one tuner's mode and adds what it finds to out and positions. visited is passed by value
// and holds the tuners on the current path, so two tuners that point at each other stop at the
// second visit instead of recursing forever.
void resolve(const std::map<int, Keys>& tuners, int tuner, std::set<int> visited, TunerSatellites& out,
             std::set<int32_t>& positions) {
    const auto it = tuners.find(tuner);
    if (it == tuners.end() || !visited.insert(tuner).second)
        return;
    const Keys& keys = it->second;
    const std::string mode = lower(valueOf(keys, "configmode", "simple"));
    if (mode == "equal" || mode == "loopthrough" || mode == "satposdepends") {
        if (const auto other = number(valueOf(keys, "connectedto")))
            resolve(tuners, *other, visited, out, positions);
        return;
    }
    if (mode == "simple") {
        const std::string diseqc = lower(valueOf(keys, "diseqcmode", "diseqc_a_b"));
        if (diseqc == "positioner") {
            out.everySatellite = true;
            return;
        }
        if (diseqc == "positioner_select") {
            addList(valueOf(keys, "usersatelliteslist"), positions);
            return;
        }
        const char* ports = diseqc == "single"                                    ? "a"
                            : diseqc == "diseqc_a_b_c_d"                          ? "abcd"
                            : diseqc == "toneburst_a_b" || diseqc == "diseqc_a_b" ? "ab"
                                                                                  : "";
        // An unset port reads as an empty string and, like a number from 3600 up, adds no
        // position.
        for (const char* p = ports; *p; ++p)
            if (const auto pos = position(valueOf(keys, std::string("diseqc") + *p)))
                positions.insert(*pos);
        return;
    }
    if (mode != "advanced")
        return;
    // The prefix is 13 characters and the suffix 4, so 18 is the shortest key with something
    // between them; this keeps the length passed to substr below at least 1.
    for (const auto& [key, value] : keys) {
        // advanced.sat.<pos>.lnb
        if (key.rfind("advanced.sat.", 0) != 0 || key.size() < 18 ||
            key.compare(key.size() - 4, 4, ".lnb") != 0)
            continue;
        const auto lnb = number(trim(value));
        const auto pos = number(std::string_view(key).substr(13, key.size() - 13 - 4));
        if (!lnb || *lnb == 0 || !pos)
            continue;
        if (*pos >= 3601 && *pos <= 3604)
            out.everySatellite = true;
        else if (*pos == 3605 || *pos == 3606)
            addList(valueOf(keys, "advanced.sat." + std::to_string(*pos) + ".usersatelliteslist"), positions);
        else if (*pos == 3607) {
            // The connected tuner's satellites are added to this tuner's own, and the loop goes
            // on.
            if (const auto other = number(valueOf(keys, "connectedto")))
                resolve(tuners, *other, visited, out, positions);
        } else if (const auto p = position(std::to_string(*pos)))
            positions.insert(*p);
    }
}

} // namespace

TunerSatellites tunerSatellites(std::string_view settingsText) {
    std::map<int, Keys> tuners;
    size_t at = 0;
    while (at < settingsText.size()) {
        size_t end = settingsText.find('\n', at);
        if (end == std::string_view::npos)
            end = settingsText.size();
        const std::string_view line = trim(settingsText.substr(at, end - at));
        at = end + 1;
        constexpr std::string_view prefix = "config.nims.";
        if (line.size() <= prefix.size() || lower(line.substr(0, prefix.size())) != prefix)
            continue;
        const std::string_view rest = line.substr(prefix.size());
        // The first dot must come before the equals sign; a dot found only in the value means the
        // line has no key below the tuner.
        const size_t dot = rest.find('.');
        const size_t eq = rest.find('=');
        if (dot == std::string_view::npos || eq == std::string_view::npos || eq < dot)
            continue;
        const auto tuner = number(rest.substr(0, dot));
        if (!tuner || *tuner < 0 || *tuner > 63)
            continue;
        std::string key = lower(trim(rest.substr(dot + 1, eq - dot - 1)));
        // Both layouts end up under one key, so "dvbs.configmode" and "configmode" are the same
        // entry and the later line wins.
        if (key.rfind("dvbs.", 0) == 0)
            key.erase(0, 5);
        tuners[*tuner][key] = std::string(trim(rest.substr(eq + 1)));
    }
    TunerSatellites out;
    for (const auto& [tuner, keys] : tuners) {
        std::set<int32_t> positions;
        // The flag is cleared for each tuner so that its own contribution decides whether it is
        // listed; the earlier result is merged back below.
        const bool everyBefore = out.everySatellite;
        out.everySatellite = false;
        resolve(tuners, tuner, {}, out, positions);
        if (!positions.empty() || out.everySatellite)
            out.tuners.push_back(tuner);
        out.everySatellite = out.everySatellite || everyBefore;
        out.positions.insert(positions.begin(), positions.end());
    }
    return out;
}

} // namespace velmora
