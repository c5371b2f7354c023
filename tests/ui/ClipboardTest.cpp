#include "EditingDriver.h"
#include "clipboard/TransponderLine.h"
#include "lang/Catalogue.h"
#include "ui/clipboard/ClipboardCommands.h"
#include "ui/clipboard/ClipboardTextBox.h"
#include "ui/clipboard/ClipboardWindow.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/ListEditing.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/TextColors.h"
#include "ui/editor/TuningTableModel.h"
#include "ui/editor/UiText.h"
#include "ui/main/FileCommands.h"

#include <QClipboard>
#include <QMimeData>
#include <QTabWidget>
#include <QtTest>
#include <functional>

using namespace velmora;
using test::EditorFixture;
using test::StartedEditor;
using Shown = test::ScriptedInteraction::Kind;

namespace {

QClipboard* clipboard() {
    return QApplication::clipboard();
}

// Runs `inWindow` once the clipboard window is up, then closes it with Esc as the user would.
struct WindowScript {
    // Counts windows over the whole life of the script, so tests compare it with a running total.
    int opened = 0;
    // Text and caption are taken before inWindow edits anything, and the next window overwrites
    // them.
    QString seen;
    QString caption;
    // May be empty, and may be replaced between two commands, as it is looked up each time a
    // window is up.
    std::function<void(ClipboardTextBox*)> inWindow;

    // The connection keeps a plain pointer to this script, so the script must not move and must
    // still exist whenever a command opens a window. Attach it before the first command, or that
    // window stays without a script.
    void attach(ClipboardCommands& commands) {
        QObject::connect(&commands, &ClipboardCommands::clipboardWindowShown,
                         [this](ClipboardWindow* window) {
                             ++opened;
                             // The steps run from the event loop, after the signal has returned.
                             // With the window as context object, they are dropped if it is
                             // destroyed first.
                             QTimer::singleShot(0, window, [this, window] {
                                 seen = window->textBox()->text();
                                 caption = window->windowTitle();
                                 if (inWindow)
                                     inWindow(window->textBox());
                                 // Tests read the clipboard right after the command returns, so
                                 // the window has to be closed by then.
                                 QTest::keyClick(window->textBox(), Qt::Key_Escape);
                             });
                         });
    }
};

} // namespace

class ClipboardTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so text left by the one before cannot decide the
    // outcome of a paste.
    void init() { clipboard()->clear(); }

    void copyPutsSelectedRowsInGridOrderAndShowsThem() {
        StartedEditor f;
        MainWindow& w = f.window();
        QVERIFY(f.assembly().files().openTuningFile(EditorFixture::corpus("openpli/satellites.xml")));
        ClipboardCommands commands(f.document(), f.ui, &w);
        WindowScript script;
        script.attach(commands);
        KindData& sat = f.dm().data(Kind::Satellite);
        int many = int(sat.entries.size()) - 1; // one with many transponders
        for (int i = 0; i < int(sat.entries.size()); ++i)
            if (sat.entries[i].transponders.size() >= 10)
                many = i;
        f.document().setCursor(Kind::Satellite, {many, 0});
        const auto& rows = sat.entries[many].transponders;

        commands.copy(Kind::Satellite, {5, 2, 9});
        QCOMPARE(script.opened, 1);
        QCOMPARE(script.caption, msg(Msg::wndClipCapt));
        const KindDesc& desc = kindDesc(Kind::Satellite);
        const QString expected =
            QString::fromStdString(buildClipboardText(desc, {&rows[2], &rows[5], &rows[9]}));
        QCOMPARE(clipboard()->text(), expected);
        // The window showed the same lines (without the final line break).
        QCOMPARE(QString(script.seen).remove('\r').trimmed(), QString(expected).remove('\r').trimmed());
        commands.copy(Kind::Satellite, {});
        QCOMPARE(script.opened, 1);
    }

    void windowWithoutTextShowsTheMessageOnly() {
        StartedEditor f;
        MainWindow& w = f.window();
        ClipboardCommands commands(f.document(), f.ui, &w);
        WindowScript script;
        script.attach(commands);
        commands.showClipboard();
        QCOMPARE(script.opened, 0);
        QCOMPARE(f.ui.texts(Shown::Information), QStringList{msg(Msg::msgClipEmpty)});
    }

    void editedWindowTextIsWhatThePasteImports() {
        StartedEditor f;
        MainWindow& w = f.window();
        QVERIFY(f.assembly().files().openTuningFile(EditorFixture::corpus("openpli/atsc.xml")));
        ClipboardCommands commands(f.document(), f.ui, &w);
        WindowScript script;
        script.attach(commands);
        clipboard()->setText("<transponder frequency=\"1\" modulation=\"7\"/>\r\n");
        script.inWindow = [](ClipboardTextBox* box) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, "<transponder frequency=\"22\" modulation=\"7\"/>");
        };
        commands.showClipboard();
        QCOMPARE(clipboard()->text(), QString("<transponder frequency=\"22\" modulation=\"7\"/>\r\n"));

        KindData& atsc = f.dm().data(Kind::Atsc);
        f.document().setCursor(Kind::Atsc, {0, 0});
        const size_t before = atsc.entries[0].transponders.size();
        QVERIFY(commands.paste(Kind::Atsc));
        QCOMPARE(atsc.entries[0].transponders.size(), before + 1);
        QCOMPARE(atsc.entries[0].count, int(before + 1));
        QCOMPARE(atsc.entries[0].transponders.front().ints.get(kFrequencySlot), 22);
        QCOMPARE(f.ui.messages(), QStringList());

        // Emptied in the window: the clipboard is empty and a paste says so.
        script.inWindow = [](ClipboardTextBox* box) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Delete);
        };
        commands.showClipboard();
        QCOMPARE(clipboard()->text(), QString());
        QVERIFY(!commands.paste(Kind::Atsc));
        QCOMPARE(f.ui.texts(Shown::Information), QStringList{msg(Msg::msgClipEmpty)});
    }

    // Closed without a change, the window puts back its lines each ended by CR LF: a text already in
    // that form comes back as it was, any other line break becomes CR LF, and every other character
    // stays as it was (a no-break space too).
    void windowGivesBackItsLines_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("back");
        QTest::newRow("lines ended by CR LF") << "a\r\n\r\nb\r\n"
                                              << "a\r\n\r\nb\r\n";
        QTest::newRow("LF and no final break") << "a\nb"
                                               << "a\r\nb\r\n";
        QTest::newRow("a lone CR") << "a\rb\r\n"
                                   << "a\r\nb\r\n";
        QTest::newRow("no-break space") << QString("x") + QChar(0x00A0) + "y\r\n"
                                        << QString("x") + QChar(0x00A0) + "y\r\n";
        QTest::newRow("paragraph separator") << QString("x") + QChar(0x2029) + "y\r\n"
                                             << "x\r\ny\r\n";
    }
    void windowGivesBackItsLines() {
        QFETCH(QString, given);
        QFETCH(QString, back);
        StartedEditor f;
        MainWindow& w = f.window();
        ClipboardCommands commands(f.document(), f.ui, &w);
        WindowScript script;
        script.attach(commands);
        clipboard()->setText(given);
        commands.showClipboard();
        QCOMPARE(script.opened, 1);
        QCOMPARE(clipboard()->text(), back);
        // A change in the window is always what comes back, also for a text in that form.
        script.inWindow = [](ClipboardTextBox* box) {
            QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClicks(box, "z");
        };
        commands.showClipboard();
        QCOMPARE(clipboard()->text(), "z" + back);
    }

    // Closed without an edit, a text already in the clipboard's form is left on the clipboard as it
    // is: the clipboard is not set again. Copy in the window takes the clipboard, and then the
    // window's text goes back all the same.
    void unchangedTextLeavesTheClipboardAlone() {
        StartedEditor f;
        MainWindow& w = f.window();
        ClipboardCommands commands(f.document(), f.ui, &w);
        WindowScript script;
        script.attach(commands);
        const QString given = "a\r\nb\r\n";
        clipboard()->setText(given);
        const QMimeData* before = clipboard()->mimeData();
        int sets = 0;
        connect(clipboard(), &QClipboard::dataChanged, this, [&sets] { ++sets; });
        commands.showClipboard();
        QCOMPARE(script.opened, 1);
        QCOMPARE(sets, 0);
        QCOMPARE(clipboard()->mimeData(), before);
        QCOMPARE(clipboard()->text(), given);

        script.inWindow = [](ClipboardTextBox* box) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QApplication::clipboard()->text(), QString("a\nb\n"));
        };
        commands.showClipboard();
        QCOMPARE(clipboard()->text(), given);
        disconnect(clipboard(), nullptr, this, nullptr);
    }

    // Thousands of rows: the window shows the last copied line at Ctrl+End, and closing it leaves
    // the copied text on the clipboard.
    void largeCopyShowsItsLastLine() {
        StartedEditor f;
        MainWindow& w = f.window();
        QVERIFY(f.assembly().files().openTuningFile(EditorFixture::corpus("openpli/atsc.xml")));
        ClipboardCommands commands(f.document(), f.ui, &w);
        KindData& atsc = f.dm().data(Kind::Atsc);
        f.document().setCursor(Kind::Atsc, {0, -1});
        auto& rows = atsc.entries[0].transponders;
        rows.clear();
        for (int i = 0; i < 60000; ++i) {
            TransponderRow row;
            row.id = i + 1;
            row.ints.set(kindDesc(Kind::Atsc).transponder.activeSlot, i % 7 != 0);
            row.ints.set(kFrequencySlot, 100000 + i);
            if (i % 11 == 0)
                row.comment = "R&D " + std::to_string(i);
            rows.push_back(row);
        }
        std::vector<int> all(rows.size());
        for (int i = 0; i < int(all.size()); ++i)
            all[i] = i;
        const QString expected =
            QString::fromStdString(buildTransponderLine(kindDesc(Kind::Atsc), rows.back()));

        WindowScript script;
        script.attach(commands);
        QString lastLine;
        bool inView = false;
        const QMimeData* copied = nullptr;
        script.inWindow = [&](ClipboardTextBox* box) {
            copied = clipboard()->mimeData();
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
            // The text ends with a line end: the caret stands on the empty line behind the last.
            lastLine = box->lines().line(box->caret().line - 1).toString();
            inView = box->viewport()->rect().contains(box->caretRect());
        };
        commands.copy(Kind::Atsc, all);
        QCOMPARE(script.opened, 1);
        QCOMPARE(lastLine, expected);
        QVERIFY(inView);
        QCOMPARE(clipboard()->mimeData(), copied);
        const QString text = clipboard()->text();
        QCOMPARE(text.count(QLatin1String("\r\n")), 60000);
        QVERIFY(text.endsWith(expected + "\r\n"));
    }

    void pasteMessages_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("satellite") << int(Kind::Satellite) << msg(Msg::msgNoSatItem);
        QTest::newRow("cable") << int(Kind::Cable) << msg(Msg::msgNoCableItem);
        QTest::newRow("terrestrial") << int(Kind::Terrestrial) << msg(Msg::msgNoTerrItem);
        QTest::newRow("atsc") << int(Kind::Atsc) << msg(Msg::msgNoATSCItem);
    }
    void pasteMessages() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        StartedEditor f;
        MainWindow& w = f.window();
        ClipboardCommands commands(f.document(), f.ui, &w);
        clipboard()->setText("<transponder frequency=\"1\"/>");
        QVERIFY(!commands.paste(Kind(kind)));
        QCOMPARE(f.ui.texts(Shown::Information), QStringList{message});
    }

    void pasteWithoutTransponderLinesOrIntoTheSameSatellite() {
        StartedEditor f;
        MainWindow& w = f.window();
        QVERIFY(f.assembly().files().openTuningFile(EditorFixture::corpus("openpli/satellites.xml")));
        ClipboardCommands commands(f.document(), f.ui, &w);
        const size_t before = f.document().currentEntry(Kind::Satellite)->transponders.size();

        clipboard()->setText("just some text\r\n<!-- a note -->\r\n");
        QVERIFY(!commands.paste(Kind::Satellite));
        QCOMPARE(f.ui.texts(Shown::Information), QStringList{msg(Msg::msgClipNoTrans)});

        std::vector<const TransponderRow*> rows;
        for (const TransponderRow& t : f.document().currentEntry(Kind::Satellite)->transponders)
            rows.push_back(&t);
        clipboard()->setText(QString::fromStdString(buildClipboardText(kindDesc(Kind::Satellite), rows)));
        QVERIFY(!commands.paste(Kind::Satellite));
        QCOMPARE(f.ui.texts(Shown::Error).size(), 1);
        QVERIFY(f.ui.texts(Shown::Error).first().startsWith("Key violation"));
        QCOMPARE(f.document().currentEntry(Kind::Satellite)->transponders.size(), before);
        QVERIFY(f.dm().isConnected());
        QCOMPARE(f.ui.waitDepth, 0);
    }

    // Ctrl+V in the grid: the pasted rows show in their sorted places, the cursor stays on the row
    // it was on, and a line that clashes stops the paste with the lines before it added.
    void pasteShowsTheRowsInPlaceAndKeepsTheCursor() {
        StartedEditor f;
        MainWindow& w = f.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(f.assembly().files().openTuningFile(EditorFixture::corpus("openpli/satellites.xml")));
        KindPages& sats = f.assembly().kindPages(Kind::Satellite);
        KindData& sat = f.dm().data(Kind::Satellite);
        // A satellite with a gap of two or more between neighbouring frequencies past its fourth row.
        const auto freq = [](const TransponderRow& t) { return t.ints.get(kFrequencySlot); };
        int entry = -1, gap = -1;
        for (int e = 0; e < int(sat.entries.size()) && entry < 0; ++e) {
            const auto& rows = sat.entries[e].transponders;
            for (int i = 4; i + 1 < int(rows.size()) && entry < 0; ++i)
                if (freq(rows[i + 1]) - freq(rows[i]) >= 2 && freq(rows[0]) > 1)
                    entry = e, gap = i;
        }
        QVERIFY(entry >= 0);
        sats.selectEntry(entry);
        w.findChild<QTabWidget*>("PageMain")->setCurrentWidget(w.findChild<QWidget*>("tsDevTrans"));
        w.findChild<QTabWidget*>("PageTrans")->setCurrentWidget(sats.transponderPage());
        GridView* grid = sats.transponderGrid();
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        const std::vector<TransponderRow> old = sat.entries[entry].transponders;
        grid->setCurrentRow(2);
        const int32_t cursorId = old[2].id;

        // Before the first row, into the gap (after the cursor), after the last, then a clash.
        auto moved = [&](const TransponderRow& from, int32_t frequency, const char* comment) {
            TransponderRow t = from;
            t.ints.set(kFrequencySlot, frequency);
            t.comment = comment;
            return buildTransponderLine(kindDesc(Kind::Satellite), t) + "\r\n";
        };
        const std::string text = moved(old.front(), freq(old.front()) - 1, "first") +
                                 moved(old[gap], freq(old[gap]) + 1, "gap") +
                                 moved(old.back(), freq(old.back()) + 1, "last") +
                                 buildTransponderLine(kindDesc(Kind::Satellite), old[3]) + "\r\n" +
                                 moved(old.back(), freq(old.back()) + 2, "never");
        clipboard()->setText(QString::fromStdString(text));
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.ui.texts(Shown::Error).size(), 1);
        QVERIFY(f.ui.texts(Shown::Error).first().startsWith("Key violation"));

        // What the grid shows: the old rows in their order with the three new ones in their places.
        const int column = grid->tuningModel()->columnOfField("frequency");
        QVERIFY(column >= 0);
        QAbstractItemModel* shown = grid->model();
        QCOMPARE(shown->rowCount(), int(old.size()) + 3);
        QList<int> expected;
        expected << freq(old.front()) - 1;
        for (int i = 0; i < int(old.size()); ++i) {
            expected << freq(old[i]);
            if (i == gap)
                expected << freq(old[gap]) + 1;
        }
        expected << freq(old.back()) + 1;
        QList<int> got;
        for (int r = 0; r < shown->rowCount(); ++r)
            got << shown->index(r, column).data(TuningTableModel::RawValueRole).toInt();
        QCOMPARE(got, expected);
        // The cursor: one row further down (the new first row), on the same transponder.
        QCOMPARE(grid->currentRow(), 3);
        QCOMPARE(sat.entries[entry].transponders[grid->currentRow()].id, cursorId);
        QCOMPARE(f.document().cursor(Kind::Satellite).transponder, 3);
        QCOMPARE(sat.entries[entry].count, int(old.size()) + 3);
        QVERIFY(sats.isChanged());
    }

    // The keys in the grid and the hint panels run the same commands in the real window.
    void keysAndHintPanelsOfTheTransponderPage() {
        StartedEditor f;
        MainWindow& w = f.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(f.assembly().files().openTuningFile(EditorFixture::corpus("openpli/cables.xml")));
        KindPages& cables = f.assembly().kindPages(Kind::Cable);
        auto* commands = w.findChild<ClipboardCommands*>("ClipboardCommands");
        QVERIFY(commands);
        WindowScript script;
        script.attach(*commands);

        w.findChild<QTabWidget*>("PageMain")->setCurrentWidget(w.findChild<QWidget*>("tsDevTrans"));
        w.findChild<QTabWidget*>("PageTrans")->setCurrentWidget(cables.transponderPage());
        GridView* grid = cables.transponderGrid();
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        grid->selectAll();
        const int rows = grid->model()->rowCount();
        QVERIFY(rows > 1);

        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(script.opened, 1);
        QCOMPARE(QString(script.seen).count("<transponder"), rows);

        // Pasting the same lines into the same network doubles it: cable frequencies may repeat.
        // The grid has the focus again once the clipboard window is gone.
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.ui.messages(), QStringList());
        QCOMPARE(f.document().currentEntry(Kind::Cable)->count, 2 * rows);
        QCOMPARE(cables.fileStatusColor(), warningText());
        QCOMPARE(cables.fileStatusText(), msg(Msg::sbMainChange));

        QTest::keyClick(grid, Qt::Key_F10);
        QCOMPARE(script.opened, 2);
        emit cables.transponderBar()->panelClicked(8);
        QCOMPARE(script.opened, 3);
        QCOMPARE(f.ui.unexpected, QStringList());
    }
};

// The test class is declared in a .cpp file, so the moc code for its Q_OBJECT has to be included
// below.
QTEST_MAIN(ClipboardTest)
#include "ClipboardTest.moc"
