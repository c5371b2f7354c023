// velmora-tool: the tuning files from the command line, for scripts and checks.
#include "app/ToolCheck.h"
#include "app/ToolCommandLine.h"
#include "app/ToolCompare.h"
#include "app/ToolExchange.h"
#include "app/ToolInput.h"
#include "app/ToolReceiver.h"
#include "base/BuildConfig.h"
#include "base/Errors.h"
#include "base/PrivateTempFolder.h"
#include "base/StopRequest.h"
#include "base/ZipWriter.h"
#include "document/DuplicateText.h"
#include "lang/Catalogue.h"
#include "store/KindDetect.h"
#include "store/TuningTables.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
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
    "                          inactive transponders and intro comment lines of FILE; of each\n"
    "                          tuning (.xml) entry when FILE is a ZIP archive\n"
    "  resave IN OUT           read IN and write it to OUT in IN's encoding; an archive is written\n"
    "                          as an archive, its tuning entries resaved and its other entries\n"
    "                          kept; OUT is left as it was when anything fails\n"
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
    "                          OUT.settings; prints where the file was read from\n"
    "  upload --host H --user U [--restart MODE] FILE\n"
    "                          check FILE, log in for the file transfer, find the folder the\n"
    "                          receiver reads and keep its current file as a backup; only then\n"
    "                          stop the receiver's user interface (init 4), store FILE as its\n"
    "                          kind's tuning file and restart the receiver; prints where the\n"
    "                          file was stored\n"
    "  diff [--tolerance-khz N] A B\n"
    "                          compare two files of one kind as the receiver reads them: a\n"
    "                          summary, then one line per difference (+ only in B, - only in A,\n"
    "                          ~ changed, renamed, switched on or off, comment changed); exit 0\n"
    "                          when they mean the same, 1 when they differ, 2 on trouble\n"
    "  merge [--base BASE] [--tolerance-khz N] [--take-removals] [--entries KEY,...]\n"
    "        MINE THEIRS OUT   write MINE with what THEIRS adds and changes to OUT, keeping MINE's\n"
    "                          comments, switched-off transponders, unknown attributes and own\n"
    "                          transponders; with --base, a three-way merge: a change made only in\n"
    "                          MINE since BASE stays, one made only in THEIRS is taken (removals\n"
    "                          too), one made in both is a conflict, listed, MINE kept; exit 0, 1\n"
    "                          with conflicts, 2 on trouble (OUT is then left as it was)\n"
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
    "Options of diff and merge:\n"
    "  --tolerance-khz N       frequencies at most N kHz apart are one transponder (2000 for\n"
    "                          satellites, 0 for the other kinds)\n"
    "  --take-removals         two-way merge: remove what THEIRS no longer has\n"
    "  --entries KEY,...       merge only these entries: satellite positions as the file writes\n"
    "                          them (192 for 19.2E, -50 for 5.0W), the names of other entries\n"
    "  A FILE may be ARCHIVE.zip:ENTRY, or a ZIP archive that holds one .xml entry.\n"
    "\n"
    "Other options:\n"
    "  -h, --help              show this help and exit; after a command, that command's help\n"
    "  --version               show the version and exit\n"
    "  --                      end of the options: every word after it is a file name\n"
    "                          (-- -f.xml names the file -f.xml)\n"
    "\n"
    "Environment:\n"
    "  VELMORA_PASSWORD        the receiver's password; it is never taken from the command line,\n"
    "                          where other users could read it\n"
    "\n"
    "What an import or export could not take over (keys, values and fields without a place in the\n"
    "tuning files, each with its line) goes to standard error, the summary to standard output.\n"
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
    "  0 on success, 1 when a command failed (the error is on standard error, after\n"
    "  \"velmora-tool: \"; a failed write of standard output is such an error) or check found an\n"
    "  error-level finding (with --fix: one that the fixes leave), 2 for a wrong command line,\n"
    "  128 + the signal's number when SIGINT or SIGTERM stopped the command (nothing is written\n"
    "  then). The connection log of a transfer goes to standard output. diff and merge answer 0, 1\n"
    "  and 2 as said above; for them a failed write of standard output is trouble, 2. A wrong\n"
    "  command line after a command ends with \"Try 'velmora-tool COMMAND --help' for more\n"
    "  information.\"\n"
    "\n"
    "Examples:\n"
    "  Print the figures of a tuning file, then those of each tuning file in an archive:\n"
    "    velmora-tool info satellites.xml\n"
    "    velmora-tool info settings.zip\n"
    "\n"
    "  Read cables.xml and write it anew as checked.xml:\n"
    "    velmora-tool resave cables.xml checked.xml\n"
    "\n"
    "  Compare two lists, then merge a changed one into yours with the list both came from:\n"
    "    velmora-tool diff satellites.xml satellites-new.xml\n"
    "    velmora-tool merge --base satellites-old.xml satellites.xml satellites-new.xml merged.xml\n"
    "\n"
    "  Import scan tables into a satellites file, and export a cables file as CSV:\n"
    "    velmora-tool import /usr/share/dvb/dvb-s/Astra-19.2E /usr/share/dvb/dvb-s/Hotbird-13.0E \\\n"
    "      satellites.xml\n"
    "    velmora-tool import --into terrestrial.xml /usr/share/dvb/dvb-t/de-Berlin\n"
    "    velmora-tool export cables.xml --format csv cables.csv\n"
    "\n"
    "  Fetch the receiver's cables.xml:\n"
    "    VELMORA_PASSWORD=secret velmora-tool download --host 192.168.1.10 --user root \\\n"
    "      --kind cables cables.xml\n"
    "\n"
    "  Upload satellites.xml over SSH and restart only the receiver's software:\n"
    "    velmora-tool upload --host box.local --user root --transport ssh --restart software \\\n"
    "      satellites.xml\n";

