#include "ui/clipboard/ClipboardWindow.h"

#include "lang/Catalogue.h"

#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace velmora {

ClipboardWindow::ClipboardWindow(QWidget* parent) : QDialog(parent) {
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
    connect(m_text->document(), &QTextDocument::contentsChanged, this, [this] { m_changed = true; });
}

void ClipboardWindow::showEvent(QShowEvent* event) {
    setWindowTitle(QString::fromStdString(text(Msg::wndClipCapt)));
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void ClipboardWindow::setClipboardText(QString text) {
    m_text->setPlainText(text);
    m_given = std::move(text);
    // Any change from here on, typed or set as a whole, means the box's text is what goes back.
    m_changed = false;
}

QString ClipboardWindow::clipboardText() const {
    const QString text = m_text->toPlainText();
    // A final line break ends the last line; it does not start another one.
    QString out;
    out.reserve(text.size() + text.count(u'\n') + 2);
    const QStringView view(text);
    qsizetype start = 0;
    for (qsizetype nl = text.indexOf(u'\n'); nl >= 0; nl = text.indexOf(u'\n', start)) {
        out += view.mid(start, nl - start);
        out += QLatin1String("\r\n");
        start = nl + 1;
    }
    out += view.mid(start);
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        out += QLatin1String("\r\n");
    return out;
}

namespace {

// True when the box would give the text back unchanged: lines ended by CR LF only, and none of the
// characters the box turns into a line break or a blank.
bool comesBackUnchanged(const QString& text) {
    if (text.isEmpty() || !text.endsWith(QLatin1String("\r\n")))
        return false;
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        switch (p[i].unicode()) {
        case u'\r':
            if (i + 1 >= n || p[i + 1] != u'\n')
                return false;
            ++i;
            break;
        case u'\n':
        case 0x00A0: // no-break space
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
        case 0xFDD0: // frame marks of the text document
        case 0xFDD1:
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace

QString ClipboardWindow::takeClipboardText() {
    QString given = std::move(m_given);
    m_given = QString();
    if (!m_changed && comesBackUnchanged(given))
        return given;
    given = QString();
    return clipboardText();
}

} // namespace velmora
