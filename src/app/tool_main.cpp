// velmora-tool: the tuning files from the command line, for scripts and checks.
#include "app/ToolReceiver.h"
#include "base/Errors.h"
#include "lang/Catalogue.h"
#include "store/KindDetect.h"
#include "store/TDM.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

using namespace velmora;

namespace {

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Atsc: return "atsc";
    case Kind::Cable: return "cables";
    case Kind::Satellite: return "satellites";
    case Kind::Terrestrial: return "terrestrial";
    }
    return "";
}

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
    if (d.status == Detection::NotXml)
        std::fprintf(stderr, "Error: The file being opened is not of type xml. (%s)\n", d.detail.c_str());
    else
        std::fprintf(stderr, "%s\n", text(Msg::msgErrNoData).c_str());
    return false;
}

int info(const std::string& path) {
    Kind kind;
    if (!detect(path, kind))
        return 1;
    TDM dm;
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
    std::printf("kind: %s\nencoding: %s\nentries: %zu\ntransponders: %zu\ninactive: %zu\nintro-comment-lines: %zu\n",
                kindName(kind), dm.TextCode.c_str(), data.entries.size(), transponders, inactive,
                data.intro.size());
    return 0;
}

int resave(const std::string& in, const std::string& out) {
    Kind kind;
    if (!detect(in, kind))
        return 1;
    TDM dm;
    dm.load(kind, in);
    dm.save(kind, out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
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
