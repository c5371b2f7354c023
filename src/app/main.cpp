// velmora: the editor window.
#include "base/ProgramFolder.h"
#include "document/Document.h"
#include "store/TDM.h"
#include "ui/editor/DataStoreStart.h"
#include "ui/editor/QtInteraction.h"
#include "ui/main/MainWindow.h"
#include "ui/receiver/KeychainSecretStore.h"

#include <QApplication>
#include <QFileInfo>

using namespace velmora;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));

    QtInteraction ui;
    const ProgramFolder folder;
    // The data store comes first and outlives the window.
    TDM dm;
    startDataStore(dm, folder, ui);

    Document document(dm);

    KeychainSecretStore secrets;
    MainWindow window(document, folder, ui, secrets);
    ui.setParentWindow(&window);
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        window.setCommandLineFile(QFileInfo(args.at(1)).absoluteFilePath());
    window.show();
    return QApplication::exec();
}
