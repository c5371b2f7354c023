#pragma once

#include "lang/CaptionTargets.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace velmora {

class Document;
class GridView;
class KindViews;
class NavBar;

// The main window as the caption rules see it: every target is found by its object name. Grid
// columns, empty-grid texts and footers are named after their grid view ("GridSatDBTableView1name"
// is the column "name" of the grid GridSat). Names of controls the window does not have are passed
// over, so rules for controls of later parts cost nothing until those controls exist.
class WindowCaptionTargets : public CaptionTargets {
public:
    WindowCaptionTargets(QWidget& window, KindViews& views, Document& document)
        : m_window(window), m_views(views), m_document(document) {}

    // While a language is applied, the window's named objects are looked up in an index made once,
    // instead of a walk over the whole window for each of the hundreds of captions. Nothing may be
    // created or deleted between the two calls.
    // With scope, only the controls of that part of the window (and itself) are captioned: the rest
    // of the window, its navigation bar and notices included, stays as it is.
    void indexWindow(QObject* scope = nullptr);
    void forgetIndex();

    void setCaption(std::string_view target, const std::string& text) override;
    void setLabelTop(std::string_view label, int top) override;
    void setNotice(std::string_view target, const std::vector<std::string>& paragraphs) override;
    void setPanelText(std::string_view statusBar, int panel, const std::string& text) override;
    void setListColumnCaption(std::string_view lookupBox, const std::string& text) override;
    void setEmptyGridText(std::string_view gridView, const std::string& text) override;
    void setFooterText(std::string_view gridView, int item, const std::string& text) override;

    int tuningKind() const override;
    std::string currentEntryName(int kind) const override;
    std::string textCode() const override;

private:
    // The grid view of a target name, and the column component after the grid view's name.
    GridView* gridView(std::string_view target, QString* component = nullptr) const;

    NavBar* navBar() const;
    // The window's first child of type T named name, as findChild finds it.
    template <typename T> T* named(const QString& name) const;

    bool m_indexed = false;
    bool m_scoped = false;
    // Every named object of the window, each name's objects in the order findChild meets them.
    QHash<QString, QList<QPointer<QObject>>> m_index;
    NavBar* m_navBar = nullptr;

    QWidget& m_window;
    KindViews& m_views;
    Document& m_document;
};

} // namespace velmora
