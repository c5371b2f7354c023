// Makes the pictures of the user manuals: the window started as in the window tests (a private
// program folder, scripted dialogs), the corpus files opened, and every page and panel saved as PNG
// per language under OUTPUT/<language code>/. Run through scripts/manual-images.sh.
//
// It drives the window the way a user does, through the navigation actions and keys found by their
// object names, so it keeps working as the window's classes change.
#include "EditorFixture.h"
#include "ui/main/MainWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <cstdio>

using velmora::test::EditorFixture;

namespace {

struct Language {
    const char* code;
    const char* action;
};
const Language kLanguages[] = {
    {"en", "actLangEn"}, {"cs", "actLangCz"}, {"de", "actLangDe"}, {"ru", "actLangRu"}, {"sr", "actLangSrb"}};

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

void trigger(QWidget& window, const char* name) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
    if (!action) {
        std::fprintf(stderr, "manual-images: no action %s\n", name);
        std::exit(1);
    }
    action->trigger();
    settle();
}

// The grid on view: the visible item view that has the focus, else the first visible one.
QAbstractItemView* gridOnView(QWidget& window) {
    if (auto* focused = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
        focused && focused->isVisible())
        return focused;
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
        if (view->isVisible() && view->model() && view->model()->rowCount() > 0)
            return view;
    return nullptr;
}

void key(QWidget& window, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QAbstractItemView* grid = gridOnView(window);
    if (!grid) {
        std::fprintf(stderr, "manual-images: no grid on view\n");
        std::exit(1);
    }
    grid->setFocus();
    for (int i = 0; i < 100 && !grid->hasFocus(); ++i)
        QTest::qWait(20);
    QTest::keyClick(grid, k, modifiers);
    settle();
}

// Makes the row whose first column starts with the text current in the grid on view.
void selectRow(QWidget& window, const QString& start) {
    QAbstractItemView* grid = gridOnView(window);
    if (!grid)
        return;
    const QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data().toString().startsWith(start)) {
            grid->setCurrentIndex(index);
            grid->scrollTo(index, QAbstractItemView::PositionAtCenter);
            settle();
            return;
        }
    }
}

// A key for the widget that has the focus: an editor of an open detail panel.
void keyToFocus(Qt::Key k) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused) {
        std::fprintf(stderr, "manual-images: nothing has the focus\n");
        std::exit(1);
    }
    QTest::keyClick(focused, k);
    settle();
}

// Text typed into the widget that has the focus: the find box.
void typeToFocus(const QString& text) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused) {
        std::fprintf(stderr, "manual-images: nothing has the focus\n");
        std::exit(1);
    }
    QTest::keyClicks(focused, text);
    settle();
}

void save(QWidget& widget, const QString& folder, const char* name) {
    settle();
    const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "manual-images: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// The clipboard and documentation windows run modally: the picture is taken and the window
// closed from a timer once it is up.
void saveModalOnceShown(const QString& folder, const char* name, QSize size) {
    QTimer::singleShot(300, [folder, name, size] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            std::fprintf(stderr, "manual-images: the %s window did not open\n", name);
            return;
        }
        if (size.isValid())
            modal->resize(size);
        QTest::qWait(500);
        save(*modal, folder, name);
        modal->close();
    });
}

void copyManuals(const QString& from, const QString& home) {
    QDir source(from);
    if (!source.exists())
        return;
    QDir().mkpath(home + QStringLiteral("/Doc"));
    for (const QString& name : source.entryList({QStringLiteral("*.pdf")}, QDir::Files))
        QFile::copy(source.filePath(name), home + QStringLiteral("/Doc/") + name);
}

