#include "document/FileChain.h"

#include "base/Errors.h"
#include "base/PrivateTempFolder.h"
#include "base/Settings.h"
#include "base/StopRequest.h"
#include "base/ZipArchive.h"
#include "document/Document.h"
#include "document/DuplicateText.h"
#include "document/FilePrompts.h"
#include "lang/Catalogue.h"
#include "lang/KindTexts.h"
#include "store/KindDetect.h"
#include "store/Progress.h"
#include "store/TuningTables.h"
#include "store/TuningWriter.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace velmora {
namespace {

// The extension as the open chain compares it: from the file name's last dot, dot included, in
// small letters. Files copied from other systems are often "SATELLITES.XML" or "Backup.ZIP"; the
// content decides the kind anyway.
std::string extensionOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

std::string fill(const std::string& pattern, const std::vector<std::string>& values);

// A file whose shape passes one of the reader's bounds: the file, the line and the bound.
std::string limitText(const std::string& path, const XmlSyntaxError& e) {
    using L = XmlSyntaxError::Limit;
    const Msg bound = e.limit() == L::Attributes        ? Msg::msgLimAttributes
                      : e.limit() == L::Depth           ? Msg::msgLimDepth
                      : e.limit() == L::AttributeLength ? Msg::msgLimValue
                      : e.limit() == L::CommentLength   ? Msg::msgLimComment
                                                        : Msg::msgLimTag;
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return fill(text(Msg::msgErrLimit),
                {name, std::to_string(e.line()), fill(text(bound), {std::to_string(e.allowed())})});
}

// The message for a file the readers refuse; the cases the user can act on have their own.
std::string refusalText(XmlSyntaxError::Problem problem, const std::string& path = {},
                        const XmlSyntaxError* refusal = nullptr) {
    using P = XmlSyntaxError::Problem;
    switch (problem) {
    case P::Limit:
        if (refusal)
            return limitText(path, *refusal);
        return text(Msg::msgErrNoXml);
    case P::MarkAgainstDeclaration:
        return text(Msg::msgErrMarkDecl);
    case P::Loop:
        return text(Msg::msgErrLoop);
    case P::Empty:
        return text(Msg::msgErrEmptyFile);
    case P::Folder:
        return text(Msg::msgErrFolder);
    case P::NotRegular:
        return text(Msg::msgErrNotRegular);
    case P::Utf32:
        return text(Msg::msgErrUtf32);
    case P::NotAscii:
        return text(Msg::msgErrNotAscii);
    case P::DocumentType:
        return text(Msg::msgErrDoctype);
    default:
        return text(Msg::msgErrNoXml);
    }
}

// A value that failed to convert, with its file, line, entry and attribute, in the user's language.
std::string placeText(const ValuePlace& place) {
    const Msg reason = place.reason == ValuePlace::Reason::NotBoolean   ? Msg::msgErrBoolean
                       : place.reason == ValuePlace::Reason::OutOfRange ? Msg::msgErrRange
                                                                        : Msg::msgErrNumber;
    const Kind kind =
        place.entryKind >= 1 && place.entryKind <= 4 ? static_cast<Kind>(place.entryKind) : Kind::Satellite;
    const std::string entry = text(kindTexts(kind).entryNoun) + " " + place.entryName;
    return formatText(reason, {place.file, std::to_string(place.line), entry, place.attribute, place.value});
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

// A window repaints on each report; a report per entry would cost as much as the reading itself
// for a file of thousands of entries, so one comes at most every 100 ms.
ProgressFn progressOf(FilePrompts& prompts) {
    using namespace std::chrono_literals;
    return throttleProgress([&prompts](const std::string& label,
                                       const std::string& entryName) { prompts.progress(label, entryName); },
                            100ms);
}

} // namespace

FileChain::FileChain(Document& document, std::string settingsFile)
    : m_document(document), m_settings(std::move(settingsFile)) {}

FileChain::FileChain(Document& document, Settings settings)
    : m_document(document), m_settings(std::move(settings)) {}

std::vector<Kind> FileChain::open(const std::string& path, FilePrompts& prompts) {
    // A stop asked for during an earlier open is done with.
    StopRequest::clear();
    m_openStopped = false;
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
    } catch (const VelmoraError&) {
        // An archive that cannot be opened is reported as such, and that is all.
        prompts.error(text(Msg::msgErrZip) + "\n" + path);
        return opened;
    }
    // Every entry gets its turn, whatever happened to the ones before it; what failed is told in one
    // message at the end instead of a box per entry, and the settings are written once.
    std::vector<std::string> failed;
    int xmlEntries = 0;
    const size_t count = zip->entryCount();
    // Cancelled at any question, the open leaves every kind as it was before it.
    std::list<std::pair<Kind, Document::KindSnapshot>> takenAside;
    m_takenAside = &takenAside;
    const Kind kindBefore = m_document.currentKind();
    const std::string encodingBefore = m_document.encoding();
    struct Stop {
        std::list<std::pair<Kind, Document::KindSnapshot>>*& taken;
        ~Stop() { taken = nullptr; }
    } stop{m_takenAside};
    for (size_t i = 0; i < count; ++i) {
        std::string name;
        try {
            name = zip->entryName(i);
        } catch (const VelmoraError& e) {
            failed.push_back("#" + std::to_string(i + 1) + ": " + e.what());
            continue;
        }
        if (name.empty() || extensionOf(name) != ".xml" || name.back() == '/')
            continue;
        ++xmlEntries;
        prompts.progress(std::to_string(i + 1) + " / " + std::to_string(count), name);
        std::string reason;
        try {
            // Each entry gets a fresh folder of its own under its bare file name: no entry name can
            // reach outside that folder or replace a file that is already there. The folder goes as
            // soon as the entry is read.
            PrivateTempFolder folder;
            const std::string target =
                (std::filesystem::path(folder.path()) / ZipArchive::lastPathComponent(name)).string();
            zip->extract(i, target);
            m_refusals = &reason;
            const std::optional<Kind> kind = openXml(target, path, name, prompts);
            m_refusals = nullptr;
            if (kind)
                opened.push_back(*kind);
            if (m_openCancelled || m_openStopped)
                break;
        } catch (const Stopped&) {
            // What was opened before the stop stays open; the entries after it are not looked at.
            m_refusals = nullptr;
            m_openStopped = true;
            break;
        } catch (const ArchiveBudgetError&) {
            m_refusals = nullptr;
            failed.push_back(
                name + ": " +
                fill(text(Msg::msgErrZipBudget), {std::to_string(ZipArchive::kMaxArchiveTotal >> 20)}));
            break;
        } catch (const VelmoraError& e) {
            m_refusals = nullptr;
            reason = e.what();
        }
        if (!reason.empty())
            failed.push_back(name + ": " + reason);
    }
    m_takenAside = nullptr;
    if (m_openCancelled) {
        for (auto& [kind, snapshot] : takenAside)
            m_document.putBackKind(kind, std::move(snapshot));
        m_document.mutableTables().defaultEncoding = encodingBefore;
        m_document.setCurrentKind(kindBefore);
        return {};
    }
    if (!opened.empty())
        rememberEncoding(prompts);
    if (xmlEntries == 0 && !m_openStopped)
        prompts.error(text(Msg::msgErrNoXml));
    if (!failed.empty()) {
        // A list of thousands would fit on no screen: the first ones, and how many more.
        constexpr size_t kShown = 20;
        std::string message = text(Msg::msgErrZipEntries);
        for (size_t i = 0; i < failed.size() && i < kShown; ++i)
            message += "\n" + failed[i];
        if (failed.size() > kShown)
            message += "\n… (+" + std::to_string(failed.size() - kShown) + ")";
        prompts.error(message);
    }
    return opened;
}

