#pragma once

#include <string>

namespace velmora {

// A new folder in the system's temporary folder that only this user can enter, removed with
// everything in it when the object goes. Files put there cannot collide with or replace any
// existing file.
class PrivateTempFolder {
public:
    // Throws FileError when the folder cannot be created.
    PrivateTempFolder();
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace velmora
