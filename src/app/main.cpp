// velmora: the editor window.
#include "base/PrivateTempFolder.h"
#include "base/ProgramFolder.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/QtInteraction.h"
#include "ui/main/EditorAssembly.h"
#include "ui/main/EndRequests.h"
#include "ui/main/MainWindow.h"
#include "ui/receiver/KeychainSecretStore.h"

#include "base/BuildConfig.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

using namespace velmora;

namespace {

// The command line of the window. Its help is also the source of the manual page velmora(1).
void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        "Edit the tuning files of an Enigma2 receiver (satellites.xml, cables.xml, terrestrial.xml,\n"
        "atsc.xml): open a file or a ZIP archive of them, edit its entries and transponders, save it\n"
        "and transfer it to and from the receiver. FILE is opened at the start, as the Open command\n"
        "opens it. Qt's own options (-platform, -style, ...) are understood as well.\n"
        "\n"
        "Files:\n"
        "  ~/.config/velmora/Velmora.ini  the settings: language, encoding, recent files, the\n"
        "                                 window's place and size ($XDG_CONFIG_HOME/velmora)\n"
        "  ~/.local/state/velmora/        work files of the transfers and the receiver backups\n"
        "                                 ($XDG_STATE_HOME/velmora)\n"
        "\n"
        "Environment:\n"
        "  VELMORA_HOME  a folder that holds the program's data files and takes its written ones");
    parser.addPositionalArgument("FILE", "a tuning file (.xml) or a ZIP archive (.zip) to open", "[FILE]");
    parser.addOption(QCommandLineOption({"h", "help"}, "Show this help and exit."));
    parser.addOption(QCommandLineOption({"v", "version"}, "Show the version and exit."));
}

// Standard output flushed: a failed write (a full disk, a closed pipe) is an error.
int finishOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "velmora: write error: %s\n", std::strerror(errno ? errno : EIO));
        return 1;
    }
    return 0;
}

// --help and --version are answered before any window system is touched, so that they work
// without a display too; the result is the exit status then.
std::optional<int> answerWithoutWindow(int argc, char* argv[]) {
    QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    describe(parser);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet("help")) {
        // Named as it is installed, not by the path it was started with.
        QString help = parser.helpText();
        help.replace("Usage: " + QCoreApplication::arguments().constFirst(), "Usage: velmora");
        std::fputs(help.toLocal8Bit().constData(), stdout);
        return finishOutput();
    }
    if (parser.isSet("version")) {
        std::printf("velmora %s\n", VELMORA_VERSION);
        return finishOutput();
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = answerWithoutWindow(argc, argv))
        return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));

    // Qt has taken its own options out of the arguments; what is left is ours, checked before a
    // window opens.
    QCommandLineParser parser;
    describe(parser);
    const bool parsed = parser.parse(QApplication::arguments());
    const QStringList files = parser.positionalArguments();
    if (!parsed || files.size() > 1) {
        const QString error =
            !parsed ? parser.errorText() : QStringLiteral("extra operand '%1'").arg(files.at(1));
        std::fprintf(stderr, "velmora: %s\nTry 'velmora --help' for more information.\n",
                     error.toLocal8Bit().constData());
        return 2;
    }
    const QString file = files.value(0);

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
        if (!file.isEmpty())
            window.setCommandLineFile(QFileInfo(file).absoluteFilePath());
        window.show();
    });
    if (!started)
        return 1;
    return QApplication::exec();
}
