#include "app/ToolInput.h"

#include "base/Errors.h"
#include "base/PrivateTempFolder.h"
#include "base/StopRequest.h"
#include "base/ZipArchive.h"
#include "lang/Catalogue.h"
#include "store/KindDetect.h"
#include "store/TuningTables.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace velmora {
namespace {

bool endsWithXml(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
           name.compare(dot, std::string::npos, ".xml") == 0;
}

// The kind of the file at path, or the editor's message for why it has none.
Kind detect(const std::string& path) {
    const Detection d = detectKind(path);
    if (d.status == Detection::Found)
        return d.kind;
    if (d.status == Detection::NotXml && d.problem != XmlSyntaxError::Problem::Syntax)
        throw VelmoraError(d.detail);
    if (d.status == Detection::NotXml)
        throw VelmoraError(text(Msg::msgErrNoXml) + " (" + d.detail + ")");
    throw VelmoraError(text(Msg::msgErrNoData));
}

} // namespace

std::vector<DuplicateRow> ToolInput::load(TuningTables& tables) const {
    return tables.load(kind, path);
}

bool isZipArchive(const std::string& path) {
    // Only a file is looked into: reading a pipe nobody writes would block. Whatever else the path
    // is, the tuning file reader tells why it does not read.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    if (!in.read(magic, sizeof magic))
        return false;
    // A local file header, or the end record of an archive without entries.
    return magic[0] == 'P' && magic[1] == 'K' &&
           ((magic[2] == 3 && magic[3] == 4) || (magic[2] == 5 && magic[3] == 6));
}

std::vector<std::string>
forEachToolInput(const std::string& path, const std::function<void(const ToolInput&)>& each,
                 const std::function<void(const std::string& entry, const std::string& path)>& other) {
    std::vector<std::string> failed;
    if (!isZipArchive(path)) {
        try {
            ToolInput input{path, {}, path, detect(path)};
            each(input);
        } catch (const Stopped&) {
            throw; // the command ends there
        } catch (const VelmoraError& e) {
            failed.push_back(path + ": " + e.what());
        }
        return failed;
    }
    std::unique_ptr<ZipArchive> zip;
    try {
        zip = std::make_unique<ZipArchive>(path);
    } catch (const VelmoraError& e) {
        failed.push_back(path + ": " + e.what());
        return failed;
    }
    size_t xmlEntries = 0;
    const size_t count = zip->entryCount();
    for (size_t i = 0; i < count; ++i) {
        ToolInput input{path, {}, {}, Kind::Satellite};
        try {
            input.entry = zip->entryName(i);
        } catch (const VelmoraError& e) {
            failed.push_back(path + ":#" + std::to_string(i + 1) + ": " + e.what());
            continue;
        }
        const bool folder = input.entry.empty() || input.entry.back() == '/';
        const bool tuning = !folder && endsWithXml(input.entry);
        xmlEntries += tuning ? 1 : 0;
        if (!tuning && !other)
            continue;
        try {
            if (folder) {
                other(input.entry, {});
                continue;
            }
            // A fresh private folder per entry, the entry under its bare file name: no entry name
            // reaches outside it, and it goes as soon as the entry is done.
            PrivateTempFolder work;
            input.path =
                (std::filesystem::path(work.path()) / ZipArchive::lastPathComponent(input.entry)).string();
            zip->extract(i, input.path);
            if (!tuning) {
                other(input.entry, input.path);
                continue;
            }
            input.kind = detect(input.path);
            each(input);
        } catch (const Stopped&) {
            throw; // the command ends there
        } catch (const ArchiveBudgetError& e) {
            // The archive has unpacked all it may: the entries after it are not looked at.
            failed.push_back(input.label() + ": " + e.what());
            break;
        } catch (const VelmoraError& e) {
            failed.push_back(input.label() + ": " + e.what());
        }
    }
    if (xmlEntries == 0)
        failed.push_back(path + ": " + text(Msg::msgErrNoXml));
    return failed;
}

} // namespace velmora
