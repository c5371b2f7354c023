/*
 * Builds a scrolling column of foldable groups and keeps every header, body and item reachable by
 * its name. addGroup makes the new group the current one, and addItem and addSeparator fill its
 * body, so a group must exist before either is called. Buttons start without text; setCaption
 * supplies it and builds an item's tooltip from the caption and the key stored by setItemKey, so
 * these two may come in either order.
 */
#include "ui/editor/NavBar.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

NavBar::NavBar(QWidget* parent)
    : QScrollArea(parent), m_content(new QWidget), m_layout(new QVBoxLayout(m_content)) {
    setObjectName(QStringLiteral("dxNavBar1"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(2);
    // This stretch must stay the last entry: it takes the spare height, and addGroup inserts in
    // front of it.
    m_layout->addStretch(1);
    setWidget(m_content);
}

void NavBar::addGroup(const QString& name) {
    auto* header = new QToolButton(m_content);
    header->setObjectName(name);
    header->setCheckable(true);
    // Checked before toggled is connected, so the slot doesn't run here and the arrow is set by
    // hand to match.
    header->setChecked(true);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setArrowType(Qt::DownArrow);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);

    auto* body = new QWidget(m_content);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(8, 0, 0, 6);
    bodyLayout->setSpacing(0);
    connect(header, &QToolButton::toggled, body, [header, body](bool open) {
        body->setVisible(open);
        header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });

    // With one group present the layout holds header, body and stretch: count is 3, the new header
    // goes to 2, its body to 3, and the stretch moves to 4.
    const int at = m_layout->count() - 1; // before the closing stretch
    m_layout->insertWidget(at, header);
    m_layout->insertWidget(at + 1, body);
    m_groups.insert(name, header);
    m_bodies.insert(name, body);
    m_groupOrder << name;
    m_currentGroup = name;
    m_currentBody = body;
}

QPushButton* NavBar::addItem(const QString& name, QAction* action) {
    auto* button = new QPushButton(m_currentBody);
    button->setObjectName(name);
    makeItemLook(button);
    // Only the click is linked; the button takes neither text nor enabled state from the action.
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    m_currentBody->layout()->addWidget(button);
    m_items.insert(name, button);
    m_itemOrder[m_currentGroup] << name;
    return button;
}

void NavBar::makeItemLook(QPushButton* button) {
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 3px 6px; border: none; }"
                                         "QPushButton:hover { text-decoration: underline; }"));
}

void NavBar::addSeparator() {
    auto* line = new QFrame(m_currentBody);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_currentBody->layout()->addWidget(line);
}

// A group wins over an item of the same name; an unknown name gives null.
QAbstractButton* NavBar::button(const QString& name) const {
    if (QAbstractButton* g = m_groups.value(name))
        return g;
    return m_items.value(name);
}

void NavBar::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    // Qt's names of the keys change with its language; the tooltips follow.
    if (event->type() == QEvent::LanguageChange)
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
            setCaption(it.key(), it.value()->text());
}

void NavBar::setItemKey(const QString& name, const QKeySequence& key) {
    // Stored even when no such item exists yet; a later setCaption picks the key up.
    m_keys.insert(name, key);
    if (QPushButton* item = m_items.value(name))
        setCaption(name, item->text());
}

bool NavBar::setCaption(const QString& name, const QString& caption) {
    QAbstractButton* target = button(name);
    if (!target)
        return false;
    target->setText(caption);
    // Group headers get no tooltip.
    if (m_items.contains(name)) {
        // The key's name as Qt writes it in the user's language ("Strg+O").
        const QKeySequence key = m_keys.value(name);
        // The two-argument arg() fills both places at once, so a "%2" inside a caption is left
        // alone.
        target->setToolTip(
            key.isEmpty() ? caption
                          : QStringLiteral("%1 (%2)").arg(caption, key.toString(QKeySequence::NativeText)));
    }
    return true;
}

QString NavBar::caption(const QString& name) const {
    const QAbstractButton* target = button(name);
    return target ? target->text() : QString();
}

} // namespace velmora
