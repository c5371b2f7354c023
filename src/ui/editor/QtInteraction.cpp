/*
 * Shows messages, questions and file dialogs modally over the parent window and manages the wait
 * cursor around longer work. beginWait and endWait count nested waits in m_waitDepth and must be
 * paired. Each dialog looks at that count and, while a wait is running, puts an arrow cursor on
 * top for as long as it is open. File dialogs for opening and saving share runFileDialog, which
 * returns an empty string when the user cancels.
 */
#include "ui/editor/QtInteraction.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace velmora {
namespace {

// A dialog needs the normal cursor even while a command shows the wait cursor around it.
class NormalCursor {
public:
    // Qt keeps override cursors on a stack, so the destructor's restore uncovers the wait cursor
    // again. Whether one was pushed is remembered here, so that exactly this one is popped even if
    // the wait depth changes meanwhile.
    explicit NormalCursor(bool waiting) : m_active(waiting) {
        if (m_active)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor() {
        if (m_active)
            QApplication::restoreOverrideCursor();
    }

private:
    bool m_active;
};

// The message boxes' title. The program sets no display name: Qt would append it to every window
// title, which already names the program ("Velmora Ver. 2.3.5 ... - Velmora", with the version number of the
// build).
QString programTitle() {
    return QStringLiteral("Velmora");
}

} // namespace

void QtInteraction::information(const QString& text) {
    // It needs a name: an unnamed temporary would be destroyed before the box opens.
    NormalCursor normal(m_waitDepth > 0);
    QMessageBox::information(m_parent, programTitle(), text);
}

void QtInteraction::error(const QString& text) {
    NormalCursor normal(m_waitDepth > 0);
    QMessageBox::critical(m_parent, programTitle(), text);
}

bool QtInteraction::question(const QString& text) {
    NormalCursor normal(m_waitDepth > 0);
    // Yes is the default button; any other result counts as no.
    return QMessageBox::question(m_parent, programTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

Interaction::Answer QtInteraction::askYesNoCancel(const QString& text) {
    NormalCursor normal(m_waitDepth > 0);
    // With a Cancel button, Esc and the window's close button answer Cancel.
    const auto button =
        QMessageBox::question(m_parent, programTitle(), text,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (button == QMessageBox::Yes)
        return Answer::Yes;
    return button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

QString QtInteraction::qtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Parts come in pairs of description and patterns; a last part without a partner is dropped.
    // "Data|*.xml;*.txt" becomes "Data (*.xml *.txt)", since Qt separates patterns with spaces.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QStringLiteral(";;"));
}

QString QtInteraction::runFileDialog(bool save, const QString& title, const QString& filter,
                                     const QString& name, const QString& defaultSuffix,
                                     const QString& folder) {
    NormalCursor normal(m_waitDepth > 0);
    QFileDialog dialog(m_parent, title, folder.isEmpty() ? QDir::homePath() : folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that doesn't exist yet; opening insists on an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(qtFilter(filter));
    // Qt appends this suffix when the typed name has none.
    dialog.setDefaultSuffix(defaultSuffix);
    if (save) {
        // The dialog itself doesn't ask before an existing file is chosen for saving.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(name);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtInteraction::openFile(const QString& title, const QString& filter, const QString& defaultSuffix,
                                const QString& folder) {
    return runFileDialog(false, title, filter, {}, defaultSuffix, folder);
}

QString QtInteraction::saveFile(const QString& title, const QString& filter, const QString& proposedName,
                                const QString& defaultSuffix, const QString& folder) {
    return runFileDialog(true, title, filter, proposedName, defaultSuffix, folder);
}

void QtInteraction::beginWait() {
    // Only the outermost wait touches the cursor: two begins and two ends take the depth through
    // 1, 2, 1, 0, setting the cursor at the first and restoring it at the last.
    if (m_waitDepth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtInteraction::endWait() {
    // An endWait without a beginWait is ignored, so the count stays at zero or above and no
    // foreign override cursor is popped.
    if (m_waitDepth > 0 && --m_waitDepth == 0)
        QApplication::restoreOverrideCursor();
}

} // namespace velmora
