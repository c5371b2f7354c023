/*
 * Shows the user manual, a PDF, in a modal window with a side pane (contents, page pictures,
 * search hits) and a bar for finding, paging and zooming. One QPdfDocument feeds the viewer, the
 * bookmarks, the pictures and the search. openModal() sets language and chapter before exec(); the
 * first show event queues the loading, which in turn queues the jump to the chapter. Jumps to a
 * page go through goToPage(), while the back button uses the navigator's own history. Link lookup,
 * jumps and zooming rely on pageGeometries(), which must agree with how the viewer lays out its
 * pages.
 */
#include "ui/doc/ManualWindow.h"

#include "base/ProgramFolder.h"
#include "lang/Catalogue.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/UiText.h"
#include "ui/editor/WindowPlacement.h"

#include <QAbstractListModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QPdfSelection>
#include <QPdfView>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace velmora {

// The pages as small pictures, drawn when the list first shows them.
class ManualThumbnails : public QAbstractListModel {
public:
    // Width of a page picture in pixels. The list's icon size and the size hint below derive from
    // it, so all three change together.
    static constexpr int kWidth = 120;

    explicit ManualThumbnails(QPdfDocument* document, QObject* parent)
        : QAbstractListModel(parent), m_document(document) {
        // The pictures are kept by page number alone, so those of a previous document would show
        // for the new one if they were not dropped here.
        connect(document, &QPdfDocument::pageCountChanged, this, [this] {
            beginResetModel();
            m_pictures.clear();
            endResetModel();
        });
    }
    // A flat list: the pages are rows of the invalid root index, and a page has no children of its
    // own.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : m_document->pageCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const int page = index.row();
        // The label stored in the PDF comes first; without one, the number counted from 1 stands
        // in, so row 0 reads "1".
        if (role == Qt::DisplayRole)
            return m_document->pageLabel(page).isEmpty() ? QString::number(page + 1)
                                                         : m_document->pageLabel(page);
        if (role == Qt::DecorationRole) {
            // Rendering is slow, so each picture is drawn on the first request and kept;
            // m_pictures is mutable because data() is const. A page of 595 by 842 points becomes
            // 120 by 169 pixels. A page that reports no width gets a square, which avoids dividing
            // by zero.
            auto it = m_pictures.find(page);
            if (it == m_pictures.end()) {
                const QSizeF points = m_document->pagePointSize(page);
                const QSize size(kWidth, points.width() > 0 ? int(kWidth * points.height() / points.width())
                                                            : kWidth);
                it = m_pictures.insert(page, QPixmap::fromImage(m_document->render(page, size)));
            }
            return *it;
        }
        // The same for each page, 136 by 193 pixels, so the view can lay out its rows without
        // having a page rendered.
        if (role == Qt::SizeHintRole)
            return QSize(kWidth + 16, kWidth * 1414 / 1000 + 24);
        return {};
    }

private:
    QPdfDocument* m_document;
    mutable QHash<int, QPixmap> m_pictures;
};

// The hits of a search as lines: "Page 4: … the text around the hit …".
class ManualHits : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the display text is rewritten. The other roles pass through unchanged, so the page and
    // location of a hit can be read from this model as from the search model itself.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const auto value = [&](QPdfSearchModel::Role r) { return QIdentityProxyModel::data(index, int(r)); };
        const auto* search = qobject_cast<const QPdfSearchModel*>(sourceModel());
        const QString around = value(QPdfSearchModel::Role::ContextBefore).toString() +
                               (search != nullptr ? search->searchString() : QString()) +
                               value(QPdfSearchModel::Role::ContextAfter).toString();
        // The text around a hit comes with marks for its line breaks and with the dot leaders of
        // the table of contents: both shown as a reader reads the line.
        QString line;
        // Unwanted characters become blanks instead of vanishing, so the words on either side stay
        // apart; simplified() below folds the runs of blanks.
        for (const QChar c : around)
            line += c.isPrint() && c.category() != QChar::Separator_Line &&
                            c.category() != QChar::Separator_Paragraph && c.unicode() != 0x21B5 &&
                            c.unicode() != 0x23CE
                        ? c
                        : QChar(u' ');
        // Three or more of the same mark in a row become one ellipsis: "Zoom.......12" reads "Zoom
        // … 12", while two dots stay as they are.
        line.replace(QRegularExpression(QStringLiteral("([^\\w\\s])\\1{2,}")), QStringLiteral(" … "));
        // The manual's text is inserted last, so a "%1" that happens to stand in it is not taken
        // for a placeholder. Pages count from 0 in the model and from 1 on screen.
        return msg(Msg::dlgDocHitPage)
            .arg(value(QPdfSearchModel::Role::Page).toInt() + 1)
            .arg(line.simplified());
    }
};

