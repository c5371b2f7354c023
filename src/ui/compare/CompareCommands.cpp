/*
 * Compares the document's tables of the current kind with another file and hands the result to the
 * compare window. A file picked in the dialog and one fetched from the receiver both end in
 * compareWith, which unpacks an archive if needed, checks the kind, loads the tables and builds
 * the CompareSession. A listener on the document keeps the window in step with later edits and
 * loads. Errors in reading leave compareWith as exceptions, while a wrong kind or no chosen entry
 * makes it return false.
 */
#include "ui/compare/CompareCommands.h"

#include "base/Errors.h"
#include "base/PrivateTempFolder.h"
#include "base/ZipArchive.h"
#include "compare/Meaning.h"
#include "document/CompareSession.h"
#include "document/Document.h"
#include "document/FileChain.h"
#include "store/KindDetect.h"
#include "store/TuningTables.h"
#include "ui/compare/CompareWindow.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/UiText.h"

#include <QWidget>

#include <filesystem>
#include <future>
#include <optional>
#include <vector>

namespace velmora {
namespace {

// Only the path's own extension is lower-cased, so the one passed in must be lower case with its
// dot: "A.ZIP" matches ".zip". The cast matters because std::tolower is undefined for negative
// char values.
bool hasExtension(const std::string& path, const char* extension) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == extension;
}

// The kind of the file at path, or the editor's message for why it has none.
Kind kindOrThrow(const std::string& path) {
    const Detection d = detectKind(path);
    if (d.status == Detection::Found)
        return d.kind;
    // A problem other than syntax is reported by its detail alone; a syntax error gets the general
    // message with the detail in brackets. Any status left after these two ends in msgErrNoData.
    if (d.status == Detection::NotXml && d.problem != XmlSyntaxError::Problem::Syntax)
        throw VelmoraError(d.detail);
    if (d.status == Detection::NotXml)
        throw VelmoraError(text(Msg::msgErrNoXml) + " (" + d.detail + ")");
    throw VelmoraError(text(Msg::msgErrNoData));
}

} // namespace

