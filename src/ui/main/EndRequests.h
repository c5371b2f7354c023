#pragma once

#include <QObject>

class QSessionManager;
class QSocketNotifier;
class QWidget;

namespace velmora {

class ClosingQuestions;
class Interaction;

// The ways the system asks the editor to end, answered through the normal path:
//   - SIGTERM, SIGINT and SIGHUP quit the application as closing the window does, so that every
//     destructor runs and private temporary folders are removed; a signal handler itself may do
//     next to nothing, so it only asks a running open to stop (StopRequest) and writes a byte that
//     the event loop then reads, once the open is over;
//   - the desktop's log-out request asks about unsaved work as closing the window does, and
//     cancels the log-out when a save failed.
class EndRequests : public QObject {
    Q_OBJECT
public:
    // window: the main window, which owns the handler; closing asks what closing asks.
    EndRequests(QWidget& window, ClosingQuestions& closing, Interaction& ui);
    ~EndRequests() override;

    // What the log-out request does with the session manager's permission to ask: false when
    // the log-out must be cancelled.
    bool commitData(bool mayAsk);

private:
    void onSignal();
    void onCommitDataRequest(QSessionManager& manager);

    QWidget& m_window;
    ClosingQuestions& m_closing;
    Interaction& m_ui;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace velmora
