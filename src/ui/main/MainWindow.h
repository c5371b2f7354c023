#pragma once

#include "store/Kind.h"

#include <QMainWindow>
#include <array>

class QPlainTextEdit;
class QTabWidget;

namespace velmora {

class AboutPage;
class Document;
class Interaction;
class KindPages;
class NavBar;
class PanelStatusBar;
class ProgramFolder;
class ReceiverPage;

// What the main window asks of the editor around it when the user closes it or gives it a file.
class WindowRequests {
public:
    virtual ~WindowRequests() = default;

    // The user (or the system) closes the window: false keeps it open.
    virtual bool mayClose() = 0;
    // Whether a file dropped on the window may open now.
    virtual bool acceptsFiles() const = 0;
    // A file dropped on the window or named on the command line, opened as the open command does.
    virtual void openFile(const QString& path) = 0;
};

// The main window: navigation bar, the page area with its six pages, the main status bar, and
// the commands that move between pages. It draws what the document tells it (the current kind on
// the Receiver page, the changed marker on the kinds' tabs, the window title, the format panel) and
// keeps the document's current kind in step with the page on view. The features (file commands,
// list editing, undo, transfers, languages, keys) are put together around it by EditorAssembly;
// the window knows none of them, and they find its controls by their objectNames.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Design size of the window, centred on the screen.
    static constexpr int kDesignWidth = 1610;
    static constexpr int kDesignHeight = 762;

    // pages: each kind's pages, in the order of the kinds; the window takes them over.
    MainWindow(Document& document, const std::array<KindPages*, kKindCount>& pages,
               const ProgramFolder& folder, Interaction& ui, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Called once the features have added their controls: files dropped anywhere open (no text box
    // takes them as text), the first pages come on view, the document's state is drawn and the
    // window gets its place on the screen. Until then page changes make no kind current.
    void finishBuilding();
    // Who answers closing and dropped files; without, the window closes and refuses files.
    void setRequests(WindowRequests* requests) { m_requests = requests; }
    // A file named on the command line: opened once, when the window is first shown.
    void setCommandLineFile(const QString& path) { m_commandLineFile = path; }

    // The window title and the format panel in the language now applied.
    void updateTexts();

    // ---- commands that move between pages ------------------------------------------------------
    void actShowReceiver();
    void actShowSettings();
    // The kind's delivery entry page on view with its grid focused; the kind becomes current.
    void actShowKind(Kind kind);
    // The current kind's intro comment page with its box focused.
    void actShowComment();
    // The current kind's transponder page with its grid focused.
    void actShowTransponder();
    void actShowAbout();
    void actShowDoc();
    // The kind's delivery entry page on view (its show handler then makes the kind current).
    void showEntryPage(Kind kind);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    KindPages& pages(Kind kind) const { return *m_kinds[kindIndex(kind)]; }
    // The window title in the current language, with a leading "*" while a kind has unsaved changes.
    void updateWindowTitle();
    // Panel 2 of the main status bar: the format label and the document's encoding.
    void updateFormatPanel();
    QAction* newAction(const QString& name);
    void buildNavBar();
    void buildPages();
    void onMainPageChanged();
    void onSubPageChanged(QTabWidget* control);
    void kindPageShown(Kind kind);
    void kindTimerFired(Kind kind);
    void drawChangedKind(Kind kind);
    bool isOnView(QTabWidget* control) const;

    Document& m_document;
    const ProgramFolder& m_folder;
    Interaction& m_ui;
    std::array<KindPages*, kKindCount> m_kinds{};
    NavBar* m_nav = nullptr;
    QTabWidget* m_pageMain = nullptr;
    QTabWidget* m_pageComment = nullptr;
    QTabWidget* m_pageDevice = nullptr;
    QTabWidget* m_pageTrans = nullptr;
    ReceiverPage* m_receiver = nullptr;
    QWidget* m_settingsPage = nullptr;
    QPlainTextEdit* m_settingsView = nullptr;
    AboutPage* m_about = nullptr;
    QWidget* m_commentPage = nullptr;
    QWidget* m_devicePage = nullptr;
    QWidget* m_transPage = nullptr;
    PanelStatusBar* m_status = nullptr;
    WindowRequests* m_requests = nullptr;
    QString m_commandLineFile;
    bool m_shownOnce = false;
    bool m_ready = false;
};

} // namespace velmora
