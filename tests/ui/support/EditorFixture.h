#pragma once

#include "ScriptedInteraction.h"
#include "base/ProgramFolder.h"
#include "document/Document.h"
#include "receiver/MemorySecretStore.h"
#include "store/TuningTables.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/ListEditing.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/lang/WindowLanguage.h"
#include "ui/main/ClosingQuestions.h"
#include "ui/main/EditorAssembly.h"
#include "ui/main/FileCommands.h"
#include "ui/main/MainWindow.h"
#include "ui/receiver/ReceiverTransfers.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace velmora::test {

// A fresh program folder (VELMORA_HOME) for one test, optionally with the shipped Explanation.xml
// and Languages.xml, and the editor started in it as the program starts it: data store first, then
// the window.
class EditorFixture {
public:
    explicit EditorFixture(bool withExplanation = true, bool withLanguages = true);
    ~EditorFixture();

    // Starts the data store and creates the window (not shown).
    MainWindow& start();
    // The window gone and the program started again in the same folder, as the next run finds it.
    MainWindow& restart();
    // The kinds' pages are built when first shown: shows each kind's entry page as the navigation
    // bar does, then the Receiver page again, with the current kind as it was.
    void showEveryKindPage();
    MainWindow& window() { return m_editor->window(); }
    // The features put together around the window, and its kinds' pages.
    EditorAssembly& assembly() { return *m_editor; }
    TuningTables& dm() { return m_editor->tables(); }
    Document& document() { return m_editor->document(); }
    ScriptedInteraction ui;
    // The window's secret store: the tests never touch the desktop's.
    MemorySecretStore secrets;

    QString home() const { return m_home.path(); }
    // A path in a second temporary folder, for files the test writes or saves.
    QString scratch(const QString& name) const { return m_scratch.filePath(name); }
    static QString corpus(const QString& relative);
    static QString testData(const QString& relative);
    // Copies a corpus or test file into the scratch folder under a new name.
    QString copyToScratch(const QString& source, const QString& name) const;
    QString writeScratch(const QString& name, const QByteArray& bytes) const;

    // Closes the window as the user would; false when the window stayed open.
    bool close();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_scratch;
    QByteArray m_oldHome;
    bool m_hadState = false;
    QByteArray m_oldState;
    bool m_hadHome = false;
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<EditorAssembly> m_editor;
};

// The objectName of the page on view in one of the window's page controls, found by its own
// objectName: "PageMain" (Receiver, Intro Comment, Device, ...), "PageComment", "PageDevice" or
// "PageTrans" (the kind's page there). Empty when the window has no such control.
QString currentPageName(const QWidget& window, const char* control = "PageMain");

// The window's navigation bar and main status bar ("dxsbMain"), found as a user's test finds them.
NavBar* navBarOf(const QWidget& window);
PanelStatusBar* mainStatusOf(const QWidget& window);

} // namespace velmora::test
