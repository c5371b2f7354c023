#include "EditingDriver.h"
#include "MarkEdited.h"
#include "lang/Catalogue.h"
#include "ui/doc/ManualWindow.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/UiText.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;
using Shown = ScriptedInteraction::Kind;

namespace {

// The page on view, down to the kind's page where the page on view holds one per kind.
QString pageOnView(MainWindow& w) {
    const QString page = currentPageName(w);
    for (const char* sub : {"PageComment", "PageDevice", "PageTrans"})
        if (w.findChild<QTabWidget*>(QString::fromLatin1(sub))->parentWidget()->objectName() == page)
            return currentPageName(w, sub);
    return page;
}

} // namespace

class WindowKeysTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { resetToDefaults(); }

    // Ctrl+O asks for a file as "Open" does and opens it; Ctrl+S saves the current kind as "Save"
    // does, to the file named.
    void openAndSaveByKey() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        MainWindow& w = f.window();
        QVERIFY(d.showWindow());
        const QString source = f.copyToScratch(EditorFixture::corpus("openpli/cables.xml"), "cables.xml");
        f.ui.pick(source);
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f.ui.texts(Shown::OpenFile), QStringList{msg(Msg::dlgOpenTitle)});
        QCOMPARE(pageOnView(w), QString("tsCable"));
        QVERIFY(!f.dm().data(Kind::Cable).entries.empty());

        const QString target = f.scratch("saved.xml");
        f.ui.pick(target);
        d.focusedKey(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.ui.texts(Shown::SaveFile), QStringList{msg(Msg::dlgSaveXmlTitle)});
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(f.assembly().kindPages(Kind::Cable).fileStatusText(), msg(Msg::sbMainSaveFile) + target);
        QVERIFY(f.ui.scriptUsedUp());
        QCOMPARE(f.ui.unexpected, QStringList());
    }

    // While a row is edited the navigation bar is off, and so are the keys of its items: no dialog
    // comes and the page stays.
    void keysRestWhileARowIsEdited() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        MainWindow& w = f.window();
        f.assembly().files().openByExtension(EditorFixture::testData("editing-satellites.xml"));
        QVERIFY(d.showWindow());
        d.showList(Kind::Satellite, false);
        d.gridKey(Kind::Satellite, false, Qt::Key_F5);
        QVERIFY(d.commands(Kind::Satellite, false).isOpen());
        for (Qt::Key key : {Qt::Key_O, Qt::Key_S, Qt::Key_1, Qt::Key_7})
            d.focusedKey(key, Qt::ControlModifier);
        QCOMPARE(f.ui.shown.size(), 0);
        QCOMPARE(pageOnView(w), QString("tsSatellite"));
        QVERIFY(d.commands(Kind::Satellite, false).isOpen());
    }

    // Ctrl+1 to Ctrl+8 show the pages of the Data group, in its order.
    void pageKeys() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        MainWindow& w = f.window();
        QVERIFY(d.showWindow());
        const std::pair<Qt::Key, const char*> pages[] = {
            {Qt::Key_4, "tsCable"},    {Qt::Key_7, "tsCTransponder"}, {Qt::Key_2, "tsCComment"},
            {Qt::Key_3, "tsATSC"},     {Qt::Key_5, "tsSatellite"},    {Qt::Key_6, "tsTerr"},
            {Qt::Key_8, "tsSettings"}, {Qt::Key_1, "tsReceiver"}};
        for (const auto& [key, page] : pages) {
            d.focusedKey(key, Qt::ControlModifier);
            QCOMPARE(pageOnView(w), QString(page));
        }
        QCOMPARE(f.ui.shown.size(), 0);
    }

    // Ctrl+Q closes the window through the questions about unsaved kinds: No keeps nothing back.
    void quitAsksAboutUnsavedKinds() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        MainWindow& w = f.window();
        f.assembly().files().openByExtension(EditorFixture::testData("editing-cables.xml"));
        QVERIFY(d.showWindow());
        test::markEdited(f.document(), Kind::Cable);
        f.ui.answer(false);
        d.focusedKey(Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(f.ui.texts(Shown::Question), QStringList{msg(Msg::dlgCExit)});
        QTRY_VERIFY(!w.isVisible());
    }

    // F1 opens the manual window.
    void f1ShowsTheManual() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        MainWindow& w = f.window();
        QVERIFY(d.showWindow());
        QString opened;
        QTimer::singleShot(0, &w, [&opened] {
            QTimer::singleShot(200, [&opened] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    if (qobject_cast<ManualWindow*>(modal))
                        opened = modal->metaObject()->className();
                    modal->close();
                }
            });
        });
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(opened, QString("velmora::ManualWindow"));
    }

    // Every navigation item names its key in its tooltip, in the language's words for the keys; the
    // hint panels say that a click or their keys run them.
    void tooltipsNameTheKeys_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("deleteHint");
        QTest::newRow("English") << "actLangEn"
                                 << "Open (Ctrl+O)"
                                 << "Click here or press F8 / Del.";
        QTest::newRow("German") << "actLangDe" << QString::fromUtf8("Öffnen (Strg+O)")
                                << QString::fromUtf8("Hier klicken oder F8 / Entf drücken.");
    }

    void tooltipsNameTheKeys() {
        QFETCH(QString, command);
        QFETCH(QString, open);
        QFETCH(QString, deleteHint);
        StartedEditor f;
        MainWindow& w = f.window();
        f.assembly().action(command)->trigger();
        // Qt tells the widgets of its new language through the event loop.
        QApplication::processEvents();
        NavBar* nav = navBarOf(w);
        QCOMPARE(nav->item("itFileOpen")->toolTip(), open);
        QCOMPARE(f.assembly().kindPages(Kind::Terrestrial).transponderBar()->panel(2)->toolTip(), deleteHint);
        QVERIFY(f.assembly()
                    .kindPages(Kind::Atsc)
                    .entryBar()
                    ->panel(5)
                    ->toolTip()
                    .contains(QKeySequence(Qt::Key_Right).toString(QKeySequence::NativeText)));
        for (const QString& group : nav->groupNames())
            for (const QString& item : nav->itemNames(group)) {
                const QString tip = nav->item(item)->toolTip();
                QVERIFY2(tip.startsWith(nav->caption(item)), qPrintable(item + ": " + tip));
                const QKeySequence key = nav->itemKey(item);
                if (!key.isEmpty())
                    QVERIFY2(tip.endsWith("(" + key.toString(QKeySequence::NativeText) + ")"),
                             qPrintable(item + ": " + tip));
            }
        for (const char* item : {"itFileSave", "itDoc", "itTransponder", "itSettings"})
            QVERIFY2(!nav->itemKey(item).isEmpty(), item);
        for (int panel = 0; panel < KindPages::kTransponderPanels - 1; ++panel)
            QVERIFY2(!f.assembly().kindPages(Kind::Cable).transponderBar()->panel(panel)->toolTip().isEmpty(),
                     qPrintable(QString::number(panel)));
    }
};

QTEST_MAIN(WindowKeysTest)
#include "WindowKeysTest.moc"
