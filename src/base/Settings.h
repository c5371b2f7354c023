#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

// Section and key names of Velmora.ini, with the defaults of the keys that are not connection values.
namespace ini {
inline constexpr std::string_view kConnection = "Connection";
inline constexpr std::string_view kIp = "IP";
inline constexpr std::string_view kUser = "User";
inline constexpr std::string_view kPass = "Pass";
inline constexpr std::string_view kPathSatellites = "PathSatellites";
inline constexpr std::string_view kPathSettings = "PathSettings";
inline constexpr std::string_view kSavePass = "SavePass";
// Ports of the receiver's services; read only, for a receiver (or a test peer) on other ports.
inline constexpr std::string_view kFtpPort = "FtpPort";
inline constexpr std::string_view kTelnetPort = "TelnetPort";
// How the receiver is reached and restarted, chosen on the Receiver page.
inline constexpr std::string_view kTransport = "Transport";       // ftp | ssh
inline constexpr std::string_view kSshPort = "SshPort";           // 22
inline constexpr std::string_view kRestart = "Restart";           // reboot | software | reload | none
inline constexpr std::string_view kWebPort = "WebPort";           // 80
inline constexpr std::string_view kTuningFolder = "TuningFolder"; // automatic | fixed (PathSatellites)

inline constexpr std::string_view kGlobal = "Global";
inline constexpr std::string_view kTextCode = "TextCode";
inline constexpr std::string_view kLanguage = "Language";
// The folder of the last tuning file opened or saved, where the file dialogs start next time.
inline constexpr std::string_view kLastFolder = "LastFolder";
// The recently opened tuning files and archives, newest first, as File1 to File8.
inline constexpr std::string_view kRecentFiles = "RecentFiles";

inline constexpr std::string_view kDefaultTextCode = "UTF-8";
inline constexpr int kDefaultLanguage = 0;
} // namespace ini

// The INI settings file. Nothing is cached: every read opens the file, takes one key and lets it go,
// and every write rewrites the file at once, so each change is on disk before the caller goes on and
// a change made by another copy of the program is seen by the next read.
//
// Section and key names match without regard to letter case. A missing file, section or key reads as
// the default given; so does a file that cannot be read, one that is not a regular file (a pipe, a
// device) and one larger than kMaxSettingsBytes. Writing keeps every other section and key.
class Settings {
public:
    static constexpr size_t kMaxSettingsBytes = size_t(1) << 20;

    explicit Settings(std::filesystem::path path);
    // A settings file with a second file that stands in for it while it does not exist: reads take
    // the stand-in, and the first write starts from the stand-in's keys (the stand-in is never
    // written). Used for the Velmora.ini of a read-only program folder.
    Settings(std::filesystem::path path, std::filesystem::path standIn);

    const std::filesystem::path& path() const { return m_path; }

    // The key's text; a key present with an empty value reads as the empty text.
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // A decimal integer, or hexadecimal after "0x" or "$", with an optional sign, within 32 bits.
    // Anything else, the empty value included, reads as the default.
    int readInt(std::string_view section, std::string_view key, int fallback) const;
    // Read as an integer: any value other than 0 is true.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;

    // Writing replaces the file through a temporary file in the same folder, so the file is never
    // left half-written. Throws FileError naming the file when it cannot be written, or when the
    // existing file cannot be read (rewriting it would lose its other keys). A value holding a line
    // break is refused with VelmoraError, since it would break the line layout of the file.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, int value);
    // Written as "1" or "0".
    void writeBool(std::string_view section, std::string_view key, bool value);

private:
    // The path whose content counts: the file itself, or the stand-in while the file does not exist.
    const std::filesystem::path& sourcePath() const;

    std::filesystem::path m_path;
    std::filesystem::path m_standIn;
};

} // namespace velmora
