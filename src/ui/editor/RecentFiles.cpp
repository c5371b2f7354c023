#include "ui/editor/RecentFiles.h"

#include "base/Errors.h"
#include "base/Settings.h"
#include "ui/editor/NavBar.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {
namespace {

// A name longer than this is shortened in the middle: the navigation bar is narrow.
constexpr int kNameChars = 26;

std::string keyOf(int index) {
    return "File" + std::to_string(index + 1);
}

// Shortened in the middle to at most chars characters.
QString shortened(const QString& text, int chars) {
    if (text.size() <= chars)
        return text;
    const int tail = (chars - 1) / 2;
    return text.left(chars - 1 - tail) + QStringLiteral("…") + text.right(tail);
}

// The part of path that tells it from every other path of the list: its file name, with as many
// of its folders in front as the other files of that name leave the same ("old/satellites.xml",
// "new/satellites.xml").
QString distinctTail(const QStringList& paths, int index) {
    const QStringList parts = QDir::fromNativeSeparators(paths[index]).split(u'/');
    const auto tail = [](const QStringList& of, qsizetype n) { return of.mid(of.size() - n).join(u'/'); };
    for (qsizetype n = 1; n < parts.size(); ++n) {
        const QString mine = tail(parts, n);
        bool shared = false;
        for (int j = 0; j < paths.size() && !shared; ++j)
            shared = j != index && tail(QDir::fromNativeSeparators(paths[j]).split(u'/'), n) == mine;
        if (!shared)
            return mine;
    }
    return parts.join(u'/');
}

// The labels of the list's items: the file names, and where names repeat, enough of their
// folders to tell them apart; shortened to the navigation bar's width while they stay apart.
QStringList shownNames(const QStringList& paths) {
    QStringList full, labels;
    for (int i = 0; i < paths.size(); ++i) {
        full << distinctTail(paths, i);
        const QString name = QFileInfo(paths[i]).fileName();
        const QString folders = full.last().chopped(name.size());
        if (folders.isEmpty() || full.last().size() <= kNameChars) {
            labels << (folders.isEmpty() ? shortened(name, kNameChars) : full.last());
            continue;
        }
        // The folder keeps at least a few characters on either side of its cut.
        const QString shownFile = shortened(name, std::max(8, kNameChars - 8));
        labels << shortened(folders, std::max(7, kNameChars - int(shownFile.size()))) + shownFile;
    }
    for (int i = 0; i < labels.size(); ++i)
        if (labels.count(labels[i]) > 1)
            labels[i] = full[i];
    return labels;
}

} // namespace

RecentFiles::RecentFiles(NavBar& nav, std::string settingsFile, std::function<void(const QString&)> open,
                         QObject* parent)
    : QObject(parent), m_settingsFile(std::move(settingsFile)), m_open(std::move(open)), m_box(new QWidget),
      m_layout(new QVBoxLayout(m_box)) {
    setObjectName(QStringLiteral("RecentFiles"));
    m_box->setObjectName(QStringLiteral("grFileRecent"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (QWidget* body = nav.groupBody(QStringLiteral("grFile")))
        body->layout()->addWidget(m_box);
    load();
    redraw();
}

void RecentFiles::add(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    reload();
    m_paths.removeAll(full);
    m_paths.prepend(full);
    while (m_paths.size() > kMaxFiles)
        m_paths.removeLast();
    save();
    redraw();
}

void RecentFiles::remove(const QString& path) {
    reload();
    if (m_paths.removeAll(QFileInfo(path).absoluteFilePath()) == 0) {
        redraw();
        return;
    }
    save();
    redraw();
}

QStringList RecentFiles::read() const {
    QStringList paths;
    try {
        const Settings settings(m_settingsFile);
        for (int i = 0; i < kMaxFiles; ++i) {
            const QString path =
                QString::fromStdString(settings.readString(ini::kRecentFiles, keyOf(i), std::string_view()));
            if (!path.isEmpty() && !paths.contains(path))
                paths << path;
        }
    } catch (const VelmoraError&) {
        // An unreadable settings file lists nothing; its own failure is reported where it is read.
    }
    return paths;
}

void RecentFiles::load() {
    m_paths = read();
}

void RecentFiles::reload() {
    // Another running editor may have added files since: the list is taken from the settings file
    // again before it is changed and written, so that both add to it instead of replacing each
    // other's. A file that lists nothing (unreadable, or never written) leaves the list of this run.
    const QStringList stored = read();
    if (!stored.isEmpty())
        m_paths = stored;
}

void RecentFiles::save() const {
    try {
        Settings settings(m_settingsFile);
        for (int i = 0; i < kMaxFiles; ++i)
            settings.writeString(ini::kRecentFiles, keyOf(i),
                                 i < m_paths.size() ? m_paths[i].toStdString() : "");
    } catch (const VelmoraError&) {
        // The list stays in the window for this run. An unwritable settings file is reported by the
        // open itself, which writes the file's encoding there; a second message would say the same.
    }
}

void RecentFiles::redraw() {
    // The old items go once their events are over: a click on one of them is what brings us here.
    m_items.clear();
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_paths.isEmpty())
        return;
    auto* line = new QFrame(m_box);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_layout->addWidget(line);
    const QStringList labels = shownNames(m_paths);
    for (int i = 0; i < m_paths.size(); ++i) {
        const QString path = m_paths[i];
        auto* item = new QPushButton(labels[i], m_box);
        item->setObjectName(QStringLiteral("itRecent%1").arg(i + 1));
        NavBar::makeItemLook(item);
        item->setToolTip(QDir::toNativeSeparators(path));
        connect(item, &QPushButton::clicked, this, [this, path] { m_open(path); });
        m_layout->addWidget(item);
        m_items << item;
    }
}

} // namespace velmora
