// velmora-tool: the tuning files from the command line, for scripts and checks.
#include "app/ToolCommandLine.h"
#include "app/ToolInput.h"
#include "app/ToolReceiver.h"
#include "base/BuildConfig.h"
#include "base/Errors.h"
#include "base/PrivateTempFolder.h"
#include "base/ZipWriter.h"
#include "lang/Catalogue.h"
#include "store/KindDetect.h"
#include "store/TuningTables.h"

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
    "  -h, --help              show this help and exit; after a command, that command's help\n"
    "  --version               show the version and exit\n"
    "  --                      end of the options: every word after it is a file name\n"
    "                          (-- -f.xml names the file -f.xml)\n"
    "\n"
    "Environment:\n"
    "  VELMORA_PASSWORD        the receiver's password; it is never taken from the command line,\n"
    "                          where other users could read it\n"
    "\n"
    "Exit status:\n"
    "  0 on success, 1 when a command failed (the error is on standard error, after\n"
    "  \"velmora-tool: \"; a failed write of standard output is such an error), 2 for a wrong\n"
    "  command line. The connection log of a transfer goes to standard output.\n"
    "\n"
    "Examples:\n"
    "  Print the figures of a tuning file, then those of each tuning file in an archive:\n"
    "    velmora-tool info satellites.xml\n"
    "    velmora-tool info settings.zip\n"
    "\n"
    "  Read cables.xml and write it anew as checked.xml:\n"
    "    velmora-tool resave cables.xml checked.xml\n"
    "\n"
    "  Fetch the receiver's cables.xml:\n"
    "    VELMORA_PASSWORD=secret velmora-tool download --host 192.168.1.10 --user root \\\n"
    "      --kind cables cables.xml\n";

// Prints what failed, one line each; the result of a command that read inputs.
int reportFailures(const std::vector<std::string>& failed) {
    for (const std::string& f : failed)
        toolError(f);
    return failed.empty() ? 0 : 1;
}

// The figures of one tuning file; an archive's entries each get theirs, headed by the entry's
// name and parted by an empty line.
int info(const std::string& path) {
    bool first = true;
    return reportFailures(forEachToolInput(path, [&](const ToolInput& input) {
        TuningTables dm;
        input.load(dm);
        const Kind kind = input.kind;
        const KindData& data = dm.data(kind);
        size_t transponders = 0, inactive = 0;
        const int activeSlot = kindDesc(kind).transponder.activeSlot;
        for (const EntryRow& e : data.entries)
            for (const TransponderRow& t : e.transponders) {
                ++transponders;
                if (!(t.ints.has(activeSlot) && t.ints.get(activeSlot)))
                    ++inactive;
            }
        if (input.inArchive())
            std::printf("%sentry: %s\n", first ? "" : "\n", input.entry.c_str());
        first = false;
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
    if (!isZipArchive(in)) {
        return reportFailures(forEachToolInput(in, [&](const ToolInput& input) {
            TuningTables dm;
            input.load(dm);
            dm.save(input.kind, out);
        }));
    }
    std::unique_ptr<ZipWriter> writer;
    try {
        writer = std::make_unique<ZipWriter>(out);
    } catch (const VelmoraError& e) {
        return reportFailures({e.what()});
    }
    PrivateTempFolder work;
    size_t saved = 0;
    std::vector<std::string> failed = forEachToolInput(
        in,
        [&](const ToolInput& input) {
            TuningTables dm;
            input.load(dm);
            const std::string resaved =
                (std::filesystem::path(work.path()) / std::to_string(saved++)).string();
            dm.save(input.kind, resaved);
            writer->addFile(input.entry, resaved);
        },
        [&](const std::string& entry, const std::string& path) {
            if (path.empty())
                writer->addFolder(entry);
            else
                writer->addFile(entry, path);
        });
    if (failed.empty()) {
        try {
            writer->commit();
        } catch (const VelmoraError& e) {
            failed.push_back(e.what());
        }
    }
    return reportFailures(failed);
}

// Runs a command that takes files only, with its count of files checked.
int runFileCommand(const std::string& command, const std::vector<std::string>& args, size_t min, size_t max,
                   const std::function<int(const std::vector<std::string>&)>& run) {
    const ToolOperands operands = parseOperands(args);
    if (!operands.error.empty())
        return usageError(command + ": " + operands.error);
    if (operands.help) {
        std::fputs(commandUsage(kHelp, command).c_str(), stdout);
        return 0;
    }
    if (const auto error = operandCountError(operands.files, min, max))
        return usageError(command + ": " + *error);
    return run(operands.files);
}

int runCommand(const std::string& command, const std::vector<std::string>& args) {
    if (command == "--help" || command == "-h") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("velmora-tool %s\n", VELMORA_VERSION);
        return 0;
    }
    if (isReceiverCommand(command))
        return runReceiverCommand(command, args, kHelp);
    if (command == "info")
        return runFileCommand(command, args, 1, 1, [](const auto& files) { return info(files[0]); });
    if (command == "resave")
        return runFileCommand(command, args, 2, 2,
                              [](const auto& files) { return resave(files[0], files[1]); });
    if (command.starts_with("-"))
        return usageError(parseOperands({command}).error);
    return usageError("unknown command '" + command + "'");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usageError("missing command");
    int status = 1;
    try {
        status = runCommand(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::exception& e) {
        toolError(e.what());
    }
    return finishOutput(status);
}
