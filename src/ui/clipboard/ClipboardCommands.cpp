#include "ui/clipboard/ClipboardCommands.h"
#include "ui/editor/UiText.h"

#include "clipboard/TransponderLine.h"
#include "document/UndoHistory.h"
#include "lang/Catalogue.h"
#include "lang/KindTexts.h"
#include "store/TuningTables.h"
#include "ui/clipboard/ClipboardWindow.h"
#include "ui/editor/Interaction.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPointer>
#include <algorithm>

namespace velmora {
namespace {

void repaint() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

ClipboardCommands::ClipboardCommands(TuningTables& dm, UndoHistory& history, Interaction& ui, QWidget* window)
    : QObject(window), m_dm(dm), m_history(history), m_ui(ui), m_window(window) {}

void ClipboardCommands::showClipboard() {
    QClipboard* clipboard = QApplication::clipboard();
    QString text = clipboard->text();
    if (text.isEmpty()) {
        m_ui.information(msg(Msg::msgClipEmpty));
        return;
    }
    QPointer<QWidget> focused = QApplication::focusWidget();
    ClipboardWindow window(m_window);
    window.textBox()->clear();
    repaint();
    window.setClipboardText(std::move(text));
    emit clipboardWindowShown(&window);
    window.exec();
    // Back to where the user was (the grid), also where the window system does not restore it.
    if (focused) {
        focused->activateWindow();
        focused->setFocus();
    }
    // The window's text goes back to the clipboard whichever way the window ended. The old text
    // goes first, so that a large text is not held three times over.
    repaint();
    clipboard->clear();
    const QString back = window.takeClipboardText();
    if (!back.isEmpty())
        clipboard->setText(back);
}

void ClipboardCommands::copy(Kind kind, std::vector<int> rows) {
    const EntryRow* entry = m_dm.data(kind).current();
    if (!entry || rows.empty())
        return;
    std::sort(rows.begin(), rows.end());
    const KindDesc& desc = kindDesc(kind);
    {
        // The lines go straight into the clipboard's own text, without a whole copy in between.
        QString text;
        for (int row : rows) {
            if (row < 0 || row >= static_cast<int>(entry->transponders.size()))
                continue;
            const std::string line = buildTransponderLine(desc, entry->transponders[row]);
            const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
            if (ascii)
                text += QLatin1String(line.data(), static_cast<qsizetype>(line.size()));
            else
                text += QString::fromStdString(line);
            text += QLatin1String("\r\n");
        }
        repaint();
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
    }
    showClipboard();
}

bool ClipboardCommands::paste(Kind kind) {
    KindData& data = m_dm.data(kind);
    if (data.entries.empty()) {
        m_ui.information(msg(kindTexts(kind).noEntry));
        return false;
    }
    const QString clip = QApplication::clipboard()->text();
    if (clip.isEmpty()) {
        m_ui.information(msg(Msg::msgClipEmpty));
        return false;
    }
    PasteResult result;
    {
        Interaction::Wait wait(m_ui);
        const int entry = data.currentEntry >= 0 ? data.currentEntry : 0;
        // The text as UTF-8 once; the paste reads the lines straight out of it.
        const QByteArray utf8 = clip.toUtf8();
        result = m_history.paste(kind, entry,
                                 std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    }
    if (result.recognised == 0)
        m_ui.information(msg(Msg::msgClipNoTrans));
    else if (!result.error.empty())
        m_ui.error(QString::fromStdString(result.error));
    return result.added > 0;
}

} // namespace velmora
