/*
 * Shows a modal dialog filled by a plain text editor and turns the editor's content into lines
 * ended by CR LF. Text goes in through textBox() and is read back by clipboardText().
 */
#include "ui/clipboard/TFClip.h"

#include "lang/Catalogue.h"

#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velmora {

TFClip::TFClip(QWidget* parent) : QDialog(parent) {
    setObjectName("FClip");
    setModal(true);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("rchClip");
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    m_text->setFont(font);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Text, QColor(0x80, 0x00, 0x00));
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    m_text->setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(1112, 339);
}

void TFClip::showEvent(QShowEvent* event) {
    setWindowTitle(QString::fromStdString(text(Msg::wndClipCapt)));
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

QString TFClip::clipboardText() const {
    // toPlainText() separates lines by LF. "a\nb\n" splits into "a", "b" and an empty string; that
    // last one is dropped, so the result is "a\r\nb\r\n". An empty box splits into a single empty
    // string and so gives an empty result, while "a\n\n" keeps its one blank line.
    QStringList lines = m_text->toPlainText().split('\n');
    // A final line break ends the last line; it does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString out;
    for (const QString& line : lines)
        out += line + "\r\n";
    return out;
}

} // namespace velmora
