#include "ui/clipboard/ClipboardCommands.h"
#include "ui/editor/UiText.h"

#include "clipboard/TransponderLine.h"
#include "document/Document.h"
#include "document/PasteEdit.h"
#include "lang/Catalogue.h"
#include "lang/KindTexts.h"
#include "store/TuningTables.h"
#include "ui/clipboard/ClipboardWindow.h"
#include "ui/editor/Interaction.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <algorithm>

namespace velmora {
namespace {

void repaint() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

ClipboardCommands::ClipboardCommands(Document& document, Interaction& ui, QWidget* window)
    : QObject(window), m_document(document), m_ui(ui), m_window(window) {}

void ClipboardCommands::showClipboard() {
    QClipboard* clipboard = QApplication::clipboard();
    QString text = clipboard->text();
    if (text.isEmpty()) {
        m_ui.information(msg(Msg::msgClipEmpty));
        return;
    }
    QPointer<QWidget> focused = QApplication::focusWidget();
    ClipboardWindow window(m_window);
    repaint();
    window.setClipboardText(std::move(text));
    // Something else may take the clipboard while the window is open (its own Copy and Cut too);
    // the window's text still goes back then.
    bool replaced = false;
    const QMetaObject::Connection watch =
        connect(clipboard, &QClipboard::dataChanged, &window, [&replaced] { replaced = true; });
    emit clipboardWindowShown(&window);
    window.exec();
    disconnect(watch);
    // Back to where the user was (the grid), also where the window system does not restore it.
    if (focused) {
        focused->activateWindow();
        focused->setFocus();
    }
    repaint();
    // The window's text goes back to the clipboard whichever way the window ended. Text that is
    // still there unchanged and already in that form is left alone: setting a large text again
    // costs time here and in every program that watches the clipboard.
    if (!replaced && window.givesBackWhatItGot())
        return;
    clipboard->clear();
    const QString back = window.clipboardText();
    if (!back.isEmpty())
        clipboard->setText(back);
}

void ClipboardCommands::copy(Kind kind, std::vector<int> rows) {
    const EntryRow* entry = m_document.currentEntry(kind);
    if (!entry || rows.empty())
        return;
    std::sort(rows.begin(), rows.end());
    const auto& transponders = entry->transponders;
    std::vector<const TransponderRow*> chosen;
    chosen.reserve(rows.size());
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(transponders.size()))
            chosen.push_back(&transponders[row]);
    copyRows(kind, chosen);
}

void ClipboardCommands::copyEntries(Kind kind, std::vector<int> entries) {
    const auto& all = m_document.tables().data(kind).entries;
    std::sort(entries.begin(), entries.end());
    std::vector<const TransponderRow*> chosen;
    for (int e : entries)
        if (e >= 0 && e < static_cast<int>(all.size()))
            for (const TransponderRow& row : all[e].transponders)
                chosen.push_back(&row);
    if (chosen.empty())
        return;
    copyRows(kind, chosen);
}

void ClipboardCommands::copyRows(Kind kind, const std::vector<const TransponderRow*>& rows) {
    const KindDesc& desc = kindDesc(kind);
    {
        // The lines are made in small pieces that go straight into the clipboard's own text, so
        // that the whole text is never held a second time in UTF-8.
        constexpr size_t kPiece = 64 * 1024;
        // Room for the longest text the rows can make: the text then never moves while it grows,
        // and the room it does not use is never touched, so it takes no memory.
        size_t room = 0;
        for (const TransponderRow* row : rows)
            room += transponderLineBound(desc, *row) + 2;
        QString text;
        text.reserve(static_cast<qsizetype>(room));
        ClipboardTextPieces pieces(desc, kPiece, [&text](std::string_view piece) {
            unsigned char high = 0;
            for (const char c : piece)
                high |= static_cast<unsigned char>(c);
            if ((high & 0x80) == 0)
                text += QLatin1StringView(piece.data(), static_cast<qsizetype>(piece.size()));
            else
                text += QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size()));
        });
        for (const TransponderRow* row : rows)
            pieces.add(*row);
        pieces.finish();
        repaint();
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
    }
    showClipboard();
}

bool ClipboardCommands::paste(Kind kind) {
    if (m_document.tables().data(kind).entries.empty()) {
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
        const int cursor = m_document.cursor(kind).entry;
        const int entry = cursor >= 0 ? cursor : 0;
        // The text as UTF-8 once; the paste reads the lines straight out of it.
        const QByteArray utf8 = clip.toUtf8();
        m_document.apply(
            kind, std::make_unique<PasteEdit>(
                      entry, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), result));
    }
    if (result.recognised == 0)
        m_ui.information(msg(Msg::msgClipNoTrans));
    else if (!result.error.empty())
        m_ui.error(QString::fromStdString(result.error));
    return result.added > 0;
}

} // namespace velmora
