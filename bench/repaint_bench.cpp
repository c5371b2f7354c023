// velmora_bench_repaint: what the editor's repaints cost on a real display, where the offscreen
// platform of velmora_bench paints nothing that shows. The window at the design size on the
// transponder page of one satellite with VELMORA_BENCH_ROWS transponders (300 000 unless given);
// each figure is the median milliseconds from the key or command to the end of the repaint it
// causes (the events it posts handled, the frame flushed), and of those the milliseconds spent in
// paint events and the pixels they painted:
//   paste      a paste of 200 lines (the grid's rows change, the status texts and the Undo caption)
//   undo       the undo of that paste
//   row move   Down and Up in the grid (two rows and the status text of the row)
//   status     a new text in the file status of the page's status bar (nothing else changes)
//   page down  PageDown through the grid (every cell, both scroll bars)
// Run under a display, interleaved with the build it is compared with:
//   xvfb-run -s '-screen 0 1610x762x24' env QT_QPA_PLATFORM=xcb build/bench/velmora_bench_repaint
// VELMORA_BENCH_ROUNDS sets the rounds (5 by default). It is the yardstick of the pieces that draw
// what Qt would draw itself (KeptScrollBar, PageTabs, GridView's grid lines, GridDelegate's kept
// lines): each was measured with it against a build where that piece alone drew as Qt does.
#include "BenchFiles.h"
#include "BenchInteraction.h"

#include "base/ProgramFolder.h"
#include "document/Document.h"
#include "receiver/MemorySecretStore.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/main/EditorAssembly.h"
#include "ui/main/FileCommands.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::bench;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int rounds() {
    const char* text = std::getenv("VELMORA_BENCH_ROUNDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 5;
}

double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return n == 0 ? 0 : n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

double timed(const std::function<void()>& body) {
    const Clock::time_point t0 = Clock::now();
    body();
    settle();
    return msSince(t0);
}

void key(QWidget* widget, int code) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The first lines of the benchmark's paste text.
QString firstLines(const std::string& text, int count) {
    size_t end = 0;
    for (int i = 0; i < count && end != std::string::npos; ++i)
        end = text.find('\n', end == 0 ? 0 : end + 1);
    return QString::fromStdString(text.substr(0, end == std::string::npos ? text.size() : end + 1));
}

// Every paint event of every widget, timed.
class PaintTimingApp : public QApplication {
public:
    using QApplication::QApplication;
    double paintMs = 0;
    long long paintedPixels = 0;
    bool notify(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return QApplication::notify(receiver, event);
        for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
            paintedPixels += static_cast<long long>(r.width()) * r.height();
        const Clock::time_point t0 = Clock::now();
        const bool done = QApplication::notify(receiver, event);
        paintMs += msSince(t0);
        return done;
    }
};

PaintTimingApp* paintTiming = nullptr;

struct Figure {
    std::vector<double> ms, paintMs, pixels;
    void add(const std::function<void()>& body) {
        const double paintedBefore = paintTiming->paintMs;
        const long long pixelsBefore = paintTiming->paintedPixels;
        ms.push_back(timed(body));
        paintMs.push_back(paintTiming->paintMs - paintedBefore);
        pixels.push_back(double(paintTiming->paintedPixels - pixelsBefore));
    }
    void print(const char* what) const {
        std::printf("  %-10s %7.2f ms, painting %6.2f ms, %8.0f pixels (medians of %zu)\n", what, median(ms),
                    median(paintMs), median(pixels), ms.size());
    }
};

} // namespace

int main(int argc, char** argv) {
    PaintTimingApp app(argc, argv);
    paintTiming = &app;
    const std::string home = folder() + "/repaint-home";
    std::filesystem::create_directories(home);
    for (const char* name : {"/Explanation.xml", "/Languages.xml"})
        std::filesystem::copy_file(std::string(VELMORA_SOURCE_DATA) + name, home + name,
                                   std::filesystem::copy_options::overwrite_existing);
    qputenv("VELMORA_HOME", home.c_str());
    BenchInteraction ui;
    MemorySecretStore secrets;
    ProgramFolder programFolder;
    EditorAssembly editor(programFolder, ui, secrets);
    MainWindow& window = editor.window();
    window.resize(1610, 762);
    window.show();
    settle();
    editor.files().openByExtension(QString::fromStdString(bigSatellitePath()));
    editor.document().setCurrentKind(Kind::Satellite);
    window.actShowTransponder();
    GridView* grid = editor.kindPages(Kind::Satellite).transponderGrid();
    grid->setFocus();
    grid->setCurrentRow(0);
    settle();
    QAction* paste = window.findChild<QAction*>("actSTransPaste");
    QAction* undo = window.findChild<QAction*>("actUndo");
    if (!paste || !undo) {
        std::puts("velmora_bench_repaint: the paste or undo command is missing");
        return 1;
    }
    QApplication::clipboard()->setText(firstLines(pasteText(), 200));
    settle();

    QLabel* status = editor.kindPages(Kind::Satellite).transponderBar()->panel(KindPages::kFileStatusPanel);
    if (!status) {
        std::puts("velmora_bench_repaint: the page has no file status");
        return 1;
    }
    Figure pastes, undos, moves, statuses, pages;
    for (int round = 0; round < rounds() * 4; ++round) {
        grid->setCurrentRow(1000);
        settle();
        pastes.add([&] { paste->trigger(); });
        undos.add([&] { undo->trigger(); });
        for (int i = 0; i < 5; ++i) {
            moves.add([&] { key(grid, Qt::Key_Down); });
            moves.add([&] { key(grid, Qt::Key_Up); });
        }
        const QString text = status->text();
        for (int i = 0; i < 5; ++i) {
            statuses.add([&] { status->setText(text + QStringLiteral(" *")); });
            statuses.add([&] { status->setText(text); });
        }
        grid->setCurrentRow(0);
        settle();
        for (int i = 0; i < 10; ++i)
            pages.add([&] { key(grid, Qt::Key_PageDown); });
    }
    std::printf("velmora_bench_repaint on %s, %d rows shown:\n", qPrintable(QApplication::platformName()),
                grid->model()->rowCount());
    pastes.print("paste");
    undos.print("undo");
    moves.print("row move");
    statuses.print("status");
    pages.print("page down");
    return 0;
}
