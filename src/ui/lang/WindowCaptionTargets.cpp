/*
 * Turns the string targets of the caption rules into changes on live widgets. A setter resolves
 * its target through gridView when it names a grid view, otherwise through named or the navigation
 * bar, and does nothing when no match turns up. Between indexWindow and forgetIndex these lookups
 * use the shared index; outside that span they walk the window with findChild. A scoped index also
 * holds back what lies outside the scope: notices, file statuses and the navigation bar. The
 * getters at the end read the document and the kinds' pages.
 */
#include "ui/lang/WindowCaptionTargets.h"

#include "document/Document.h"
#include "lang/KindWindow.h"
#include "store/TuningTables.h"
#include "ui/editor/GridFooter.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/KindViews.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/TuningTableModel.h"
#include "ui/receiver/ReceiverPage.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

namespace velmora {

namespace {

// The part of a grid target that names the grid view's columns; the grid itself is named before it.
const QString kViewMark = QStringLiteral("DBTableView1");

// The size is passed along because a string_view need not end in a zero byte.
QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Guards the cast of a plain number to Kind: 1 to 4 pass, 0 and 5 do not.
bool isKind(int kind) {
    return kind >= 1 && kind <= 4;
}

// The children of parent and below, in the order findChild searches them: a level's own children
// first, then each child's below it.
void indexChildren(const QObject& parent, QHash<QString, QList<QPointer<QObject>>>& index) {
    for (QObject* child : parent.children())
        if (const QString name = child->objectName(); !name.isEmpty())
            index[name].append(child);
    // Unnamed children are descended into as well, since named controls may sit below them.
    for (QObject* child : parent.children())
        indexChildren(*child, index);
}

} // namespace

// Starts from an empty index, so nothing of an earlier scope remains. The scope is entered by hand
// because indexChildren covers only what lies below its argument; it goes in first, so it wins
// over a descendant of the same name and type. Without a scope the window itself is left out, just
// as findChild leaves it out.
void WindowCaptionTargets::indexWindow(QObject* scope) {
    m_index.clear();
    if (scope != nullptr && !scope->objectName().isEmpty())
        m_index[scope->objectName()].append(scope);
    indexChildren(scope != nullptr ? *scope : m_window, m_index);
    m_navBar = scope != nullptr ? nullptr : m_window.findChild<NavBar*>();
    m_scoped = scope != nullptr;
    m_indexed = true;
}

void WindowCaptionTargets::forgetIndex() {
    m_indexed = false;
    m_scoped = false;
    m_index.clear();
    m_navBar = nullptr;
}

// One name may belong to objects of different types, so the list is searched for the first that
// casts to T. An object deleted since indexing reads as null from its QPointer, fails the cast and
// is passed over.
template <typename T> T* WindowCaptionTargets::named(const QString& name) const {
    if (!m_indexed)
        return m_window.findChild<T*>(name);
    const auto found = m_index.constFind(name);
    if (found == m_index.constEnd())
        return nullptr;
    for (const QPointer<QObject>& object : *found)
        if (T* typed = qobject_cast<T*>(object.data()))
            return typed;
    return nullptr;
}

NavBar* WindowCaptionTargets::navBar() const {
    return m_indexed ? m_navBar : m_window.findChild<NavBar*>();
}

// Splits the target at the mark: in "GridSatDBTableView1name" it starts at 7 and is 12 long, so
// the grid is "GridSat" and the component "name". Without the mark the result is null and
// component stays untouched.
GridView* WindowCaptionTargets::gridView(std::string_view target, QString* component) const {
    const QString name = qtext(target);
    const qsizetype mark = name.indexOf(kViewMark);
    if (mark < 0)
        return nullptr;
    if (component != nullptr)
        *component = name.mid(mark + kViewMark.size());
    return named<GridView>(name.left(mark));
}

void WindowCaptionTargets::setCaption(std::string_view target, const std::string& text) {
    const QString caption = QString::fromStdString(text);
    QString component;
    if (GridView* grid = gridView(target, &component)) {
        // Nothing after the mark means the view itself is the target, so the text becomes the
        // grid's empty hint instead of a column caption.
        if (component.isEmpty()) {
            grid->setEmptyHint(caption);
            return;
        }
        TuningTableModel* model = grid->tuningModel();
        model->setCaption(model->columnOfComponent(component), caption);
        return;
    }
    const QString name = qtext(target);
    // The navigation bar is asked first; only a name it does not take is looked up as a widget.
    if (NavBar* nav = navBar(); nav != nullptr && nav->setCaption(name, caption))
        return;
    QWidget* widget = named<QWidget>(name);
    if (widget == nullptr)
        return;
    // A tab page's caption is drawn by the tab widget holding it, so the page is sought there
    // before its own type counts. indexOf gives -1 for a widget that is no page of that tab
    // widget.
    for (const char* control : {"PageComment", "PageDevice", "PageTrans"}) {
        auto* tabs = named<QTabWidget>(QString::fromLatin1(control));
        if (tabs == nullptr)
            continue;
        if (const int index = tabs->indexOf(widget); index >= 0) {
            tabs->setTabText(index, caption);
            return;
        }
    }
    // A text box gets the caption as its placeholder, which leaves its contents alone. Widgets of
    // other types stay unchanged.
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(caption);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(widget))
        box->setPlaceholderText(caption);
    else if (auto* frame = qobject_cast<QGroupBox*>(widget))
        frame->setTitle(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(caption);
}

// Moves the label vertically only; its x is kept.
void WindowCaptionTargets::setLabelTop(std::string_view label, int top) {
    if (auto* widget = named<QLabel>(qtext(label)))
        widget->move(widget->x(), top);
}

void WindowCaptionTargets::setNotice(std::string_view target, const std::vector<std::string>& paragraphs) {
    if (m_scoped)
        return;
    // The page is searched for directly, index or not. The notice needs exactly three paragraphs
    // and a text box of the target's name on that page; otherwise the old one stays.
    ReceiverPage* page = m_window.findChild<ReceiverPage*>();
    if (paragraphs.size() != 3 || page == nullptr || page->findChild<QTextEdit*>(qtext(target)) == nullptr)
        return;
    page->setNotice(QString::fromStdString(paragraphs[0]), QString::fromStdString(paragraphs[1]),
                    QString::fromStdString(paragraphs[2]));
}

void WindowCaptionTargets::setPanelText(std::string_view statusBar, int panel, const std::string& text) {
    // A kind's file status is the document's. A language change keeps it, path and marker included,
    // and only has it drawn again in the new language: a bare "Opened file: " would leave the user
    // guessing which file the kind holds. The kind's pages draw it, built or not; a page built
    // later drew it itself.
    if (panel == KindPages::kFileStatusPanel)
        for (Kind kind : kAllKinds)
            if (statusBar == kindWindow(kind).entries.statusBar) {
                // With a scope the status is not drawn again, yet the return below still applies,
                // so the bare caption never overwrites the file's path.
                if (!m_scoped)
                    m_document.setStatus(kind, m_document.state(kind).status);
                return;
            }
    if (auto* bar = named<PanelStatusBar>(qtext(statusBar)))
        bar->setText(panel, QString::fromStdString(text));
}

void WindowCaptionTargets::setListColumnCaption(std::string_view lookupBox, const std::string& text) {
    if (auto* box = named<QComboBox>(qtext(lookupBox)); box && box->model())
        box->model()->setHeaderData(0, Qt::Horizontal, QString::fromStdString(text));
}

void WindowCaptionTargets::setEmptyGridText(std::string_view gridViewName, const std::string& text) {
    if (GridView* grid = gridView(gridViewName))
        grid->setEmptyText(QString::fromStdString(text));
}

void WindowCaptionTargets::setFooterText(std::string_view gridViewName, int item, const std::string& text) {
    GridView* grid = gridView(gridViewName);
    if (grid == nullptr)
        return;
    // The grid alone does not tell its footer, so it is compared with both grids of each kind
    // whose grids are built. A grid belonging to none of them changes nothing.
    for (Kind kind : kAllKinds) {
        KindPages& pages = m_views.kindPages(kind);
        if (!pages.gridsBuilt())
            continue;
        if (pages.entryGrid() == grid)
            pages.entryFooter()->setFormat(item, QString::fromStdString(text));
        else if (pages.transponderGrid() == grid)
            pages.transponderFooter()->setFormat(item, QString::fromStdString(text));
    }
}

int WindowCaptionTargets::tuningKind() const {
    return static_cast<int>(m_document.currentKind());
}

// A number outside the kinds gives an empty name instead of reaching kindPages with an invalid
// Kind.
std::string WindowCaptionTargets::currentEntryName(int kind) const {
    if (!isKind(kind))
        return {};
    return m_views.kindPages(static_cast<Kind>(kind)).currentEntryName().toStdString();
}

// Each kind has its own encoding: the panel shows the one of the kind on view.
std::string WindowCaptionTargets::textCode() const {
    return m_document.tables().encodingOf(m_document.currentKind());
}

} // namespace velmora
