#include "app/ToolReceiver.h"

#include "app/ToolCommandLine.h"
#include "base/Errors.h"
#include "base/PrivateTempFolder.h"
#include "base/SafeFile.h"
#include "lang/Catalogue.h"
#include "receiver/ReceiverDownload.h"
#include "receiver/ReceiverKindTexts.h"
#include "receiver/ReceiverUpload.h"
#include "store/KindDetect.h"
#include "store/TuningTables.h"

#include "base/ProgramFolder.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace velmora {

namespace {

namespace fs = std::filesystem;

struct Options {
    ReceiverConnection connection;
    Kind kind = Kind::Satellite;
    bool hostGiven = false;
    bool userGiven = false;
    bool help = false;
    std::string file;        // OUT of download, FILE of upload
    std::string acceptedKey; // --accept-host-key SHA256:...
};

int commandLineError(const std::string& command, const std::string& text) {
    return usageError(command, text);
}

std::optional<int> portNumber(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int port = std::stoi(text);
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

// Fills options from args; returns an error text, empty when the command line is good.
std::string parse(const std::string& command, const std::vector<std::string>& args, Options& o) {
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
            if (!o.file.empty())
                return "extra operand '" + a + "'";
            o.file = a;
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        // --name=value is --name value.
        std::optional<std::string> inlineValue;
        if (const size_t eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a.resize(eq);
        }
        if (a == "--password")
            return "the password is read from the environment variable VELMORA_PASSWORD only";
        static const char* const kOptions[] = {
            "--host",     "--user",      "--kind",    "--ftp-port",   "--telnet-port",     "--ssh-port",
            "--web-port", "--transport", "--restart", "--remote-dir", "--accept-host-key", "--settings-dir"};
        const bool known = std::any_of(std::begin(kOptions), std::end(kOptions), [&](const char* k) {
            return a == k && (a != "--kind" || command == "download") &&
                   (a != "--restart" || command == "upload");
        });
        if (!known)
            return a.starts_with("--") ? "unrecognized option '" + a + "'"
                                       : "invalid option -- '" + a.substr(1, 1) + "'";
        if (!inlineValue && i + 1 >= args.size())
            return "option '" + a + "' requires an argument";
        const std::string value = inlineValue ? *inlineValue : args[++i];
        if (a == "--host") {
            o.connection.host = value;
            o.hostGiven = true;
        } else if (a == "--user") {
            o.connection.user = value;
            o.userGiven = true;
        } else if (a == "--kind") {
            const auto kind = kindByName(value);
            if (!kind)
                return "unknown kind '" + value + "' (satellites, cables, terrestrial or atsc)";
            o.kind = *kind;
        } else if (a == "--ftp-port" || a == "--telnet-port") {
            const auto port = portNumber(value);
            if (!port)
                return a + " needs a port number from 1 to 65535";
            (a == "--ftp-port" ? o.connection.ftpPort : o.connection.telnetPort) = *port;
        } else if (a == "--ssh-port" || a == "--web-port") {
            const auto port = portNumber(value);
            if (!port)
                return a + " needs a port number from 1 to 65535";
            (a == "--ssh-port" ? o.connection.sshPort : o.connection.webPort) = *port;
        } else if (a == "--transport") {
            if (!parseTransport(value, o.connection.transport))
                return "unknown transport " + value + " (ftp or ssh)";
        } else if (a == "--restart" && command == "upload") {
            if (!parseRestart(value, o.connection.restart))
                return "unknown restart " + value + " (reboot, software, reload or none)";
        } else if (a == "--accept-host-key") {
            if (value.rfind("SHA256:", 0) != 0 || value.size() < 12)
                return "--accept-host-key needs a fingerprint SHA256:...";
            o.acceptedKey = value;
        } else if (a == "--remote-dir") {
            o.connection.pathSatellites = value;
            o.connection.automaticFolder = false;
        } else {
            o.connection.pathSettings = value;
        }
    }
    if (o.help)
        return {};
    if (!o.hostGiven || !o.userGiven)
        return "--host and --user are needed";
    if (o.file.empty())
        return command == "download" ? "name the file to download into" : "name the file to upload";
    const char* password = std::getenv("VELMORA_PASSWORD");
    o.connection.password = password ? password : "";
    return {};
}

// Set by SIGINT and SIGTERM: the transfer stops as the window's Stop button stops it, so the
// closing steps run and the work folder is removed on the way out.
std::atomic<bool> g_interrupted{false};
volatile std::sig_atomic_t g_signal = 0;

extern "C" void onInterrupt(int signal) {
    g_signal = signal;
    g_interrupted.store(true);
}

// Catches SIGINT and SIGTERM while it lives; afterwards the default handling is back.
class InterruptGuard {
public:
    InterruptGuard() {
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &m_oldInt);
        ::sigaction(SIGTERM, &action, &m_oldTerm);
    }
    ~InterruptGuard() {
        ::sigaction(SIGINT, &m_oldInt, nullptr);
        ::sigaction(SIGTERM, &m_oldTerm, nullptr);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};

// The exit status of a command that a signal stopped: as if the signal had ended it.
int statusAfter(int status) {
    return g_interrupted.load() ? 128 + static_cast<int>(g_signal) : status;
}

// The log as the command line shows it: the text of every line, without date and without the
// blank a dated text ends in. Nothing here writes Velmora.ini, so the line announcing that write
// is left out.
TransferHooks consoleHooks(const Options& o, std::string* remoteFile = nullptr) {
    TransferHooks hooks;
    hooks.log = [remoteFile](const LogLine& line) {
        if (line.text == text(Msg::linSaveIni))
            return;
        // The file the receiver reads, for messages that would otherwise name a work file.
        const std::string prefix = text(Msg::linRemoteFile);
        if (remoteFile && line.text.rfind(prefix, 0) == 0)
            *remoteFile = line.text.substr(prefix.size()) + " on the receiver";
        std::string shown = line.text;
        while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\t'))
            shown.pop_back();
        std::printf("%s\n", shown.c_str());
        std::fflush(stdout);
    };
    hooks.stop = &g_interrupted;
    hooks.failure = [](const std::string& message) { toolError(message); };
    // A script cannot answer a question: an unknown host key is taken only when the command line
    // names its fingerprint.
    hooks.acceptHostKey = [accepted = o.acceptedKey](const std::string& host,
                                                     const std::string& fingerprint) {
        if (!accepted.empty() && accepted == fingerprint)
            return true;
        std::fprintf(stderr,
                     "The SSH host key of %s is not known: %s\n"
                     "Check it on the receiver; to accept it run the command again with "
                     "--accept-host-key %s\n",
                     host.c_str(), fingerprint.c_str(), fingerprint.c_str());
        return false;
    };
    return hooks;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError("Cannot read the file " + path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw FileError("Cannot read the file " + path);
    return bytes;
}

// Reads path with the reader of its kind; throws with the reader's text when it does not read.
Kind checkTuningFile(const std::string& path, std::optional<Kind> expected) {
    const Detection d = detectKind(path);
    if (d.status == Detection::NotXml)
        throw VelmoraError("Error: The file being opened is not of type xml. (" + d.detail + ")");
    if (d.status == Detection::UnknownRoot)
        throw VelmoraError(text(Msg::msgErrNoData));
    if (expected && d.kind != *expected)
        throw VelmoraError("The file holds another kind of tuning data than its name says.");
    TuningTables dm;
    dm.load(d.kind, path);
    return d.kind;
}

// A fresh folder for the work files that only this user can enter, removed again at the end.
class WorkFolder {
public:
    std::string file(const char* name) const { return (fs::path(m_folder.path()) / name).string(); }

private:
    PrivateTempFolder m_folder;
};

// Where the tool keeps the receiver's previous files: the backup folder the window uses too.
std::string backupFolder() {
    return (ProgramFolder::defaultUserStateFolder() / "backups").string();
}

// The remote file as the user knows it, for messages that would otherwise name a work file.
std::string remoteName(const std::string& folder, const std::string& file) {
    return folder + (folder.empty() || folder.back() == '/' ? "" : "/") + file + " on the receiver";
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// OUT and OUT.settings are written only when the whole command succeeded: both files fetched and
// the tuning file read by its kind's reader. Any failure leaves both as they were.
int download(const Options& o) {
    WorkFolder work;
    const DownloadFiles files{work.file("Temp.tmp"), work.file("settings.tmp")};
    std::string tuningName = remoteName(o.connection.automaticFolder ? "" : o.connection.pathSatellites,
                                        receiverKindTexts(o.kind).remoteFile);
    const TransferHooks hooks = consoleHooks(o, &tuningName);
    std::string tuningBytes, settingsBytes;
    DownloadActions actions;
    actions.loadTuningFile = [&](const std::string& path) {
        try {
            checkTuningFile(path, o.kind);
            tuningBytes = readAll(path);
            return true;
        } catch (const VelmoraError& e) {
            const std::string message = tuningName + ": " + replaced(e.what(), path, tuningName);
            hooks.say({message, false});
            hooks.fail(message);
            return false;
        }
    };
    actions.showSettingsFile = [&](const std::string& path) { settingsBytes = readAll(path); };
    const DownloadResult result = downloadFromReceiver(o.kind, o.connection, files, actions, hooks);
    if (result.outcome != DownloadOutcome::Downloaded || !result.tuningFileLoaded || !result.settingsShown)
        return statusAfter(1);
    writeFileAtomically(o.file + ".settings", settingsBytes);
    writeFileAtomically(o.file, tuningBytes);
    std::printf("read from %s, written to %s\n", result.remotePath.c_str(), o.file.c_str());
    return statusAfter(0);
}

int upload(const Options& o) {
    Kind kind;
    std::string bytes;
    try {
        kind = checkTuningFile(o.file, std::nullopt);
        bytes = readAll(o.file);
    } catch (const VelmoraError& e) {
        toolError(o.file + ": " + e.what());
        return 1;
    }
    WorkFolder work;
    UploadActions actions;
    actions.writeTuningFile = [&](const std::string& path) { writeFileAtomically(path, bytes); };
    actions.backupFolder = backupFolder();
    const UploadResult result =
        uploadToReceiver(kind, o.connection, work.file("Temp.tmp"), actions, consoleHooks(o));
    if (result.stored)
        std::printf("stored to %s\n", result.remotePath.c_str());
    return statusAfter(result.succeeded() ? 0 : 1);
}

} // namespace

bool isReceiverCommand(const std::string& command) {
    return command == "download" || command == "upload";
}

int runReceiverCommand(const std::string& command, const std::vector<std::string>& args,
                       const std::string& help) {
    Options options;
    const std::string error = parse(command, args, options);
    if (!error.empty())
        return commandLineError(command, error);
    if (options.help) {
        std::string options = commandUsage(help, command) + "\nOptions:\n";
        for (const char* option :
             {"--transport", "--ftp-port", "--telnet-port", "--ssh-port", "--accept-host-key", "--remote-dir",
              "--settings-dir", "--restart", "--web-port"})
            if (command == "upload" ||
                (std::string_view(option) != "--restart" && std::string_view(option) != "--web-port"))
                options += commandHelp(help, option);
        std::fputs(options.c_str(), stdout);
        return 0;
    }
    InterruptGuard guard;
    try {
        return command == "download" ? download(options) : upload(options);
    } catch (const std::exception& e) {
        toolError(e.what());
        return 1;
    }
}

} // namespace velmora
