#include "base/Settings.h"

#include "base/Errors.h"
#include "base/IntegerText.h"
#include "base/SafeFile.h"

// Only the byte-string variant is used: the file is read and written as the bytes it holds. Debian's
// package lacks the header the wide-character converters would need, and keeps the template bodies
// behind SI_IMPLEMENTATION; compiling them here keeps the library header-only for us.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace fs = std::filesystem;

namespace {

// The whole file as it is on disk, nothing when it does not exist, or why it exists but cannot be
// read.
struct FileContents {
    std::optional<std::string> data;
    std::string error;
};

// Only a regular file of at most kMaxSettingsBytes is read: a settings file linked to /dev/zero
// would never end, and a pipe would stop the program before its window shows.
FileContents readWhole(const fs::path& path) {
    FileContents result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            result.error = std::strerror(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.error = "it is not a regular file";
        ::close(fd);
        return result;
    }
    std::string data;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.error = std::strerror(errno);
            ::close(fd);
            return result;
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
        if (data.size() > Settings::kMaxSettingsBytes) {
            result.error = "it is larger than " + std::to_string(Settings::kMaxSettingsBytes >> 20) + " MB";
            ::close(fd);
            return result;
        }
    }
    ::close(fd);
    result.data = std::move(data);
    return result;
}

// Windows-profile behaviour: names without regard to case, the first of two equal keys counts, and
// the file keeps the "key=value" layout without blanks around "=".
void prepare(CSimpleIniA& ini) {
    ini.SetMultiKey(true);
    ini.SetSpaces(false);
}

// The settings as far as they can be read; unreadable files read as empty.
void loadForReading(const fs::path& path, CSimpleIniA& ini) {
    prepare(ini);
    const FileContents contents = readWhole(path);
    if (contents.data)
        ini.LoadData(contents.data->data(), contents.data->size());
}

std::string readError(const fs::path& path, const std::string& error) {
    return "Cannot read the settings file " + path.string() + ": " + error + ". It was left unchanged.";
}

std::string writeError(const fs::path& path, int error) {
    return "Cannot write the settings file " + path.string() + ": " + std::strerror(error);
}

} // namespace

Settings::Settings(fs::path path) : m_path(std::move(path)) {}

Settings::Settings(fs::path path, fs::path standIn)
    : m_path(std::move(path)), m_standIn(std::move(standIn)) {}

const fs::path& Settings::sourcePath() const {
    if (m_standIn.empty())
        return m_path;
    // Only a file that is really absent hands over; one that exists but cannot be read is reported.
    struct stat info;
    if (::lstat(m_path.c_str(), &info) == 0 || errno != ENOENT)
        return m_path;
    return m_standIn;
}

std::string Settings::readString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
    CSimpleIniA ini;
    loadForReading(sourcePath(), ini);
    const char* value = ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    return value ? std::string(value) : std::string(fallback);
}

int Settings::readInt(std::string_view section, std::string_view key, int fallback) const {
    CSimpleIniA ini;
    loadForReading(sourcePath(), ini);
    const char* value = ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    if (!value)
        return fallback;
    return parseInt32(value, IntegerForms::DecimalOrHex).value_or(fallback);
}

bool Settings::readBool(std::string_view section, std::string_view key, bool fallback) const {
    return readInt(section, key, fallback ? 1 : 0) != 0;
}

void Settings::writeString(std::string_view section, std::string_view key, std::string_view value) {
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw VelmoraError("The value for " + std::string(key) + " cannot be stored in the settings file " +
                           m_path.string() + " because it holds a line break.");

    CSimpleIniA ini;
    prepare(ini);
    const fs::path& source = sourcePath();
    const FileContents contents = readWhole(source);
    // An unreadable stand-in only means starting afresh: it is never written, so nothing is lost.
    if (!contents.error.empty() && source == m_path)
        throw FileError(readError(source, contents.error));
    if (contents.data && ini.LoadData(contents.data->data(), contents.data->size()) < 0)
        throw FileError(readError(source, std::strerror(EIO)));

    const std::string sectionName(section), keyName(key), text(value);
    // A value the file already holds is not written again: every open stores the encoding, and a
    // save of the whole file (with its flush to disk) would only cost time.
    if (source == m_path && contents.data) {
        const char* current = ini.GetValue(sectionName.c_str(), keyName.c_str(), nullptr);
        if (current && text == current)
            return;
    }
    if (ini.SetValue(sectionName.c_str(), keyName.c_str(), text.c_str(), nullptr, true) < 0)
        throw FileError(writeError(m_path, ENOMEM));
    std::string data;
    // A file that started with a byte order mark keeps it.
    if (ini.Save(data, ini.IsUnicode()) < 0)
        throw FileError(writeError(m_path, ENOMEM));
    writeFileAtomically(m_path.string(), data);
}

void Settings::writeInt(std::string_view section, std::string_view key, int value) {
    writeString(section, key, std::to_string(value));
}

void Settings::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

} // namespace velmora