// Prints what failed, one line each; the result of a command that read inputs.
int reportFailures(const std::vector<std::string>& failed) {
    // The failures go out in the order they were collected, one toolError call each, so a command
    // that gathers several reports all of them and not just the first.
    for (const std::string& f : failed)
        toolError(f);
    // An empty list is the only way to status 0. One failure gives 1, and so do ten: the count
    // never reaches the exit status.
    return failed.empty() ? 0 : 1;
}

// The figures of one tuning file; an archive's entries each get theirs, headed by the entry's
// name and parted by an empty line.
int info(const std::string& path) {
    // Lives outside the lambda and is captured by reference, because the lambda runs once per
    // input and has to remember whether an earlier entry has printed already.
    bool first = true;
    return reportFailures(forEachToolInput(path, [&](const ToolInput& input) {
        // Fresh tables for each input. If they were declared outside the lambda, the entries of
        // one archive member could mix with those of the next and the figures would no longer be
        // per file.
        TuningTables dm;
        dm.keepFileText = false; // nothing is saved
        // Loading comes before any printing, so an input that throws here leaves no half-finished
        // block on standard output. Duplicates are not thrown but returned as rows, which is why
        // the counting below goes on after they are reported.
        const std::vector<DuplicateRow> duplicates = input.load(dm);
        const Kind kind = input.kind;
        const KindData& data = dm.data(kind);
        // The file reads all the same (exit 0); the duplicates are named on standard error.
        if (!duplicates.empty())
            std::fprintf(stderr, "%s\n", duplicatesMessage(kind, data, duplicates, dm.codeTables()).c_str());
        // Both totals start again at zero for each input; an archive gets no grand total over its
        // entries.
        size_t transponders = 0, inactive = 0;
        // The slot that holds the active flag depends on the kind, so it is looked up in the
        // kind's description and not written as a constant. One lookup serves the whole loop, as
        // all entries of an input share its kind.
        const int activeSlot = kindDesc(kind).transponder.activeSlot;
        for (const EntryRow& e : data.entries)
            for (const TransponderRow& t : e.transponders) {
                ++transponders;
                // A transponder counts as active only when the flag is present and not zero; has()
                // is asked first, so get() runs only on a slot that is filled. Three transponders
                // with the flag at 1, at 0 and absent give transponders 3 and inactive 2.
                if (!(t.ints.has(activeSlot) && t.ints.get(activeSlot)))
                    ++inactive;
            }
        // The heading appears for archive entries only; a plain file starts directly with its
        // kind. The empty line is put in front of every heading but the first, so the output
        // neither starts nor ends with one.
        if (input.inArchive())
            std::printf("%sentry: %s\n", first ? "" : "\n", input.entry.c_str());
        // Set only after a successful load. If the first entry of an archive fails, the next one
        // that loads still counts as first and gets no leading empty line.
        first = false;
        // The figures go to standard output as "name: value" lines, while the duplicates above go
        // to standard error, so a script can read the figures without filtering. The arguments
        // must stay in the order of the labels, and %zu fits only size_t values.
        std::printf("kind: %s\nencoding: %s\nentries: %zu\ntransponders: %zu\ninactive: %zu\n"
                    "intro-comment-lines: %zu\n",
                    kindDesc(kind).name, dm.defaultEncoding.c_str(), data.entries.size(), transponders,
                    inactive, data.intro.size());
    }));
}

