#pragma once

#include "store/Kind.h"
#include "ui/editor/KindViews.h"

#include <QHash>
#include <QMainWindow>
#include <array>
#include <memory>

class QAction;
class QPlainTextEdit;
class QTabWidget;

namespace velmora {

class AboutPage;
class Document;
class FileChain;
class Interaction;
class KindPages;
class ListEditing;
class NavBar;
class PanelStatusBar;
class ProgramFolder;
class ReceiverPage;
class ReceiverTransfers;
class SecretStore;
class TuningTables;
class UndoCommands;
class WindowLanguage;
class FileCommands;

// The main window: navigation bar, the page area with its six pages, the main status bar, and
// the commands that move between pages. It keeps the document's current kind in step with
// the page on view and asks about unsaved kinds when it is closed.
class MainWindow : public QMainWindow, public KindViews {
    Q_OBJECT
public:
    // Design size of the window, centred on the screen.
    static constexpr int kDesignWidth = 1610;
    static constexpr int kDesignHeight = 762;

    // secrets keeps the receiver password (the desktop's store in the program, memory in tests).
    MainWindow(Document& document, const ProgramFolder& folder, Interaction& ui, SecretStore& secrets,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // A file named on the command line: opened once, when the window is first shown.
    void setCommandLineFile(const QString& path) { m_commandLineFile = path; }

    Document& document() const { return m_document; }
    TuningTables& dataStore() const { return m_dm; }
    const ProgramFolder& programFolder() const { return m_folder; }
    Interaction& interaction() const { return m_ui; }
    KindPages& kindPages(Kind kind) const override { return *m_kinds[kindIndex(kind)]; }
    NavBar* navBar() const { return m_nav; }
    PanelStatusBar* mainStatus() const { return m_status; }
    QAction* action(const QString& name) const { return m_actions.value(name); }
    FileCommands& files() const { return *m_files; }
    ReceiverTransfers& receiverTransfers() const { return *m_transfers; }
    // The detail panels and commands of the delivery entry and transponder pages.
    ListEditing& editing() const { return *m_editing; }

    // ---- operations other parts of the window rely on -----------------------------------------
    // The document's current kind, shown by the file choice on the Receiver page.
    void setCurrentKind(Kind kind);
    // The document's changed marker of a kind, with the "changed" text or keeping the status text.
    void setChanged(Kind kind, bool withText);
    bool isChanged(Kind kind) const;
    // The kind's delivery entry page on view (its show handler then makes the kind current).
    void showEntryPage(Kind kind);
    // Opens a file as the open command does (the extension decides), and the load of one tuning file.
    void openByExtension(const QString& path);
    bool openTuningFile(const QString& path);

    // Asks for every kind with unsaved changes whether to save it, and saves it when the user says
    // so, an open detail panel first. False when the user cancelled or a save failed: the window, its
    // data and the marker then stay. Closing the window and the desktop's log-out both ask this way.
    bool offerToSaveChanges();
    // A transfer with the receiver running when the window is to close: asks whether to stop it
    // (when mayAsk; without, it is stopped). Yes stops it and waits for its closing steps (the
    // receiver restarted, the settings written) before this returns true; No returns false and
    // the transfer goes on. True at once when no transfer runs.
    bool stopTransferForExit(bool mayAsk);

    // Applies a user-interface language to every text and caption and saves its number.
    void loadLanguage(int language);

    // ---- KindViews ----------------------------------------------------------------------------
    void showEntries(Kind kind) override { actShowKind(kind); }
    void showTransponders() override { actShowTransponder(); }
    void setNavigationEnabled(bool enabled) override;
    QTabWidget* pageArea() const override { return m_pageMain; }

    // ---- commands ---------------------------------------------------------------------------
    void actShowReceiver();
    void actShowSettings();
    void actShowKind(Kind kind);
    void actShowComment();
    void actShowTransponder();
    void actShowAbout();
    void actShowDoc();

signals:
    // A user-interface language was applied to the texts and captions.
    void languageApplied();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void restartTimer(Kind kind);
    // The window title in the current language, with a leading "*" while a kind has unsaved changes.
    void updateWindowTitle();
    // Panel 2 of the main status bar: the format label and the document's encoding.
    void updateFormatPanel();
    QAction* addAction(const QString& name);
    void buildNavBar();
    void buildPages();
    void readSettings();
    void onMainPageChanged();
    void onSubPageChanged(QTabWidget* control);
    void kindPageShown(Kind kind);
    void kindTimerFired(Kind kind);
    void drawChangedKind(Kind kind);
    bool isOnView(QTabWidget* control) const;

    Document& m_document;
    TuningTables& m_dm;
    const ProgramFolder& m_folder;
    Interaction& m_ui;
    std::array<KindPages*, 4> m_kinds{};
    QHash<QString, QAction*> m_actions;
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
    std::unique_ptr<FileChain> m_chain;
    std::unique_ptr<FileCommands> m_files;
    ReceiverTransfers* m_transfers = nullptr;
    WindowLanguage* m_language = nullptr;
    ListEditing* m_editing = nullptr;
    UndoCommands* m_undo = nullptr;
    QString m_commandLineFile;
    bool m_shownOnce = false;
    bool m_ready = false;
    // The user agreed to stop the transfer and close: the window closes when the transfer ends.
    bool m_closeAfterTransfer = false;
};

} // namespace velmora
