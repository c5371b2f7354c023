#include "ui/main/EndRequests.h"

#include "base/StopRequest.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/main/ClosingQuestions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora {
namespace {

int g_pipe[2] = {-1, -1};

void onEndSignal(int signal) {
    const int saved = errno;
    // An open under way stops at its next piece; the window closes once it has returned.
    StopRequest::request();
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

EndRequests::EndRequests(QWidget& window, ClosingQuestions& closing, Interaction& ui)
    : QObject(&window), m_window(window), m_closing(closing), m_ui(ui) {
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
    }
    if (g_pipe[0] >= 0) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &EndRequests::onSignal);
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(signal, &action, nullptr);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &EndRequests::onCommitDataRequest,
                Qt::DirectConnection);
}

EndRequests::~EndRequests() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
}

void EndRequests::onSignal() {
    char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    // No open runs now (they hold the socket back); the request the handler made is done with, so
    // that nothing read after a cancelled close stops at once.
    StopRequest::clear();
    // The same path as closing the last window: the questions about unsaved work, then the end of
    // the event loop and of main, with every destructor.
    m_window.close();
    if (!m_window.isVisible())
        QCoreApplication::quit();
}

bool EndRequests::commitData(bool mayAsk) {
    // A transfer with the receiver ends first, its closing steps included, so that a receiver it
    // stopped is restarted; unasked it is simply stopped.
    // A failure while asking, stopping or saving cancels the log-out: going on could lose unsaved
    // work.
    bool done = false;
    runCommand(m_ui, [&] {
        if (!m_closing.stopTransferForExit(mayAsk))
            return;
        // Without permission to ask there is nobody to answer; the data stays as it is.
        done = !mayAsk || m_closing.offerToSaveChanges();
    });
    return done;
}

void EndRequests::onCommitDataRequest(QSessionManager& manager) {
    const bool mayAsk = manager.allowsInteraction();
    const bool keepGoing = commitData(mayAsk);
    if (mayAsk)
        manager.release();
    if (!keepGoing)
        manager.cancel();
}

} // namespace velmora
