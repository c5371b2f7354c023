/*
 * Reads long folder listings into entries, and takes remote paths apart or joins them. The parser
 * cuts a line into eight fields and a name; the permission field first decides whether the line
 * describes an entry at all and later supplies its mode. The path helpers work on the text alone
 * and ask no server. Nothing here keeps state between calls.
 */
#include "receiver/ReceiverTransport.h"

#include <cctype>
#include <sstream>

namespace velmora {

namespace {

// "rwxr-xr-x" as bits; an s or t counts as x plus its own bit.
unsigned modeOf(std::string_view perms) {
    if (perms.size() < 10)
        return 0;
    unsigned mode = 0;
    static const unsigned bits[9] = {0400, 0200, 0100, 040, 020, 010, 04, 02, 01};
    for (int i = 0; i < 9; ++i) {
        const char c = perms[static_cast<size_t>(i) + 1];
        // S and T mark a special bit without execute, so they leave the x bit clear: "-rwSr--r--"
        // gives 0644 plus 04000, that is 04644.
        if (c != '-' && c != 'S' && c != 'T')
            mode |= bits[i];
    }
    if (perms[3] == 's' || perms[3] == 'S')
        mode |= 04000;
    if (perms[6] == 's' || perms[6] == 'S')
        mode |= 02000;
    if (perms[9] == 't' || perms[9] == 'T')
        mode |= 01000;
    return mode;
}

bool isPermissions(std::string_view word) {
    // The length is tested first, so word[0] and the loop up to index 9 stay inside the word. A
    // longer word passes, for example one with a "+" after the bits.
    if (word.size() < 10 || std::string_view("-dlcbps").find(word[0]) == std::string_view::npos)
        return false;
    for (size_t i = 1; i < 10; ++i)
        if (std::string_view("rwxsStT-").find(word[i]) == std::string_view::npos)
            return false;
    return true;
}

} // namespace

std::vector<RemoteEntry> parseLongListing(std::string_view listing) {
    std::vector<RemoteEntry> entries;
    size_t lineStart = 0;
    while (lineStart < listing.size()) {
        size_t lineEnd = listing.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = listing.size();
        std::string_view line = listing.substr(lineStart, lineEnd - lineStart);
        // Without a final line break this lands one past the end, which also ends the loop.
        lineStart = lineEnd + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Eight fields (permissions, links, owner, group, size, month, day, time or year), then the
        // name, which may hold blanks of its own.
        size_t at = 0;
        std::string_view fields[8];
        bool complete = true;
        for (auto& field : fields) {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
                ++at;
            const size_t start = at;
            while (at < line.size() && line[at] != ' ' && line[at] != '\t')
                ++at;
            // A blank line or "total 12" runs out of fields here and is skipped as a whole.
            if (start == at) {
                complete = false;
                break;
            }
            field = line.substr(start, at - start);
        }
        if (!complete || !isPermissions(fields[0]) || at >= line.size())
            continue;
        ++at; // the one blank before the name
        while (at < line.size() && line[at] == ' ')
            ++at;
        RemoteEntry e;
        e.name = std::string(line.substr(at));
        if (fields[0][0] == 'l') {
            // A link is listed as "name -> target"; the entry keeps the part before the arrow.
            const size_t arrow = e.name.find(" -> ");
            if (arrow != std::string::npos)
                e.name.resize(arrow);
        }
        if (e.name.empty() || e.name == "." || e.name == "..")
            continue;
        e.isFile = fields[0][0] == '-' || fields[0][0] == 'l';
        e.mode = modeOf(fields[0]);
        std::uint64_t size = 0;
        bool digits = !fields[4].empty();
        for (char c : fields[4]) {
            // The limit is tested before the multiplication, so size * 10 + 9 cannot wrap. A
            // device's "8," fails as a non-digit, and its line is dropped.
            if (!std::isdigit(static_cast<unsigned char>(c)) || size > (UINT64_MAX - 9) / 10) {
                digits = false;
                break;
            }
            size = size * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (!digits)
            continue;
        e.size = size;
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string remoteFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string remoteNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string remotePath(const std::string& folder, const std::string& name) {
    std::string f = folder;
    // Stopping at one character keeps the root: "/" and "a" give "/a", "/etc//" and "a" give
    // "/etc/a".
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    if (f.empty())
        return name;
    return f == "/" ? "/" + name : f + "/" + name;
}

} // namespace velmora
