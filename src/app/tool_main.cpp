// velmora-tool: the tuning files from the command line, for scripts and checks.
#include "app/ToolCheck.h"
#include "app/ToolReceiver.h"
#include "base/BuildConfig.h"
#include "base/Errors.h"
#include "lang/Catalogue.h"
#include "store/KindDetect.h"
#include "store/TuningTables.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

using namespace velmora;

namespace {

// The help of --help, also the source of the manual page (man velmora-tool).
const char* const kHelp =
    "Usage: velmora-tool COMMAND [OPTION]... [FILE]...\n"
    "Read, check, resave and transfer the tuning files of an Enigma2 receiver (satellites.xml,\n"
    "cables.xml, terrestrial.xml, atsc.xml) without the Velmora window. The kind of a file is taken\n"
    "from its content.\n"
    "\n"
    "Commands:\n"
    "  info FILE               print the kind, encoding and the numbers of entries, transponders,\n"
    "                          inactive transponders and intro comment lines of FILE\n"
    "  resave IN OUT           read IN and write it to OUT in IN's encoding; OUT is left as it\n"
    "                          was when anything fails\n"
    "  check [--quiet] [--fix OUT] FILE...\n"
    "                          check each FILE (or each tuning entry of a ZIP archive) the way\n"
    "                          the receiver reads it: one finding per line as\n"
    "                          FILE:LINE: LEVEL RULE-ID: ENTRY: MESSAGE, then a summary per file;\n"
    "                          --fix OUT writes FILE with every safe fix applied to OUT and lists\n"
    "                          the fixes; --quiet prints the summaries only\n"
    "  download --host H --user U [--kind K] OUT\n"
    "                          fetch the kind's tuning file (K: satellites, cables, terrestrial\n"
    "                          or atsc; satellites by default) from the receiver into OUT after\n"
    "                          checking that it reads, and the receiver's settings file into\n"
    "                          OUT.settings\n"
    "  upload --host H --user U FILE\n"
    "                          check FILE, stop the receiver's user interface (init 4), store\n"
    "                          FILE as its kind's tuning file and restart the receiver (init 6)\n"
    "\n"
    "Options of download and upload:\n"
    "  --ftp-port N            FTP port of the receiver (21)\n"
    "  --telnet-port N         Telnet port of the receiver (23)\n"
    "  --remote-dir DIR        folder of the tuning files on the receiver (/etc/tuxbox/)\n"
    "  --settings-dir DIR      folder of the settings file on the receiver (/etc/enigma2/)\n"
    "\n"
    "Other options:\n"
    "  --help                  show this help and exit\n"
    "  --version               show the version and exit\n"
    "\n"
    "Environment:\n"
    "  VELMORA_PASSWORD        the receiver's password; it is never taken from the command line,\n"
    "                          where other users could read it\n"
    "\n"
    "Exit status:\n"
    "  0 on success, 1 when a command failed (the error is on standard error) or check found an\n"
    "  error-level finding (with --fix: one that the fixes leave), 2 for a wrong command line. The "
    "connection log of a transfer goes to standard output.\n"
    "\n"
    "Examples:\n"
    "  velmora-tool info satellites.xml\n"
    "  velmora-tool resave cables.xml /tmp/cables-checked.xml\n"
    "  VELMORA_PASSWORD=secret velmora-tool download --host 192.168.1.10 --user root --kind cables "
    "cables.xml\n";

int usage() {
    std::fputs("usage:\n"
               "  velmora-tool info FILE\n"
               "  velmora-tool resave IN OUT\n",
               stderr);
    std::fputs(checkUsage(), stderr);
    std::fputs(receiverUsage(), stderr);
    return 2;
}

// The kind of a file as the editor decides it; prints the editor's message and fails otherwise.
bool detect(const std::string& path, Kind& kind) {
    const Detection d = detectKind(path);
    if (d.status == Detection::Found) {
        kind = d.kind;
        return true;
    }
    if (d.status == Detection::NotXml && d.problem != XmlSyntaxError::Problem::Syntax)
        std::fprintf(stderr, "Error: %s\n", d.detail.c_str());
    else if (d.status == Detection::NotXml)
        std::fprintf(stderr, "Error: The file being opened is not of type xml. (%s)\n", d.detail.c_str());
    else
        std::fprintf(stderr, "%s\n", text(Msg::msgErrNoData).c_str());
    return false;
}

int info(const std::string& path) {
    Kind kind;
    if (!detect(path, kind))
        return 1;
    TuningTables dm;
    dm.load(kind, path);
    const KindData& data = dm.data(kind);
    size_t transponders = 0, inactive = 0;
    const int activeSlot = kindDesc(kind).transponder.activeSlot;
    for (const EntryRow& e : data.entries)
        for (const TransponderRow& t : e.transponders) {
            ++transponders;
            if (!(t.ints.has(activeSlot) && t.ints.get(activeSlot)))
                ++inactive;
        }
    std::printf(
        "kind: %s\nencoding: %s\nentries: %zu\ntransponders: %zu\ninactive: %zu\nintro-comment-lines: %zu\n",
        kindDesc(kind).name, dm.defaultEncoding.c_str(), data.entries.size(), transponders, inactive,
        data.intro.size());
    return 0;
}

int resave(const std::string& in, const std::string& out) {
    Kind kind;
    if (!detect(in, kind))
        return 1;
    TuningTables dm;
    dm.load(kind, in);
    dm.save(kind, out);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::fputs(kHelp, stdout);
        std::fputs(checkRulesHelp().c_str(), stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("velmora-tool %s\n", VELMORA_VERSION);
        return 0;
    }
    if (command == "check") {
        const int status = runCheckCommand(std::vector<std::string>(argv + 2, argv + argc));
        return status == 2 ? usage() : status;
    }
    if (isReceiverCommand(command))
        return runReceiverCommand(command, std::vector<std::string>(argv + 2, argv + argc));
    try {
        if (command == "info" && argc == 3)
            return info(argv[2]);
        if (command == "resave" && argc == 4)
            return resave(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return usage();
}
