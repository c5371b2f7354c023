#include "base/ProgramFolder.h"

#include "base/BuildConfig.h"

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace velmora {

namespace fs = std::filesystem;

namespace {

const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to empty text counts as unset, so callers need only one null test.
    return value && *value ? value : nullptr;
}

fs::path homeFolder() {
    if (const char* home = nonEmptyEnv("HOME"))
        return home;
    // The entry belongs to the C library and a later lookup may overwrite it; returning a path
    // copies the text.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return fs::temp_directory_path();
}

} // namespace

ProgramFolder::ProgramFolder() {
    if (const char* home = nonEmptyEnv("VELMORA_HOME")) {
        // A folder named explicitly is the whole program folder: data files are looked for there
        // only, so that a program (or a test) pointed at a folder never picks up files installed
        // somewhere else.
        // Made absolute at once, so that a later change of the working folder moves nothing.
        std::error_code ec;
        m_folder = fs::absolute(home, ec);
        if (ec)
            m_folder = home;
    } else {
        m_folder = executableFolder();
        // Installed as <prefix>/bin/velmora, the data lies in <prefix>/share/velmora.
        m_dataFallbacks.push_back((m_folder / VELMORA_DATADIR_FROM_BINDIR).lexically_normal());
        const fs::path installed = VELMORA_INSTALL_DATADIR;
        if (installed != m_dataFallbacks.front())
            m_dataFallbacks.push_back(installed);
    }
    m_userConfigFolder = defaultUserConfigFolder();
    m_userStateFolder = defaultUserStateFolder();
    if (isInstalledLayout(m_folder, m_dataFallbacks))
        m_isWritable = [](const fs::path&) { return false; };
    else
        m_isWritable = &ProgramFolder::canCreateFilesIn;
}

ProgramFolder::ProgramFolder(fs::path folder, std::vector<fs::path> dataFallbacks, fs::path userConfigFolder,
                             WritableCheck isWritable, fs::path userStateFolder)
    : m_folder(std::move(folder)), m_dataFallbacks(std::move(dataFallbacks)),
      m_userConfigFolder(std::move(userConfigFolder)), m_isWritable(std::move(isWritable)),
      m_userStateFolder(std::move(userStateFolder)) {
    if (!m_isWritable)
        m_isWritable = &ProgramFolder::canCreateFilesIn;
    if (m_userStateFolder.empty())
        m_userStateFolder = m_userConfigFolder;
}

fs::path ProgramFolder::dataFile(std::string_view name) const {
    const fs::path own = m_folder / name;
    std::error_code ec;
    if (fs::exists(own, ec))
        return own;
    for (const fs::path& folder : m_dataFallbacks) {
        const fs::path candidate = folder / name;
        if (fs::exists(candidate, ec))
            return candidate;
    }
    return own;
}

fs::path ProgramFolder::workFile(std::string_view name) const {
    if (m_isWritable(m_folder))
        return m_folder / name;
    std::error_code ec;
    fs::create_directories(m_userStateFolder, ec);
    const fs::path path = m_userStateFolder / name;
    const fs::path old = m_userConfigFolder / name;
    // Older versions kept the work files among the settings. A leftover is moved once; where the
    // two folders lie on different file systems it is left, as a work file is written anew anyway.
    if (old != path && !fs::exists(fs::symlink_status(path, ec)) &&
        fs::is_regular_file(fs::symlink_status(old, ec)))
        fs::rename(old, path, ec);
    return path;
}

fs::path ProgramFolder::settingsPath() const {
    if (m_isWritable(m_folder))
        return m_folder / "Velmora.ini";
    std::error_code ec;
    fs::create_directories(m_userConfigFolder, ec);
    return m_userConfigFolder / "Velmora.ini";
}

Settings ProgramFolder::settings() const {
    fs::path path = settingsPath();
    const fs::path own = m_folder / "Velmora.ini";
    if (path == own)
        return Settings(std::move(path));
    return Settings(std::move(path), own);
}

bool ProgramFolder::isInstalledLayout(const fs::path& folder, const std::vector<fs::path>& dataFolders) {
    std::error_code ec;
    if (fs::exists(folder / "Languages.xml", ec))
        return false;
    for (const fs::path& data : dataFolders)
        if (fs::exists(data / "Languages.xml", ec))
            return true;
    return false;
}

fs::path ProgramFolder::executableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return exe.parent_path();
    // Without /proc the working folder is the best guess left.
    return fs::current_path(ec);
}

fs::path ProgramFolder::defaultUserConfigFolder() {
    // A relative value is ignored, as it would depend on the working folder.
    if (const char* config = nonEmptyEnv("XDG_CONFIG_HOME"); config && fs::path(config).is_absolute())
        return fs::path(config) / "velmora";
    return homeFolder() / ".config" / "velmora";
}

fs::path ProgramFolder::defaultUserStateFolder() {
    if (const char* state = nonEmptyEnv("XDG_STATE_HOME"); state && fs::path(state).is_absolute())
        return fs::path(state) / "velmora";
    return homeFolder() / ".local" / "state" / "velmora";
}

bool ProgramFolder::canCreateFilesIn(const fs::path& folder) {
    static std::atomic<unsigned> counter{0};
    // The process number separates running copies and the atomic counter separates calls within
    // one: process 4711 tries ".velmora-probe-4711-0", then "-1".
    const fs::path probe =
        folder / (".velmora-probe-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // O_EXCL makes an existing name fail, so the unlink below removes only a file created here.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

} // namespace velmora
