#include "EditingDriver.h"
#include "lang/Catalogue.h"
#include "ui/editor/GridDelegate.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStyleOptionHeader>
#include <QTranslator>
#include <QtTest>
#include <memory>

using namespace velmora;
using test::EditingDriver;
using test::EditorFixture;
using test::StartedEditor;

namespace {

// Qt's own texts as one of its catalogues has them, read on its own; empty when Qt has none.
class QtCatalogue {
public:
    explicit QtCatalogue(const QString& language) {
        const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qt_" + language + ".qm";
        m_loaded = !language.isEmpty() && QFileInfo::exists(file) && m_translator.load(file);
    }
    // The text in the catalogue's language, or the English source where there is no catalogue.
    QString operator()(const char* context, const char* source) const {
        const QString found = m_loaded ? m_translator.translate(context, source) : QString();
        return found.isEmpty() ? QString::fromLatin1(source) : found;
    }
    bool loaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

struct QtTexts {
    QString yes, no, cancel, ok, lookIn, fileName, fileTypes, undo;
};

// What the user sees of Qt's texts right now: a question's buttons, the file dialog's labels and
// the first item of a text box's context menu.
QtTexts shownQtTexts() {
    QtTexts t;
    QMessageBox box(QMessageBox::Question, "title", "text",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    t.yes = box.button(QMessageBox::Yes)->text();
    t.no = box.button(QMessageBox::No)->text();
    t.cancel = box.button(QMessageBox::Cancel)->text();
    t.ok = box.button(QMessageBox::Ok)->text();
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    t.lookIn = dialog.findChild<QLabel*>("lookInLabel")->text();
    t.fileName = dialog.findChild<QLabel*>("fileNameLabel")->text();
    t.fileTypes = dialog.findChild<QLabel*>("fileTypeLabel")->text();
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    t.undo = menu->actions().constFirst()->text();
    return t;
}

void compareWithCatalogue(const QtTexts& shown, const QtCatalogue& qt) {
    QCOMPARE(shown.yes, qt("QPlatformTheme", "&Yes"));
    QCOMPARE(shown.no, qt("QPlatformTheme", "&No"));
    QCOMPARE(shown.cancel, qt("QPlatformTheme", "Cancel"));
    QCOMPARE(shown.ok, qt("QPlatformTheme", "OK"));
    QCOMPARE(shown.lookIn, qt("QFileDialog", "Look in:"));
    QCOMPARE(shown.fileName, qt("QFileDialog", "File &name:"));
    QCOMPARE(shown.fileTypes, qt("QFileDialog", "Files of type:"));
    // The menu item may carry its key after a tab.
    QCOMPARE(shown.undo.section(u'\t', 0, 0), qt("QLineEdit", "&Undo"));
}

} // namespace

class WindowTextsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { resetToDefaults(); }

    // Qt's own texts follow the chosen language where Qt has a catalogue for it; Serbian has none,
    // so Qt's texts stay English there (as the README says).
    void qtTextsFollowTheLanguage_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<bool>("translated");
        QTest::newRow("Czech") << "actLangCz"
                               << "cs" << true;
        QTest::newRow("German") << "actLangDe"
                                << "de" << true;
        QTest::newRow("Russian") << "actLangRu"
                                 << "ru" << true;
        // Qt has no Serbian catalogue: Croatian's serves.
        QTest::newRow("Serbian") << "actLangSrb"
                                 << "hr" << true;
        QTest::newRow("English") << "actLangEn"
                                 << "" << false;
    }

    void qtTextsFollowTheLanguage() {
        QFETCH(QString, command);
        QFETCH(QString, catalogue);
        QFETCH(bool, translated);
        StartedEditor f;
        const QtTexts english = shownQtTexts();
        f.assembly().action(command)->trigger();
        const QtCatalogue qt(catalogue);
        QCOMPARE(qt.loaded(), translated);
        const QtTexts shown = shownQtTexts();
        compareWithCatalogue(shown, qt);
        if (translated) {
            QVERIFY(shown.yes != english.yes);
            QVERIFY(shown.lookIn != english.lookIn);
        }
        // Back to English: Qt's texts go back too.
        f.assembly().action("actLangEn")->trigger();
        compareWithCatalogue(shownQtTexts(), QtCatalogue(QString()));
    }

    void germanButtonsSayJaAndNein() {
        StartedEditor f;
        f.assembly().action("actLangDe")->trigger();
        const QtTexts shown = shownQtTexts();
        QCOMPARE(shown.yes, QString("&Ja"));
        QCOMPARE(shown.no, QString("&Nein"));
        QCOMPARE(shown.cancel, QString("Abbrechen"));
    }

    // Without a usable language file the window stays English, and so do Qt's texts.
    void noLanguageFileKeepsQtEnglish() {
        EditorFixture f(true, false);
        QFile ini(f.home() + "/Velmora.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Global]\nLanguage=2\n");
        ini.close();
        f.start();
        QCOMPARE(f.ui.messages().size(), 2); // the missing file, reported at both loads
        compareWithCatalogue(shownQtTexts(), QtCatalogue(QString()));
    }

