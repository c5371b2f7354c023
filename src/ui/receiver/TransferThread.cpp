#include "ui/receiver/TransferThread.h"

#include <QMetaObject>
#include <QThread>
#include <exception>
#include <memory>

namespace velmora {

TransferThread::TransferThread(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("TransferThread"));
}

TransferThread::~TransferThread() {
    abandon();
}

bool TransferThread::start(std::function<void()> work, Done done) {
    if (m_running || m_abandoned)
        return false;
    join(); // the thread of the transfer before has ended; its object goes now
    m_stop = false;
    m_progressPending = false;
    m_running = true;
    m_thread = std::thread([this, work = std::move(work), done = std::move(done)]() mutable {
        // Whatever slips through the work's own reports must not end the program; done shows it,
        // and the window gets its controls back all the same.
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        post([this, done = std::move(done), failure] {
            join();
            m_running = false;
            if (done)
                done(failure);
            emit finished();
        });
    });
    return true;
}

void TransferThread::join() {
    if (m_thread.joinable())
        m_thread.join();
}

void TransferThread::post(std::function<void()> fn) {
    std::lock_guard lock(m_mutex);
    if (m_abandoned)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, fn = std::move(fn)] {
            // Queued before the window let go of the transfer: nothing may run any more.
            if (!m_abandoned)
                fn();
        },
        Qt::QueuedConnection);
}

void TransferThread::call(const std::function<void()>& fn) {
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    struct Outcome {
        bool finished = false;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    {
        std::lock_guard lock(m_mutex);
        if (m_abandoned)
            throw WindowGone();
        // fn lives on this thread's stack, which waits below until it has run or never will.
        QMetaObject::invokeMethod(
            this,
            [this, &fn, outcome] {
                if (m_abandoned)
                    return;
                std::exception_ptr error;
                try {
                    fn();
                } catch (...) {
                    error = std::current_exception();
                }
                std::lock_guard lock(m_mutex);
                outcome->error = error;
                outcome->finished = true;
                m_callDone.notify_all();
            },
            Qt::QueuedConnection);
    }
    std::unique_lock lock(m_mutex);
    m_callDone.wait(lock, [&] { return outcome->finished || m_abandoned; });
    if (!outcome->finished)
        throw WindowGone();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
}

void TransferThread::reportProgress(std::uint64_t done, std::uint64_t total) {
    m_done = done;
    m_total = total;
    // One signal for all the reports made until the window's thread gets to it: libcurl reports
    // far more often than a progress bar can show.
    if (m_progressPending.exchange(true))
        return;
    post([this] {
        m_progressPending = false;
        emit progress(m_done.load(), m_total.load());
    });
}

void TransferThread::abandon() {
    {
        std::lock_guard lock(m_mutex);
        m_abandoned = true;
        m_callDone.notify_all();
    }
    m_stop = true;
    join();
    m_running = false;
}

} // namespace velmora
