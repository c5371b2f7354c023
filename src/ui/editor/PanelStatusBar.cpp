/*
 * Creates one label per panel shape and lets callers change text, colour and key hints by index.
 * The labels, colours and key lists are parallel lists filled together in the constructor, so one
 * index is valid in all three or in none. Texts and keys both lead to updateKeyTip, which rebuilds
 * the tooltip. Clicks are caught by an event filter on the labels and leave the bar as
 * panelClicked.
 */
#include "ui/editor/PanelStatusBar.h"

#include "ui/editor/PanelFlowLayout.h"
#include "ui/editor/StatusPanelLabel.h"
#include "ui/editor/UiText.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace velmora {

PanelStatusBar::PanelStatusBar(const QString& objectName, const QList<PanelShape>& panels, QWidget* parent)
    : QFrame(parent) {
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);
    auto* layout = new PanelFlowLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    for (int i = 0; i < panels.size(); ++i) {
        const PanelShape& shape = panels[i];
        // A panel with a width of its own or the room left over holds texts of any length (entry
        // names, file paths): it shortens them rather than widen the window.
        auto* label = new StatusPanelLabel(shape.minWidth, shape.minWidth > 0 || shape.stretch, this);
        label->setObjectName(objectName + QStringLiteral("Panel%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment((shape.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        label->setSizePolicy(shape.stretch ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                             QSizePolicy::Fixed);
        // A QLabel has no clicked signal, so the bar watches the label's mouse events itself.
        label->installEventFilter(this);
        layout->addWidget(label);
        // These three lists must grow together; other methods check an index against one and use
        // it in another.
        m_panels << label;
        m_colors << QColor();
        m_keys << QList<QKeySequence>();
    }
}

QString PanelStatusBar::text(int index) const {
    const QLabel* label = panel(index);
    return label ? label->text() : QString();
}

void PanelStatusBar::setText(int index, const QString& text) {
    // The cast holds because the constructor puts nothing but StatusPanelLabel objects into
    // m_panels. An index out of range gives null and is ignored.
    if (auto* label = static_cast<StatusPanelLabel*>(panel(index))) {
        label->setPanelText(text);
        updateKeyTip(index);
    }
}

void PanelStatusBar::setPanelKeys(int index, const QList<QKeySequence>& keys) {
    if (index < 0 || index >= m_keys.size())
        return;
    m_keys[index] = keys;
    updateKeyTip(index);
}

// The tooltip is written with the text, so that it follows the language (and Qt's names of the keys).
void PanelStatusBar::updateKeyTip(int index) {
    // The index isn't checked here, so callers must pass a valid one.
    if (m_keys[index].isEmpty())
        return;
    QStringList names;
    for (const QKeySequence& key : m_keys[index])
        names << key.toString(QKeySequence::NativeText);
    // Keys F2 and Ctrl+E, for example, are joined as "F2 / Ctrl+E" before they go into the
    // message.
    m_panels[index]->setToolTip(msg(Msg::sbHintTip).arg(names.join(QStringLiteral(" / "))));
}

void PanelStatusBar::setColor(int index, const QColor& color) {
    QLabel* label = panel(index);
    if (!label)
        return;
    m_colors[index] = color;
    // Starting from the bar's own palette, not the label's, is what drops an earlier colour when
    // an invalid one is passed.
    QPalette pal = palette();
    if (color.isValid())
        pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

void PanelStatusBar::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // Qt's names of the keys change with its language.
    if (event->type() == QEvent::LanguageChange)
        for (int i = 0; i < m_keys.size(); ++i)
            updateKeyTip(i);
}

bool PanelStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A watched object that isn't a QLabel casts to null, which isn't in the list, so the
        // index is -1 and the event goes on to the base class.
        const int index = m_panels.indexOf(qobject_cast<QLabel*>(watched));
        if (index >= 0 && mouse->button() == Qt::LeftButton) {
            emit panelClicked(index);
            // The left release ends here; other buttons are passed on.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace velmora
