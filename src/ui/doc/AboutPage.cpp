/*
 * Shows version, year and contact lines as a centred, read-only block in a box without frame or
 * scroll bars. The constructor only styles and places the box; refresh() fills it from
 * aboutLines(), fits its height to the text and takes the focus, so the box stays empty until
 * refresh() has run.
 */
#include "ui/doc/AboutPage.h"
#include "ui/editor/TextColors.h"

#include "base/BuildConfig.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>

namespace velmora {

AboutPage::AboutPage(QWidget* parent) : QWidget(parent), m_text(new QTextEdit(this)) {
    setObjectName(QStringLiteral("tsAbout"));
    setFocusPolicy(Qt::StrongFocus);
    m_text->setObjectName(QStringLiteral("rchAbout"));
    m_text->setReadOnly(true);
    m_text->setAcceptRichText(false);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(19);
    m_text->setFont(font);
    followPalette(m_text, [text = m_text] {
        QPalette pal = text->palette();
        pal.setColor(QPalette::Text, accentTextOn(QGuiApplication::palette(), QPalette::Window));
        text->setPalette(pal);
    });
    m_text->viewport()->setAutoFillBackground(false);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setFixedSize(652, 316);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_text, 1, 1);
    // The empty rows 0 and 2 share the spare height one to two, the empty columns equally: with
    // 300 pixels to spare, 100 lie above the box and 200 below.
    layout->setRowStretch(0, 1);
    layout->setRowStretch(2, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
}

QStringList AboutPage::aboutLines() {
    const QString web = QStringLiteral(VELMORA_WEB);
    const QString base = web.endsWith(u'/') ? web : web + u'/';
    return {QStringLiteral(VELMORA_VERSION_TEXT),
            QString(),
            QStringLiteral("2023"),
            QString(),
            QString(),
            QString(),
            QStringLiteral("Mail: ") + QStringLiteral(VELMORA_EMAIL),
            QString(),
            QStringLiteral("Web: ") + web,
            QString(),
            base + QStringLiteral("cs/"),
            base + QStringLiteral("en/"),
            base + QStringLiteral("de/"),
            base + QStringLiteral("ru/")};
}

void AboutPage::refresh() {
    m_text->clear();
    for (const QString& line : aboutLines()) {
        m_text->append(line);
        // The alignment applies to the paragraph at the text cursor, not to the whole document, so
        // it is set again after each line.
        m_text->setAlignment(Qt::AlignHCenter);
    }
    // The box is as high as its fourteen lines need, at least its design height.
    m_text->document()->setTextWidth(m_text->viewport()->width());
    const int needed = static_cast<int>(m_text->document()->size().height()) + 2 * m_text->frameWidth() + 2;
    // A text that needs 342 pixels makes the box 342 high; one that needs 302 leaves it at 316.
    m_text->setFixedHeight(std::max(316, needed));
    m_text->verticalScrollBar()->setValue(0);
    setFocus();
}

} // namespace velmora