std::optional<Kind> FileChain::openXml(const std::string& path, FilePrompts& prompts) {
    const std::optional<Kind> kind = openXml(path, {}, {}, prompts);
    if (kind)
        rememberEncoding(prompts);
    return kind;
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
    return kind;
}

// The next start begins with the encoding of the file opened last.
void FileChain::rememberEncoding(FilePrompts& prompts) {
    try {
        m_settings.writeString(ini::kGlobal, ini::kTextCode, m_document.encoding());
    } catch (const VelmoraError& e) {
        prompts.error(e.what());
    }
}

void FileChain::refuse(const std::string& message, FilePrompts& prompts) {
    if (m_refusals)
        *m_refusals = message;
    else
        prompts.error(message);
}

std::optional<Kind> FileChain::load(const std::string& path, FilePrompts& prompts,
                                    std::optional<Kind> letGo) {
    m_openCancelled = false;
    Detection found;
    try {
        found = detectKind(path);
    } catch (const Stopped&) {
        m_openStopped = true;
        return std::nullopt;
    }
    if (found.status == Detection::NotXml) {
        refuse(refusalText(found.problem, path, found.refusal ? &*found.refusal : nullptr), prompts);
        return std::nullopt;
    }
    if (found.status == Detection::UnknownRoot) {
        refuse(text(Msg::msgErrNoData), prompts);
        return std::nullopt;
    }
    const Kind kind = found.kind;
    const Kind previousKind = m_document.currentKind();
    m_document.setCurrentKind(kind);
    if (m_document.isChanged(kind) && letGo != kind) {
        // The unsaved data is replaced only when it was saved or the user let it go; Cancel, a save
        // dialog cancelled after Yes and a save that failed keep it, and stop the open.
        const FilePrompts::Answer answer = prompts.askYesNoCancel(text(kindTexts(kind).unsavedQuestion));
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
    std::vector<DuplicateRow> duplicates;
    // An open of several kinds from an archive keeps each kind it replaces, to give it back when the
    // user cancels the open at a later question.
    const bool keepAside =
        m_takenAside && std::none_of(m_takenAside->begin(), m_takenAside->end(),
                                     [&](const auto& taken) { return taken.first == kind; });
    try {
        // The cursor goes to the first rows before the views attach again and show them.
        ViewBatch batch(m_document.mutableTables());
        if (keepAside)
            m_takenAside->emplace_back(kind, m_document.takeKind(kind));
        try {
            duplicates = m_document.mutableTables().load(kind, path, progressOf(prompts));
        } catch (...) {
            if (keepAside) {
                m_document.putBackKind(kind, std::move(m_takenAside->back().second));
                m_takenAside->pop_back();
            }
            throw;
        }
        m_document.cursorToStart(kind);
    } catch (const Stopped&) {
        // Stopped by the user or a signal: the kind stays as it was, and nothing is to be said.
        m_document.setCurrentKind(previousKind);
        m_openStopped = true;
        return std::nullopt;
    } catch (const XmlSyntaxError& e) {
        m_document.setCurrentKind(previousKind);
        refuse(refusalText(e.problem(), path, &e), prompts);
        return std::nullopt;
    } catch (const ConversionError& e) {
        m_document.setCurrentKind(previousKind);
        refuse(e.placed() ? placeText(e.place()) : std::string(e.what()), prompts);
        return std::nullopt;
    } catch (const VelmoraError& e) {
        m_document.setCurrentKind(previousKind);
        refuse(e.what(), prompts);
        return std::nullopt;
    }
    // The steps were made on tables the file has just replaced.
    m_document.forgetHistory(kind);
    m_document.keepDuplicates(kind, duplicates);
    keepBase(kind, path);
    m_document.notify(Document::Change::Loaded, kind);
    m_document.notify(Document::Change::Encoding, kind);
    // The file opens with its exact duplicates, which the receiver scans twice; the user is told.
    if (!duplicates.empty())
        prompts.information(duplicatesMessage(kind, m_document.tables().data(kind), duplicates,
                                              m_document.tables().codeTables(), true));
    return kind;
}

FileChain::SaveOutcome FileChain::saveCurrent(FilePrompts& prompts) {
    const Kind kind = m_document.currentKind();
    if (m_document.tables().data(kind).entries.empty()) {
        prompts.information(text(Msg::msgDBEmptySt));
        return SaveOutcome::Empty;
    }
    const std::string path = prompts.saveTarget(kind);
    if (path.empty() || !mayReplace(kind, path, prompts))
        return SaveOutcome::Cancelled;

    WaitGuard wait(prompts);
    try {
        try {
            write(kind, path, prompts);
        } catch (const UnencodableTextError& e) {
            // Nothing is written until the user chooses UTF-8, which the kind then keeps.
            if (!prompts.question(unencodableQuestion(e)))
                return SaveOutcome::Cancelled;
            m_document.mutableTables().setEncoding(kind, "UTF-8");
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

bool FileChain::mayReplace(Kind kind, const std::string& path, FilePrompts& prompts) const {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true;
    // The kind's own file (the one it was opened from or last saved to) is replaced without a word.
    const std::string& own = m_document.state(kind).path;
    if (!own.empty() && std::filesystem::equivalent(path, own, ec))
        return true;
    const Detection found = detectKind(path);
    if (found.status == Detection::Found && found.kind != kind)
        return prompts.question(
            formatText(Msg::dlgReplaceOtherKind, {path, kindDesc(found.kind).name, kindDesc(kind).name}));
    return prompts.question(formatText(Msg::dlgReplaceFile, {path}));
}

void FileChain::write(Kind kind, const std::string& path, FilePrompts& prompts) {
    m_document.rememberRows(kind);
    // The views hand their unsaved texts (the intro comment box) to the tables.
    m_document.notify(Document::Change::Writing, kind);
    m_document.mutableTables().save(kind, path, progressOf(prompts));
    m_document.restoreRows(kind);
    // The writer drops empty first and last intro lines; the views show what was written.
    m_document.notify(Document::Change::Written, kind);
}

namespace {

std::string baseFile(const std::string& folder, Kind kind) {
    return (std::filesystem::path(folder) / (std::string("base-") + kindDesc(kind).defaultFileName)).string();
}

} // namespace

void FileChain::keepBase(Kind kind, const std::string& path) {
    if (m_baseFolder.empty())
        return;
    // A base that cannot be kept is no reason to refuse the file: the comparison is then two-way.
    // An older base never stands in for it.
    const std::string target = baseFile(m_baseFolder, kind);
    std::error_code ec;
    std::filesystem::create_directories(m_baseFolder, ec);
    if (ec ||
        !std::filesystem::copy_file(path, target, std::filesystem::copy_options::overwrite_existing, ec) ||
        ec)
        std::filesystem::remove(target, ec);
}

std::optional<std::string> FileChain::keptBase(Kind kind) const {
    if (m_baseFolder.empty())
        return std::nullopt;
    const std::string file = baseFile(m_baseFolder, kind);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    return file;
}

} // namespace velmora
