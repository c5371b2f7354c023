/*
 * Tests the text box of the clipboard window at three levels: the ClipboardLines text by itself,
 * the box under simulated keys and mouse, and the window that hands the text back. Tests of the
 * box build a ShownBox and check ready() before they send input, then compare text, caret,
 * selection or scroll position. Inside the box lines are parted by a bare LF, while text for the
 * clipboard has CR LF after its lines, so expected values differ with the side they are read from.
 */
#include "ui/clipboard/ClipboardTextBox.h"
#include "ui/clipboard/ClipboardLines.h"
#include "ui/clipboard/ClipboardWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>
#include <memory>

using namespace velmora;
using Pos = ClipboardLines::Pos;

// The macro specialises a Qt template, so it has to stand at global scope and not in the namespace
// below.
Q_DECLARE_METATYPE(Pos)

namespace {

// The clipboard window up and active, its text box holding `text` and the focus.
struct ShownBox {
    ClipboardWindow window;
    // Comes from `window` and must be declared after it, as members are initialised in the order
    // of their declaration.
    ClipboardTextBox* box;

    explicit ShownBox(const QString& text, QSize size = QSize(600, 300)) : box(window.textBox()) {
        window.setClipboardText(text);
        window.resize(size);
        window.show();
        window.activateWindow();
        box->setFocus();
    }
    // Showing and activating only ask the window system, so this waits for the window to become
    // active before it looks at the focus. False means that input would not act as it does for a
    // user.
    bool ready() { return QTest::qWaitForWindowActive(&window) && box->hasFocus(); }
};

// Sends a single event, so that a drag can be put together from press, move and release. `buttons`
// is the state after the event: the left button for a press or a drag move, none for the release.
// A move is caused by no button, hence NoButton there.
void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, mods);
    // Handled before the call returns, so the event may live on the stack and the result can be
    // checked at once.
    QApplication::sendEvent(target, &event);
}

// Where a place of the text is in the box's viewport, found through the caret.
QPoint pointOf(ClipboardTextBox* box, Pos pos) {
    // Only the caret is put back; a selection is not saved. The point holds as long as the box
    // does not scroll afterwards.
    const Pos before = box->caret();
    box->setCaret(pos);
    const QPoint at = box->caretRect().center();
    box->setCaret(before);
    return at;
}

// Gives count lines with a CR LF and one more without, so 200000 makes 200001 lines.
QString numberedLines(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    text += QStringLiteral("the last line");
    return text;
}

} // namespace

class ClipboardTextBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QApplication::clipboard()->clear(); }

    // Every form of line end parts lines; the clipboard gets every line followed by CR LF, and a
    // text already in that form is handed back as it is.
    void linesOfAGivenText_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("back");
        QTest::addColumn<bool>("asItIs");
        // An empty text still has one line, yet gives back nothing. It does not count as being in
        // the clipboard's form, although the text given and the text handed back are equal.
        QTest::newRow("empty") << "" << QStringList{""} << "" << false;
        QTest::newRow("one line without end") << "a" << QStringList{"a"} << "a\r\n" << false;
        // The last CR LF opens an empty third line. That line gets no end of its own, so three
        // lines give back two line ends.
        QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b", ""} << "a\r\nb\r\n" << true;
        QTest::newRow("only a line end") << "\r\n" << QStringList{"", ""} << "\r\n" << true;
        QTest::newRow("empty last line") << "a\r\n\r\n" << QStringList{"a", "", ""} << "a\r\n\r\n" << true;
        QTest::newRow("LF") << "a\nb" << QStringList{"a", "b"} << "a\r\nb\r\n" << false;
        // The first CR has no LF behind it and ends the line "a" alone; the CR LF after it then
        // ends an empty line.
        QTest::newRow("lone CR before CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"} << "a\r\n\r\nb\r\n"
                                              << false;
        QTest::newRow("line and paragraph separators")
            << QString("x") + QChar(0x2028) + "y" + QChar(0x2029) + "z" << QStringList{"x", "y", "z"}
            << "x\r\ny\r\nz\r\n"
            << false;
        QTest::newRow("no-break space and tab stay") << QString("a") + QChar(0x00A0) + "\tb\r\n"
                                                     << QStringList{QString("a") + QChar(0x00A0) + "\tb", ""}
                                                     << QString("a") + QChar(0x00A0) + "\tb\r\n"
                                                     << true;
        // The only bare LF comes after 1201 characters, so a check that looked just at the start
        // of the text would miss it. The empty list of lines tells the test to skip comparing
        // them.
        QTest::newRow("long text, one CR missing")
            << QString("ab\r\n").repeated(300) + "c\nd\r\n"
            << QStringList() << QString("ab\r\n").repeated(300) + "c\r\nd\r\n"
            << false;
    }
    void linesOfAGivenText() {
        QFETCH(QString, given);
        QFETCH(QStringList, lines);
        QFETCH(QString, back);
        QFETCH(bool, asItIs);
        ClipboardLines text;
        text.setText(given);
        if (!lines.isEmpty()) {
            QStringList seen;
            for (qsizetype i = 0; i < text.lineCount(); ++i)
                seen << text.line(i).toString();
            QCOMPARE(seen, lines);
        }
        QCOMPARE(text.clipboardText(), back);
        QCOMPARE(text.givenTextIsClipboardText(), asItIs);
        // Bringing line ends into form is not an edit, so this holds even for rows where `back`
        // differs from `given`.
        QVERIFY(!text.changed());
    }

    // Keys edit the text; undoing every step gives the text back as it was, redoing every step
    // the edited one.
    void keysEditTheText_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("edited");
        // Turns key and modifier pairs into an event list, in order. Rows that also type text
        // append it to the list afterwards.
        auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
            QTestEventList events;
            for (const auto& [key, mods] : list)
                events.addKeyClick(key, mods);
            return events;
        };
        const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier,
                                    shift = Qt::ShiftModifier;
        QTestEventList typed = keys({{Qt::Key_Home, ctrl}});
        typed.addKeyClicks("X");
        QTest::newRow("typed at the start") << "abc\ndef" << typed << "Xabc\ndef";
        // The rows that do not move the caret first rely on it standing at the start of the text
        // when the window opens.
        QTest::newRow("Enter parts a line")
            << "abc" << keys({{Qt::Key_Right, none}, {Qt::Key_Return, none}}) << "a\nbc";
        QTest::newRow("Backspace at a line's start joins")
            << "ab\ncd" << keys({{Qt::Key_Down, none}, {Qt::Key_Home, none}, {Qt::Key_Backspace, none}})
            << "abcd";
        QTest::newRow("Delete at a line's end joins")
            << "ab\ncd" << keys({{Qt::Key_End, none}, {Qt::Key_Delete, none}}) << "abcd";
        QTest::newRow("Backspace at the end")
            << "ab\ncd" << keys({{Qt::Key_End, ctrl}, {Qt::Key_Backspace, none}}) << "ab\nc";
        QTestEventList replaced = keys({{Qt::Key_Right, ctrl}, {Qt::Key_End, shift}});
        replaced.addKeyClicks("there");
        // Ctrl+Right passes the blank and stops before "world", so Shift+End selects that word
        // alone.
        QTest::newRow("Shift+End selects, typing replaces")
            << "hello world\nx" << replaced << "hello there\nx";
        // The selection runs from column 1 of "one" to column 1 of "two". What remains is "o" and
        // "wo", joined to "owo".
        QTest::newRow("Shift+Down selects across lines")
            << "one\ntwo\nthree"
            << keys({{Qt::Key_Right, none}, {Qt::Key_Down, shift}, {Qt::Key_Delete, none}}) << "owo\nthree";
        QTestEventList all = keys({{Qt::Key_A, ctrl}});
        all.addKeyClicks("z");
        QTest::newRow("Ctrl+A and typing") << "a\nb\nc" << all << "z";
        QTestEventList column = keys({{Qt::Key_Right, none},
                                      {Qt::Key_Right, none},
                                      {Qt::Key_Right, none},
                                      {Qt::Key_Right, none},
                                      {Qt::Key_Down, none},
                                      {Qt::Key_Down, none}});
        column.addKeyClicks("!");
        // Four times Right gives column 4. The line "x" is too short for it, but the column is
        // remembered, so the second Down lands between d and e.
        QTest::newRow("Up and Down keep the column") << "abcdef\nx\nabcdef" << column << "abcdef\nx\nabcd!ef";
        // Shift+Down takes "one" together with its line end. The cut leaves "two" and an empty
        // line, and the paste goes into that empty line.
        QTest::newRow("cut and paste move a line")
            << "one\ntwo\n"
            << keys({{Qt::Key_Down, shift}, {Qt::Key_X, ctrl}, {Qt::Key_Down, none}, {Qt::Key_V, ctrl}})
            << "two\none\n";
        QTest::newRow("Ctrl+Backspace takes a word")
            << "alpha beta" << keys({{Qt::Key_End, none}, {Qt::Key_Backspace, ctrl}}) << "alpha ";
        QTest::newRow("Tab types a tab")
            << "ab" << keys({{Qt::Key_Right, none}, {Qt::Key_Tab, none}}) << "a\tb";
        QTestEventList appended = keys({{Qt::Key_End, ctrl}});
        appended.addKeyClicks("c");
        // Behind the final line end the caret stands on an empty third line, so the "c" goes there
        // and not after "b".
        QTest::newRow("CR LF text") << "a\r\nb\r\n" << appended << "a\nb\nc";
        // Two Shift+Left select "bc" from the right. The plain Left only drops the selection and
        // leaves the caret at its left end, column 1, so Delete takes the b. Had it moved as well,
        // the a would be gone.
        QTest::newRow("Shift+Left, Left drops the selection") << "abc"
                                                              << keys({{Qt::Key_End, none},
                                                                       {Qt::Key_Left, shift},
                                                                       {Qt::Key_Left, shift},
                                                                       {Qt::Key_Left, none},
                                                                       {Qt::Key_Delete, none}})
                                                              << "ac";
        // With fewer lines than a page, PageDown stops on the last line, before the c.
        QTest::newRow("PageDown to the last line")
            << "a\nb\nc" << keys({{Qt::Key_PageDown, none}, {Qt::Key_Delete, none}}) << "a\nb\n";
    }
    void keysEditTheText() {
        QFETCH(QString, given);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, edited);
        ShownBox shown(given);
        QVERIFY(shown.ready());
        ClipboardTextBox* box = shown.box;
        // Read from the box and not taken from `given`, which may hold CR LF where the box has LF.
        const QString before = box->text();
        keys.simulate(box);
        QCOMPARE(box->text(), edited);
        QVERIFY(box->lines().changed());
        QVERIFY(!shown.window.givesBackWhatItGot());
        // Each line of the window goes back followed by CR LF.
        QString back = edited;
        // A last line without an end gets one. A text that ends with LF has an empty last line,
        // which gets none, and an empty text stays empty.
        if (!back.isEmpty() && !back.endsWith(u'\n'))
            back += u'\n';
        QCOMPARE(shown.window.clipboardText(), back.replace("\n", "\r\n"));

        // How many steps there are depends on how typing was grouped, so the loop asks canUndo().
        // The limit of 50 keeps a failure from running forever.
        for (int i = 0; i < 50 && box->lines().canUndo(); ++i)
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), before);
        for (int i = 0; i < 50 && box->lines().canRedo(); ++i)
            QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(box->text(), edited);
    }

    // Typing runs together into one undo step until the caret moves.
    void typingIsOneUndoStep() {
        ShownBox shown("ab");
        QVERIFY(shown.ready());
        ClipboardTextBox* box = shown.box;
        QTest::keyClicks(box, "hello");
        // Moves past the a and so closes the first run. "XY" becomes a step of its own, and the
        // first undo takes away just these two letters.
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClicks(box, "XY");
        QCOMPARE(box->text(), QString("helloaXYb"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QString("helloab"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QString("ab"));
        QVERIFY(!box->lines().canUndo());
    }

    // Click places the caret, a drag and Shift+click select, a double-click takes a word.
    void mouseSelects() {
        ShownBox shown("alpha beta\ngamma delta\nepsilon");
        QVERIFY(shown.ready());
        ClipboardTextBox* box = shown.box;
        QWidget* view = box->viewport();

        // Worked out first: finding a point moves the caret.
        const QPoint onGamma3 = pointOf(box, {1, 3}), onEpsilon3 = pointOf(box, {2, 3}),
                     onDelta = pointOf(box, {1, 8});
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, onGamma3);
        QCOMPARE(box->caret(), (Pos{1, 3}));
        QVERIFY(!box->hasSelection());

        const QPoint from = pointOf(box, {0, 1}), to = pointOf(box, {1, 2});
        // pointOf has put the caret back, so the drag starts from a known state.
        QCOMPARE(box->caret(), (Pos{1, 3}));
        sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(view, QEvent::MouseMove, to, Qt::LeftButton);
        sendMouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
        QCOMPARE(box->selectedText(), QString("lpha beta\nga"));

        sendMouse(view, QEvent::MouseButtonPress, onEpsilon3, Qt::LeftButton, Qt::ShiftModifier);
        sendMouse(view, QEvent::MouseButtonRelease, onEpsilon3, Qt::NoButton, Qt::ShiftModifier);
        QCOMPARE(box->selectedText(), QString("lpha beta\ngamma delta\neps"));

        // Column 8 lies within "delta", which starts at column 6, so the double-click takes that
        // word.
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, onDelta);
        QCOMPARE(box->selectedText(), QString("delta"));
        // Typing replaces the word.
        QTest::keyClicks(box, "omega");
        QCOMPARE(box->text(), QString("alpha beta\ngamma omega\nepsilon"));
    }

    // A large text opens at its first line; Ctrl+End brings its last line into view, PageDown
    // turns a page, and the caret at the end of a long line is in view.
    void largeTextScrolls() {
        ShownBox shown(numberedLines(200000), QSize(500, 240));
        QVERIFY(shown.ready());
        ClipboardTextBox* box = shown.box;
        QCOMPARE(box->lines().lineCount(), qsizetype(200001));
        QCOMPARE(box->firstVisibleLine(), qsizetype(0));

        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        // Line numbers start at 0, so the last of 200001 lines is 200000; "the last line" has 13
        // characters.
        QCOMPARE(box->caret(), (Pos{200000, 13}));
        QCOMPARE(box->lines().line(box->caret().line), QStringView(u"the last line"));
        // How many lines fit depends on the font, so this only asks for a place near the end.
        QVERIFY(box->firstVisibleLine() > 199000);
        QCOMPARE(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
        QVERIFY(box->viewport()->rect().contains(box->caretRect()));

        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(box->firstVisibleLine(), qsizetype(0));
        QTest::keyClick(box, Qt::Key_PageDown);
        // The size of a page depends on the font too, so it is read from the caret. The view must
        // have moved by the same number of lines.
        const qsizetype page = box->caret().line;
        QVERIFY(page > 2);
        QCOMPARE(box->firstVisibleLine(), page);
        QVERIFY(box->viewport()->rect().contains(box->caretRect()));

        // A line far wider than the box: End scrolls it sideways to the caret, Home back.
        QTest::keyClick(box, Qt::Key_Home);
        // Typed in front of the text already in the line; 200 wide letters exceed the 500 pixels
        // of the window.
        QTest::keyClicks(box, QString(200, QChar(u'w')));
        QVERIFY(box->horizontalScrollBar()->value() > 0);
        QVERIFY(box->viewport()->rect().contains(box->caretRect()));
        QTest::keyClick(box, Qt::Key_Home);
        // Exactly 0, or the start of the line would stay cut off.
        QCOMPARE(box->horizontalScrollBar()->value(), 0);
        QTest::keyClick(box, Qt::Key_End);
        QVERIFY(box->viewport()->rect().contains(box->caretRect()));
        QVERIFY(box->horizontalScrollBar()->value() > 0);
    }

    // The menu of the right mouse button acts on the selection and the text.
    void contextMenu() {
        ShownBox shown("one two");
        QVERIFY(shown.ready());
        ClipboardTextBox* box = shown.box;
        // The caller owns the menu. A new one is made after the text or selection has changed,
        // before its actions are looked at again.
        std::unique_ptr<QMenu> menu(box->createContextMenu());
        // Captures the pointer by reference, so after a reset it searches the new menu.
        auto action = [&](const char* name) { return menu->findChild<QAction*>(name); };
        QVERIFY(!action("edit-cut")->isEnabled());
        QVERIFY(!action("edit-undo")->isEnabled());
        QVERIFY(action("select-all")->isEnabled());

        QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
        menu.reset(box->createContextMenu());
        QVERIFY(action("edit-cut")->isEnabled());
        action("edit-cut")->trigger();
        QCOMPARE(box->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QString("one two"));

        menu.reset(box->createContextMenu());
        action("edit-paste")->trigger();
        // The second paste goes in at the caret, which the first left behind its text.
        action("edit-paste")->trigger();
        QCOMPARE(box->text(), QString("one twoone two"));
        menu.reset(box->createContextMenu());
        // Each paste is an undo step of its own, so one undo removes only the second.
        action("edit-undo")->trigger();
        QCOMPARE(box->text(), QString("one two"));
        action("select-all")->trigger();
        QCOMPARE(box->selectedText(), QString("one two"));
    }

    // Esc in the box closes the window.
    void escapeClosesTheWindow() {
        ShownBox shown("a\r\n");
        QVERIFY(shown.ready());
        QTest::keyClick(shown.box, Qt::Key_Escape);
        QVERIFY(!shown.window.isVisible());
        // Rejected does not mean that edits are dropped: ClipboardTest.cpp closes the window with
        // the same key and finds the edited text on the clipboard.
        QCOMPARE(shown.window.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(ClipboardTextBoxTest)
#include "ClipboardTextBoxTest.moc"
