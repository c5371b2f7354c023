// velmora-tool: the tuning files from the command line, for scripts and checks.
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
    "  download --host H --user U [--kind K] OUT\n"
    "                          fetch the kind's tuning file (K: satellites, cables, terrestrial\n"
    "                          or atsc; satellites by default) from the receiver into OUT after\n"
    "                          checking that it reads, and the receiver's settings file into\n"
    "                          OUT.settings; prints where the file was read from\n"
    "  upload --host H --user U [--restart MODE] FILE\n"
    "                          check FILE, log in for the file transfer, find the folder the\n"
    "                          receiver reads and keep its current file as a backup; only then\n"
    "                          stop the receiver's user interface (init 4), store FILE as its\n"
    "                          kind's tuning file and restart the receiver; prints where the\n"
    "                          file was stored\n"
    "\n"
    "Options of download and upload:\n"
    "  --transport ftp|ssh     files over FTP and commands over Telnet (ftp, the default), or\n"
    "                          files over SFTP and commands over SSH (ssh)\n"
    "  --ftp-port N            FTP port of the receiver (21)\n"
    "  --telnet-port N         Telnet port of the receiver (23)\n"
    "  --ssh-port N            SSH port of the receiver (22)\n"
    "  --accept-host-key SHA256:...\n"
    "                          accept the receiver's SSH host key with this fingerprint when it\n"
    "                          is not known yet (it is then kept); an unknown key is refused\n"
    "                          otherwise, a changed key always\n"
    "  --remote-dir DIR        a fixed folder of the tuning files on the receiver; without it the\n"
    "                          folder the receiver reads: /etc/enigma2/ when it holds the kind's\n"
    "                          file, else /etc/tuxbox/\n"
    "  --settings-dir DIR      folder of the settings file on the receiver (/etc/enigma2/)\n"
    "\n"
    "Options of upload:\n"
    "  --restart MODE          reboot: init 4 before the store, init 6 after it (the default);\n"
    "                          software: init 4, then init 3 (only the receiver's software\n"
    "                          starts again); reload: no stop, the web interface reloads the\n"
    "                          transponders (GET /web/servicelistreload?mode=3); none: no stop\n"
    "                          and no restart. A failed restart is tried twice more.\n"
    "  --web-port N            port of the receiver's web interface (80), for reload\n"
    "\n"
    "Other options:\n"
    "  --help                  show this help and exit\n"
    "  --version               show the version and exit\n"
    "\n"
    "Environment:\n"
    "  VELMORA_PASSWORD        the receiver's password; it is never taken from the command line,\n"
    "                          where other users could read it\n"
    "\n"
    "Files:\n"
    "  $XDG_STATE_HOME/velmora/backups (~/.local/state/velmora/backups)\n"
    "                          the receiver's files as they were before each upload, the newest\n"
    "                          20 per receiver and file\n"
    "  ~/.ssh/known_hosts, $XDG_STATE_HOME/velmora/known_hosts\n"
    "                          the SSH host keys checked; accepted keys go to the second\n"
    "  ~/.ssh/id_ed25519, id_ecdsa, id_rsa and the SSH agent\n"
    "                          the keys an SSH log-in tries before the password\n"
    "\n"
    "Exit status:\n"
    "  0 on success, 1 when a command failed (the error is on standard error), 2 for a wrong\n"
    "  command line. The connection log of a transfer goes to standard output.\n"
    "\n"
    "Examples:\n"
    "  velmora-tool info satellites.xml\n"
    "  velmora-tool resave cables.xml /tmp/cables-checked.xml\n"
    "  VELMORA_PASSWORD=secret velmora-tool download --host 192.168.1.10 --user root --kind cables "
    "cables.xml\n"
    "  velmora-tool upload --host box.local --user root --transport ssh --restart software "
    "satellites.xml\n";

int usage() {
    std::fputs("usage:\n"
               "  velmora-tool info FILE\n"
               "  velmora-tool resave IN OUT\n",
               stderr);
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
        return 0;
    }
    if (command == "--version") {
        std::printf("velmora-tool %s\n", VELMORA_VERSION);
        return 0;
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
