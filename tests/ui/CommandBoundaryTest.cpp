#include "ui/editor/CommandBoundary.h"
#include "EditingDriver.h"
#include "base/Errors.h"
#include "lang/Catalogue.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/UiText.h"
#include "ui/receiver/ReceiverPage.h"

#include <QPushButton>
#include <QtTest>
#include <functional>
#include <new>
#include <stdexcept>

using namespace velmora;
using test::EditingDriver;
using test::EditorFixture;
using test::navBarOf;
using test::ScriptedInteraction;
using test::StartedEditor;
using Shown = ScriptedInteraction::Kind;

Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// An interaction whose error box fails too: the failure must still stay inside the boundary.
class FailingErrorBox : public ScriptedInteraction {
public:
    void error(const QString& text) override {
        ScriptedInteraction::error(text);
        throw std::bad_alloc();
    }
};

} // namespace

class CommandBoundaryTest : public QObject {
    Q_OBJECT

    // What a failure throws, and the text the user then sees.
    static void failures() {
        QTest::addColumn<std::function<void()>>("fail");
        QTest::addColumn<QString>("shown");
        QTest::newRow("program's failure")
            << std::function<void()>([] { throw VelmoraError("The disk is full."); })
            << QStringLiteral("The disk is full.");
        QTest::newRow("conversion failure")
            << std::function<void()>([] { throw ConversionError("'x' is not a valid integer value"); })
            << QStringLiteral("'x' is not a valid integer value");
        QTest::newRow("no memory") << std::function<void()>([] { throw std::bad_alloc(); })
                                   << msg(Msg::msgErrCommand);
        QTest::newRow("library failure")
            << std::function<void()>([] { throw std::out_of_range("vector::at"); })
            << msg(Msg::msgErrCommand);
        QTest::newRow("not an exception class")
            << std::function<void()>([] { throw 42; }) << msg(Msg::msgErrCommand);
    }

private slots:
    void runCommandShowsTheFailure_data() { failures(); }
    void runCommandShowsTheFailure() {
        QFETCH(std::function<void()>, fail);
        QFETCH(QString, shown);
        ScriptedInteraction ui;
        QVERIFY(!runCommand(ui, fail));
        QCOMPARE(ui.texts(Shown::Error), QStringList{shown});
        QCOMPARE(ui.shown.size(), 1);
    }

    void runCommandThatSucceedsShowsNothing() {
        ScriptedInteraction ui;
        int runs = 0;
        QVERIFY(runCommand(ui, [&] { ++runs; }));
        QCOMPARE(runs, 1);
        QVERIFY(ui.shown.isEmpty());
    }

    // Even an error box that fails leaves the exception inside the boundary.
    void aFailingErrorBoxStaysInside() {
        FailingErrorBox ui;
        QVERIFY(!runCommand(ui, [] { throw std::runtime_error("first"); }));
        QCOMPARE(ui.texts(Shown::Error), QStringList{msg(Msg::msgErrCommand)});
    }

    // A slot made by guarded() takes the signal's arguments it needs and runs through the boundary.
    void guardedSlotsTakeTheSignalsArguments() {
        ScriptedInteraction ui;
        QPushButton button;
        bool checkedSeen = false;
        int plain = 0;
        QObject::connect(&button, &QPushButton::clicked, &button, guarded(ui, [&](bool checked) {
            checkedSeen = !checked;
            throw VelmoraError("from a button");
        }));
        QObject::connect(&button, &QPushButton::clicked, &button, guarded(ui, [&] { ++plain; }));
        button.click();
        QVERIFY(checkedSeen);
        QCOMPARE(plain, 1);
        QCOMPARE(ui.texts(Shown::Error), QStringList{QStringLiteral("from a button")});
    }

    // A command of the window that fails half-way, started from a navigation item, a key, a hint
    // panel or a button: the user sees the failure, the data is as it was, and the window goes on.
    void windowCommandsShowTheirFailure_data() { failures(); }
    void windowCommandsShowTheirFailure() {
        QFETCH(std::function<void()>, fail);
        QFETCH(QString, shown);
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.showWindow());
        MainWindow& w = d.w();
        f.assembly().files().openByExtension(EditorFixture::testData("editing-satellites.xml"));
        const size_t entries = d.entryCount(Kind::Satellite);
        QVERIFY(entries > 0);
        f.ui.clear();

        const std::pair<const char*, std::function<void()>> starts[] = {
            {"navigation item Open", [&] { navBarOf(w)->item("itFileOpen")->click(); }},
            {"key Ctrl+O", [&] { QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier); }},
            {"hint panel Delete",
             [&] {
                 d.showList(Kind::Satellite, false);
                 d.clickHint(Kind::Satellite, false, 2);
             }},
            {"button Save log", [&] {
                 w.actShowReceiver();
                 w.findChild<ReceiverPage*>()->logSaveButton()->click();
             }}};
        for (const auto& [name, start] : starts) {
            f.ui.shown.clear();
            f.ui.failAtNextDialog(fail);
            start();
            QVERIFY2(f.ui.shown.size() == 2, name);
            QVERIFY2(f.ui.shown.at(1).kind == Shown::Error, name);
            QCOMPARE(f.ui.shown.at(1).text, shown);
            QCOMPARE(d.entryCount(Kind::Satellite), entries);
        }

        // The window goes on: the next open works as it always does.
        f.ui.shown.clear();
        f.ui.pick(EditorFixture::testData("editing-cables.xml"));
        navBarOf(w)->item("itFileOpen")->click();
        QVERIFY(f.ui.texts(Shown::Error).isEmpty());
        QVERIFY(d.entryCount(Kind::Cable) > 0);
    }
};

QTEST_MAIN(CommandBoundaryTest)
#include "CommandBoundaryTest.moc"