// A tuning file is written as a tuning file; an archive as an archive with every tuning entry
// resaved and every other entry as it was, in the same order. OUT is written only when every
// entry read and wrote.
int resave(const std::string& in, const std::string& out) {
    // The content of IN alone decides the form of the result. The name of OUT is not looked at, so
    // an archive resaved to a name ending in .xml is still written as an archive.
    if (!isZipArchive(in)) {
        // No working folder is needed here: the load finishes before save() is given OUT, so an
        // input that cannot be read throws while OUT is still untouched.
        return reportFailures(forEachToolInput(in, [&](const ToolInput& input) {
            TuningTables dm;
            input.load(dm);
            dm.save(input.kind, out);
        }));
    }
    // Held by pointer so that the writer can be constructed inside the try block and still be in
    // scope for the callbacks and the commit further down.
    std::unique_ptr<ZipWriter> writer;
    try {
        // Made before any entry is read, so a problem with OUT that the constructor detects ends
        // the command before the work of unpacking and resaving starts.
        writer = std::make_unique<ZipWriter>(out);
    } catch (const VelmoraError& e) {
        return reportFailures({e.what()});
    }
    // Holds the resaved entries until they are in the archive. It stays alive past commit(), so
    // the files exist whenever the writer reads them, and its destructor removes them on every way
    // out, a thrown exception included.
    PrivateTempFolder work;
    // Numbers the working files across all calls of the first callback.
    size_t saved = 0;
    // Two callbacks share the entries: the first gets the tuning files, the second everything
    // else. Both add to the same writer as they are called, and that is what keeps the archive's
    // order; collecting one group to add later would change it.
    std::vector<std::string> failed = forEachToolInput(
        in,
        [&](const ToolInput& input) {
            TuningTables dm;
            input.load(dm);
            // The working file is named by number and not by entry: the first is 0, the next 1.
            // Entry names may contain slashes, which would need subfolders, and two entries in
            // different folders may share a file name.
            const std::string resaved =
                (std::filesystem::path(work.path()) / std::to_string(saved++)).string();
            dm.save(input.kind, resaved);
            // The entry keeps its original name in the new archive; the number is only the name of
            // the working file the content comes from.
            writer->addFile(input.entry, resaved);
        },
        [&](const std::string& entry, const std::string& path) {
            // An empty path stands for a folder entry, which has a name but no content to copy. It
            // is added as well, so that empty folders survive the resave.
            if (path.empty())
                writer->addFolder(entry);
            else
                writer->addFile(entry, path);
        });
    // One failure anywhere withholds the commit for the whole archive. With ten entries of which
    // one cannot be read, the other nine may already be in the writer, but the command returns 1
    // and OUT stays as it was.
    if (failed.empty()) {
        try {
            writer->commit();
        } catch (const VelmoraError& e) {
            // A failed commit joins the same list, so it is printed and turned into status 1 by
            // the one return below.
            failed.push_back(e.what());
        }
    }
    return reportFailures(failed);
}

// Runs a command that takes files only, with its count of files checked.
int runFileCommand(const std::string& command, const std::vector<std::string>& args, size_t min, size_t max,
                   const std::function<int(const std::vector<std::string>&)>& run) {
    const ToolOperands operands = parseOperands(args);
    // An error from the parser is answered before the help request, so when both are set the
    // command line counts as wrong.
    if (!operands.error.empty())
        return usageError(command, operands.error);
    // Help comes before the count check; otherwise "info --help" would be refused for its missing
    // FILE.
    if (operands.help)
        return printCommandUsage(kHelp, command);
    // The count must be settled before run() is called, because the callbacks index the list
    // directly: resave reads files[0] and files[1] without looking at its size. An empty optional
    // means the count is in range.
    if (const auto error = operandCountError(operands.files, min, max))
        return usageError(command, *error);
    return run(operands.files);
}

