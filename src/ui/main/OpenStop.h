#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <chrono>

class QWidget;

namespace velmora {

class PanelStatusBar;

// The Stop of a long open. Once an open has run longer than a moment, a Stop button shows at the
// right end of the main status bar; while the open runs, the window gets pending events (painting,
// timers and the click on Stop) at every piece the readers report (StopRequest's poll) and at every
// progress report, and the rest of the user's input to the window is held back, as before. Stop,
// Escape and closing the window ask the open to stop (StopRequest), which it does at its next piece
// (at most 64 KiB further); what was open before stays. Socket notifiers wait until the open is
// over, so that a SIGTERM closes the window only then (the signal's handler asks for the stop).
class OpenStop : public QObject {
    Q_OBJECT
public:
    explicit OpenStop(PanelStatusBar& status);
    ~OpenStop() override;

    // How long an open runs before Stop shows (tests make it 0).
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    // An open begins and ends; the calls nest.
    void begin();
    void end();
    bool active() const { return m_depth > 0; }
    // Lets pending events run (at most every 30 ms unless forced) and shows Stop when it is time.
    void poll(bool force);
    QPushButton* button() const { return m_button; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    PanelStatusBar& m_status;
    QPointer<QPushButton> m_button; // the status bar's child
    std::chrono::milliseconds m_delay{400};
    QElapsedTimer m_running;
    QElapsedTimer m_sincePoll;
    int m_depth = 0;
    bool m_polling = false;
};

} // namespace velmora
