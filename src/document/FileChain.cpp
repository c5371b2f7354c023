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
#include "store/TuningWriter.h"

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

// "%1" … "%9" of a catalogue text replaced by the values, in one pass, so that a value holding
// "%2" stays as it is.
std::string fill(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const size_t n = i + 1 < pattern.size() ? static_cast<size_t>(pattern[i + 1] - '1') : values.size();
        if (pattern[i] == '%' && n < values.size()) {
            out += values[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// The question before a save that would turn a comment character into a reference: the
// character, its code point, where it stands and the encoding.
std::string unencodableQuestion(const UnencodableTextError& e) {
    using Place = UnencodableTextError::Place;
    std::string place;
    switch (e.place) {
    case Place::Intro:
        place = fill(text(Msg::msgPlaceIntro), {std::to_string(e.line)});
        break;
    case Place::EntryComment:
        place = fill(text(Msg::msgPlaceEntry), {e.entryName});
        break;
    case Place::TransponderComment:
        place = fill(text(Msg::msgPlaceTrans), {std::to_string(e.frequency), e.entryName});
        break;
    case Place::BeforeEntry:
        place = fill(text(Msg::msgPlaceBefore), {e.entryName});
        break;
    case Place::AtEnd:
        place = text(Msg::msgPlaceEnd);
        break;
    }
    return fill(text(Msg::dlgUnencodable), {e.character, codePointText(e.character), place, e.encoding});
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
            if (m_openCancelled)
                break;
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
    m_openCancelled = false;
    const Detection found = detectKind(path);
    if (found.status == Detection::NotXml) {
        prompts.error(text(Msg::msgErrNoXml));
        return std::nullopt;
    }
    if (found.status == Detection::UnknownRoot) {
        prompts.error(text(Msg::msgErrNoData));
        return std::nullopt;
    }
    const Kind kind = found.kind;
    const Kind previousKind = m_document.currentKind();
    m_document.setCurrentKind(kind);
    if (m_document.isChanged(kind)) {
        // The unsaved data is replaced only when it was saved or the user let it go; Cancel, a save
        // dialog cancelled after Yes and a save that failed keep it, and stop the open.
        const FilePrompts::Answer answer = prompts.askYesNoCancel(text(unsavedQuestion(kind)));
        bool keep = answer == FilePrompts::Answer::Cancel;
        if (answer == FilePrompts::Answer::Yes) {
            const SaveOutcome saved = saveCurrent(prompts);
            keep = saved == SaveOutcome::Cancelled || saved == SaveOutcome::Failed;
        }
        if (keep) {
            m_openCancelled = true;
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
        try {
            write(kind, path, prompts);
        } catch (const UnencodableTextError& e) {
            // Nothing is written until the user chooses UTF-8, which the kind then keeps.
            if (!prompts.question(unencodableQuestion(e)))
                return SaveOutcome::Cancelled;
            m_document.tables().setEncoding(kind, "UTF-8");
            m_document.notify(Document::Change::Encoding, kind);
            write(kind, path, prompts);
        }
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
