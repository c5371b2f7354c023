// velmora: the editor window.
#include "base/PrivateTempFolder.h"
#include "base/ProgramFolder.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/QtInteraction.h"
#include "ui/main/EditorAssembly.h"
#include "ui/main/EndRequests.h"
#include "ui/main/MainWindow.h"
#include "ui/receiver/KeychainSecretStore.h"

#include <QApplication>
#include <QFileInfo>
#include <memory>

using namespace velmora;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));

    QtInteraction ui;
    // Declared in this order so that they go in the reverse one: the editor first.
    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<KeychainSecretStore> secrets;
    std::unique_ptr<EditorAssembly> editor;
    // The start runs through the same boundary as every command: a failure is shown with its text
    // and ends the program with status 1, instead of an abort.
    const bool started = runCommand(ui, [&] {
        // What runs that died before this one left behind goes first.
        PrivateTempFolder::removeAbandoned();
        folder = std::make_unique<ProgramFolder>();
        secrets = std::make_unique<KeychainSecretStore>();
        editor = std::make_unique<EditorAssembly>(*folder, ui, *secrets);
        MainWindow& window = editor->window();
        ui.setParentWindow(&window);
        // SIGTERM, SIGINT, SIGHUP and the desktop's log-out go the way closing the window goes; the
        // window owns the handler.
        new EndRequests(window, editor->closing(), ui);
        const QStringList args = QApplication::arguments();
        if (args.size() > 1)
            window.setCommandLineFile(QFileInfo(args.at(1)).absoluteFilePath());
        window.show();
    });
    if (!started)
        return 1;
    return QApplication::exec();
}
