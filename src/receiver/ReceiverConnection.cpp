/*
 * Translates the transport and restart choices to their text names and back. Parsing is
 * case-sensitive and leaves the output argument untouched when it returns false, so a default set
 * by the caller survives.
 */
#include "receiver/ReceiverConnection.h"

namespace velmora {

const char* transportName(TransportKind kind) {
    return kind == TransportKind::Ssh ? "ssh" : "ftp";
}

bool parseTransport(const std::string& text, TransportKind& kind) {
    if (text == "ftp")
        kind = TransportKind::FtpTelnet;
    else if (text == "ssh")
        kind = TransportKind::Ssh;
    else
        return false;
    return true;
}

const char* restartName(RestartMode mode) {
    switch (mode) {
    case RestartMode::Reboot:
        return "reboot";
    case RestartMode::Software:
        return "software";
    case RestartMode::Reload:
        return "reload";
    case RestartMode::None:
        return "none";
    }
    return "reboot";
}

bool parseRestart(const std::string& text, RestartMode& mode) {
    // Compares with restartName() itself, so each word is spelled once; a new mode must also join
    // this list to be parsed.
    for (RestartMode m : {RestartMode::Reboot, RestartMode::Software, RestartMode::Reload, RestartMode::None})
        if (text == restartName(m)) {
            mode = m;
            return true;
        }
    return false;
}

} // namespace velmora
