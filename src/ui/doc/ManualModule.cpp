// The documentation window as a module of its own (velmora-manual.so), loaded by ui/doc/ManualOpener
// when the manual is first opened. It calls into the program that loads it (the texts, the window
// placement, the program folder), which exports its symbols for it.
#include "ui/doc/ManualOpener.h"
#include "ui/doc/ManualWindow.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) void
velmora_open_manual(const velmora::ProgramFolder& folder, velmora::Interaction& ui, QWidget* parent,
                    int language, const QString& pageName) {
    velmora::ManualWindow::openModal(folder, ui, parent, language, pageName);
}

static_assert(std::is_same_v<decltype(&velmora_open_manual), velmora::ManualOpener>, "the opener's type");
