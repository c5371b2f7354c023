#include "ui/editor/PanelStatusBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace velmora {

PanelStatusBar::PanelStatusBar(const QString& objectName, const QList<PanelShape>& panels, QWidget* parent)
    : QFrame(parent) {
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    for (int i = 0; i < panels.size(); ++i) {
        const PanelShape& shape = panels[i];
        auto* label = new QLabel(this);
        label->setObjectName(objectName + QStringLiteral("Panel%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(shape.minWidth);
        label->setAlignment((shape.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        label->setSizePolicy(shape.stretch ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                             QSizePolicy::Fixed);
        label->installEventFilter(this);
        layout->addWidget(label, shape.stretch ? 1 : 0);
        m_panels << label;
        m_colors << QColor();
    }
    bool anyStretch = false;
    for (const PanelShape& shape : panels)
        anyStretch = anyStretch || shape.stretch;
    if (!anyStretch)
        layout->addStretch(1);
}

QString PanelStatusBar::text(int index) const {
    const QLabel* label = panel(index);
    return label ? label->text() : QString();
}

void PanelStatusBar::setText(int index, const QString& text) {
    if (QLabel* label = panel(index))
        label->setText(text);
}

void PanelStatusBar::setColor(int index, const QColor& color) {
    QLabel* label = panel(index);
    if (!label)
        return;
    m_colors[index] = color;
    QPalette pal = palette();
    if (color.isValid())
        pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

bool PanelStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int index = m_panels.indexOf(qobject_cast<QLabel*>(watched));
        if (index >= 0 && mouse->button() == Qt::LeftButton) {
            emit panelClicked(index);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace velmora
