// The window's own costs, in the real window on the offscreen platform: open and save against the
// command-line tool, paste and copy against reading and writing the same rows as a file, and F8
// with every row of a large satellite selected.
#include "BenchFiles.h"
#include "BenchInteraction.h"
#include "Measure.h"
#include "Targets.h"

#include "base/ProgramFolder.h"
#include "document/Document.h"
#include "receiver/MemorySecretStore.h"
#include "store/TuningTables.h"
#include "ui/clipboard/ClipboardCommands.h"
#include "ui/clipboard/ClipboardWindow.h"
#include "ui/compare/CompareCommands.h"
#include "ui/compare/CompareWindow.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/main/EditorAssembly.h"
#include "ui/main/FileCommands.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace velmora::bench {
namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

void settle() {
    QApplication::processEvents();
}

// The editor as the program starts it, in a program folder of its own.
struct Editor {
    BenchInteraction ui;
    MemorySecretStore secrets;
    std::unique_ptr<ProgramFolder> programFolder;
    std::unique_ptr<EditorAssembly> editor;
    MainWindow* window = nullptr;

    Editor() {
        const std::string home = folder() + "/home";
        std::filesystem::create_directories(home);
        for (const char* name : {"/Explanation.xml", "/Languages.xml"})
            std::filesystem::copy_file(std::string(VELMORA_SOURCE_DATA) + name, home + name,
                                       std::filesystem::copy_options::overwrite_existing);
        qputenv("VELMORA_HOME", home.c_str());
        programFolder = std::make_unique<ProgramFolder>();
        editor = std::make_unique<EditorAssembly>(*programFolder, ui, secrets);
        window = &editor->window();
        window->show();
        settle();
    }

    void open(const std::string& path) {
        editor->files().openByExtension(qs(path));
        settle();
    }

    // The transponder page of the first satellite, every row selected.
    GridView* allTransponders() {
        editor->document().setCurrentKind(Kind::Satellite);
        window->actShowTransponder();
        GridView* grid = editor->kindPages(Kind::Satellite).transponderGrid();
        grid->setFocus();
        grid->selectAll();
        settle();
        return grid;
    }

    QAction* action(const char* name) { return window->findChild<QAction*>(name); }

    // The clipboard window closes as soon as it is up, as if the user pressed Esc at once.
    void closeClipboardWindowAtOnce() {
        auto* commands = window->findChild<ClipboardCommands*>("ClipboardCommands");
        QObject::connect(commands, &ClipboardCommands::clipboardWindowShown, commands,
                         [](ClipboardWindow* w) { QTimer::singleShot(0, w, [w] { w->reject(); }); });
    }
};

double timed(const std::function<void()>& body) {
    const Clock::time_point t0 = Clock::now();
    body();
    settle();
    return msSince(t0);
}

std::string detail(double a, double b) {
    char text[96];
    std::snprintf(text, sizeof text, "%.0f ms / %.0f ms", a, b);
    return text;
}

std::string selfPath() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

long childExtraKb(const char* mode) {
    const ChildRun run = runChild({selfPath(), "--child", mode});
    return run.exitCode == 0 ? std::strtol(run.output.c_str(), nullptr, 10) : -1;
}

// Ctrl+C of 310 000 rows, the clipboard window included (closed at once), against writing the
// same rows as a file. Its memory: the peak the copy adds above the loaded rows, against the bytes
// a save of those rows writes. The save itself streams its text and adds next to nothing, so
// comparing with its memory would say nothing; the file's size is what the copied text weighs as
// it leaves the program. The clipboard holds the text as UTF-16, twice those bytes, and the window
// shows that same text, so 3 leaves room only for small helpers beside it.
void copyTargets(Editor& e) {
    e.open(copySatellitePath());
    e.closeClipboardWindowAtOnce();
    TuningTables writer;
    writer.load(Kind::Satellite, copySatellitePath());
    const std::string written = folder() + "/copy-rows.xml";
    const Pair copy = interleave(
        rounds(),
        [&] {
            e.allTransponders();
            return timed([&] { e.action("actSTransCopy")->trigger(); });
        },
        [&] {
            const Clock::time_point t0 = Clock::now();
            writer.save(Kind::Satellite, written);
            return msSince(t0);
        });
    reportTarget("copy of 310 000 rows (with the clipboard window) / write them", copy.ratio(), 2.0,
                 detail(copy.medianA(), copy.medianB()));

    const long copyKb = childExtraKb("copy");
    std::error_code ec;
    const double fileMiB = double(std::filesystem::file_size(written, ec)) / (1024.0 * 1024.0);
    char text[128];
    std::snprintf(text, sizeof text, "%.1f MiB above the loaded rows / %.1f MiB written for them",
                  copyKb / 1024.0, fileMiB);
    if (copyKb < 0 || ec || fileMiB <= 0)
        reportTarget("peak memory of that copy / the bytes of the rows as a file", std::nan(""), 3.0,
                     "not measured: the copy's child or the written file failed");
    else
        reportTarget("peak memory of that copy / the bytes of the rows as a file", copyKb / 1024.0 / fileMiB,
                     3.0, text);
}

