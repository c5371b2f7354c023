#include "ui/doc/ManualOpener.h"

#include "base/BuildConfig.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/UiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <dlfcn.h>

namespace velmora {
namespace {

ManualOpener g_opener = nullptr;

// Beside the executable (the build folder), then where the package installs it: the module folder
// seen from the executables' folder, then the module folder as installed.
QStringList modulePlaces() {
    const QString bin = QCoreApplication::applicationDirPath();
    const QString name = QString::fromLatin1(kManualModuleName);
    return {QDir(bin).filePath(name),
            QDir::cleanPath(QDir(bin).filePath(QStringLiteral(VELMORA_MODULEDIR_FROM_BINDIR "/") + name)),
            QStringLiteral(VELMORA_INSTALL_MODULEDIR "/") + name};
}

// The module's opener; null with the loader's reason when none loads. Loaded once and kept: the
// window's classes stay registered with Qt for the rest of the run.
ManualOpener loadModule(QString& why) {
    for (const QString& place : modulePlaces()) {
        if (!QFile::exists(place))
            continue;
        void* module = ::dlopen(QFile::encodeName(place).constData(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            why = QString::fromLocal8Bit(::dlerror());
            return nullptr;
        }
        auto* opener = reinterpret_cast<ManualOpener>(::dlsym(module, kManualModuleEntry));
        if (opener == nullptr)
            why = place + QStringLiteral(": ") + QString::fromLatin1(kManualModuleEntry);
        return opener;
    }
    why = modulePlaces().join(QStringLiteral(", "));
    return nullptr;
}

} // namespace

void setManualOpener(ManualOpener opener) {
    g_opener = opener;
}

void openManual(const ProgramFolder& folder, Interaction& ui, QWidget* parent, int language,
                const QString& pageName) {
    if (g_opener == nullptr) {
        QString why;
        g_opener = loadModule(why);
        if (g_opener == nullptr) {
            ui.error(msg(Msg::msgErrDocModule) + QStringLiteral("\n") + why);
            return;
        }
    }
    g_opener(folder, ui, parent, language, pageName);
}

} // namespace velmora
