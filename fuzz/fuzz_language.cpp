// Languages.xml, bytes in, through the lookup the window's captions and messages use: every
// language number is selected in turn and every key of the catalogue is looked up. A bad file is
// reported at most once per load and leaves no language selected; nothing crashes or throws.
#include "FuzzFolder.h"
#include "lang/Catalogue.h"
#include "lang/LanguageFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFolder folder;
    const std::string path = folder.write("Languages.xml", data, size);
    LanguageFile file;
    for (int language = kLangEnglish; language <= kLangSerbian; ++language) {
        int reports = 0;
        file.open(path, language, [&](const std::string&) { ++reports; });
        if (reports > 1 || (reports == 1 && file.hasLanguage())) {
            std::fprintf(stderr, "velmora fuzz finding: %d reports, language selected: %d\n", reports,
                         file.hasLanguage());
            std::abort();
        }
        for (const CatalogueEntry& entry : catalogueEntries()) {
            if (!entry.key)
                continue;
            const std::optional<std::string> found = file.lookup(groupName(entry.group), entry.key);
            if (found && !file.hasLanguage())
                std::abort();
        }
    }
    file.close();
    if (file.hasLanguage() || file.lookup("Msg", "msgErrExt"))
        std::abort();
    return 0;
}
