/*
 * Puts the editable text box into a modal dialog and settles which text goes back to the
 * clipboard. The box's line store holds the text; the dialog forwards to it and keeps no copy of
 * its own. setClipboardText fills the box, and clipboardText later hands back either the given
 * string or one rebuilt from the lines.
 */
#include "ui/clipboard/ClipboardWindow.h"
#include "ui/editor/TextColors.h"

#include "lang/Catalogue.h"
#include "ui/clipboard/ClipboardTextBox.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QVBoxLayout>

namespace velmora {

ClipboardWindow::ClipboardWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("FClip");
    setModal(true);
    m_text = new ClipboardTextBox(this);
    m_text->setObjectName("rchClip");
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    m_text->setFont(font);
    followPalette(m_text, [text = m_text] {
        QPalette pal = text->palette();
        pal.setColor(QPalette::Base, QGuiApplication::palette().color(QPalette::ToolTipBase));
        // accentTextOn works from pal, so Base has to be set in it first.
        pal.setColor(QPalette::Text, accentTextOn(pal, QPalette::Base));
        text->setPalette(pal);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(1112, 339);
}

void ClipboardWindow::showEvent(QShowEvent* event) {
    setWindowTitle(QString::fromStdString(text(Msg::wndClipCapt)));
    // rect().center() is half the dialog's size: at 1112 by 339 it is (555, 169), so a parent
    // centre of (959, 539) moves the corner to (404, 370).
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void ClipboardWindow::setClipboardText(QString text) {
    m_text->setText(std::move(text));
}

QString ClipboardWindow::clipboardText() const {
    if (givesBackWhatItGot())
        return m_text->lines().givenText();
    return m_text->lines().clipboardText();
}

bool ClipboardWindow::givesBackWhatItGot() const {
    return m_text->lines().givenTextIsClipboardText();
}

} // namespace velmora
