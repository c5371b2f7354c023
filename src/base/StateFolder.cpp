#include "base/StateFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace velmora {

namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return std::filesystem::temp_directory_path();
}

} // namespace

std::filesystem::path userStateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value is invalid by the XDG rules and is ignored.
    if (state && *state && std::filesystem::path(state).is_absolute())
        return std::filesystem::path(state) / "velmora";
    return homeFolder() / ".local" / "state" / "velmora";
}

} // namespace velmora
