#include "ui/main/OpenStop.h"

#include "base/StopRequest.h"
#include "lang/Catalogue.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/UiText.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace velmora {

// Not a child of the status bar: the feature that owns it may outlive the window.
OpenStop::OpenStop(PanelStatusBar& status) : m_status(status) {
    m_button = new QPushButton(&status);
    m_button->setObjectName(QStringLiteral("btnOpenStop"));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->hide();
    connect(m_button, &QPushButton::clicked, this, [] { StopRequest::request(); });
}

OpenStop::~OpenStop() {
    if (m_depth > 0) {
        StopRequest::setPoll(nullptr);
        qApp->removeEventFilter(this);
    }
}

void OpenStop::begin() {
    if (m_depth++ > 0)
        return;
    StopRequest::clear();
    m_running.start();
    m_sincePoll.start();
    m_button->setText(msg(Msg::msgOpenStop));
    qApp->installEventFilter(this);
    // Set on the window's thread, it runs there only.
    StopRequest::setPoll([this] { poll(false); });
}

void OpenStop::end() {
    if (m_depth == 0 || --m_depth > 0)
        return;
    StopRequest::setPoll(nullptr);
    qApp->removeEventFilter(this);
    m_button->hide();
    // A request that came after the open's last piece has nothing left to stop; the next reading
    // (a download's load, say) must not take it for its own.
    StopRequest::clear();
}

void OpenStop::place() {
    const QSize size = m_button->sizeHint();
    const int height = qMin(size.height(), m_status.height());
    m_button->setGeometry(m_status.width() - size.width() - 2, (m_status.height() - height) / 2, size.width(),
                          height);
    m_button->raise();
}

void OpenStop::poll(bool force) {
    if (m_depth == 0 || m_polling || (!force && m_sincePoll.elapsed() < 30))
        return;
    m_polling = true;
    if (!m_button->isVisible() && m_running.elapsed() >= m_delay.count() && !StopRequest::requested()) {
        place();
        m_button->show();
    }
    m_sincePoll.start();
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    m_polling = false;
}

bool OpenStop::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only the window the open runs in is held back; a dialog the open shows takes its input.
    if (!widget || widget->window() != m_status.window())
        return false;
    if (widget == m_button)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            StopRequest::request();
        return true;
    case QEvent::Close:
        // Closing asks the open to stop; the window stays until the user closes it again.
        if (widget == m_status.window()) {
            StopRequest::request();
            event->ignore();
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace velmora
