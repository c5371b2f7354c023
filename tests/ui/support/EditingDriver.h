#pragma once

#include "EditorFixture.h"
#include "ui/editor/DetailCommands.h"
#include "ui/editor/DetailPanel.h"
#include "ui/editor/EntryCommands.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/ListEditing.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/TransponderCommands.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace velmora::test {

// Drives the list editing of a started window as a user does: keys in the grids and editors,
// clicks on the hint panels. The window is shown and active, since the highlight of the editors
// depends on the keyboard focus.
class EditingDriver {
public:
    explicit EditingDriver(EditorFixture& f) : m_f(f) {}

    MainWindow& w() { return m_f.window(); }
    EditorAssembly& assembly() { return m_f.assembly(); }
    TuningTables& dm() { return m_f.dm(); }
    Document& document() { return m_f.document(); }

    bool showWindow() {
        w().show();
        return QTest::qWaitForWindowActive(&w());
    }

    // The editing fixture of a kind (tests/data/editing-<kind>.xml), opened as the open command opens
    // a file.
    void openFixture(Kind kind) {
        assembly().files().openByExtension(EditorFixture::testData(
            QStringLiteral("editing-") + QString::fromLatin1(kindDesc(kind).defaultFileName)));
    }
    // Where most editing tests start: the kind's fixture open, the window shown and active, and the
    // kind's entry list on view (unless showEntries is false). False when the window did not become
    // active.
    bool openFixtureAndShow(Kind kind, bool showEntries = true) {
        openFixture(kind);
        if (!showWindow())
            return false;
        if (showEntries)
            showList(kind, false);
        return true;
    }

    // Opens a tuning file written from text into the scratch folder, as the open command does.
    void open(const QString& name, const QByteArray& xml) {
        assembly().files().openByExtension(m_f.writeScratch(name, xml));
    }

    DetailCommands& commands(Kind kind, bool transponders) {
        return assembly().editing().commands(kind, transponders);
    }
    DetailPanel* panel(Kind kind, bool transponders) { return commands(kind, transponders).panel(); }
    GridView* grid(Kind kind, bool transponders) { return commands(kind, transponders).grid(); }
    QWidget* frame(Kind kind, bool transponders) {
        KindPages& p = assembly().kindPages(kind);
        return transponders ? static_cast<QWidget*>(p.transponderDetail()) : p.entryDetail();
    }

    // The page of the list on view, as the navigation and the arrow commands show it.
    void showList(Kind kind, bool transponders) {
        if (transponders) {
            document().setCurrentKind(kind);
            w().actShowTransponder();
        } else {
            w().actShowKind(kind);
        }
    }

    template <typename T = QWidget> T* editor(const char* name) {
        return w().findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* box(const char* name) { return editor<QLineEdit>(name); }

    // A key pressed in the grid, in an editor, or wherever the focus is.
    void gridKey(Kind kind, bool transponders, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(grid(kind, transponders), static_cast<Qt::Key>(key), mods);
    }
    // A key for the widget with the focus, or for the window when nothing has it.
    void focusedKey(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &w(), static_cast<Qt::Key>(key), mods);
    }
    QString focusName() const {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    // Puts the focus in an editor and types its new text over the old one, key by key.
    void type(const char* name, const QString& text) {
        QLineEdit* target = box(name);
        target->setFocus(Qt::OtherFocusReason);
        target->selectAll();
        QTest::keyClicks(target, text);
    }

    // A click on a hint panel of the entry or transponder status bar.
    void clickHint(Kind kind, bool transponders, int panel) {
        KindPages& p = assembly().kindPages(kind);
        PanelStatusBar* bar = transponders ? p.transponderBar() : p.entryBar();
        QTest::mouseClick(bar->panel(panel), Qt::LeftButton);
    }

    const EntryRow& entry(Kind kind, int index) { return dm().data(kind).entries.at(index); }
    size_t entryCount(Kind kind) { return dm().data(kind).entries.size(); }

private:
    EditorFixture& m_f;
};

// Where a window test starts: a fresh program folder, the editor started in it (the window not
// shown), and the driver of its window.
class StartedEditor : public EditorFixture {
public:
    explicit StartedEditor(bool withExplanation = true, bool withLanguages = true)
        : EditorFixture(withExplanation, withLanguages) {
        start();
    }
    EditingDriver driver{*this};
};

} // namespace velmora::test