    // A cell shows one line of a text of several lines: its first line that is not blank, then "…".
    void oneLineOfAComment_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one line") << "Astra 1KR"
                                  << "Astra 1KR";
        QTest::newRow("two lines") << "first\nsecond" << QString::fromUtf8("first…");
        QTest::newRow("Windows line ends") << "first\r\nsecond" << QString::fromUtf8("first…");
        QTest::newRow("blank first line") << "\n  \nthird" << QString::fromUtf8("third…");
        QTest::newRow("only line breaks") << "\n\n" << QString::fromUtf8("…");
        QTest::newRow("empty") << ""
                               << "";
    }

    void oneLineOfAComment() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(GridDelegate::oneLine(text), shown);
        GridDelegate delegate;
        QCOMPARE(delegate.displayText(text, QLocale()), shown);
    }

    // Every code column of every grid is as wide as its longest code name, in every language
    // ("Scan + BAT + ONIT + Skip NITs" among the English flags, longer in German).
    void codeColumnsHoldTheirLongestName_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("allFlags");
        QTest::newRow("actLangEn") << "actLangEn"
                                   << "Scan + BAT + ONIT + Skip NITs";
        QTest::newRow("actLangCz") << "actLangCz"
                                   << "Hledání + BAT + ONIT + Vynechat NIT";
        QTest::newRow("actLangDe") << "actLangDe"
                                   << "Suche + BAT + ONIT + NITs auslassen";
        QTest::newRow("actLangRu") << "actLangRu"
                                   << "Поиск + BAT + ONIT + Пропуск NIT";
        QTest::newRow("actLangSrb") << "actLangSrb"
                                    << "Pretraga + BAT + ONIT + Preskoči NIT";
    }

    void codeColumnsHoldTheirLongestName() {
        QFETCH(QString, command);
        QFETCH(QString, allFlags);
        StartedEditor f;
        MainWindow& w = f.window();
        f.assembly().action(command)->trigger();
        // The grids are built after the language, as a user shows them.
        f.showEveryKindPage();
        int codeColumns = 0;
        for (GridView* grid : w.findChildren<GridView*>()) {
            TuningTableModel* model = grid->tuningModel();
            for (int c = 0; c < model->visibleColumnCount(); ++c) {
                const QStringList names = model->codeNames(c);
                if (names.isEmpty())
                    continue;
                ++codeColumns;
                for (const QString& name : names)
                    QVERIFY2(grid->columnWidth(c) >= grid->fontMetrics().horizontalAdvance(name) + 8,
                             qPrintable(grid->objectName() + " " + model->caption(c) + ": " + name));
            }
        }
        // A caption is never cut, not even by the sort mark of the column the grid is sorted by
        // ("ysten" was left of System): the style's label area of a sorted section holds it.
        for (GridView* grid : w.findChildren<GridView*>()) {
            QHeaderView* header = grid->horizontalHeader();
            TuningTableModel* model = grid->tuningModel();
            for (int c = 0; c < model->visibleColumnCount(); ++c) {
                QStyleOptionHeader option;
                option.initFrom(header);
                option.orientation = Qt::Horizontal;
                option.state |= QStyle::State_Horizontal;
                option.sortIndicator = QStyleOptionHeader::SortUp;
                option.rect = QRect(0, 0, header->sectionSize(c), header->sizeHint().height());
                const int room =
                    header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
                for (const QString& line : model->caption(c).split(u'\n'))
                    QVERIFY2(header->fontMetrics().horizontalAdvance(line) <= room,
                             qPrintable(grid->objectName() + " " + line));
            }
        }
        // The four flags columns, the satellite transponders' nine code columns and the others.
        QVERIFY(codeColumns >= 4 + 9);
        QVERIFY(f.assembly().kindPages(Kind::Atsc).entryModel()->codeNames(1).contains(allFlags));
    }

    // A field the user changed stands out from the unchanged ones: clearly yellow against the plain
    // editor background, in text boxes, drop-down lists and check boxes alike.
    void changedFieldsStandOut() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        f.assembly().files().openByExtension(EditorFixture::testData("editing-satellites.xml"));
        QVERIFY(d.showWindow());
        d.showList(Kind::Satellite, true);
        d.gridKey(Kind::Satellite, true, Qt::Key_F5);
        d.type("txSSymRate", "27500000");
        d.editor<QComboBox>("cbSPolar")->setFocus();
        d.focusedKey(Qt::Key_Down);
        d.editor<QCheckBox>("chbSActive")->setFocus();
        d.focusedKey(Qt::Key_Space);
        DetailPanel* panel = d.panel(Kind::Satellite, true);
        QWidget* frame = d.frame(Kind::Satellite, true);
        QApplication::processEvents();
        const QImage shot = frame->grab().toImage();
        if (const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            shot.save(folder + "/changed-fields.png");
        }
        // The colour inside each editor as painted, a little in from its left edge.
        auto painted = [&](const char* name) {
            QWidget* editor = d.editor(name);
            const QPoint at = editor->mapTo(frame, QPoint(4, editor->height() / 2));
            return shot.pixelColor(at);
        };
        for (const char* changed : {"txSSymRate", "cbSPolar"}) {
            QVERIFY2(panel->isHighlighted(d.editor(changed)), changed);
            for (const char* plain : {"txSOnid", "cbSFec"}) {
                QVERIFY(!panel->isHighlighted(d.editor(plain)));
                const QColor a = painted(changed);
                const QColor b = painted(plain);
                // Yellow has next to no blue; the plain background has plenty.
                QVERIFY2(b.blue() - a.blue() >= 150,
                         qPrintable(QString("%1 %2 against %3 %4").arg(changed, a.name(), plain, b.name())));
            }
        }
    }
};

QTEST_MAIN(WindowTextsTest)
#include "WindowTextsTest.moc"
