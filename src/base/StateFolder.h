#pragma once

#include <filesystem>

namespace velmora {

// The folder for what the program keeps between runs that is neither settings nor data the user
// opens: receiver backups, the program's own list of SSH host keys, work files.
// $XDG_STATE_HOME/velmora when XDG_STATE_HOME is an absolute path, else ~/.local/state/velmora.
// Read anew on every call; nothing is created.
std::filesystem::path userStateFolder();

} // namespace velmora
