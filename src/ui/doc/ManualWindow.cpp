/*
 * Shows a PDF manual chosen by a language number, with a label laid over the viewer for when it
 * has no pages. Nothing is loaded until the window is first shown: showEvent queues
 * prepareOnFirstShow, which sets the title and the label's text, loads the file and reports a
 * failure. After that the label follows the document's page count.
 */
#include "ui/doc/ManualWindow.h"

#include "base/ProgramFolder.h"
#include "lang/Catalogue.h"
#include "ui/editor/Interaction.h"

#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

ManualWindow::ManualWindow(const ProgramFolder& folder, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_folder(folder), m_ui(ui), m_document(new QPdfDocument(this)),
      m_view(new QPdfView(this)), m_placeholder(new QLabel(m_view)) {
    setObjectName(QStringLiteral("FDoc"));
    resize(1424, 787);
    m_view->setObjectName(QStringLiteral("dxPDFViewer1"));
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The placeholder covers the viewer while it has no pages to show.
    auto* overlay = new QVBoxLayout(m_view->viewport());
    overlay->addWidget(m_placeholder);
    connect(m_document, &QPdfDocument::pageCountChanged, this,
            [this](int pages) { m_placeholder->setVisible(pages == 0); });
}

QString ManualWindow::manualFileName(int language) {
    // Numbers outside 1 to 4 get the English guide, so there is always a name to try.
    switch (language) {
    case 1:
        return QStringLiteral("Uživatelská příručka.pdf");
    case 2:
        return QStringLiteral("Benutzerhandbuch.pdf");
    case 3:
        return QStringLiteral("Руководство пользователя.pdf");
    case 4:
        return QStringLiteral("Korisničko Uputstvo.pdf");
    default:
        return QStringLiteral("User Guide.pdf");
    }
}

QString ManualWindow::manualPath() const {
    // toStdString() gives UTF-8, so dataFile() receives the accented and Cyrillic names in that
    // encoding.
    const std::string name = (QStringLiteral("Doc/") + manualFileName(m_language)).toStdString();
    return QString::fromStdString(m_folder.dataFile(name).string());
}

QString ManualWindow::placeholderText() const {
    return m_placeholder->text();
}

bool ManualWindow::isPlaceholderVisible() const {
    // isHidden() asks about the label's own state. isVisible() would also be false whenever the
    // window itself is not on screen.
    return !m_placeholder->isHidden();
}

void ManualWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_activated)
        return;
    // Once only: the message box of a missing manual activates the window again when it closes.
    m_activated = true;
    // The zero timer runs once control is back in the event loop, so the show is finished before
    // loading starts or an error box opens. With this as its context, the call is dropped if the
    // window is destroyed first.
    QTimer::singleShot(0, this, &ManualWindow::prepareOnFirstShow);
}

void ManualWindow::prepareOnFirstShow() {
    setWindowTitle(QString::fromStdString(text(Msg::wndDocCapt)));
    m_placeholder->setText(QString::fromStdString(text(Msg::msgNoPagesPdf)));
    if (m_document->load(manualPath()) != QPdfDocument::Error::None) {
        // The label is shown explicitly because a page count that was already 0 may send no change
        // signal. It is in place before the error is reported.
        m_document->close();
        m_placeholder->show();
        m_ui.error(QString::fromStdString(text(Msg::msgErrDocPdf)));
    }
}

} // namespace velmora