// Space over the first `count` rows of the large satellite, selected as one range.
double spaceOver(Editor& e, int count) {
    e.open(bigSatellitePath());
    GridView* grid = e.allTransponders();
    QItemSelection rows(grid->model()->index(0, 0), grid->model()->index(count - 1, 0));
    grid->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    settle();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    return timed([&] { QApplication::sendEvent(grid, &key); });
}

// Space grows with the rows it switches, not with their square; a header click on a code column
// (polarization) that carries every tenth row selected, in milliseconds against 100 ms.
void scaleTargets(Editor& e, const std::string& spaceTarget, const std::string& sortTarget) {
    if (wanted(spaceTarget)) {
        const Pair space = interleave(
            rounds(), [&] { return spaceOver(e, 40000); }, [&] { return spaceOver(e, 4000); });
        reportTarget(spaceTarget, space.ratio(), 12.0, detail(space.medianA(), space.medianB()));
    }
    if (wanted(sortTarget)) {
        std::vector<double> ms;
        for (int i = 0; i < rounds(); ++i) {
            e.open(bigSatellitePath());
            GridView* grid = e.allTransponders();
            QList<int> rows;
            for (int r = 0; r < benchRows(); r += 10)
                rows << r;
            grid->selectSourceRows(rows);
            settle();
            const int polarization = grid->tuningModel()->columnOfComponent("PolarLookup");
            ms.push_back(timed([&] { grid->cycleOrder(polarization); }));
        }
        reportMsTarget(sortTarget, ms, 100.0);
    }
}

// The compare view on two large lists: opening it (reading the other list and the kept base,
// comparing three-way, showing it) against one second, and a take of one transponder against
// 100 ms, the most a click may take and still feel instant.
void compareTargets(Editor& e, const std::string& openTarget, const std::string& takeTarget) {
    CompareCommands& compare = e.editor->compare();
    std::vector<double> opens, takes;
    for (int i = 0; i < rounds(); ++i) {
        e.open(satellitesPath());
        opens.push_back(timed([&] { compare.compareWith(satellitesNewerPath(), "newer"); }));
        auto* grid = compare.view().findChild<QTableView*>("gridCmpTrans");
        auto* take = compare.view().findChild<QPushButton*>("btnCmpTakeTrans");
        const int row = compare.view().currentTransponder();
        if (row < 0 || !take->isEnabled()) {
            std::puts("  (the compare view shows no difference to take)");
            break;
        }
        grid->setCurrentIndex(grid->model()->index(row, 0));
        settle();
        takes.push_back(timed([&] { take->click(); }));
        compare.view().close();
    }
    if (opens.empty() || takes.empty())
        return;
    reportMsTarget(openTarget, opens, 1000.0);
    reportMsTarget(takeTarget, takes, 100.0);
}

