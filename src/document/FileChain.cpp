#include "document/FileChain.h"

#include "base/Errors.h"
#include "base/PrivateTempFolder.h"
#include "base/Settings.h"
#include "base/ZipArchive.h"
#include "document/Document.h"
#include "document/FilePrompts.h"
#include "lang/Catalogue.h"
#include "store/KindDetect.h"
#include "store/TDM.h"

#include <filesystem>
#include <memory>

namespace velmora {
namespace {

// The extension as the open chain compares it: from the file name's last dot, dot included.
std::string extensionOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

Msg unsavedQuestion(Kind kind) {
    const Msg questions[] = {Msg::dlgAExit, Msg::dlgCExit, Msg::dlgSExit, Msg::dlgTExit};
    return questions[kindIndex(kind)];
}

class WaitGuard {
public:
    explicit WaitGuard(FilePrompts& prompts) : m_prompts(prompts) { m_prompts.beginWait(); }
    ~WaitGuard() { m_prompts.endWait(); }
    WaitGuard(const WaitGuard&) = delete;
    WaitGuard& operator=(const WaitGuard&) = delete;

private:
    FilePrompts& m_prompts;
};

ProgressFn progressOf(FilePrompts& prompts) {
    return [&prompts](const std::string& label, const std::string& entryName) {
        prompts.progress(label, entryName);
    };
}

} // namespace

FileChain::FileChain(Document& document, std::string settingsFile)
    : m_document(document), m_settings(std::move(settingsFile)) {}

FileChain::FileChain(Document& document, Settings settings)
    : m_document(document), m_settings(std::move(settings)) {}

std::vector<Kind> FileChain::open(const std::string& path, FilePrompts& prompts) {
    const std::string ext = extensionOf(path);
    if (ext == ".xml") {
        if (const std::optional<Kind> kind = openXml(path, prompts))
            return {*kind};
        return {};
    }
    if (ext == ".zip")
        return openArchive(path, prompts);
    prompts.error(text(Msg::msgErrExt));
    return {};
}

std::vector<Kind> FileChain::openArchive(const std::string& path, FilePrompts& prompts) {
    std::vector<Kind> opened;
    std::unique_ptr<ZipArchive> zip;
    try {
        zip = std::make_unique<ZipArchive>(path);
    } catch (const VelmoraError& e) {
        // An archive that cannot be opened is reported as such, and that is all.
        prompts.error(e.what());
        return opened;
    }
    int xmlEntries = 0;
    try {
        for (size_t i = 0; i < zip->entryCount(); ++i) {
            const std::string name = zip->entryName(i);
            if (extensionOf(name) != ".xml" || name.back() == '/')
                continue;
            ++xmlEntries;
            // Each entry gets a fresh folder of its own under its bare file name: no entry name can
            // reach outside that folder or replace a file that is already there.
            PrivateTempFolder folder;
            const std::string target =
                (std::filesystem::path(folder.path()) / ZipArchive::lastPathComponent(name)).string();
            zip->extract(i, target);
            if (const std::optional<Kind> kind = openXml(target, path, name, prompts))
                opened.push_back(*kind);
        }
    } catch (const VelmoraError& e) {
        prompts.error(e.what());
    }
    if (xmlEntries == 0)
        prompts.error(text(Msg::msgErrNoXml));
    return opened;
}

std::optional<Kind> FileChain::openXml(const std::string& path, FilePrompts& prompts) {
    return openXml(path, {}, {}, prompts);
}

std::optional<Kind> FileChain::openXml(const std::string& path, const std::string& archive,
                                       const std::string& entry, FilePrompts& prompts) {
    WaitGuard wait(prompts);
    const std::optional<Kind> kind = load(path, prompts);
    if (!kind)
        return kind;
    prompts.opened(*kind);
    if (archive.empty())
        m_document.fileOpened(*kind, path);
    else
        m_document.fileOpenedFromArchive(*kind, path, archive, entry);
    // The next start begins with the encoding of the file opened last.
    try {
        m_settings.writeString(ini::kGlobal, ini::kTextCode, m_document.encoding());
    } catch (const VelmoraError& e) {
        prompts.error(e.what());
    }
    return kind;
}

std::optional<Kind> FileChain::load(const std::string& path, FilePrompts& prompts) {
    const Detection found = detectKind(path);
    if (found.status == Detection::NotXml) {
        prompts.error(text(Msg::msgErrNoXml));
        return std::nullopt;
    }
    if (found.status == Detection::UnknownRoot) {
        prompts.error(kUnknownRootText);
        return std::nullopt;
    }
    const Kind kind = found.kind;
    const Kind previousKind = m_document.currentKind();
    m_document.setCurrentKind(kind);
    if (m_document.isChanged(kind) && prompts.question(text(unsavedQuestion(kind)))) {
        // The unsaved data is replaced only when it was saved or the user let it go; a save that
        // failed keeps it.
        if (saveCurrent(prompts) == SaveOutcome::Failed) {
            m_document.setCurrentKind(previousKind);
            return std::nullopt;
        }
    }
    // The reader changes nothing unless it reads the whole file, and the views follow only then: a
    // file that fails part-way leaves the kind as it was.
    try {
        m_document.tables().load(kind, path, progressOf(prompts));
    } catch (const XmlSyntaxError&) {
        m_document.setCurrentKind(previousKind);
        prompts.error(text(Msg::msgErrNoXml));
        return std::nullopt;
    } catch (const VelmoraError& e) {
        m_document.setCurrentKind(previousKind);
        prompts.error(e.what());
        return std::nullopt;
    }
    // The steps were made on tables the file has just replaced.
    m_document.history().clear(kind);
    m_document.notify(Document::Change::Loaded, kind);
    m_document.notify(Document::Change::Encoding, kind);
    return kind;
}

FileChain::SaveOutcome FileChain::saveCurrent(FilePrompts& prompts) {
    const Kind kind = m_document.currentKind();
    if (m_document.tables().data(kind).entries.empty()) {
        prompts.information(text(Msg::msgDBEmptySt));
        return SaveOutcome::Empty;
    }
    const std::string path = prompts.saveTarget(kind);
    if (path.empty())
        return SaveOutcome::Cancelled;

    WaitGuard wait(prompts);
    try {
        write(kind, path, prompts);
    } catch (const VelmoraError& e) {
        prompts.error(e.what());
        return SaveOutcome::Failed;
    }
    m_document.fileSaved(kind, path);
    return SaveOutcome::Saved;
}

void FileChain::write(Kind kind, const std::string& path, FilePrompts& prompts) {
    m_document.rememberRows(kind);
    // The views hand their unsaved texts (the intro comment box) to the tables.
    m_document.notify(Document::Change::Writing, kind);
    m_document.tables().save(kind, path, progressOf(prompts));
    m_document.restoreRows(kind);
    // The writer drops empty first and last intro lines; the views show what was written.
    m_document.notify(Document::Change::Written, kind);
}

} // namespace velmora
