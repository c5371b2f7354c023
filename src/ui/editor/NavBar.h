#pragma once

#include <QHash>
#include <QKeySequence>
#include <QScrollArea>

class QAbstractButton;
class QAction;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace velmora {

// The navigation bar: groups with a header that folds them, each holding items that run one
// command. Groups and items carry their names as objectName ("grFile", "itFileOpen") and their
// captions are set from outside (the caption rules of the language).
class NavBar : public QScrollArea {
    Q_OBJECT
public:
    explicit NavBar(QWidget* parent = nullptr);

    void addGroup(const QString& name);
    // Adds an item to the last group; clicking it triggers the action.
    QPushButton* addItem(const QString& name, QAction* action);
    void addSeparator();

    QToolButton* group(const QString& name) const { return m_groups.value(name); }
    // The part of a group that folds away with it, holding its items.
    QWidget* groupBody(const QString& name) const { return m_bodies.value(name); }
    // Gives a button the look and behaviour of an item (flat, left-aligned, underlined on hover).
    static void makeItemLook(QPushButton* button);
    QPushButton* item(const QString& name) const { return m_items.value(name); }
    // A group header or an item.
    QAbstractButton* button(const QString& name) const;
    // Names of the groups and items in their order, for checks and caption rules.
    QStringList groupNames() const { return m_groupOrder; }
    QStringList itemNames(const QString& group) const { return m_itemOrder.value(group); }

    // The key of an item's command; the item's tooltip names it after the caption ("Open (Ctrl+O)").
    void setItemKey(const QString& name, const QKeySequence& key);
    QKeySequence itemKey(const QString& name) const { return m_keys.value(name); }

    // A group or an item caption, found by name. An item's tooltip follows it.
    bool setCaption(const QString& name, const QString& caption);
    QString caption(const QString& name) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* m_content;
    QVBoxLayout* m_layout;
    QWidget* m_currentBody = nullptr;
    QString m_currentGroup;
    QHash<QString, QToolButton*> m_groups;
    QHash<QString, QWidget*> m_bodies;
    QHash<QString, QPushButton*> m_items;
    QStringList m_groupOrder;
    QHash<QString, QStringList> m_itemOrder;
    QHash<QString, QKeySequence> m_keys;
};

} // namespace velmora
