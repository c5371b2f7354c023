#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace velmora {

// Runs one receiver transfer on a thread of its own, so that the window keeps painting, keeps its
// timers and can take a click on Stop while the receiver is slow. What the transfer has to tell the
// window travels back to the window's thread:
//   - post(): log lines and the like, run later and in the order they were made;
//   - call(): steps that only the window's thread may run (loading a file into the document, the
//     writer, questions and message boxes, the settings write); the transfer waits for them, so
//     the sequence keeps its order and at most one message box is open;
//   - reportProgress(): bytes moved, folded into one signal per turn of the window's event loop.
// The transfer itself never touches a widget or the document.
class TransferThread : public QObject {
    Q_OBJECT
public:
    // What call() throws when the window is going away and the step will never run.
    class WindowGone : public std::runtime_error {
    public:
        WindowGone() : std::runtime_error("The window was closed before the transfer ended.") {}
    };

    explicit TransferThread(QObject* parent = nullptr);
    // Abandons a transfer still running: see abandon().
    ~TransferThread() override;

    // From the start until done has run.
    bool isRunning() const { return m_running; }
    // What ends a transfer on the window's thread: what work threw, null when it ended normally.
    using Done = std::function<void(const std::exception_ptr& failure)>;

    // Runs work on the transfer's thread, then done on the window's thread, then emits finished.
    // A failure of work ends the transfer all the same: it is handed to done, which shows it (no
    // message box may open on the transfer's thread). Only one transfer at a time: a call while
    // one runs does nothing and returns false.
    bool start(std::function<void()> work, Done done);

    // Asks the running transfer to stop; the step running ends within about a second, the closing
    // steps still run. Any thread.
    void requestStop() { m_stop = true; }
    bool stopRequested() const { return m_stop; }
    // For the transfer's hooks (TransferHooks::stop).
    const std::atomic<bool>* stopFlag() const { return &m_stop; }

    // ---- from the transfer's thread ------------------------------------------------------------
    void post(std::function<void()> fn);
    // Runs fn on the window's thread and waits for it; an exception fn throws is thrown here.
    // Throws WindowGone when the window abandoned the transfer.
    void call(const std::function<void()>& fn);
    void reportProgress(std::uint64_t done, std::uint64_t total);

    // For the window's end: stops the transfer and waits for its thread, without running anything
    // more on the window's thread (no pending post or call, no done). A receiver that was stopped
    // is still restarted before this returns: the transfer's closing steps run on its own thread.
    void abandon();

signals:
    void progress(qulonglong done, qulonglong total);
    void finished();

private:
    void join();

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    bool m_running = false;
    // Guards posting against abandon() and carries the end of every call().
    std::mutex m_mutex;
    std::condition_variable m_callDone;
    std::atomic<bool> m_abandoned{false};
    std::atomic<std::uint64_t> m_done{0};
    std::atomic<std::uint64_t> m_total{0};
    std::atomic<bool> m_progressPending{false};
};

} // namespace velmora
