#include "ui/main/WindowKeys.h"

#include "lang/KindWindow.h"

#include "ui/editor/KindPages.h"
#include "ui/editor/KindViews.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/PanelStatusBar.h"

#include <QAction>
#include <QShortcut>

#include <string_view>
#include <vector>

namespace velmora {
namespace {

struct ItemKey {
    const char* item;
    const char* action;
    QKeyCombination key;
    bool followsNavBar; // does nothing while the navigation bar is disabled
};

const ItemKey kItemKeys[] = {
    {"itFileOpen", "actXmlOpen", Qt::CTRL | Qt::Key_O, true},
    {"itFileSave", "actXmlSave", Qt::CTRL | Qt::Key_S, true},
    {"itReceiver", "actShowReceiver", Qt::CTRL | Qt::Key_1, true},
    {"itComment", "actShowComment", Qt::CTRL | Qt::Key_2, true},
    {"itTransponder", "actShowTransponder", Qt::CTRL | Qt::Key_7, true},
    {"itSettings", "actShowSettings", Qt::CTRL | Qt::Key_8, true},
    {"itCheck", "actCheck", Qt::Key_F7, true},
    {"itDoc", "actShowDoc", Qt::Key_F1, false},
};

// The keys of the navigation items: the list above and, after the Intro Comment, each kind's item
// with the key of its window description (lang/KindWindow.h).
std::vector<ItemKey> itemKeys() {
    std::vector<ItemKey> keys;
    for (const ItemKey& k : kItemKeys) {
        keys.push_back(k);
        if (std::string_view(k.item) == "itComment")
            for (const KindWindow& w : kKindWindows)
                keys.push_back({w.navItem, w.showAction, Qt::CTRL | Qt::Key(Qt::Key_0 + w.keyDigit), true});
    }
    return keys;
}

// The keys of the hint panels, by panel: save, change, delete, new, cancel, the arrow, and on the
// transponder bars copy, paste and the clipboard window.
QList<QList<QKeySequence>> hintKeys(bool transponders) {
    // The place in the list is the panel number handed to setPanelKeys: F2 is panel 0, the arrow
    // panel 5. A new entry goes at the end, or the hints after it move to other panels.
    QList<QList<QKeySequence>> keys{{QKeySequence(Qt::Key_F2)},
                                    {QKeySequence(Qt::Key_F5)},
                                    {QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_Delete)},
                                    {QKeySequence(Qt::Key_F9), QKeySequence(Qt::Key_Insert)},
                                    {QKeySequence(Qt::Key_Escape)},
                                    {QKeySequence(transponders ? Qt::Key_Left : Qt::Key_Right)}};
    // An entry bar gets six panels, a transponder bar nine: these are 6, 7 and 8.
    if (transponders)
        keys << QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_C)}
             << QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_V)}
             << QList<QKeySequence>{QKeySequence(Qt::Key_F10)};
    return keys;
}

} // namespace

void attachWindowKeys(QWidget& window, NavBar& navBar, KindViews& views) {
    NavBar* nav = &navBar;
    for (const ItemKey& k : itemKeys()) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(k.action));
        if (action == nullptr)
            continue;
        auto* shortcut = new QShortcut(QKeySequence(k.key), &window);
        shortcut->setObjectName(QStringLiteral("key") + QString::fromLatin1(k.item));
        shortcut->setContext(Qt::WindowShortcut);
        const bool followsNavBar = k.followsNavBar;
        QObject::connect(shortcut, &QShortcut::activated, action, [action, nav, followsNavBar] {
            if (!followsNavBar || nav->isEnabled())
                action->trigger();
        });
        nav->setItemKey(QString::fromLatin1(k.item), QKeySequence(k.key));
    }
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &window);
    quit->setObjectName(QStringLiteral("keyQuit"));
    quit->setContext(Qt::WindowShortcut);
    QObject::connect(quit, &QShortcut::activated, &window, &QWidget::close);

    // The hint panels of the kinds' status bars, once the pages have them.
    for (Kind kind : kAllKinds) {
        KindPages& pages = views.kindPages(kind);
        pages.whenGridsBuilt(&window, [&pages] {
            for (bool transponders : {false, true}) {
                PanelStatusBar* bar = transponders ? pages.transponderBar() : pages.entryBar();
                const QList<QList<QKeySequence>> keys = hintKeys(transponders);
                for (int panel = 0; panel < keys.size(); ++panel)
                    bar->setPanelKeys(panel, keys[panel]);
            }
        });
    }
}

} // namespace velmora
