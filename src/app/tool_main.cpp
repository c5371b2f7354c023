// velmora-tool: the tuning files from the command line, for scripts and checks.
#include "app/ToolExchange.h"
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
    "                          OUT.settings\n"
    "  upload --host H --user U FILE\n"
    "                          check FILE, stop the receiver's user interface (init 4), store\n"
    "                          FILE as its kind's tuning file and restart the receiver (init 6)\n"
    "  import [--name NAME] [--position POS] FILE... OUT\n"
    "                          make the tuning file OUT (not there yet) from DVBv5 tuning tables\n"
    "                          (such as those of /usr/share/dvb) and .ini satellite lists; its kind\n"
    "                          is that of the files' transponders; each file becomes an entry named\n"
    "                          after it (Astra-19.2E: 19.2E Astra at 192; de-Berlin: Berlin\n"
    "                          (Germany)), or after --name, at --position (192, -300, 19.2E, 30.0W)\n"
    "  import --into EXISTING [--name NAME] [--position POS] FILE...\n"
    "                          add the files' transponders to the tuning file EXISTING: into the\n"
    "                          entry of the same position (satellites) or name, or as new entries;\n"
    "                          duplicates are skipped and counted\n"
    "  export FILE --format dvbv5|csv OUT\n"
    "                          write every entry of FILE as DVBv5 tuning tables, one file each,\n"
    "                          into the folder OUT, or as one CSV file OUT (RFC 4180, UTF-8: a\n"
    "                          header of attribute names, a row per transponder, codes with their\n"
    "                          names)\n"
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
    "What an import or export could not take over (keys, values and fields without a place in the\n"
    "tuning files, each with its line) goes to standard error, the summary to standard output.\n"
    "\n"
    "Exit status:\n"
    "  0 on success, 1 when a command failed (the error is on standard error), 2 for a wrong\n"
    "  command line. The connection log of a transfer goes to standard output.\n"
    "\n"
    "Examples:\n"
    "  velmora-tool info satellites.xml\n"
    "  velmora-tool resave cables.xml /tmp/cables-checked.xml\n"
    "  velmora-tool import /usr/share/dvb/dvb-s/Astra-19.2E /usr/share/dvb/dvb-s/Hotbird-13.0E "
    "satellites.xml\n"
    "  velmora-tool import --into terrestrial.xml /usr/share/dvb/dvb-t/de-Berlin\n"
    "  velmora-tool export cables.xml --format csv cables.csv\n"
    "  VELMORA_PASSWORD=secret velmora-tool download --host 192.168.1.10 --user root --kind cables "
    "cables.xml\n";

int usage() {
    std::fputs("usage:\n"
               "  velmora-tool info FILE\n"
               "  velmora-tool resave IN OUT\n",
               stderr);
    std::fputs(receiverUsage(), stderr);
    std::fputs(exchangeUsage(), stderr);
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
    if (isExchangeCommand(command))
        return runExchangeCommand(command, std::vector<std::string>(argv + 2, argv + argc));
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
