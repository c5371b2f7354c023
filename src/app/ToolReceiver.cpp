#include "app/ToolReceiver.h"

#include "lang/Catalogue.h"
#include "receiver/ReceiverDownload.h"
#include "receiver/ReceiverUpload.h"
#include "base/Errors.h"
#include "store/KindDetect.h"
#include "base/SafeFile.h"
#include "store/TDM.h"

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
    std::string file; // OUT of download, FILE of upload
};

int commandLineError(const std::string& text) {
    std::fprintf(stderr, "velmora-tool: %s\n%s", text.c_str(), receiverUsage());
    return 2;
}

std::optional<Kind> kindByName(const std::string& name) {
    if (name == "satellites")
        return Kind::Satellite;
    if (name == "cables")
        return Kind::Cable;
    if (name == "terrestrial")
        return Kind::Terrestrial;
    if (name == "atsc")
        return Kind::Atsc;
    return std::nullopt;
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
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--password" || a.rfind("--password=", 0) == 0)
            return "the password is read from the environment variable VELMORA_PASSWORD only";
        if (a.rfind("--", 0) != 0) {
            if (!o.file.empty())
                return "more than one file named";
            o.file = a;
            continue;
        }
        if (i + 1 >= args.size())
            return a + " needs a value";
        const std::string& value = args[++i];
        if (a == "--host") {
            o.connection.host = value;
            o.hostGiven = true;
        } else if (a == "--user") {
            o.connection.user = value;
            o.userGiven = true;
        } else if (a == "--kind" && command == "download") {
            const auto kind = kindByName(value);
            if (!kind)
                return "unknown kind " + value + " (satellites, cables, terrestrial or atsc)";
            o.kind = *kind;
        } else if (a == "--ftp-port" || a == "--telnet-port") {
            const auto port = portNumber(value);
            if (!port)
                return a + " needs a port number from 1 to 65535";
            (a == "--ftp-port" ? o.connection.ftpPort : o.connection.telnetPort) = *port;
        } else if (a == "--remote-dir") {
            o.connection.pathSatellites = value;
        } else if (a == "--settings-dir") {
            o.connection.pathSettings = value;
        } else {
            return "unknown option " + a;
        }
    }
    if (!o.hostGiven || !o.userGiven)
        return "--host and --user are needed";
    if (o.file.empty())
        return command == "download" ? "name the file to download into" : "name the file to upload";
    const char* password = std::getenv("VELMORA_PASSWORD");
    o.connection.password = password ? password : "";
    return {};
}

// The log as the command line shows it: the text of every line, without date. Nothing here
// writes Velmora.ini, so the line announcing that write is left out.
TransferHooks consoleHooks() {
    TransferHooks hooks;
    hooks.log = [](const LogLine& line) {
        if (line.text == text(Msg::linSaveIni))
            return;
        std::printf("%s\n", line.text.c_str());
        std::fflush(stdout);
    };
    hooks.failure = [](const std::string& message) { std::fprintf(stderr, "error: %s\n", message.c_str()); };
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
    TDM dm;
    dm.load(d.kind, path);
    return d.kind;
}

// A fresh folder for the work files, removed again at the end.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "velmora-tool-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw FileError("Cannot make a temporary folder in " + fs::temp_directory_path().string());
        m_path = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    std::string file(const char* name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

int download(const Options& o) {
    WorkFolder work;
    const DownloadFiles files{work.file("Temp.tmp"), work.file("settings.tmp")};
    const TransferHooks hooks = consoleHooks();
    DownloadActions actions;
    // OUT is replaced only by a file that reads; a failed check leaves it as it was.
    actions.loadTuningFile = [&](const std::string& path) {
        try {
            checkTuningFile(path, o.kind);
            writeFileAtomically(o.file, readAll(path));
            return true;
        } catch (const VelmoraError& e) {
            hooks.say({e.what(), false});
            hooks.fail(e.what());
            return false;
        }
    };
    actions.showSettingsFile = [&](const std::string& path) {
        writeFileAtomically(o.file + ".settings", readAll(path));
    };
    const DownloadResult result = downloadFromReceiver(o.kind, o.connection, files, actions, hooks);
    return result.outcome == DownloadOutcome::Downloaded && result.tuningFileLoaded && result.settingsShown
               ? 0
               : 1;
}

int upload(const Options& o) {
    Kind kind;
    std::string bytes;
    try {
        kind = checkTuningFile(o.file, std::nullopt);
        bytes = readAll(o.file);
    } catch (const VelmoraError& e) {
        std::fprintf(stderr, "error: %s: %s\n", o.file.c_str(), e.what());
        return 1;
    }
    WorkFolder work;
    UploadActions actions;
    actions.writeTuningFile = [&](const std::string& path) { writeFileAtomically(path, bytes); };
    const UploadResult result =
        uploadToReceiver(kind, o.connection, work.file("Temp.tmp"), actions, consoleHooks());
    return result.succeeded() ? 0 : 1;
}

} // namespace

bool isReceiverCommand(const std::string& command) {
    return command == "download" || command == "upload";
}

const char* receiverUsage() {
    return "  velmora-tool download --host H --user U [--kind satellites|cables|terrestrial|atsc] OUT\n"
           "  velmora-tool upload --host H --user U FILE\n"
           "    both also take --ftp-port N, --telnet-port N, --remote-dir DIR, --settings-dir DIR;\n"
           "    the password is read from the environment variable VELMORA_PASSWORD\n";
}

int runReceiverCommand(const std::string& command, const std::vector<std::string>& args) {
    Options options;
    const std::string error = parse(command, args, options);
    if (!error.empty())
        return commandLineError(error);
    try {
        return command == "download" ? download(options) : upload(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}

} // namespace velmora
