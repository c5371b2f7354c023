#pragma once

#include "store/Kind.h"
#include "ui/editor/KindViews.h"
#include "ui/main/MainWindow.h"

#include <array>
#include <memory>

class QAction;
class QString;

namespace velmora {

class CheckFeature;
class ClosingQuestions;
class CompareCommands;
class Document;
class FileChain;
class ExchangeCommands;
class FileCommands;
class Interaction;
class ListEditing;
class NavBar;
class ProgramFolder;
class ReceiverTransfers;
class SecretStore;
class TuningTables;
class UndoCommands;
class WindowLanguage;

// The editor put together as the program starts it, in this one place for the program, its window
// tests and the benchmarks: the data store first (in the saved language, with the parameter file),
// the document over it with its file chain, each kind's pages, the main window with its widgets, and
// then the features around the window: file commands with the recent files, list editing, receiver
// transfers, undo, languages, clipboard commands, keys and the questions of closing. A feature takes
// the document, the Interaction and the narrow views it needs (KindViews, which this assembly
// implements over the window, or a control of the window found by its objectName), never the window
// as a whole. Everything goes in the reverse order: the window with its features first, the data
// store last.
class EditorAssembly : public KindViews, private WindowRequests {
public:
    // folder, ui and secrets must outlive the assembly.
    EditorAssembly(const ProgramFolder& folder, Interaction& ui, SecretStore& secrets);
    ~EditorAssembly() override;
    EditorAssembly(const EditorAssembly&) = delete;
    EditorAssembly& operator=(const EditorAssembly&) = delete;

    TuningTables& tables() const { return *m_tables; }
    Document& document() const { return *m_document; }
    const ProgramFolder& folder() const { return m_folder; }
    MainWindow& window() const { return *m_window; }

    FileCommands& files() const { return *m_files; }
    // The detail panels and commands of the delivery entry and transponder pages.
    ListEditing& editing() const { return *m_editing; }
    ReceiverTransfers& receiverTransfers() const { return *m_transfers; }
    UndoCommands& undo() const { return *m_undo; }
    WindowLanguage& language() const { return *m_language; }
    ClosingQuestions& closing() const { return *m_closing; }
    // The check: findings, marks, counts and the findings list.
    CheckFeature& check() const { return *m_check; }
    // Import, export and the commands on several selected entries.
    ExchangeCommands& exchange() const { return *m_exchange; }
    // "Compare with…" and the compare view.
    CompareCommands& compare() const { return *m_compare; }
    // A command of the window by its objectName ("actXmlOpen"); nullptr when there is none.
    QAction* action(const QString& name) const;

    // ---- KindViews ----------------------------------------------------------------------------
    KindPages& kindPages(Kind kind) const override { return *m_kinds[kindIndex(kind)]; }
    void showEntries(Kind kind) override;
    void showTransponders() override;
    void showComment() override;
    void setNavigationEnabled(bool enabled) override;
    QTabWidget* pageArea() const override { return m_pageArea; }

private:
    // ---- WindowRequests -----------------------------------------------------------------------
    bool mayClose() override;
    bool acceptsFiles() const override;
    void openFile(const QString& path) override;

    const ProgramFolder& m_folder;
    Interaction& m_ui;
    std::unique_ptr<TuningTables> m_tables;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<FileChain> m_chain;
    std::unique_ptr<FileCommands> m_files;
    std::unique_ptr<MainWindow> m_window;
    // The pages and the features below belong to the window and go with it.
    std::array<KindPages*, kKindCount> m_kinds{};
    NavBar* m_nav = nullptr;
    QTabWidget* m_pageArea = nullptr;
    ListEditing* m_editing = nullptr;
    ReceiverTransfers* m_transfers = nullptr;
    UndoCommands* m_undo = nullptr;
    WindowLanguage* m_language = nullptr;
    ClosingQuestions* m_closing = nullptr;
    CheckFeature* m_check = nullptr;
    ExchangeCommands* m_exchange = nullptr;
    CompareCommands* m_compare = nullptr;
};

} // namespace velmora
