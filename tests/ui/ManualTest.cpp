// The user manuals as built: one PDF per language in Doc/ beside the program, readable by the
// documentation window's PDF engine, with the title, chapters and bookmarks of its own language,
// and opened by the documentation window in each language without the missing-manual message.
#include "EditorFixture.h"
#include "lang/Catalogue.h"
#include "ui/doc/ManualWindow.h"
#include "ui/editor/UiText.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QPdfSelection>
#include <QPdfView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using velmora::test::EditorFixture;
using namespace velmora;

namespace {

// Both directories are string macros that the build must define. Expected and actual data come
// from here: the window tests copy a PDF from the first into their fixture's home, and the chapter
// list is read from the second.
const QString kManualDir = QStringLiteral(VELMORA_MANUAL_DIR);
const QString kManualSources = QStringLiteral(VELMORA_MANUAL_SOURCES);

// The text of every page, with line breaks and hyphenation folded into single blanks.
QString allText(QPdfDocument& pdf) {
    // The blank added after each page keeps the last word of one page from running into the first
    // of the next. simplified() then turns line breaks into blanks, so a heading wrapped over two
    // lines is still found by a plain contains().
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
        text += pdf.getAllText(page).text() + QLatin1Char(' ');
    return text.simplified();
}

// The "Title:" header line and the chapter headings ("## ") of a manual's source.
struct Source {
    QString title;
    QStringList chapters;
};

// The language code is the base name of the source, so "en" reads en.md. A file that cannot be
// opened gives an empty Source, which the caller notices because its title then differs from the
// expected one.
Source readSource(const QString& code) {
    QFile file(kManualSources + QLatin1Char('/') + code + QStringLiteral(".md"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    Source source;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // mid(6) drops the six characters of "Title:" and mid(3) below drops "## ". A section line
        // such as "### Name" is not taken for a chapter, since its third character is '#' and not
        // a blank.
        if (line.startsWith(QStringLiteral("Title:")))
            source.title = line.mid(6).trimmed();
        else if (line.startsWith(QStringLiteral("## ")))
            source.chapters << line.mid(3).trimmed();
    }
    return source;
}

// rowCount() without a parent counts the root rows, so sections nested under a chapter are left
// out. The titles keep the order of the PDF's outline, which lets the caller compare whole lists.
QStringList topLevelBookmarks(QPdfBookmarkModel& model) {
    QStringList titles;
    for (int row = 0; row < model.rowCount(); ++row)
        titles << model.index(row, 0).data(int(QPdfBookmarkModel::Role::Title)).toString().simplified();
    return titles;
}

} // namespace

// Checks the built PDFs first against their sources and then through the program's windows. QtTest
// runs each private slot as a test, and a slot ending in _data supplies the rows for the slot of
// the same name. The window tests each create their own EditorFixture and copy the manual into
// Doc/ under its home before starting the program, so no state passes from one to the next. Page
// indexes in the code count from 0, while numbers printed in the manual or shown to the user count
// from 1.
class ManualTest : public QObject {
    Q_OBJECT

private slots:
    void manualIsCompleteInItsLanguage_data() {
        // The code picks the source, the file picks the PDF, and the title must match in the
        // metadata, on the first page and in the source. The headings are a sample written out by
        // hand, so renaming one of these chapters in a manual means changing its row too.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("English") << "en"
                                 << "User Guide.pdf"
                                 << "User Guide"
                                 << QStringList{"Opening files", "Editing", "Receiver transfers",
                                                "The command-line tool", "Where files live"};
        QTest::newRow("Czech") << "cs"
                               << "Uživatelská příručka.pdf"
                               << "Uživatelská příručka"
                               << QStringList{"Otevírání souborů", "Úpravy", "Přenosy s přijímačem",
                                              "Nástroj pro příkazový řádek", "Kde jsou soubory"};
        QTest::newRow("German") << "de"
                                << "Benutzerhandbuch.pdf"
                                << "Benutzerhandbuch"
                                << QStringList{"Dateien öffnen", "Bearbeiten",
                                               "Übertragungen mit dem Empfänger",
                                               "Das Kommandozeilenwerkzeug", "Wo die Dateien liegen"};
        QTest::newRow("Russian") << "ru"
                                 << "Руководство пользователя.pdf"
                                 << "Руководство пользователя"
                                 << QStringList{"Открытие файлов", "Редактирование", "Обмен с ресивером",
                                                "Инструмент командной строки", "Где лежат файлы"};
        // File name and title differ here in the case of one letter, which is why they are
        // separate columns and neither is derived from the other.
        QTest::newRow("Serbian") << "sr"
                                 << "Korisničko Uputstvo.pdf"
                                 << "Korisničko uputstvo"
                                 << QStringList{"Otvaranje datoteka", "Uređivanje", "Razmena sa prijemnikom",
                                                "Alat za komandnu liniju", "Gde se nalaze datoteke"};
    }

