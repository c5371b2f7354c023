// velmora_first_frame: preloaded (LD_PRELOAD) into a Qt program the start-up benchmark starts. It
// watches for the first paint of a window; once that frame is painted and flushed (the repaint pass
// that painted it has returned to the event loop), it writes "frame" on standard output and ends the
// process at once, so that what is measured is the way to the first frame and nothing after it.
// The editor and the hello program get the same watcher, so its own cost falls on both alike.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <unistd.h>

namespace {

class FirstFrame : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            m_painted = true;
            const QByteArray line = "frame " + watched->objectName().toUtf8() + "\n";
            QTimer::singleShot(0, [line] {
                if (::write(STDOUT_FILENO, line.constData(), static_cast<size_t>(line.size())) < 0)
                    ::_exit(2);
                ::_exit(0);
            });
        }
        return false;
    }

private:
    bool m_painted = false;
};

void watchFirstFrame() {
    QCoreApplication::instance()->installEventFilter(new FirstFrame);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstFrame)
