#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

// Copies of the receiver's tuning files taken just before an upload replaces them, so that a
// list the user regrets can be put back. One folder holds them all, named
// "<receiver>_<file>_<YYYY-MM-DD_HH-MM-SS>.xml"; only the newest kKept of each receiver and file
// stay.
class ReceiverBackups {
public:
    static constexpr std::size_t kKept = 20;

    explicit ReceiverBackups(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    const std::filesystem::path& folder() const { return m_folder; }

    // Writes bytes as the copy of remoteFile ("satellites.xml") of receiver (see receiverName),
    // taken at when, then removes the oldest copies of that receiver and file beyond kKept. Returns the
    // path written. Throws FileError when the folder or the file cannot be written.
    std::filesystem::path keep(const std::string& receiver, const std::string& remoteFile,
                               const std::string& bytes, std::chrono::system_clock::time_point when) const;
    // The copies of one receiver, oldest first; with remoteFile only those of that file.
    std::vector<std::filesystem::path> copies(const std::string& receiver,
                                              const std::string& remoteFile = {}) const;

    // The receiver's part of a copy's name: the host, and the port of the file transfer when it is
    // not one of the usual ones (21 for FTP, 22 for SSH).
    static std::string receiverName(const std::string& host, int ftpPort);

private:
    std::filesystem::path m_folder;
};

} // namespace velmora
