#pragma once

#include "lang/Catalogue.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointF>
#include <QRectF>
#include <QString>

class QLabel;
class QLineEdit;
class QListView;
class QPdfBookmarkModel;
class QPdfDocument;
class QPdfSearchModel;
class QPdfView;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace velmora {

class Interaction;
class ProgramFolder;
class ManualThumbnails;
class ManualHits;

// The documentation window: the user manual of the interface language, a PDF from the Doc folder
// of the program folder. A side pane holds the manual's bookmarks (its contents), page thumbnails
// and the hits of a search; above the pages a find box (Ctrl+F), page navigation and zoom (fit
// width, fit page, in and out). An entry of the manual's table of contents is a link: a click on
// it goes to its chapter. The window is sized and placed as the main window is, and remembers its
// place. A missing manual is reported once; the window then shows its placeholder text.
class ManualWindow : public QDialog {
    Q_OBJECT
public:
    ManualWindow(const ProgramFolder& folder, Interaction& ui, QWidget* parent = nullptr);
    ~ManualWindow() override;

    // Opens the window modal over parent at the manual of a language number and the chapter about
    // the main window's page of that name, and closes it again (a ManualOpener).
    static void openModal(const ProgramFolder& folder, Interaction& ui, QWidget* parent, int language,
                          const QString& pageName);

    // The language number whose manual the window opens (carried to the window's activation).
    void setLanguageTag(int language) { m_language = language; }
    int languageTag() const { return m_language; }
    // The page of the main window on view (its object name, "tsReceiver"...): the window opens at
    // the manual's chapter about it, where the manual has one.
    void setChapterFor(const QString& pageName) { m_chapterPage = pageName; }
    // The title of the chapter a page of the main window opens at; empty where there is none.
    static QString chapterTitle(const QString& pageName);

    // The manual's file name in Doc/ for a language number; English for unknown numbers.
    static QString manualFileName(int language);
    QString manualPath() const;

    QPdfView* viewer() const { return m_view; }
    QPdfDocument* document() const { return m_document; }
    QPdfBookmarkModel* bookmarks() const { return m_bookmarks; }
    QPdfSearchModel* search() const { return m_search; }
    QString placeholderText() const;
    bool isPlaceholderVisible() const;

    int currentPage() const;
    void goToPage(int page, QPointF location = {});
    // Goes to the bookmark of that title; false when the manual has none.
    bool goToChapter(const QString& title);
    // The page and the point on it (in the page's points) under a point of the viewer's viewport;
    // page -1 where no page is.
    std::pair<int, QPointF> pageAt(const QPoint& viewportPoint) const;
    // Follows the link under a point of the viewport (an entry of the table of contents); false
    // where there is none.
    bool followLinkAt(const QPoint& viewportPoint);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A place on a page that leads to a bookmark.
    struct Link {
        QRectF place; // in the page's points
        QPersistentModelIndex target;
    };
    const QList<Link>& linksOn(int page) const;
    const Link* linkAt(const QPoint& viewportPoint) const;

    // Sets the texts and loads the manual; run once, at the first activation.
    void prepareOnFirstShow();
    void setTexts();
    QToolButton* toolButton(const char* name, Msg text, const QKeySequence& key);
    void zoomBy(double factor);
    void showPageNumber(int page);
    void searchChanged();

    const ProgramFolder& m_folder;
    Interaction& m_ui;
    QPdfDocument* m_document;
    QPdfView* m_view;
    QPdfBookmarkModel* m_bookmarks;
    QPdfSearchModel* m_search;
    QLabel* m_placeholder;
    QTabWidget* m_side;
    QTreeView* m_contents;
    QListView* m_thumbs;
    QListView* m_hitList;
    ManualThumbnails* m_thumbModel;
    ManualHits* m_hitModel;
    QLineEdit* m_find;
    QLabel* m_hitCount;
    QSpinBox* m_page;
    QLabel* m_pageCount;
    mutable QHash<int, QList<Link>> m_links;
    QString m_chapterPage;
    int m_language = 0;
    bool m_activated = false;
};

} // namespace velmora
