// The reading a save builds on, as a whole process: the tables of a tuning file with its text kept
// for the layout-keeping save, and nothing written. velmora_bench compares the memory of
// velmora-tool resave (this reading and the save) and of velmora-tool info (a reading that keeps
// no text) with it.
#include "store/KindDetect.h"
#include "store/TuningTables.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: velmora_kept_read FILE\n", stderr);
        return 2;
    }
    try {
        const velmora::Detection d = velmora::detectKind(argv[1]);
        if (d.status != velmora::Detection::Found)
            return 1;
        velmora::TuningTables tables;
        tables.load(d.kind, argv[1]);
        return tables.data(d.kind).source ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