CompareCommands::CompareCommands(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_view(new CompareWindow(parts.ui, &parts.window)) {
    m_view->setCodes(&m_parts.document.tables().codeTables());
    connect(m_view, &CompareWindow::fileRequested, this, guarded(m_parts.ui, [this] { compareWithFile(); }));
    connect(m_view, &CompareWindow::receiverRequested, this,
            guarded(m_parts.ui, [this] { compareWithReceiver(); }));
    m_parts.document.addListener([this](Document::Change change, Kind kind) {
        // Changes of another kind don't touch the comparison on show, and without a session there
        // is nothing to update.
        const CompareSession* session = m_view->session();
        if (!session || session->kind() != kind)
            return;
        // Another file of the kind is another "mine" with another base: the choice starts anew.
        if (change == Document::Change::Loaded)
            m_view->clear();
        else if (change == Document::Change::Edited)
            m_view->documentChanged();
    });
}

// A visible comparison of the current kind is kept as it is and just raised.
void CompareCommands::actCompare() {
    // A comparison of another kind than the current one gives way to the choice of a list.
    if (m_view->session() && m_view->session()->kind() != m_parts.document.currentKind())
        m_view->show(nullptr);
    else if (!m_view->isVisible())
        m_view->show(nullptr);
    m_view->raise();
}

void CompareCommands::compareWithFile() {
    const QString path =
        m_parts.ui.openFile(msg(Msg::dlgCmpFile), msg(Msg::dlgOpenFilter), QStringLiteral("xml"));
    if (path.isEmpty())
        return;
    compareWith(path.toStdString(), path.toStdString());
}

void CompareCommands::compareWithReceiver() {
    // The fetched file's path is used for reading, but the label shown is a fixed caption. The
    // result of compareWith goes back to the fetch.
    m_parts.fetchFromReceiver(
        [this](const std::string& path) { return compareWith(path, text(Msg::dlgCmpReceiverFile)); });
}

bool CompareCommands::compareWith(const std::string& path, const std::string& name) {
    const Kind kind = m_parts.document.currentKind();
    Interaction::Wait wait(m_parts.ui);
    // Declared outside the archive branch because file may point into this folder until theirs has
    // been loaded further down.
    std::optional<PrivateTempFolder> unpacked;
    std::string file = path, label = name;
    if (hasExtension(path, ".zip")) {
        // The archive's entries of the current kind; with several the user picks one.
        ZipArchive zip(path);
        unpacked.emplace();
        std::vector<std::pair<std::string, std::string>> candidates;
        for (size_t i = 0; i < zip.entryCount(); ++i) {
            const std::string entry = zip.entryName(i);
            if (!hasExtension(entry, ".xml"))
                continue;
            // The target is named by index, so the fourth entry becomes "3.xml" whatever its name
            // in the archive; entries of the same name in different folders don't overwrite each
            // other.
            const std::string target =
                (std::filesystem::path(unpacked->path()) / (std::to_string(i) + ".xml")).string();
            zip.extract(i, target);
            // detectKind is used here rather than kindOrThrow, so an entry that has no kind is
            // passed over instead of ending the comparison.
            const Detection d = detectKind(target);
            if (d.status == Detection::Found && d.kind == kind)
                candidates.emplace_back(entry, target);
        }
        std::optional<size_t> chosen;
        // A single candidate is taken without asking, as the loop below stops once chosen is set.
        // With several, the questions follow archive order until the first yes; a no to all of
        // them returns false without a message.
        if (candidates.size() == 1)
            chosen = 0;
        for (size_t i = 0; !chosen && i < candidates.size(); ++i)
            if (m_parts.ui.question(fromStd(formatText(Msg::dlgCmpZipEntry, {candidates[i].first}))))
                chosen = i;
        if (candidates.empty())
            m_parts.ui.error(fromStd(formatText(Msg::dlgCmpZipNone, {path, kindDesc(kind).defaultFileName})));
        if (!chosen)
            return false;
        file = candidates[*chosen].second;
        // For the name "set.zip" and the entry "sat.xml" the label becomes "set.zip:sat.xml".
        label = name + ":" + candidates[*chosen].first;
    } else {
        const Kind found = kindOrThrow(file);
        if (found != kind) {
            m_parts.ui.error(
                fromStd(formatText(Msg::dlgCmpKind, {label, kindDesc(found).name, kindDesc(kind).name})));
            return false;
        }
    }
    // The kept base reads on a thread of its own while theirs reads here: the two files are
    // equally large, and each read waits on the memory as much as on a processor. A base that
    // does not read leaves the comparison two-way.
    std::future<std::unique_ptr<TuningTables>> baseRead;
    // The task captures copies of the kind and path and fills tables of its own, so it shares
    // nothing with the load of theirs. With both launch flags the library may also put the work
    // off until get(). Only a VelmoraError turns into a null base; other exceptions come out of
    // get(). If loading theirs throws, the future's destructor waits for a task already running on
    // its thread.
    if (const std::optional<std::string> kept = m_parts.files.keptBase(kind))
        baseRead = std::async(std::launch::async | std::launch::deferred,
                              [kind, path = *kept]() -> std::unique_ptr<TuningTables> {
                                  auto tables = std::make_unique<TuningTables>();
                                  try {
                                      tables->load(kind, path);
                                  } catch (const VelmoraError&) {
                                      return nullptr;
                                  }
                                  return tables;
                              });
    auto theirs = std::make_unique<TuningTables>();
    theirs->load(kind, file);
    // Without a kept base the future was never filled, and calling get() on it would be undefined,
    // hence the valid() check.
    std::unique_ptr<TuningTables> base = baseRead.valid() ? baseRead.get() : nullptr;
    // The window gets its new session only after both reads are done, so a failure above leaves
    // the comparison already on show in place.
    m_view->show(std::make_unique<CompareSession>(m_parts.document, kind, std::move(theirs), label,
                                                  std::move(base), defaultTolerance(kind)));
    return true;
}

} // namespace velmora
