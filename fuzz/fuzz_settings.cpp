// The settings file, bytes in: every key the program reads reads without harm, and writing one
// key takes effect while every other key the program uses reads as before.
#include "FuzzFolder.h"
#include "base/Errors.h"
#include "base/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace velmora;

namespace {

const std::vector<std::pair<std::string_view, std::string_view>> kKeys = {
    {ini::kConnection, ini::kIp},           {ini::kConnection, ini::kUser},
    {ini::kConnection, ini::kPass},         {ini::kConnection, ini::kPathSatellites},
    {ini::kConnection, ini::kPathSettings}, {ini::kConnection, ini::kSavePass},
    {ini::kConnection, ini::kFtpPort},      {ini::kConnection, ini::kTelnetPort},
    {ini::kGlobal, ini::kTextCode},
};

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "velmora fuzz finding: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFolder folder;
    const std::string path = folder.write("Velmora.ini", data, size);
    Settings settings(path);
    std::vector<std::string> before;
    for (const auto& [section, key] : kKeys) {
        before.push_back(settings.readString(section, key, "\x01missing"));
        (void)settings.readInt(section, key, -1);
        (void)settings.readBool(section, key, true);
    }
    const int language = settings.readInt(ini::kGlobal, ini::kLanguage, ini::kDefaultLanguage);
    try {
        settings.writeInt(ini::kGlobal, ini::kLanguage, language + 1 > 9 ? 0 : language + 1);
    } catch (const FileError&) {
        return 0; // a file that cannot be read back as settings is left alone
    }
    if (settings.readInt(ini::kGlobal, ini::kLanguage, -1) != (language + 1 > 9 ? 0 : language + 1))
        finding("the written language does not read back");
    for (size_t i = 0; i < kKeys.size(); ++i) {
        const std::string after = settings.readString(kKeys[i].first, kKeys[i].second, "\x01missing");
        if (after != before[i])
            finding(std::string(kKeys[i].second) + " changed from '" + before[i] + "' to '" + after + "'");
    }
    return 0;
}
