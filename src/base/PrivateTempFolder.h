#pragma once

#include <string>

namespace velmora {

// A new folder in the system's temporary folder that only this user can enter, removed with
// everything in it when the object goes. Files put there cannot collide with or replace any
// existing file. While the object lives it holds a lock on a file in the folder, so that a later
// start can tell a folder in use from one a killed run left behind.
class PrivateTempFolder {
public:
    // Throws FileError when the folder cannot be created.
    PrivateTempFolder();
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    const std::string& path() const { return m_path; }

    // Removes the folders of earlier runs that died (kill -9, a crash, a power cut) with what they
    // held, a half-unpacked archive entry of hundreds of megabytes say: the user's own folders of
    // this program whose lock nobody holds. A folder without a lock file (one a run made just now
    // and has not locked yet, or an older version's) goes only once it is an hour old. Returns
    // how many folders went. The programs call it at their start.
    static int removeAbandoned();
    // The same in another folder than the system's temporary folder (for tests).
    static int removeAbandoned(const std::string& base);

private:
    std::string m_path;
    int m_lock = -1;
};

} // namespace velmora