namespace {

// Where the viewer draws each page, in the coordinates of the whole document (the viewport's
// coordinates plus the scroll bars' values): pages one under another, centred, scaled by the zoom
// (to the width, to the page, or the factor set), the margins and spacing between them.
QList<QRect> pageGeometries(const QPdfView& view) {
    QList<QRect> pages;
    const QPdfDocument* document = view.document();
    if (document == nullptr)
        return pages;
    const QScreen* screen = view.screen() != nullptr ? view.screen() : QGuiApplication::primaryScreen();
    // Pixels per point, a point being 1/72 inch: at 96 dots per inch the factor is 1.333, and a
    // page 595 points wide measures 793 pixels at zoom 1.
    const qreal resolution = (screen != nullptr ? screen->logicalDotsPerInch() : 96.0) / 72.0;
    const QRect viewport = view.viewport()->rect();
    const QMargins margins = view.documentMargins();
    QList<QSize> sizes;
    int width = 0;
    for (int page = 0; page < document->pageCount(); ++page) {
        QSize size = (document->pagePointSize(page) * resolution).toSize();
        // The zoom factor counts in Custom mode only; the two fits work from the viewport instead.
        // With a viewport 1000 wide and side margins of 6, fit to width makes a page 988 wide,
        // whatever its own size.
        switch (view.zoomMode()) {
        case QPdfView::ZoomMode::Custom:
            size = (document->pagePointSize(page) * resolution * view.zoomFactor()).toSize();
            break;
        case QPdfView::ZoomMode::FitToWidth:
            if (size.width() > 0)
                size *= qreal(viewport.width() - margins.left() - margins.right()) / qreal(size.width());
            break;
        case QPdfView::ZoomMode::FitInView:
            size =
                size.scaled(viewport.size() + QSize(-margins.left() - margins.right(), -view.pageSpacing()),
                            Qt::KeepAspectRatio);
            break;
        }
        width = std::max(width, size.width());
        sizes << size;
    }
    width += margins.left() + margins.right();
    int y = margins.top();
    for (const QSize& size : sizes) {
        // Centred in the wider of viewport and content: an 800 wide page in a 1000 wide viewport
        // starts at x = 100. If the widest page has 1200 pixels and the margins are 6, the content
        // is 1212 wide and that page starts at 6, with the rest reached by scrolling.
        pages << QRect(QPoint((std::max(width, viewport.width()) - size.width()) / 2, y), size);
        y += size.height() + view.pageSpacing();
    }
    return pages;
}

// A line of the table of contents as it reads: the title, then dots or blanks and the page number.
QString withoutPageNumber(QString line) {
    // "Search ..... 12" gives "Search", and a rest of dots and digits alone gives an empty string,
    // which is what linksOn() tests for. Digits that end the title itself are cut as well.
    line = line.simplified();
    while (!line.isEmpty() && (line.back().isDigit() || line.back() == u'.' || line.back() == u' ' ||
                               line.back() == QChar(0x2026)))
        line.chop(1);
    return line;
}

} // namespace

