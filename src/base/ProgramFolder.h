#pragma once

#include "base/Settings.h"

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace velmora {

// Knows where the program's own files are: the data it reads (Explanation.xml, Languages.xml, Doc/...)
// and the files it writes (Velmora.ini, Temp.tmp, settings.tmp).
//
// The program folder is the folder named by the environment variable VELMORA_HOME when that is set
// and not empty, else the folder of the running executable. Paths are built anew on every call, so a
// change of the environment is seen at once.
//
// A portable copy (the executable beside its data files) writes beside itself while it can. An
// installed program (the executable in <prefix>/bin, its data in <prefix>/share/velmora) never writes
// into the installation, even where it could as root: its settings go to the user's configuration
// folder, its work files to the user's state folder.
class ProgramFolder {
public:
    // Tells whether files can be created in a folder.
    using WritableCheck = std::function<bool(const std::filesystem::path& folder)>;

    // The program folder and the fallbacks taken from the environment and the executable's place.
    ProgramFolder();
    // Everything given: the program folder, the folders searched for data files after it (in order),
    // the folder for the settings when the program folder is not writable, the writability test, and
    // the folder for work files then (the settings' folder when empty).
    ProgramFolder(std::filesystem::path folder, std::vector<std::filesystem::path> dataFallbacks,
                  std::filesystem::path userConfigFolder, WritableCheck isWritable,
                  std::filesystem::path userStateFolder = {});

    const std::filesystem::path& folder() const { return m_folder; }

    // A data file the program reads: in the program folder when it is there, else in the first fallback
    // folder that holds it. When none holds it, the path in the program folder, so that a message about
    // the missing file names the place where the program expects it.
    std::filesystem::path dataFile(std::string_view name) const;

    // A work file the program writes (Temp.tmp, settings.tmp of the transfers): beside the program
    // when the program folder is writable, else in the user's state folder, which is created when it
    // does not exist yet. A file of that name that older versions left in the configuration folder
    // is moved there the first time. When the folder cannot be created the path in it is still
    // returned and the write itself reports the failure.
    std::filesystem::path workFile(std::string_view name) const;

    // The settings file, Velmora.ini: beside the program when the program folder is writable, else
    // in the user's configuration folder (created when missing).
    std::filesystem::path settingsPath() const;
    // The settings file to read and write. When written files go to the user's configuration folder
    // and no settings file is there yet, a Velmora.ini in the program folder (a portable copy on a
    // read-only medium, an older install) is read, and the first write starts from its content.
    Settings settings() const;

    // The folder of the running executable.
    static std::filesystem::path executableFolder();
    // $XDG_CONFIG_HOME/velmora when XDG_CONFIG_HOME is an absolute path, else ~/.config/velmora.
    static std::filesystem::path defaultUserConfigFolder();
    // The folder of what the program keeps between runs without it being a setting (work files of
    // transfers, the receiver backups): $XDG_STATE_HOME/velmora when XDG_STATE_HOME is an absolute
    // path, else ~/.local/state/velmora. It is not created here.
    static std::filesystem::path defaultUserStateFolder();
    // True when a file can really be created in the folder. It tries, instead of looking at permission
    // bits, because a read-only mount or a folder that does not exist refuses even a privileged user.
    static bool canCreateFilesIn(const std::filesystem::path& folder);
    // True for the installed layout: the folder holds no Languages.xml of its own, while one of the
    // data folders does.
    static bool isInstalledLayout(const std::filesystem::path& folder,
                                  const std::vector<std::filesystem::path>& dataFolders);

private:
    std::filesystem::path m_folder;
    std::vector<std::filesystem::path> m_dataFallbacks;
    std::filesystem::path m_userConfigFolder;
    WritableCheck m_isWritable;
    std::filesystem::path m_userStateFolder;
};

} // namespace velmora