// The window left to itself for a while, as while a user reads what it shows.
void idle(int ms) {
    const Clock::time_point t0 = Clock::now();
    while (msSince(t0) < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Ctrl+F on the large satellite's grid, a first keystroke, Esc: each in milliseconds against 100 ms.
// The find index of a large grid is built on other threads once the box is open, so the first
// keystroke is measured twice: typed half a second after Ctrl+F, as users do, and typed at once,
// when it waits for what is left of the index.
void findTargets(Editor& e, const std::string& openTarget, const std::string& keyTarget,
                 const std::string& keyAtOnceTarget, const std::string& closeTarget) {
    std::vector<double> open, key, keyAtOnce, close;
    for (int i = 0; i < rounds(); ++i) {
        for (const bool atOnce : {false, true}) {
            e.open(bigSatellitePath());
            GridView* grid = e.allTransponders();
            auto* findOpen = e.window->findChild<QAction*>(grid->objectName() + "FindOpen");
            auto* findText = e.window->findChild<QLineEdit*>(grid->objectName() + "FindText");
            if (!findOpen || !findText) {
                std::puts("  (the grid has no find box)");
                return;
            }
            const double opened = timed([&] { findOpen->trigger(); });
            if (!atOnce) {
                open.push_back(opened);
                idle(500);
            }
            QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
            (atOnce ? keyAtOnce : key).push_back(timed([&] { QApplication::sendEvent(findText, &five); }));
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            const double closed = timed([&] { QApplication::sendEvent(findText, &esc); });
            if (!atOnce)
                close.push_back(closed);
        }
    }
    reportMsTarget(openTarget, open, 100.0);
    reportMsTarget(keyTarget, key, 100.0);
    reportMsTarget(keyAtOnceTarget, keyAtOnce, 100.0);
    reportMsTarget(closeTarget, close, 100.0);
}

// What a user waits on in one large entry with every row selected, each in milliseconds against
// 100 ms: Space, its undo and redo, a header click on the frequency carrying the selection, that
// column reversed, back to the file's order.
void wholeEntryTargets(Editor& e, const std::vector<std::string>& targets) {
    std::vector<std::vector<double>> ms(targets.size());
    for (int i = 0; i < rounds(); ++i) {
        e.open(bigSatellitePath());
        GridView* grid = e.allTransponders();
        const int frequency = grid->tuningModel()->columnOfComponent("frequency");
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        size_t t = 0;
        ms[t++].push_back(timed([&] { QApplication::sendEvent(grid, &space); }));
        ms[t++].push_back(timed([&] { e.action("actUndo")->trigger(); }));
        ms[t++].push_back(timed([&] { e.action("actRedo")->trigger(); }));
        for (int click = 0; click < 3; ++click)
            ms[t++].push_back(timed([&] { grid->cycleOrder(frequency >= 0 ? frequency : 1); }));
    }
    for (size_t t = 0; t < targets.size(); ++t)
        reportMsTarget(targets[t], ms[t], 100.0);
}

} // namespace

void windowTargets() {
    // The window keeps the file's text for its save, as the yardstick does (velmora-tool info
    // keeps none).
    const std::string openTarget =
        "window open / a read keeping the text, whole process (" + rowsText() + " transponders)";
    const std::string saveTarget = "window save / the write of velmora-tool resave";
    const std::string pasteTarget = "window paste of 10 000 lines into " + rowsText() + " rows / read them";
    const std::string f8Target =
        "F8 to its question, " + rowsText() + " rows selected / their rows index by index";
    const std::string spaceTarget = "Space over 40 000 selected rows / over 4 000";
    const std::string sortTarget =
        "header click on polarization, every tenth of " + rowsText() + " rows selected / 100 ms";
    const std::string compareOpenTarget =
        "compare view opens on two lists of " + rowsText() + " transponders / 1 s";
    const std::string compareTakeTarget = "a take in that compare view / 100 ms";
    const bool compare = wanted(compareOpenTarget) || wanted(compareTakeTarget);
    const bool scale = wanted(spaceTarget) || wanted(sortTarget);
    const std::string findOpenTarget = "find box opened on " + rowsText() + " rows / 100 ms";
    const std::string findKeyTarget = "its first keystroke, half a second later / 100 ms";
    const std::string findKeyAtOnceTarget = "its first keystroke typed at once / 100 ms";
    const std::string findCloseTarget = "Esc closing it / 100 ms";
    const bool find = wanted(findOpenTarget) || wanted(findKeyTarget) || wanted(findKeyAtOnceTarget) ||
                      wanted(findCloseTarget);
    const std::vector<std::string> wholeEntry = {"Space over all " + rowsText() +
                                                     " rows of one entry / 100 ms",
                                                 "undo of that Space / 100 ms",
                                                 "redo of it / 100 ms",
                                                 "header click on the frequency, all rows selected / 100 ms",
                                                 "second click, reversed / 100 ms",
                                                 "third click, the file's order / 100 ms"};
    const bool whole = std::any_of(wholeEntry.begin(), wholeEntry.end(), wanted);
    const bool copy = wanted("copy of 310 000 rows (with the clipboard window) / write them") ||
                      wanted("peak memory of that copy / the bytes of the rows as a file");
    if (!wanted(openTarget) && !wanted(saveTarget) && !wanted(pasteTarget) && !wanted(f8Target) && !copy &&
        !scale && !compare && !find && !whole)
        return;
    std::puts("\nthe window (offscreen):");
    Editor e;
    const std::string sat = satellitesPath();

    if (wanted(openTarget)) {
        const Pair open = interleave(
            rounds(), [&] { return timed([&] { e.editor->files().openByExtension(qs(sat)); }); },
            [&] {
                return runChild({VELMORA_KEPT_READ, sat}).ms;
            });
        reportTarget(openTarget, open.ratio(), 1.2, detail(open.medianA(), open.medianB()));
    }

    if (wanted(saveTarget)) {
        // A file left by an earlier run is not the kind's own: the save would ask before replacing
        // it. Once saved there, it is the kind's own file and the rounds save without a question.
        std::filesystem::remove(folder() + "/window-saved.xml");
        e.ui.savePath = qs(folder() + "/window-saved.xml");
        TuningTables tool;
        tool.load(Kind::Satellite, sat);
        const Pair save = interleave(
            rounds(), [&] { return timed([&] { e.editor->files().actXmlSave(); }); },
            [&] {
                const Clock::time_point t0 = Clock::now();
                tool.save(Kind::Satellite, folder() + "/tool-saved.xml");
                return msSince(t0);
            });
        reportTarget(saveTarget, save.ratio(), 1.2, detail(save.medianA(), save.medianB()));
    }

    if (wanted(pasteTarget)) {
        QClipboard* clipboard = QApplication::clipboard();
        TuningTables reader;
        const Pair paste = interleave(
            rounds(),
            [&] {
                e.open(bigSatellitePath());
                e.allTransponders();
                clipboard->setText(qs(pasteText()));
                settle(); // what the preparation left to do is no part of the paste
                return timed([&] { e.action("actSTransPaste")->trigger(); });
            },
            [&] {
                const Clock::time_point t0 = Clock::now();
                reader.load(Kind::Satellite, pasteLinesPath());
                return msSince(t0);
            });
        if (e.editor->tables().data(Kind::Satellite).entries.at(0).transponders.size() !=
            size_t(benchRows() + kPasteLines))
            std::puts("  (the paste did not add every line)");
        reportTarget(pasteTarget, paste.ratio(), 2.0, detail(paste.medianA(), paste.medianB()));
    }

    if (wanted(f8Target)) {
        // F8 up to its question (answered No), against reading the same selection one index at a time.
        e.open(bigSatellitePath());
        GridView* grid = e.allTransponders();
        e.ui.answer = false;
        const Pair f8 = interleave(
            rounds(),
            [&] {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
                const Clock::time_point t0 = Clock::now();
                QApplication::sendEvent(grid, &key);
                return std::chrono::duration<double, std::milli>(e.ui.askedAt - t0).count();
            },
            [&] {
                const Clock::time_point t0 = Clock::now();
                const QModelIndexList rows = grid->selectionModel()->selectedRows();
                return msSince(t0);
            });
        reportTarget(f8Target, f8.ratio(), 0.1, detail(f8.medianA(), f8.medianB()));
    }

    if (compare)
        compareTargets(e, compareOpenTarget, compareTakeTarget);
    if (scale)
        scaleTargets(e, spaceTarget, sortTarget);
    if (find)
        findTargets(e, findOpenTarget, findKeyTarget, findKeyAtOnceTarget, findCloseTarget);
    if (whole)
        wholeEntryTargets(e, wholeEntry);
    if (copy)
        copyTargets(e);
}

int windowChild(const std::string& mode) {
    if (mode == "copy") {
        Editor e;
        e.open(copySatellitePath());
        e.closeClipboardWindowAtOnce();
        e.allTransponders();
        resetPeak();
        const long before = residentKb();
        e.action("actSTransCopy")->trigger();
        settle();
        std::printf("%ld\n", peakKb() - before);
        return 0;
    }
    return 2;
}

} // namespace velmora::bench
