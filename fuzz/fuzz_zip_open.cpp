// A ZIP archive, bytes in, through the chain the window's Open takes for a ".zip": the archive is
// opened, every XML entry is unpacked into a private folder of its own, its kind detected and its
// reader run; what failed is told in one message at the end. Refusing the archive or an entry with
// the program's own message is fine; a crash, a sanitizer report or an exception that leaves the
// chain is a finding. So is a file left behind: every private folder goes once its entry is read.
#include "FuzzFolder.h"
#include "document/Document.h"
#include "document/FileChain.h"
#include "document/FilePrompts.h"
#include "store/TuningTables.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace velmora;

namespace {

// Answers as a careful user would: No to every question, no target for a save.
class QuietPrompts : public FilePrompts {
public:
    void error(const std::string&) override {}
    void information(const std::string&) override {}
    bool question(const std::string&) override { return false; }
    Answer askYesNoCancel(const std::string&) override { return Answer::No; }
    std::string saveTarget(Kind) override { return {}; }
    void progress(const std::string&, const std::string&) override {}
    void beginWait() override {}
    void endWait() override {}
    void opened(Kind) override {}
};

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "velmora fuzz finding: %s\n", what);
    std::abort();
}

size_t entriesIn(const std::string& folder) {
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFolder folder;
    static const std::string scratch = [] {
        // The private folders are made under TMPDIR: a folder of this run's own, so that what is
        // left behind can be counted.
        const std::string path = folder.file("tmp");
        std::filesystem::create_directories(path);
        setenv("TMPDIR", path.c_str(), 1);
        return path;
    }();
    const std::string archive = folder.write("in.zip", data, size);
    const size_t before = entriesIn(scratch);

    TuningTables tables;
    Document document(tables);
    FileChain chain(document, folder.file("settings.ini"));
    QuietPrompts prompts;
    const std::vector<Kind> opened = chain.open(archive, prompts);
    for (Kind kind : opened)
        if (document.state(kind).archive != archive || document.state(kind).archiveEntry.empty())
            finding("a kind reported opened does not name its archive and entry");
    if (entriesIn(scratch) != before)
        finding("an archive entry's private folder was left behind");
    return 0;
}