void shootLanguage(const Language& language, const QString& output, const QString& manuals,
                   const QString& filesFolder) {
    const QString folder = output + QLatin1Char('/') + QLatin1String(language.code);
    QDir().mkpath(folder);
    EditorFixture fixture;
    copyManuals(manuals, fixture.home());
    QWidget& window = fixture.start();
    window.show();
    window.activateWindow();
    // Keys reach the window's shortcuts only while it is the active window.
    if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowActive(&window))
        std::exit(1);
    // The offscreen screen is small: the window opens fitted to it. The pictures show it at the
    // size it was designed for.
    // VELMORA_MANUAL_SIZE=WxH: another size, to look at the window as a smaller screen has it.
    QSize size(velmora::MainWindow::kDesignWidth, velmora::MainWindow::kDesignHeight);
    if (const QStringList wh = qEnvironmentVariable("VELMORA_MANUAL_SIZE").split(u'x'); wh.size() == 2)
        size = QSize(wh[0].toInt(), wh[1].toInt());
    window.resize(size);
    settle();
    trigger(window, language.action);
    trigger(window, "actShowReceiver");
    save(window, folder, "receiver");

    // Opened from a folder whose name means something to the reader, not from the source tree, and
    // always the same one, so that pictures made again differ only where the window changed.
    for (const char* file : {"satellites.xml", "cables.xml", "terrestrial.xml"}) {
        const QString name = QString::fromLatin1(file);
        const QString target = filesFolder + QLatin1Char('/') + name;
        QFile::remove(target);
        if (!QFile::copy(EditorFixture::corpus(QStringLiteral("openpli/") + name), target))
            std::exit(1);
        fixture.ui.pick(target);
        trigger(window, "actXmlOpen");
    }

    trigger(window, "actShowSat");
    selectRow(window, QStringLiteral("19.2E"));
    save(window, folder, "satellites");
    key(window, Qt::Key_F5);
    save(window, folder, "satellite-panel");
    keyToFocus(Qt::Key_Escape);
    key(window, Qt::Key_Right);
    save(window, folder, "transponders");
    key(window, Qt::Key_F5);
    save(window, folder, "transponder-panel");
    keyToFocus(Qt::Key_Escape);
    key(window, Qt::Key_Down, Qt::ShiftModifier);
    key(window, Qt::Key_Down, Qt::ShiftModifier);
    // Ctrl+C shows what it copied in the clipboard window.
    saveModalOnceShown(folder, "clipboard", QSize());
    key(window, Qt::Key_C, Qt::ControlModifier);
    // Space switches the three selected transponders off; the Undo item says so. Ctrl+Z puts them
    // back, so that nothing is left changed.
    key(window, Qt::Key_Space);
    save(window, folder, "undo");
    key(window, Qt::Key_Z, Qt::ControlModifier);

    // The find box over the satellites, with the count of the rows found.
    trigger(window, "actShowSat");
    key(window, Qt::Key_F, Qt::ControlModifier);
    typeToFocus(QStringLiteral("astra"));
    save(window, folder, "find");
    keyToFocus(Qt::Key_Escape);

    // The Import window over the installed tables, found by "hotbird", one table previewed.
    trigger(window, "actImport");
    if (auto* chooser = QApplication::activeModalWidget()) {
        QTest::keyClicks(chooser->findChild<QLineEdit*>(QStringLiteral("edImportFind")),
                         QStringLiteral("hotbird"));
        auto* tree = chooser->findChild<QTreeWidget*>(QStringLiteral("treeImportTables"));
        const QList<QTreeWidgetItem*> found =
            tree->findItems(QStringLiteral("13.0E Hotbird 13B"), Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty())
            tree->setCurrentItem(found.first());
        save(*chooser, folder, "import");
        chooser->close();
        settle();
    } else {
        std::fprintf(stderr, "manual-images: the Import window did not open\n");
    }

    trigger(window, "actShowTerr");
    trigger(window, "actShowTransponder");
    save(window, folder, "terrestrial-transponders");
    trigger(window, "actShowComment");
    save(window, folder, "intro-comment");
    if (!manuals.isEmpty()) {
        saveModalOnceShown(folder, "documentation", QSize(1000, 640));
        trigger(window, "actShowDoc");
    }
    // The compare view: the satellites compared with the other distribution's list, on a satellite
    // whose transponders differ.
    {
        const QString other = filesFolder + QStringLiteral("/satellites-new.xml");
        QFile::remove(other);
        if (!QFile::copy(EditorFixture::corpus(QStringLiteral("oe-alliance/satellites.xml")), other))
            std::exit(1);
        trigger(window, "actShowSat");
        trigger(window, "actCompare");
        auto* compare = window.findChild<QWidget*>(QStringLiteral("CompareWindow"));
        fixture.ui.pick(other);
        compare->findChild<QPushButton*>(QStringLiteral("btnCmpFile"))->click();
        settle();
        // VELMORA_MANUAL_FULL: the view as large as the screen allows, to look at it at a screen size.
        if (qEnvironmentVariableIsSet("VELMORA_MANUAL_FULL"))
            compare->showMaximized();
        auto* entries = compare->findChild<QAbstractItemView*>(QStringLiteral("gridCmpEntries"));
        for (int row = 0; row < entries->model()->rowCount(); ++row)
            if (entries->model()->index(row, 0).data().toString().startsWith(QStringLiteral("-1331"))) {
                entries->setCurrentIndex(entries->model()->index(row, 0));
                entries->scrollTo(entries->currentIndex());
            }
        QTest::qWait(300);
        save(*compare, folder, "compare");
        compare->close();
        settle();
    }

    // VELMORA_MANUAL_TEXTS: also the texts of issue 32 to look at: two recent files of one name,
    // the position error of a new satellite and its empty transponder page.
    if (qEnvironmentVariableIsSet("VELMORA_MANUAL_TEXTS")) {
        // Without a window manager the window is active again only when asked (after the compare view).
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            std::fprintf(stderr, "manual-images: the window is not active\n");
        const QString backup = filesFolder + QStringLiteral("/../backup");
        QDir().mkpath(backup);
        QFile::remove(backup + QStringLiteral("/satellites.xml"));
        QFile::copy(EditorFixture::corpus(QStringLiteral("openpli/satellites.xml")),
                    backup + QStringLiteral("/satellites.xml"));
        fixture.ui.pick(QDir(backup).absoluteFilePath(QStringLiteral("satellites.xml")));
        trigger(window, "actXmlOpen");
        trigger(window, "actShowSat");
        save(window, folder, "recent-two-of-one-name");
        key(window, Qt::Key_F9);
        auto* name = window.findChild<QLineEdit*>(QStringLiteral("txSatName"));
        auto* position = window.findChild<QLineEdit*>(QStringLiteral("txSatPosition"));
        if (name && position) {
            name->setText(QStringLiteral("New Sat"));
            position->setText(QStringLiteral("19.2E"));
            QTest::keyClick(position, Qt::Key_F2);
            settle();
            const QStringList errors = fixture.ui.texts(velmora::test::ScriptedInteraction::Kind::Error);
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Velmora"),
                            errors.isEmpty() ? QString() : errors.last(), QMessageBox::Ok, &window);
            box.show();
            settle();
            save(box, folder, "position-error");
            box.close();
            window.activateWindow();
            if (!QTest::qWaitForWindowActive(&window))
                std::fprintf(stderr, "manual-images: the window is not active\n");
            position->setText(QStringLiteral("192"));
            QTest::keyClick(position, Qt::Key_F2);
            settle();
        }
        key(window, Qt::Key_Right);
        save(window, folder, "new-satellite-transponders");

        // The navigation bar scrolled to its Language group, each language under its own name.
        if (auto* nav = window.findChild<QScrollArea*>(QStringLiteral("dxNavBar1"))) {
            nav->verticalScrollBar()->setValue(nav->verticalScrollBar()->maximum());
            save(window, folder, "language-group");
            nav->verticalScrollBar()->setValue(0);
        }

        // An open file without entries: how to add the first.
        const QString empty = filesFolder + QStringLiteral("/../empty");
        QDir().mkpath(empty);
        QFile cables(empty + QStringLiteral("/cables.xml"));
        if (cables.open(QIODevice::WriteOnly | QIODevice::Truncate))
            cables.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cables>\n</cables>\n");
        cables.close();
        fixture.ui.pick(QDir(empty).absoluteFilePath(QStringLiteral("cables.xml")));
        trigger(window, "actXmlOpen");
        trigger(window, "actShowCable");
        save(window, folder, "empty-entries");

        // The compare view on a transponder whose other side leaves an attribute out.
        auto writeSats = [&](const QString& name, const QByteArray& more) {
            QFile file(empty + QLatin1Char('/') + name);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n"
                           "<sat name=\"19.2E Astra 1\" flags=\"1\" position=\"192\">\n"
                           "<transponder frequency=\"10744000\" symbol_rate=\"22000000\" polarization=\"0\" "
                           "fec_inner=\"5\" " +
                           more + "/>\n</sat>\n</satellites>\n");
            return QDir(empty).absoluteFilePath(name);
        };
        fixture.ui.answer(false); // the new satellite is not saved
        fixture.ui.pick(writeSats(QStringLiteral("satellites.xml"), "inversion=\"0\" pilot=\"1\" "));
        trigger(window, "actXmlOpen");
        trigger(window, "actShowSat");
        trigger(window, "actCompare");
        if (auto* compare = window.findChild<QWidget*>(QStringLiteral("CompareWindow"))) {
            fixture.ui.pick(writeSats(QStringLiteral("satellites-other.xml"), "inversion=\"1\" "));
            compare->findChild<QPushButton*>(QStringLiteral("btnCmpFile"))->click();
            settle();
            auto* entries = compare->findChild<QAbstractItemView*>(QStringLiteral("gridCmpEntries"));
            if (entries && entries->model()->rowCount() > 0)
                entries->setCurrentIndex(entries->model()->index(0, 0));
            QTest::qWait(300);
            save(*compare, folder, "compare-absent");
            compare->close();
            settle();
        }
    }

    // Nothing is saved: the window closes without questions.
    fixture.ui.answer(false);
    fixture.ui.answer(false);
    fixture.ui.answer(false);
    window.close();
    settle();
    for (const QString& text : fixture.ui.unexpected)
        std::fprintf(stderr, "manual-images: unexpected dialog: %s\n", qPrintable(text));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // VELMORA_MANUAL_DARK: a dark palette, to look at the pictures as users of a dark theme see them.
    if (qEnvironmentVariableIsSet("VELMORA_MANUAL_DARK")) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(45, 45, 48));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::AlternateBase, QColor(40, 40, 40));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Button, QColor(55, 55, 58));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        dark.setColor(QPalette::Highlight, QColor(38, 110, 200));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        dark.setColor(QPalette::Link, QColor(90, 170, 255));
        dark.setColor(QPalette::LinkVisited, QColor(200, 120, 255));
        dark.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
        QApplication::setPalette(dark);
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora_manual_images OUTPUT [MANUALS]\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString manuals = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString filesFolder = QDir::tempPath() + QStringLiteral("/velmora-manual/Enigma2");
    QDir().mkpath(filesFolder);
    // VELMORA_MANUAL_LANGS=en,de: these languages only.
    const QStringList only = qEnvironmentVariable("VELMORA_MANUAL_LANGS").split(u',', Qt::SkipEmptyParts);
    for (const Language& language : kLanguages)
        if (only.isEmpty() || only.contains(QLatin1String(language.code)))
            shootLanguage(language, output, manuals, filesFolder);
    QDir(QDir::tempPath() + QStringLiteral("/velmora-manual")).removeRecursively();
    return 0;
}
