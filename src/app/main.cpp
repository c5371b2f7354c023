// velmora: the editor window.
#include "base/ProgramFolder.h"
#include "document/Document.h"
#include "store/TDM.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/DataStoreStart.h"
#include "ui/editor/QtInteraction.h"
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
    // Declared in this order so that they go in the reverse one: the window first, the data store
    // last.
    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<Document> document;
    std::unique_ptr<KeychainSecretStore> secrets;
    std::unique_ptr<MainWindow> window;
    // The start runs through the same boundary as every command: a failure is shown with its text
    // and ends the program with status 1, instead of an abort.
    const bool started = runCommand(ui, [&] {
        folder = std::make_unique<ProgramFolder>();
        // The data store comes first and outlives the window.
        dm = std::make_unique<TDM>();
        startDataStore(*dm, *folder, ui);
        document = std::make_unique<Document>(*dm);
        secrets = std::make_unique<KeychainSecretStore>();
        window = std::make_unique<MainWindow>(*document, *folder, ui, *secrets);
        ui.setParentWindow(window.get());
        // SIGTERM, SIGINT, SIGHUP and the desktop's log-out go the way closing the window goes; the
        // window owns the handler.
        new EndRequests(*window);
        const QStringList args = QApplication::arguments();
        if (args.size() > 1)
            window->setCommandLineFile(QFileInfo(args.at(1)).absoluteFilePath());
        window->show();
    });
    if (!started)
        return 1;
    return QApplication::exec();
}
