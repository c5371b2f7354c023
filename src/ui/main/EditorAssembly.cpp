#include "ui/main/EditorAssembly.h"

#include "document/Document.h"
#include "store/TuningTables.h"
#include "ui/editor/DataStoreStart.h"
#include "ui/main/MainWindow.h"

namespace velmora {

EditorAssembly::EditorAssembly(const ProgramFolder& folder, Interaction& ui, SecretStore& secrets)
    : m_tables(std::make_unique<TuningTables>()) {
    startDataStore(*m_tables, folder, ui);
    m_document = std::make_unique<Document>(*m_tables);
    m_window = std::make_unique<MainWindow>(*m_document, folder, ui, secrets);
}

EditorAssembly::~EditorAssembly() {
    m_window.reset();
    m_document.reset();
    m_tables.reset();
}

} // namespace velmora
