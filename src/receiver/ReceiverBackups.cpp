/*
 * Writes a dated copy of a receiver's file into one folder, lists such copies by age and removes
 * the oldest above a limit. The file name is the only record: keep() builds it from receiver, file
 * and time, and copies() finds it again by its prefix and orders it by the time stamp inside. A
 * change to the name's layout must therefore be made in the prefix, the stamp and its pattern
 * together.
 */
#include "receiver/ReceiverBackups.h"

#include "base/Errors.h"
#include "base/SafeFile.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr size_t kStampSize = 19; // YYYY-MM-DD_HH-MM-SS

std::string stamp(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

bool isStampAt(const std::string& text, size_t at) {
    static const char pattern[] = "dddd-dd-dd_dd-dd-dd";
    if (at + kStampSize > text.size())
        return false;
    for (size_t i = 0; i < kStampSize; ++i) {
        const char c = text[at + i];
        if (pattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != pattern[i])
            return false;
    }
    return true;
}

// The time part of a copy's name (with its "-2" when there is one), by which the copies of
// different files of one receiver sort together.
std::string stampOf(const fs::path& copy) {
    // Tries the rightmost position first, so digits in the host or file part do not win over the
    // stamp. For box_satellites_2024-01-02_03-04-05-2 the result is 2024-01-02_03-04-05-2; a name
    // without a stamp sorts by its whole stem.
    const std::string stem = copy.stem().string();
    for (size_t at = stem.size() >= kStampSize ? stem.size() - kStampSize + 1 : 0; at-- > 0;)
        if (isStampAt(stem, at))
            return stem.substr(at);
    return stem;
}

} // namespace

std::string ReceiverBackups::receiverName(const std::string& host, int ftpPort) {
    std::string name;
    // An underscore becomes '-', as in my_box to my-box, so the first underscore in a copy's name
    // ends the receiver part.
    for (char c : host)
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '-';
    if (ftpPort != 21 && ftpPort != 22)
        name += "-" + std::to_string(ftpPort);
    return name;
}

std::vector<fs::path> ReceiverBackups::copies(const std::string& receiver,
                                              const std::string& remoteFile) const {
    const std::string prefix =
        receiver + "_" + (remoteFile.empty() ? std::string() : fs::path(remoteFile).stem().string() + "_");
    std::vector<fs::path> found;
    std::error_code ec;
    // A folder that does not exist yet sets ec at once, so the result is an empty list and not an
    // exception.
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.rfind(prefix, 0) == 0 && it->path().extension() == ".xml")
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        const std::string sa = stampOf(a), sb = stampOf(b);
        return sa != sb ? sa < sb : a.filename() < b.filename();
    });
    return found;
}

fs::path ReceiverBackups::keep(const std::string& receiver, const std::string& remoteFile,
                               const std::string& bytes, std::chrono::system_clock::time_point when) const {
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    if (ec)
        throw FileError("Cannot create the folder " + m_folder.string() + ": " + ec.message());
    const std::string file = fs::path(remoteFile).stem().string();
    const std::string base = receiver + "_" + file + "_" + stamp(when);
    // Two uploads within one second keep both copies.
    fs::path path = m_folder / (base + ".xml");
    for (int n = 2; fs::exists(path, ec); ++n)
        path = m_folder / (base + "-" + std::to_string(n) + ".xml");
    writeFileAtomically(path.string(), bytes);
    std::vector<fs::path> all = copies(receiver, remoteFile);
    // With 21 copies only i = 0 passes, as 0 + 20 < 21; with 20 or fewer none does. Adding on the
    // left avoids the unsigned wrap of size() - kKept for a short list.
    for (size_t i = 0; i + kKept < all.size(); ++i)
        fs::remove(all[i], ec);
    return path;
}

} // namespace velmora