// The type is the one that the language lets a signal handler write and normal code read. 0 means
// that no signal has arrived; main reads the value for its message and exit status.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void onStopSignal(int signal) {
    // Stored before the request is raised, so that whoever sees the request and ends up in main's
    // Stopped handler finds the number already there.
    g_stopSignal = signal;
    StopRequest::request();
}

// SIGINT and SIGTERM stop a long read at its next piece (StopRequest), so that a save under way
// removes its temporary file on the way out; the exit status is the signal's, 128 + its number.
// A signal that came while they were blocked by whoever started the tool is acted on as well.
void stopOnSignals() {
    // The braces zero every field, sa_flags too. Without SA_RESTART a blocking system call may
    // return early with EINTR, and without SA_RESETHAND the handler stays installed, so a second
    // Ctrl+C asks for a stop again and does not kill the process.
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // Unblocking has to follow the two sigaction calls. A signal that is already pending is
    // delivered as soon as it is unblocked; with the handlers not yet installed it would end the
    // program by its default action, without any clean-up. Only these two signals leave the mask,
    // others stay as inherited.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

int runCommand(const std::string& command, const std::vector<std::string>& args) {
    // Help and version return before the clean-up of old folders below, so asking for them touches
    // nothing on disk.
    if (command == "--help" || command == "-h") {
        std::fputs(kHelp, stdout);
        // Follows directly on kHelp, which ends with its own line break, as fputs adds none. The
        // temporary string lives until the call returns, so its c_str() is valid for that long.
        std::fputs(checkRulesHelp().c_str(), stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("velmora-tool %s\n", VELMORA_VERSION);
        return 0;
    }
    // What runs that died before this one left behind goes first.
    PrivateTempFolder::removeAbandoned();
    // From here on each command gets the words after its name. Those with a runner of their own
    // receive them unparsed, together with the help text; info and resave share runFileCommand
    // instead.
    if (command == "check")
        return runCheckCommand(args, kHelp);
    if (command == "diff")
        return runDiffCommand(args, kHelp);
    if (command == "merge")
        return runMergeCommand(args, kHelp);
    if (isExchangeCommand(command))
        return runExchangeCommand(command, args, kHelp);
    if (isReceiverCommand(command))
        return runReceiverCommand(command, args, kHelp);
    if (command == "info")
        return runFileCommand(command, args, 1, 1, [](const auto& files) {
            // Installed only once the command line has been accepted, so printing help or a usage
            // error leaves the signals as they were.
            stopOnSignals();
            return info(files[0]);
        });
    if (command == "resave")
        return runFileCommand(command, args, 2, 2, [](const auto& files) {
            stopOnSignals();
            return resave(files[0], files[1]);
        });
    // The accepted options --help, -h and --version have returned by now. The word goes through
    // the operand parser for its error text, so that a wrong option is worded the same here as
    // after a command.
    if (command.starts_with("-"))
        return usageError(parseOperands({command}).error);
    return usageError("unknown command '" + command + "'");
}

} // namespace

int main(int argc, char** argv) {
    // Must come first, since argv[1] is read below without another check.
    if (argc < 2)
        return usageError("missing command");
    // The status that stays when an exception leaves runCommand before the assignment; only the
    // handler for Stopped replaces it.
    int status = 1;
    try {
        // With "resave a.xml b.xml" argc is 4, the command is "resave" and the list holds the two
        // names. With a command alone both ends of the range are argv + 2 and the list is empty.
        status = runCommand(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    } catch (const Stopped&) {
        toolError("Stopped by signal " + std::to_string(static_cast<int>(g_stopSignal)) +
                  "; nothing was written.");
        // SIGINT, number 2, gives 130 and SIGTERM, number 15, gives 143, as shells report them.
        // This handler stands before the one for std::exception, so that a stop keeps its own
        // status and message whatever Stopped derives from.
        status = 128 + static_cast<int>(g_stopSignal);
    } catch (const std::exception& e) {
        toolError(e.what());
    }
    // A failed write of standard output fails the command; diff and merge say 1 for an answer
    // ("they differ", "conflicts"), so for them it is trouble, 2.
    const bool answersWithOne =
        argc >= 2 && (std::strcmp(argv[1], "diff") == 0 || std::strcmp(argv[1], "merge") == 0);
    // The handlers above fall through to here instead of returning, so output printed before a
    // failure or a stop is checked as well.
    return finishOutput(status, answersWithOne ? 2 : 1);
}