    // Works from the outside in: the file and its metadata, then the text, then the bookmarks
    // against the source, and last the page numbers printed in the contents. Each stage relies on
    // the ones before it, as a failed check leaves the method at once.
    void manualIsCompleteInItsLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QStringList, headings);
        const QString path = kManualDir + QLatin1Char('/') + file;
        QVERIFY2(QFile::exists(path), qPrintable(path + " was not built"));

        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QVERIFY2(pdf.pageCount() >= 10, qPrintable(QString::number(pdf.pageCount())));
        QCOMPARE(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), title);

        const QString text = allText(pdf);
        // The title page comes first.
        QVERIFY2(pdf.getAllText(0).text().simplified().startsWith(title),
                 qPrintable(pdf.getAllText(0).text()));
        // A substring search over the whole text, so an entry in the table of contents is enough
        // to satisfy it. That the heading is a real chapter is checked further down against the
        // source.
        for (const QString& heading : headings)
            QVERIFY2(text.contains(heading), qPrintable(heading));

        // Every chapter of the source is a top-level bookmark, in order, and has sections below it.
        const Source source = readSource(code);
        // Also catches a source that could not be read, because its title is empty.
        QCOMPARE(source.title, title);
        // Beyond setting a minimum, this guards first() and last() below, which need a list that
        // is not empty.
        QVERIFY(source.chapters.size() >= 10);
        QPdfBookmarkModel bookmarks;
        bookmarks.setDocument(&pdf);
        // Compares number, wording and order at once: a chapter that is missing, added or moved in
        // the outline fails here.
        QCOMPARE(topLevelBookmarks(bookmarks), source.chapters);
        // Adds up the direct children of every chapter. The limit applies to the sum, so a chapter
        // with many sections can make up for one with few.
        int sections = 0;
        for (int row = 0; row < bookmarks.rowCount(); ++row)
            sections += bookmarks.rowCount(bookmarks.index(row, 0));
        QVERIFY2(sections >= 10, qPrintable(QString::number(sections)));
        for (const QString& heading : headings)
            QVERIFY2(source.chapters.contains(heading), qPrintable(heading));

        // The table of contents gives page numbers: the last chapter stands on a later page than
        // the contents, with its number after it. The contents take the pages before the first
        // chapter's.
        QString contents = pdf.getAllText(1).text().simplified();
        // The title is escaped so that punctuation in it is matched literally. Dots and blanks may
        // stand between it and the number: from "Name . . . . 5" the group captures 5.
        const QRegularExpression firstEntry(QRegularExpression::escape(source.chapters.first()) +
                                            QStringLiteral("[ .]*(\\d+)"));
        // Without a match the captured text is empty and toInt() gives 0, so the loop below does
        // not run and only the page at index 1 is searched.
        const int firstPage = firstEntry.match(contents).captured(1).toInt();
        // The printed number is one higher than the index. If the first chapter is on page 5, its
        // index is 4 and the contents take indexes 1 to 3; index 1 is already read, so the loop
        // adds 2 and 3. The second condition keeps a misread number from running past the end.
        for (int p = 2; p < firstPage - 1 && p < pdf.pageCount(); ++p)
            contents += QLatin1Char(' ') + pdf.getAllText(p).text().simplified();
        const QRegularExpression lastEntry(QRegularExpression::escape(source.chapters.last()) +
                                           QStringLiteral("[ .]*(\\d+)"));
        const QRegularExpressionMatch match = lastEntry.match(contents);
        QVERIFY2(match.hasMatch(), qPrintable(contents));
        const int page = match.captured(1).toInt();
        // The title page and the first page of the contents are pages 1 and 2, so a chapter can
        // start on page 3 at the earliest. The check also keeps page - 1 below a valid index.
        QVERIFY(page > 2 && page <= pdf.pageCount());
        QVERIFY2(pdf.getAllText(page - 1).text().simplified().contains(source.chapters.last()),
                 qPrintable(pdf.getAllText(page - 1).text()));
    }

    // The Documentation item opens the built manual of the language chosen in the window.
    void documentationWindowShowsTheManualInEachLanguage_data() {
        // The first column holds the object name of the menu action that switches the language.
        // File names and titles are repeated from the table above and must be changed in both.
        QTest::addColumn<QString>("languageAction");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << "actLangEn"
                                 << "User Guide.pdf"
                                 << "User Guide";
        QTest::newRow("Czech") << "actLangCz"
                               << "Uživatelská příručka.pdf"
                               << "Uživatelská příručka";
        QTest::newRow("German") << "actLangDe"
                                << "Benutzerhandbuch.pdf"
                                << "Benutzerhandbuch";
        QTest::newRow("Russian") << "actLangRu"
                                 << "Руководство пользователя.pdf"
                                 << "Руководство пользователя";
        QTest::newRow("Serbian") << "actLangSrb"
                                 << "Korisničko Uputstvo.pdf"
                                 << "Korisničko uputstvo";
    }

    // The manual opens as a modal window, so trigger() on the documentation action does not return
    // until that window is closed. Everything to be learnt from it is therefore collected by a
    // timer callback set up beforehand, and compared after trigger() has returned.
    void documentationWindowShowsTheManualInEachLanguage() {
        QFETCH(QString, languageAction);
        QFETCH(QString, file);
        QFETCH(QString, title);
        EditorFixture f;
        QVERIFY(QDir(f.home()).mkdir(QStringLiteral("Doc")));
        QVERIFY(QFile::copy(kManualDir + QLatin1Char('/') + file, f.home() + QStringLiteral("/Doc/") + file));
        QWidget& w = f.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* language = w.findChild<QAction*>(languageAction);
        QVERIFY(language);
        language->trigger();

        // The starting values are ones that fail the checks at the end, so a callback that never
        // reaches the manual window cannot pass unnoticed.
        int pages = -1;
        QString shownTitle;
        bool placeholderShown = true;
        // Must be set before the trigger, which blocks. The callback runs in the event loop of the
        // modal window, and the second timer puts the work off by one more turn. Capturing locals
        // by reference works because this method is still waiting in trigger() meanwhile.
        QTimer::singleShot(0, &w, [&] {
            QTimer::singleShot(0, [&] {
                QWidget* manual = QApplication::activeModalWidget();
                if (!manual || manual->objectName() != QLatin1String("FDoc"))
                    return;
                // The document is loaded once the window is up; wait for it, then close.
                auto* view = manual->findChild<QPdfView*>(QStringLiteral("dxPDFViewer1"));
                // Waits until the document has left both Null and Loading. An Error status ends
                // the wait as well, and a failed load then shows up in the page count.
                QTRY_VERIFY_WITH_TIMEOUT(view && view->document() &&
                                             view->document()->status() != QPdfDocument::Status::Loading &&
                                             view->document()->status() != QPdfDocument::Status::Null,
                                         10000);
                // Copied into locals before close(), so that the checks after it do not touch the
                // window or its document.
                pages = view->document()->pageCount();
                shownTitle = view->document()->metaData(QPdfDocument::MetaDataField::Title).toString();
                // The placeholder lies over the viewer while it has no pages.
                placeholderShown = false;
                // Every visible widget inside the viewport counts as the placeholder, at any
                // depth. A widget laid over the pages for another purpose would fail this test
                // too.
                for (QWidget* child : view->viewport()->findChildren<QWidget*>())
                    placeholderShown = placeholderShown || child->isVisible();
                // Ends the modal window and so lets trigger() below return.
                manual->close();
            });
        });
        auto* doc = w.findChild<QAction*>(QStringLiteral("actShowDoc"));
        QVERIFY(doc);
        doc->trigger();
        // An empty list means the program raised no message, and so no complaint about a missing
        // manual.
        QCOMPARE(f.ui.messages(), QStringList());
        QVERIFY2(pages >= 10, qPrintable(QString::number(pages)));
        QCOMPARE(shownTitle, title);
        QVERIFY(!placeholderShown);
        QVERIFY(f.close());
    }

    // The window around the pages: contents, thumbnails, search with its hits, page navigation,
    // zoom, and the entries of the table of contents as links.
    void manualWindowFindsZoomsAndNavigates() {
        EditorFixture f;
        QVERIFY(QDir(f.home()).mkdir(QStringLiteral("Doc")));
        QVERIFY(QFile::copy(kManualDir + "/User Guide.pdf", f.home() + "/Doc/User Guide.pdf"));
        QWidget& w = f.start();
        // Built directly and shown without being modal, so the steps can follow one another here
        // without timers. Being declared after the fixture, it is destroyed first and has left its
        // parent window by the time the fixture goes.
        ManualWindow doc(f.assembly().folder(), f.ui, &w);
        doc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&doc));
        // Loading finishes some time after show(). The page count and the models read below depend
        // on it.
        QTRY_COMPARE(doc.document()->status(), QPdfDocument::Status::Ready);
        const int pages = doc.document()->pageCount();
        QCOMPARE(f.ui.messages(), QStringList());

        // Side pane: the chapters as bookmarks, a picture per page.
        auto* contents = doc.findChild<QTreeView*>("docContents");
        auto* thumbs = doc.findChild<QListView*>("docPages");
        QVERIFY(contents && thumbs);
        QVERIFY(contents->model()->rowCount() >= 10);
        QCOMPARE(thumbs->model()->rowCount(), pages);
        // Row 3 is the fourth page. The picture is expected to be 120 pixels wide and, for an
        // upright page, higher than wide.
        const QPixmap picture = thumbs->model()->index(3, 0).data(Qt::DecorationRole).value<QPixmap>();
        QCOMPARE(picture.width(), 120);
        QVERIFY(picture.height() > picture.width());
        // Emits the view's signal in place of a real click, so the row need not be scrolled into
        // sight. Row 5 stands for page index 5, which the number box below shows as 6.
        emit thumbs->clicked(thumbs->model()->index(5, 0));
        QCOMPARE(doc.currentPage(), 5);

        // Page navigation: the buttons, the number box, and what they show.
        auto* page = doc.findChild<QSpinBox*>("docPage");
        QCOMPARE(page->value(), 6);
        QCOMPARE(doc.findChild<QLabel*>("docPageCount")->text(), msg(Msg::dlgDocPageOf).arg(pages));
        // Traced by index: from 5 forward to 6, then twice back to 4. Entering 9 in the box leads
        // to index 8.
        doc.findChild<QToolButton*>("docNextPage")->click();
        QCOMPARE(doc.currentPage(), 6);
        doc.findChild<QToolButton*>("docPrevPage")->click();
        doc.findChild<QToolButton*>("docPrevPage")->click();
        QCOMPARE(doc.currentPage(), 4);
        page->setValue(9);
        QCOMPARE(doc.currentPage(), 8);

        // Zoom: in and out from the fitted width, then fitted again.
        QCOMPARE(doc.viewer()->zoomMode(), QPdfView::ZoomMode::FitToWidth);
        // The range of the scroll bar stands in for the zoom factor, since larger pages make a
        // longer column to scroll.
        const int fitted = doc.viewer()->verticalScrollBar()->maximum();
        doc.findChild<QToolButton*>("docZoomIn")->click();
        QCOMPARE(doc.viewer()->zoomMode(), QPdfView::ZoomMode::Custom);
        QVERIFY(doc.viewer()->verticalScrollBar()->maximum() > fitted);
        // One step out roughly undoes the step in, so a second is needed to get clearly below the
        // fitted size.
        doc.findChild<QToolButton*>("docZoomOut")->click();
        doc.findChild<QToolButton*>("docZoomOut")->click();
        QVERIFY(doc.viewer()->verticalScrollBar()->maximum() < fitted);
        doc.findChild<QToolButton*>("docFitPage")->click();
        QCOMPARE(doc.viewer()->zoomMode(), QPdfView::ZoomMode::FitInView);
        doc.findChild<QToolButton*>("docFitWidth")->click();
        QCOMPARE(doc.viewer()->zoomMode(), QPdfView::ZoomMode::FitToWidth);

        // Ctrl+F and a word: the hits are listed with their pages; Enter goes to the first.
        auto* find = doc.findChild<QLineEdit*>("docFind");
        // A widget reports focus only in the active window, so the window is activated before the
        // shortcut is sent and the focus is waited for.
        doc.activateWindow();
        QTest::keyClick(&doc, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(find->hasFocus());
        QTest::keyClicks(find, "VELMORA_PASSWORD");
        auto* hits = doc.findChild<QListView*>("docHits");
        QTRY_VERIFY(hits->model()->rowCount() >= 2);
        // Hits may still be arriving. Both sides are evaluated again on each try, so the label is
        // compared with the current number of rows and not with an earlier one.
        QTRY_COMPARE(doc.findChild<QLabel*>("docHitCount")->text(),
                     msg(Msg::dlgDocHits).arg(hits->model()->rowCount()));
        const QModelIndex first = hits->model()->index(0, 0);
        const int hitPage = first.data(int(QPdfSearchModel::Role::Page)).toInt();
        // arg() fills %1 with the page number, and section() keeps what stands before "%2". With a
        // text of the form "Page %1: %2" and a hit at index 4, the entry must begin with "Page 5:
        // ".
        QVERIFY(
            first.data().toString().startsWith(msg(Msg::dlgDocHitPage).arg(hitPage + 1).section("%2", 0, 0)));
        QVERIFY(first.data().toString().contains("VELMORA_PASSWORD"));
        QTest::keyClick(find, Qt::Key_Return);
        // The hit's page is on view (a hit on one of the last pages cannot come to the top).
        bool onView = false;
        // Walks down the middle of the viewport in steps of 8 pixels and asks which page lies at
        // each point. One point on the hit's page is enough.
        for (int y = 0; y < doc.viewer()->viewport()->height(); y += 8)
            onView = onView || doc.pageAt(QPoint(doc.viewer()->viewport()->width() / 2, y)).first == hitPage;
        QVERIFY2(onView, qPrintable(QString::number(hitPage)));
        QCOMPARE(hits->currentIndex().row(), 0);

        // A chapter of the contents (page 2) is a link to its chapter.
        doc.goToPage(1);
        QCOMPARE(doc.viewer()->verticalScrollBar()->value() > 0, true);
        const QString chapter = "The command-line tool";
        // Starts at the first chapter and descends into the sections, stopping at the first
        // bookmark whose whole title matches. One result therefore means that it was found, not
        // that it is unique.
        const QModelIndexList mark =
            doc.bookmarks()->match(doc.bookmarks()->index(0, 0), int(QPdfBookmarkModel::Role::Title), chapter,
                                   1, Qt::MatchFixedString | Qt::MatchRecursive);
        QCOMPARE(mark.size(), 1);
        const int chapterPage = mark.first().data(int(QPdfBookmarkModel::Role::Page)).toInt();
        QVERIFY(chapterPage > 2);
        // The contents take the pages after the title page; the entry stands on one of them.
        int contentsPage = 1;
        // Tries indexes 1, 2 and 3; reaching 4 means that none of them holds the entry.
        while (contentsPage < 4 && !doc.document()->getAllText(contentsPage).text().contains(chapter))
            ++contentsPage;
        QVERIFY(contentsPage < 4);
        doc.goToPage(contentsPage);
        // The offset is taken from the page's raw text, because the selection counts characters in
        // that same text. Simplifying it first would shift the offset.
        const QPdfSelection entry = doc.document()->getSelectionAtIndex(
            contentsPage, doc.document()->getAllText(contentsPage).text().indexOf(chapter),
            int(chapter.size()));
        QVERIFY(entry.isValid());
        const QPointF target = entry.boundingRectangle().center();
        QPoint at(-1, -1);
        QWidget* viewport = doc.viewer()->viewport();
        // Turns a point on the page into one in the viewport by searching: pageAt() is asked at
        // every fourth column of every second row until its answer lies close to the middle of the
        // entry. The break leaves the inner loop, and at.x() no longer being negative ends the
        // outer one.
        for (int y = 0; y < viewport->height() && at.x() < 0; y += 2)
            for (int x = 0; x < viewport->width(); x += 4) {
                const auto [p, point] = doc.pageAt(QPoint(x, y));
                if (p == contentsPage && std::abs(point.x() - target.x()) < 3 &&
                    std::abs(point.y() - target.y()) < 2) {
                    at = QPoint(x, y);
                    break;
                }
            }
        QVERIFY2(at.x() >= 0, "the contents entry is not on view");
        // Sent to the viewport and not to the viewer, as a scroll area receives its mouse events
        // there.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QCOMPARE(doc.currentPage(), chapterPage);
        // Back returns to the contents.
        doc.findChild<QToolButton*>("docBack")->click();
        QTRY_COMPARE(doc.currentPage(), contentsPage);
        // Plain text is no link.
        QVERIFY(!doc.followLinkAt(QPoint(viewport->width() / 2, 2)));
    }

    // Where the window thinks a page stands is where the viewer draws it: white page, grey around.
    void pagesAreFoundWhereTheyAreDrawn() {
        // Takes the page edges from pageAt() and compares them with the pixels actually drawn.
        // Links and the page on view are tested elsewhere through the same mapping, so an error in
        // it would mislead them as well.
        EditorFixture f;
        QVERIFY(QDir(f.home()).mkdir(QStringLiteral("Doc")));
        QVERIFY(QFile::copy(kManualDir + "/User Guide.pdf", f.home() + "/Doc/User Guide.pdf"));
        QWidget& w = f.start();
        ManualWindow doc(f.assembly().folder(), f.ui, &w);
        doc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&doc));
        QTRY_COMPARE(doc.document()->status(), QPdfDocument::Status::Ready);
        // The first pass uses the width the window opens with, the second a smaller zoom, where
        // more background shows beside the page.
        for (const auto zoom : {0, 1}) {
            if (zoom == 1)
                doc.findChild<QToolButton*>("docZoomOut")->click();
            // Repeated in each pass because zooming changes where the pages lie.
            doc.goToPage(2);
            QWidget* viewport = doc.viewer()->viewport();
            // Grabs just the viewport's area of the viewer, so that image coordinates agree with
            // those given to pageAt().
            const QImage shown = doc.viewer()->grab(viewport->geometry()).toImage();
            // The first viewport row whose middle lies on page 2: its top edge.
            int top = -1;
            for (int y = 0; y < viewport->height() && top < 0; ++y)
                if (doc.pageAt(QPoint(viewport->width() / 2, y)).first == 2)
                    top = y;
            QVERIFY(top >= 0);
            int left = -1;
            // Searches 5 pixels below the top edge, to stay clear of the edge itself while looking
            // for the left one.
            for (int x = 0; x < viewport->width() && left < 0; ++x)
                if (doc.pageAt(QPoint(x, top + 5)).first == 2)
                    left = x;
            QVERIFY(left >= 0);
            // Samples a little to either side of the edge. With left at 12, column 14 must be
            // white and column 9 must not be.
            const QColor inside = shown.pixelColor(left + 2, top + 5);
            QCOMPARE(inside, QColor(Qt::white));
            // Keeps left - 3 inside the image when the page begins almost at the border of the
            // view.
            if (left >= 3) {
                const QColor outside = shown.pixelColor(left - 3, top + 5);
                QVERIFY2(outside != QColor(Qt::white), qPrintable(outside.name()));
            }
        }
    }

    // F1 opens the manual at the chapter of the page on view, in each language: the chapter titles
    // of the catalogue are those of the manuals.
    void f1OpensTheChapterOfThePageOnView_data() {
        // No title column is needed, as the expected titles come from
        // ManualWindow::chapterTitle().
        QTest::addColumn<QString>("languageAction");
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << "actLangEn"
                                 << "User Guide.pdf";
        QTest::newRow("Czech") << "actLangCz"
                               << "Uživatelská příručka.pdf";
        QTest::newRow("German") << "actLangDe"
                                << "Benutzerhandbuch.pdf";
        QTest::newRow("Russian") << "actLangRu"
                                 << "Руководство пользователя.pdf";
        QTest::newRow("Serbian") << "actLangSrb"
                                 << "Korisničko Uputstvo.pdf";
    }
    void f1OpensTheChapterOfThePageOnView() {
        QFETCH(QString, languageAction);
        QFETCH(QString, file);
        EditorFixture f;
        QVERIFY(QDir(f.home()).mkdir(QStringLiteral("Doc")));
        QVERIFY(QFile::copy(kManualDir + QLatin1Char('/') + file, f.home() + QStringLiteral("/Doc/") + file));
        QWidget& w = f.start();
        // Has to come before chapterTitle(), which is given just the page's name and must answer
        // in the language chosen here.
        w.findChild<QAction*>(languageAction)->trigger();
        // A second copy of the manual, loaded apart from the window, supplies the expected page
        // numbers.
        QPdfDocument pdf;
        QCOMPARE(pdf.load(kManualDir + QLatin1Char('/') + file), QPdfDocument::Error::None);
        QPdfBookmarkModel marks;
        marks.setDocument(&pdf);
        // Each of these names must lead to a title that is a bookmark of this manual, at any
        // level. A wording that differs between catalogue and manual fails here with the page and
        // title named.
        for (const char* page :
             {"tsReceiver", "tsDevice", "tsDevTrans", "tsComment", "tsAbout", "tsSettings"}) {
            const QString title = ManualWindow::chapterTitle(page);
            QVERIFY2(!marks
                          .match(marks.index(0, 0), int(QPdfBookmarkModel::Role::Title), title, 1,
                                 Qt::MatchFixedString | Qt::MatchRecursive)
                          .isEmpty(),
                     qPrintable(QString(page) + ": " + title));
        }
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // first() can be relied on because the loop above has already found a bookmark for this
        // page.
        const QModelIndex receiver =
            marks
                .match(marks.index(0, 0), int(QPdfBookmarkModel::Role::Title),
                       ManualWindow::chapterTitle("tsReceiver"), 1, Qt::MatchFixedString | Qt::MatchRecursive)
                .first();
        int shownPage = -1;
        // Set up before the key press for the same reason as above: F1 opens a modal window, and
        // keyClick() returns after it is closed.
        QTimer::singleShot(0, &w, [&] {
            QTimer::singleShot(0, [&] {
                auto* manual = qobject_cast<ManualWindow*>(QApplication::activeModalWidget());
                if (!manual)
                    return;
                QTRY_VERIFY_WITH_TIMEOUT(manual->document()->status() == QPdfDocument::Status::Ready, 10000);
                // The jump to the chapter may follow the loading, so a Ready document can still be
                // on its first page. Waiting for an index above 0 assumes that the chapter does
                // not start there.
                QTRY_VERIFY_WITH_TIMEOUT(manual->currentPage() > 0, 5000);
                shownPage = manual->currentPage();
                manual->close();
            });
        });
        // No page has been selected since the start, so the chapter expected is the one for
        // "tsReceiver".
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(shownPage, receiver.data(int(QPdfBookmarkModel::Role::Page)).toInt());
        QVERIFY(f.close());
    }
};

// Supplies a main() with a QApplication, which the widgets need. The include after it brings in
// the moc output, as the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ManualTest)
#include "ManualTest.moc"