// Builds widgets, models and connections only. Captions come from setTexts() and the pages from
// prepareOnFirstShow(), so the tabs have empty titles and the document has no pages until the
// first show.
ManualWindow::ManualWindow(const ProgramFolder& folder, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_folder(folder), m_ui(ui), m_document(new QPdfDocument(this)),
      m_view(new QPdfView(this)), m_bookmarks(new QPdfBookmarkModel(this)),
      m_search(new QPdfSearchModel(this)), m_placeholder(new QLabel(m_view)), m_side(new QTabWidget(this)),
      m_contents(new QTreeView(m_side)), m_thumbs(new QListView(m_side)), m_hitList(new QListView(m_side)),
      m_thumbModel(new ManualThumbnails(m_document, this)), m_hitModel(new ManualHits(this)),
      m_find(new QLineEdit(this)), m_hitCount(new QLabel(this)), m_page(new QSpinBox(this)),
      m_pageCount(new QLabel(this)) {
    setObjectName(QStringLiteral("FDoc"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    m_view->setObjectName(QStringLiteral("dxPDFViewer1"));
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    // A scroll area gets its mouse events on the viewport, so the filter sits there and not on the
    // view. Without mouse tracking, moves would arrive only while a button is held, and the cursor
    // could not change over a link.
    m_view->viewport()->installEventFilter(this);
    m_view->viewport()->setMouseTracking(true);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    // The placeholder covers the viewer while it has no pages to show.
    auto* overlay = new QVBoxLayout(m_view->viewport());
    overlay->addWidget(m_placeholder);
    connect(m_document, &QPdfDocument::pageCountChanged, this, [this](int pages) {
        // The cached links hold places and targets of the previous document. Without pages the box
        // is limited to 0, otherwise to 1 up to the page count.
        m_links.clear();
        m_placeholder->setVisible(pages == 0);
        m_page->setRange(pages > 0 ? 1 : 0, pages);
        m_pageCount->setText(msg(Msg::dlgDocPageOf).arg(pages));
    });

    // The side pane: contents, pages, hits.
    m_side->setObjectName(QStringLiteral("docSide"));
    m_bookmarks->setDocument(m_document);
    m_contents->setObjectName(QStringLiteral("docContents"));
    m_contents->setModel(m_bookmarks);
    m_contents->setHeaderHidden(true);
    m_contents->setUniformRowHeights(true);
    connect(m_contents, &QTreeView::activated, this, [this](const QModelIndex& index) {
        goToPage(index.data(int(QPdfBookmarkModel::Role::Page)).toInt(),
                 index.data(int(QPdfBookmarkModel::Role::Location)).toPointF());
    });
    // A single click counts as activation, so mouse and keyboard share the jump connected above.
    connect(m_contents, &QTreeView::clicked, m_contents, &QTreeView::activated);
    m_thumbs->setObjectName(QStringLiteral("docPages"));
    m_thumbs->setModel(m_thumbModel);
    m_thumbs->setViewMode(QListView::IconMode);
    m_thumbs->setFlow(QListView::TopToBottom);
    m_thumbs->setWrapping(false);
    m_thumbs->setMovement(QListView::Static);
    m_thumbs->setIconSize(QSize(ManualThumbnails::kWidth, ManualThumbnails::kWidth * 1414 / 1000));
    m_thumbs->setUniformItemSizes(true);
    connect(m_thumbs, &QListView::clicked, this, [this](const QModelIndex& index) { goToPage(index.row()); });
    connect(m_thumbs, &QListView::activated, this,
            [this](const QModelIndex& index) { goToPage(index.row()); });
    m_search->setDocument(m_document);
    m_hitModel->setSourceModel(m_search);
    m_hitList->setObjectName(QStringLiteral("docHits"));
    m_hitList->setModel(m_hitModel);
    m_hitList->setWordWrap(true);
    m_hitList->setSpacing(2);
    const auto goToHit = [this](const QModelIndex& index) {
        goToPage(index.data(int(QPdfSearchModel::Role::Page)).toInt(),
                 index.data(int(QPdfSearchModel::Role::Location)).toPointF());
    };
    connect(m_hitList, &QListView::clicked, this, goToHit);
    connect(m_hitList, &QListView::activated, this, goToHit);
    m_side->addTab(m_contents, QString());
    m_side->addTab(m_thumbs, QString());
    m_side->addTab(m_hitList, QString());

    // The bar above the pages.
    m_find->setObjectName(QStringLiteral("docFind"));
    m_find->setClearButtonEnabled(true);
    m_hitCount->setObjectName(QStringLiteral("docHitCount"));
    m_page->setObjectName(QStringLiteral("docPage"));
    // The value is reported when the entry is finished, not at each key: typing 12 does not jump
    // to page 1 on the way.
    m_page->setKeyboardTracking(false);
    m_pageCount->setObjectName(QStringLiteral("docPageCount"));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(m_find, 1);
    bar->addWidget(m_hitCount);
    bar->addSpacing(12);
    QToolButton* back = toolButton("docBack", Msg::dlgDocBack, QKeySequence(Qt::ALT | Qt::Key_Left));
    bar->addWidget(back);
    QToolButton* previous = toolButton("docPrevPage", Msg::dlgDocPrevPage, QKeySequence(Qt::Key_PageUp));
    bar->addWidget(previous);
    bar->addWidget(m_page);
    bar->addWidget(m_pageCount);
    QToolButton* next = toolButton("docNextPage", Msg::dlgDocNextPage, QKeySequence(Qt::Key_PageDown));
    bar->addWidget(next);
    bar->addSpacing(12);
    QToolButton* zoomOut = toolButton("docZoomOut", Msg::dlgDocZoomOut, QKeySequence(QKeySequence::ZoomOut));
    QToolButton* zoomIn = toolButton("docZoomIn", Msg::dlgDocZoomIn, QKeySequence(QKeySequence::ZoomIn));
    QToolButton* fitWidth = toolButton("docFitWidth", Msg::dlgDocFitWidth, {});
    QToolButton* fitPage = toolButton("docFitPage", Msg::dlgDocFitPage, {});
    for (QToolButton* b : {zoomOut, zoomIn, fitWidth, fitPage})
        bar->addWidget(b);
    back->setArrowType(Qt::LeftArrow);
    previous->setArrowType(Qt::UpArrow);
    next->setArrowType(Qt::DownArrow);
    zoomOut->setText(QStringLiteral("−"));
    zoomIn->setText(QStringLiteral("+"));

    QPdfPageNavigator* navigator = m_view->pageNavigator();
    connect(back, &QToolButton::clicked, navigator, &QPdfPageNavigator::back);
    connect(navigator, &QPdfPageNavigator::backAvailableChanged, back, &QToolButton::setEnabled);
    // The navigator reports only changes of availability, so the state before the first jump has
    // to be set by hand.
    back->setEnabled(false);
    // Both buttons stop at the ends of the manual. With no pages, "next" works out as page -1,
    // which goToPage() turns down.
    connect(previous, &QToolButton::clicked, this, [this] { goToPage(std::max(0, currentPage() - 1)); });
    connect(next, &QToolButton::clicked, this,
            [this] { goToPage(std::min(m_document->pageCount() - 1, currentPage() + 1)); });
    // When a manual is loaded, the new range lifts the box from 0 to 1 and this slot runs; page 0
    // is then already current, so no jump follows. The value 0 of an empty document is ignored.
    connect(m_page, &QSpinBox::valueChanged, this, [this](int value) {
        if (value >= 1 && value - 1 != currentPage())
            goToPage(value - 1);
    });
    connect(navigator, &QPdfPageNavigator::currentPageChanged, this, &ManualWindow::showPageNumber);
    // The two factors cancel out (1.25 × 0.8 = 1), so one step in and one step out return to the
    // same scale within the limits of zoomBy().
    connect(zoomIn, &QToolButton::clicked, this, [this] { zoomBy(1.25); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { zoomBy(0.8); });
    connect(fitWidth, &QToolButton::clicked, this,
            [this] { m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
    connect(fitPage, &QToolButton::clicked, this,
            [this] { m_view->setZoomMode(QPdfView::ZoomMode::FitInView); });

    // Find: the hits are listed in the side pane as they come; Enter goes to the next one.
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        m_find->setFocus();
        m_find->selectAll();
    });
    connect(m_find, &QLineEdit::textChanged, this, [this] { searchChanged(); });
    connect(m_find, &QLineEdit::returnPressed, this, [this] {
        // Without hits there is nothing to select, and the remainder below would divide by zero.
        const int hits = m_hitModel->rowCount();
        if (hits == 0)
            return;
        // Starts at the first hit and wraps after the last: with 3 hits and row 2 current, (2 + 1)
        // % 3 leads back to row 0.
        const int row =
            m_hitList->currentIndex().isValid() ? (m_hitList->currentIndex().row() + 1) % hits : 0;
        const QModelIndex index = m_hitModel->index(row, 0);
        m_hitList->setCurrentIndex(index);
        // Selecting a row does not move the pages; the jump hangs on this signal.
        emit m_hitList->activated(index);
    });
    // Hits arrive in batches while the search runs, so each batch has to renew the count.
    connect(m_search, &QAbstractItemModel::rowsInserted, this, [this] { searchChanged(); });
    connect(m_search, &QAbstractItemModel::modelReset, this, [this] { searchChanged(); });

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_side);
    splitter->addWidget(m_view);
    // Only the viewer has a stretch factor, so the width gained by enlarging the window goes to
    // the pages and not to the side pane.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 1100});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    // Sized and placed as the main window is, and its place kept for the next time.
    WindowPlacement::manage(*this, QSize(1424, 787), m_folder.settingsPath().string(), "ManualWindow");
}

void ManualWindow::openModal(const ProgramFolder& folder, Interaction& ui, QWidget* parent, int language,
                             const QString& pageName) {
    ManualWindow doc(folder, ui, parent);
    // Language and chapter must be set before exec(), because the first show starts the loading
    // that reads them. exec() returns when the window is closed, and the window ends with this
    // function.
    doc.setLanguageTag(language);
    doc.setChapterFor(pageName);
    doc.exec();
}

ManualWindow::~ManualWindow() {
    // The document goes first among the children: nothing may still read it or hear from it then.
    m_document->disconnect();
    // Taken apart from the outside in: the views let go of their models, the hit lines of the
    // search, and then search, bookmarks and viewer of the document.
    m_hitList->setModel(nullptr);
    m_thumbs->setModel(nullptr);
    m_contents->setModel(nullptr);
    m_hitModel->setSourceModel(nullptr);
    m_search->setDocument(nullptr);
    m_bookmarks->setDocument(nullptr);
    m_view->setDocument(nullptr);
}

// The button gets no caption here; its message number is stored as a property, from which
// setTexts() makes the tooltip and, where needed, the text. The shortcut clicks the button, so a
// key does nothing while its button is disabled. An empty key makes no shortcut.
QToolButton* ManualWindow::toolButton(const char* name, Msg text, const QKeySequence& key) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("velmoraText", int(text));
    button->setAutoRaise(true);
    if (!key.isEmpty()) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    }
    return button;
}

void ManualWindow::setTexts() {
    setWindowTitle(msg(Msg::wndDocCapt));
    m_placeholder->setText(msg(Msg::msgNoPagesPdf));
    m_side->setTabText(0, msg(Msg::dlgDocContents));
    m_side->setTabText(1, msg(Msg::dlgDocPages));
    m_side->setTabText(2, msg(Msg::dlgDocFound));
    m_find->setPlaceholderText(msg(Msg::dlgDocFind));
    m_pageCount->setText(msg(Msg::dlgDocPageOf).arg(m_document->pageCount()));
    for (QToolButton* button : findChildren<QToolButton*>()) {
        const QVariant text = button->property("velmoraText");
        // Qt's own tool buttons, such as the clear button of the find box, are found too; they
        // carry no message number and are passed over.
        if (!text.isValid())
            continue;
        const QString shown = msg(static_cast<Msg>(text.toInt()));
        button->setToolTip(shown);
        // Buttons with an arrow or a sign keep it. The others take the message up to its first "
        // (", so "Fit page (whole)" would give "Fit page".
        if (button->text().isEmpty() && button->arrowType() == Qt::NoArrow)
            button->setText(shown.section(QStringLiteral(" ("), 0, 0));
    }
}

// Maps the object name of a page of the main window to a chapter title. The title has to match a
// bookmark of the PDF, apart from upper and lower case, or goToChapter() finds nothing. An unknown
// name gives an empty title, and the manual stays at its beginning.
QString ManualWindow::chapterTitle(const QString& pageName) {
    if (pageName == QLatin1String("tsReceiver") || pageName == QLatin1String("tsSettings"))
        return msg(Msg::dlgDocChapterReceiver);
    if (pageName == QLatin1String("tsDevice") || pageName == QLatin1String("tsDevTrans"))
        return msg(Msg::dlgDocChapterPages);
    if (pageName == QLatin1String("tsComment"))
        return msg(Msg::dlgDocChapterEditing);
    if (pageName == QLatin1String("tsAbout"))
        return msg(Msg::dlgDocChapterAbout);
    return {};
}

// The names must equal those of the files in the Doc folder, accents included. Each number other
// than 1 to 4 gets the English guide.
QString ManualWindow::manualFileName(int language) {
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
    // Both conversions between QString and std::string use UTF-8, which the names outside ASCII
    // depend on.
    const std::string name = (QStringLiteral("Doc/") + manualFileName(m_language)).toStdString();
    return QString::fromStdString(m_folder.dataFile(name).string());
}

QString ManualWindow::placeholderText() const {
    return m_placeholder->text();
}

bool ManualWindow::isPlaceholderVisible() const {
    // Asks for the placeholder's own state: isVisible() would also be false whenever the window
    // around it is not shown.
    return !m_placeholder->isHidden();
}

int ManualWindow::currentPage() const {
    return m_view->pageNavigator()->currentPage();
}

// The location is in points from the top left corner of the page, and pages count from 0. A page
// outside the document is ignored, which callers rely on when there are no pages.
void ManualWindow::goToPage(int page, QPointF location) {
    if (page < 0 || page >= m_document->pageCount())
        return;
    m_view->pageNavigator()->jump(page, location, 0);
    // The viewer scrolls to the page's top; a place further down the page is scrolled to here.
    const QList<QRect> pages = pageGeometries(*m_view);
    if (page < pages.size()) {
        const QSizeF points = m_document->pagePointSize(page);
        // Taken from the height as drawn, so it holds for each zoom mode. A page of 842 points
        // drawn 1123 pixels high has 1.334 pixels per point: a place 300 points down lies 400
        // pixels below the page's top. The top margin is subtracted to leave a little room above
        // the place.
        const qreal scale = points.height() > 0 ? pages[page].height() / points.height() : 1.0;
        m_view->verticalScrollBar()->setValue(pages[page].top() + int(location.y() * scale) -
                                              m_view->documentMargins().top());
    }
    // The navigator's signal comes only when the page changes, so the box is also set here, for a
    // jump within the same page.
    showPageNumber(page);
}

bool ManualWindow::goToChapter(const QString& title) {
    if (title.isEmpty())
        return false;
    // Compares whole titles regardless of case, and looks below the chapters too, so a section can
    // be found. The first match is enough.
    const QModelIndexList found =
        m_bookmarks->match(m_bookmarks->index(0, 0), int(QPdfBookmarkModel::Role::Title), title, 1,
                           Qt::MatchFixedString | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    m_contents->setCurrentIndex(found.first());
    m_contents->scrollTo(found.first());
    goToPage(found.first().data(int(QPdfBookmarkModel::Role::Page)).toInt(),
             found.first().data(int(QPdfBookmarkModel::Role::Location)).toPointF());
    return true;
}

// The reverse of the reckoning in goToPage(): from a point of the viewport to a page and a place
// on it in points. Gaps and margins between pages give page -1.
std::pair<int, QPointF> ManualWindow::pageAt(const QPoint& viewportPoint) const {
    const QPoint inDocument =
        viewportPoint + QPoint(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value());
    const QList<QRect> pages = pageGeometries(*m_view);
    for (int page = 0; page < pages.size(); ++page) {
        if (!pages[page].contains(inDocument))
            continue;
        const QSizeF points = m_document->pagePointSize(page);
        const QPointF offset = inDocument - pages[page].topLeft();
        // A page 595 points wide drawn 793 pixels wide turns an offset of 400 pixels into 300
        // points.
        return {page, QPointF(offset.x() * points.width() / pages[page].width(),
                              offset.y() * points.height() / pages[page].height())};
    }
    return {-1, {}};
}

// Searched once per page and then kept, an empty list included, since mouse moves ask again and
// again. The reference points into m_links, so it must not be held while another page is looked up
// or a document is loaded, as both change the hash.
const QList<ManualWindow::Link>& ManualWindow::linksOn(int page) const {
    auto it = m_links.find(page);
    if (it != m_links.end())
        return *it;
    // Every place on the page that names a chapter or section of another page: the entries of the
    // table of contents (the manual names its chapters nowhere else on a line of their own).
    QList<Link> links;
    const QString text = m_document->getAllText(page).text();
    // The invalid index stands for the root; each bookmark found is queued in turn, so the walk
    // reaches sections at any depth.
    QList<QModelIndex> pending{QModelIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeLast();
        for (int row = 0; row < m_bookmarks->rowCount(parent); ++row) {
            const QModelIndex mark = m_bookmarks->index(row, 0, parent);
            pending << mark;
            const QString title = mark.data(int(QPdfBookmarkModel::Role::Title)).toString().simplified();
            const int target = mark.data(int(QPdfBookmarkModel::Role::Page)).toInt();
            // A heading on its own target page is no link. An empty title must be skipped as well:
            // indexOf() would find it at the same spot forever.
            if (title.isEmpty() || target == page)
                continue;
            for (qsizetype at = text.indexOf(title); at >= 0; at = text.indexOf(title, at + title.size())) {
                // A whole line: the title alone, before the dots or page number of its entry.
                const bool lineStart = at == 0 || text.at(at - 1) == u'\n' || text.at(at - 1) == u'\r';
                const QString after = text.mid(at + title.size(), 12);
                // Looks at no more than 12 characters, up to the line's end: " ...... 14" leaves
                // nothing and counts as an entry, " of the list" leaves words and does not.
                const bool entryEnd = withoutPageNumber(after.section(u'\n', 0, 0)).isEmpty();
                if (!lineStart || !entryEnd)
                    continue;
                // The rectangle is in points of the page, the unit pageAt() answers in, so the
                // cached places stay right when the zoom changes.
                const QPdfSelection place = m_document->getSelectionAtIndex(page, int(at), int(title.size()));
                if (place.isValid())
                    links << Link{place.boundingRectangle(), QPersistentModelIndex(mark)};
            }
        }
    }
    return *m_links.insert(page, links);
}

const ManualWindow::Link* ManualWindow::linkAt(const QPoint& viewportPoint) const {
    const auto [page, point] = pageAt(viewportPoint);
    if (page < 0)
        return nullptr;
    // Two points of slack on each side make a thin line easier to hit: a link 10 points high
    // reacts over 14.
    for (const Link& link : linksOn(page))
        if (link.place.adjusted(-2, -2, 2, 2).contains(point))
            return &link;
    return nullptr;
}

bool ManualWindow::followLinkAt(const QPoint& viewportPoint) {
    const Link* link = linkAt(viewportPoint);
    // The target is a persistent index, which turns invalid if its bookmark goes away.
    if (link == nullptr || !link->target.isValid())
        return false;
    // The index is copied before the jump, because link points into the cache.
    const QModelIndex mark = link->target;
    m_contents->setCurrentIndex(mark);
    goToPage(mark.data(int(QPdfBookmarkModel::Role::Page)).toInt(),
             mark.data(int(QPdfBookmarkModel::Role::Location)).toPointF());
    return true;
}

bool ManualWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a release that followed a link is swallowed here; other clicks go on to the
            // viewer.
            if (mouse->button() == Qt::LeftButton && followLinkAt(mouse->position().toPoint()))
                return true;
        } else if (event->type() == QEvent::MouseMove) {
            // The hand over a link, as a browser shows it.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            m_view->viewport()->setCursor(
                linkAt(mouse->position().toPoint()) != nullptr ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ManualWindow::zoomBy(double factor) {
    // From the scale on view, whichever fit made it.
    const QList<QRect> pages = pageGeometries(*m_view);
    // Must give the same resolution as pageGeometries(), or the scale worked out below would be
    // off and each zoom step would drift.
    const QScreen* screen = m_view->screen() != nullptr ? m_view->screen() : QGuiApplication::primaryScreen();
    const qreal resolution = (screen != nullptr ? screen->logicalDotsPerInch() : 96.0) / 72.0;
    qreal current = m_view->zoomFactor();
    // In the fit modes zoomFactor() is not the scale on view, so that is measured on the first
    // page: 1190 pixels for 595 points at 96 dots per inch is 1.5, and zooming in gives 1.875. The
    // pages were measured above, before the switch to Custom, since their sizes depend on the
    // mode.
    if (!pages.isEmpty() && m_document->pagePointSize(0).width() > 0)
        current = pages[0].width() / (m_document->pagePointSize(0).width() * resolution);
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setZoomFactor(std::clamp(current * factor, 0.25, 6.0));
}

void ManualWindow::showPageNumber(int page) {
    // Without the block, showing the number would run the box's own slot, which can jump to the
    // top of a page while the user is only scrolling.
    const QSignalBlocker block(m_page);
    m_page->setValue(page + 1);
}

void ManualWindow::searchChanged() {
    const QString wanted = m_find->text().trimmed();
    // This method also runs for each batch of hits. Setting the same text again would restart the
    // search and, through the model's signals, call this method once more.
    if (m_search->searchString() != wanted)
        m_search->setSearchString(wanted);
    const int hits = wanted.isEmpty() ? 0 : m_hitModel->rowCount();
    m_hitCount->setText(wanted.isEmpty() ? QString() : msg(Msg::dlgDocHits).arg(hits));
    // Clearing the text leaves the pane on the tab it shows.
    if (!wanted.isEmpty())
        m_side->setCurrentWidget(m_hitList);
}

void ManualWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_activated)
        return;
    // Once only: the message box of a missing manual activates the window again when it closes.
    m_activated = true;
    // Deferred until the show event is done, so that the window can appear before the loading
    // starts or an error is reported.
    QTimer::singleShot(0, this, &ManualWindow::prepareOnFirstShow);
}

void ManualWindow::prepareOnFirstShow() {
    // Comes before the loading, so the placeholder already has its text if the manual cannot be
    // opened.
    setTexts();
    if (m_document->load(manualPath()) != QPdfDocument::Error::None) {
        m_document->close();
        // Shown by hand: if the page count was 0 and stays 0, no change is signalled that would
        // bring the placeholder up.
        m_placeholder->show();
        m_ui.error(msg(Msg::msgErrDocPdf));
        return;
    }
    // The chapter of the page the user came from, once the viewer has laid the pages out.
    QTimer::singleShot(0, this, [this] { goToChapter(chapterTitle(m_chapterPage)); });
}

} // namespace velmora
