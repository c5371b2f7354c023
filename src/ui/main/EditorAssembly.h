#pragma once

#include <memory>

namespace velmora {

class Document;
class Interaction;
class MainWindow;
class ProgramFolder;
class SecretStore;
class TuningTables;

// The editor put together as the program starts it, in this one place for the program and its
// window tests: the data store first (in the saved language, with the parameter file), the document
// over it, then the main window, which builds its widgets and features. They go in the reverse
// order: the window first, the data store last.
class EditorAssembly {
public:
    // folder, ui and secrets must outlive the assembly.
    EditorAssembly(const ProgramFolder& folder, Interaction& ui, SecretStore& secrets);
    ~EditorAssembly();
    EditorAssembly(const EditorAssembly&) = delete;
    EditorAssembly& operator=(const EditorAssembly&) = delete;

    TuningTables& tables() const { return *m_tables; }
    Document& document() const { return *m_document; }
    MainWindow& window() const { return *m_window; }

private:
    std::unique_ptr<TuningTables> m_tables;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace velmora
