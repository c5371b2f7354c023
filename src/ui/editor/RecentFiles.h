#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <string>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace velmora {

class NavBar;

// The tuning files and archives opened last, newest first, at most eight: listed under the
// navigation bar's file group, one click opening a file again, and kept in the settings file for the
// next start (section RecentFiles, keys File1 to File8).
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 8;

    // open runs when the user picks a file of the list.
    RecentFiles(NavBar& nav, std::string settingsFile, std::function<void(const QString&)> open,
                QObject* parent = nullptr);

    QStringList paths() const { return m_paths; }
    // The items in the navigation bar, in the list's order ("itRecent1" ...).
    QList<QPushButton*> items() const { return m_items; }

    // A file was opened: it goes to the top of the list (once only), the oldest falls off. The list
    // is read again from the settings file first, so that what other running editors added stays.
    void add(const QString& path);
    // A file that is not there any more leaves the list.
    void remove(const QString& path);

private:
    QStringList read() const;
    void load();
    void reload();
    void save() const;
    void redraw();

    std::string m_settingsFile;
    std::function<void(const QString&)> m_open;
    QWidget* m_box;
    QVBoxLayout* m_layout;
    QStringList m_paths;
    QList<QPushButton*> m_items;
};

} // namespace velmora
