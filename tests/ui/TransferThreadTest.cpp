// The thread a receiver transfer runs on and the way its calls reach the window's thread.

#include "ui/receiver/TransferThread.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <thread>

using namespace velmora;

namespace {

// Waits without letting the window's event loop run, so that what the transfer posts piles up.
void waitUnprocessed(const std::atomic<bool>& flag) {
    while (!flag)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

class TransferThreadTest : public QObject {
    Q_OBJECT

private slots:
    // Posts and calls run on the window's thread in the order they were made, a call's exception
    // comes back to the transfer, done runs last, and a second start meanwhile is refused.
    void callsReachTheWindowInOrder() {
        TransferThread thread;
        QSignalSpy finished(&thread, &TransferThread::finished);
        QStringList seen; // touched on the window's thread only
        QThread* window = QThread::currentThread();
        bool allOnWindow = true;
        auto note = [&](const QString& what) {
            allOnWindow = allOnWindow && QThread::currentThread() == window;
            seen << what;
        };
        std::string caught;
        bool workOnWindow = true;

        QVERIFY(thread.start(
            [&] {
                workOnWindow = QThread::currentThread() == window;
                thread.post([&] { note("post 1"); });
                thread.call([&] { note("call 2"); });
                thread.post([&] { note("post 3"); });
                try {
                    thread.call([&] {
                        note("call 4");
                        throw std::runtime_error("refused");
                    });
                } catch (const std::runtime_error& e) {
                    caught = e.what();
                }
            },
            [&](const std::exception_ptr& failure) { note(failure ? "done with a failure" : "done"); }));
        QVERIFY(thread.isRunning());
        QVERIFY(!thread.start([] {}, nullptr));

        QVERIFY(finished.wait(60000));
        QCOMPARE(seen, (QStringList{"post 1", "call 2", "post 3", "call 4", "done"}));
        QVERIFY(allOnWindow);
        QVERIFY(!workOnWindow);
        QCOMPARE(caught, std::string("refused"));
        QVERIFY(!thread.isRunning());
        QCOMPARE(finished.count(), 1);
    }

    // Work that fails ends the transfer all the same: its failure reaches done on the window's
    // thread, and the next transfer starts without it.
    void aFailingWorkHandsItsFailureToDone() {
        TransferThread thread;
        QSignalSpy finished(&thread, &TransferThread::finished);
        QThread* window = QThread::currentThread();
        std::string failure;
        bool doneOnWindow = false;
        QVERIFY(thread.start([] { throw std::out_of_range("vector::at"); },
                             [&](const std::exception_ptr& caught) {
                                 doneOnWindow = QThread::currentThread() == window;
                                 try {
                                     std::rethrow_exception(caught);
                                 } catch (const std::out_of_range& e) {
                                     failure = e.what();
                                 } catch (...) {
                                     failure = "another failure";
                                 }
                             }));
        QVERIFY(finished.wait(60000));
        QVERIFY(doneOnWindow);
        QCOMPARE(failure, std::string("vector::at"));
        QVERIFY(!thread.isRunning());

        bool failed = true;
        QVERIFY(thread.start([] {}, [&](const std::exception_ptr& caught) { failed = bool(caught); }));
        QVERIFY(finished.wait(60000));
        QVERIFY(!failed);
    }

    // Reports made while the window is busy become one signal with the latest figures.
    void progressReportsFoldIntoOneSignal() {
        TransferThread thread;
        QSignalSpy progress(&thread, &TransferThread::progress);
        QSignalSpy finished(&thread, &TransferThread::finished);
        std::atomic<bool> reported{false};
        thread.start(
            [&] {
                for (std::uint64_t done = 1; done <= 1000; ++done)
                    thread.reportProgress(done, 1000);
                reported = true;
            },
            nullptr);
        waitUnprocessed(reported);
        QVERIFY(finished.wait(60000));
        QCOMPARE(progress.count(), 1);
        QCOMPARE(progress.at(0).at(0).toULongLong(), 1000ULL);
        QCOMPARE(progress.at(0).at(1).toULongLong(), 1000ULL);
    }

    // Stop reaches the transfer through its flag; the next transfer starts with the flag clear.
    void stopReachesTheTransfer() {
        TransferThread thread;
        QSignalSpy finished(&thread, &TransferThread::finished);
        std::atomic<bool> sawStop{false};
        thread.start(
            [&] {
                while (!thread.stopFlag()->load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                sawStop = true;
            },
            nullptr);
        QVERIFY(!thread.stopRequested());
        thread.requestStop();
        QVERIFY(finished.wait(60000));
        QVERIFY(sawStop);

        bool stoppedAtStart = true;
        thread.start([&] { stoppedAtStart = thread.stopRequested(); }, nullptr);
        QVERIFY(finished.wait(60000));
        QVERIFY(!stoppedAtStart);
    }

    // A window that goes away while the transfer waits for it: the wait ends with WindowGone, the
    // transfer's own end still runs on its thread, and nothing more runs on the window's thread.
    void abandonEndsTheWaitForTheWindow() {
        bool ranOnWindow = false;
        bool doneRan = false;
        std::atomic<bool> calling{false};
        std::atomic<bool> windowGone{false};
        std::atomic<bool> closingStepRan{false};
        {
            TransferThread thread;
            thread.start(
                [&] {
                    thread.post([&] { ranOnWindow = true; });
                    calling = true;
                    try {
                        thread.call([&] { ranOnWindow = true; });
                    } catch (const TransferThread::WindowGone&) {
                        windowGone = true;
                    }
                    closingStepRan = true;
                },
                [&](const std::exception_ptr&) { doneRan = true; });
            waitUnprocessed(calling);
            thread.abandon();
            QVERIFY(windowGone);
            QVERIFY(closingStepRan);
            QVERIFY(!thread.isRunning());
            QVERIFY(!thread.start([] {}, nullptr));
            // What the transfer posted before is still queued; it must not run now.
            QCoreApplication::processEvents();
        }
        QVERIFY(!ranOnWindow);
        QVERIFY(!doneRan);
    }
};

QTEST_MAIN(TransferThreadTest)
#include "TransferThreadTest.moc"
