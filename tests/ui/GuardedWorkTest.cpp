#include "EditingDriver.h"
#include "MarkEdited.h"
#include "ZipBuilder.h"
#include "lang/Catalogue.h"
#include "store/TextEncoding.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/UiText.h"
#include "ui/main/FileCommands.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QtTest>

using namespace velmora;
using test::EditingDriver;
using test::EditorFixture;
using test::mainStatusOf;
using test::StartedEditor;
using Shown = test::ScriptedInteraction::Kind;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray kCablesLatin1 =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
    "<cables><cable name=\"K\xF6ln\"><transponder frequency=\"1\" symbol_rate=\"2\"/>"
    "</cable></cables>";
const QByteArray kTerrestrialUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<locations><terrestrial name=\"T\"/></locations>";

QString formatPanel(MainWindow& w) {
    return mainStatusOf(w)->text(2);
}

} // namespace

// The questions that guard unsaved work, the changed marker and each kind's own encoding.
class GuardedWorkTest : public QObject {
    Q_OBJECT

private slots:
    // Yes / No / Cancel at exit: Cancel, and a save dialog cancelled after Yes, keep the window
    // with its data and marker; No goes on to the next kind.
    void exitQuestionCanBeCancelled_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("questions");
        QTest::newRow("cancel") << "C" << false << 1;
        QTest::newRow("yes, dialog cancelled") << "Y-" << false << 1;
        QTest::newRow("no, then cancel") << "NC" << false << 2;
        QTest::newRow("no to both") << "NN" << true << 2;
        QTest::newRow("yes and saved, no") << "YsN" << true << 2;
    }
    void exitQuestionCanBeCancelled() {
        QFETCH(QString, script);
        QFETCH(bool, closes);
        QFETCH(int, questions);
        StartedEditor f;
        f.assembly().files().openByExtension(f.writeScratch("cables.xml", kCablesLatin1));
        test::markEdited(f.document(), Kind::Cable);
        test::markEdited(f.document(), Kind::Terrestrial);
        f.ui.clear();
        for (QChar c : script) {
            if (c == u'Y' || c == u'N')
                f.ui.answer(c == u'Y');
            else if (c == u'C')
                f.ui.cancel();
            else
                f.ui.pick(c == u's' ? f.scratch("saved.xml") : QString());
        }
        QCOMPARE(f.close(), closes);
        QCOMPARE(f.ui.texts(Shown::Question).size(), questions);
        QCOMPARE(f.ui.texts(Shown::Question).at(0), msg(Msg::dlgCExit));
        QVERIFY(f.ui.scriptUsedUp());
        QCOMPARE(f.ui.unexpected, QStringList());
        if (!closes) {
            QVERIFY(f.document().isChanged(Kind::Terrestrial));
            QCOMPARE(f.dm().data(Kind::Cable).entries.size(), size_t(1));
        }
    }

    // An open detail panel asks first: save the edit, discard it, or stay.
    void closingWithAnOpenPanelAsks() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        d.open("cables.xml", kCablesLatin1);
        QVERIFY(d.showWindow());
        d.showList(Kind::Cable, false);
        f.ui.clear();

        // Cancel: the panel stays open with the typed text, the window stays.
        d.gridKey(Kind::Cable, false, Qt::Key_F5);
        d.type("txCableName", "Bonn");
        f.ui.cancel();
        QVERIFY(!f.close());
        QVERIFY(d.commands(Kind::Cable, false).isOpen());
        QCOMPARE(d.box("txCableName")->text(), QString("Bonn"));
        QCOMPARE(f.ui.texts(Shown::Question), QStringList{msg(Msg::dlgPanelExit)});

        // Yes saves the edit; that is a change, so the kind's question follows (cancelled here).
        f.ui.clear();
        f.ui.answer(true);
        f.ui.cancel();
        QVERIFY(!f.close());
        QVERIFY(!d.commands(Kind::Cable, false).isOpen());
        QCOMPARE(d.entry(Kind::Cable, 0).texts[kNameSlot], std::string("Bonn"));
        QVERIFY(d.document().isChanged(Kind::Cable));
        QCOMPARE(f.ui.texts(Shown::Question), (QStringList{msg(Msg::dlgPanelExit), msg(Msg::dlgCExit)}));

        // No discards the edit, and the window closes once the kind's question lets it.
        d.gridKey(Kind::Cable, false, Qt::Key_F5);
        d.type("txCableName", "Aachen");
        f.ui.clear();
        f.ui.answer(false);
        f.ui.answer(false);
        QVERIFY(f.close());
        QCOMPARE(d.entry(Kind::Cable, 0).texts[kNameSlot], std::string("Bonn"));
        QCOMPARE(f.ui.unexpected, QStringList());
    }

    // Before an open that would replace changed data: Cancel and a cancelled save dialog keep
    // everything; No replaces it.
    void openQuestionCanBeCancelled() {
        StartedEditor f;
        f.assembly().files().openByExtension(f.writeScratch("cables.xml", kCablesLatin1));
        test::markEdited(f.document(), Kind::Cable);
        const QString other = f.writeScratch("other.xml", "<?xml version=\"1.0\"?><cables><cable name=\"A\"/>"
                                                          "<cable name=\"B\"/></cables>");
        for (const char* script : {"C", "Y-"}) {
            f.ui.clear();
            if (script[0] == 'C') {
                f.ui.cancel();
            } else {
                f.ui.answer(true);
                f.ui.pick(QString());
            }
            f.assembly().files().openByExtension(other);
            QVERIFY(f.ui.scriptUsedUp());
            QCOMPARE(f.dm().data(Kind::Cable).entries.size(), size_t(1));
            QVERIFY(f.document().isChanged(Kind::Cable));
            QCOMPARE(f.ui.texts(Shown::Error), QStringList());
        }
        f.ui.clear();
        f.ui.answer(false);
        f.assembly().files().openByExtension(other);
        QCOMPARE(f.dm().data(Kind::Cable).entries.size(), size_t(2));
        QVERIFY(!f.document().isChanged(Kind::Cable));
    }

    // A cancelled question stops an archive's open: the entries after it are not read either.
    void cancelStopsTheWholeArchive() {
        StartedEditor f;
        f.assembly().files().openByExtension(f.writeScratch("cables.xml", kCablesLatin1));
        test::markEdited(f.document(), Kind::Cable);
        const QString zip = f.scratch("lists.zip");
        test::writeZip(zip.toStdString(), {{"cables.xml", "<cables><cable name=\"Z\"/></cables>"},
                                           {"terrestrial.xml", kTerrestrialUtf8.toStdString()}});
        f.ui.clear();
        f.ui.cancel();
        f.assembly().files().openByExtension(zip);
        QCOMPARE(f.dm().data(Kind::Cable).entries.at(0).texts[kNameSlot], std::string("K\xC3\xB6ln"));
        QVERIFY(f.dm().data(Kind::Terrestrial).entries.empty());
        QCOMPARE(f.ui.unexpected, QStringList());
    }

    // Cancel at the second question of an archive's open gives back the kind the first entry had
    // replaced: its rows in the grid, its undo step, its file name and its red marker.
    void cancelAtALaterQuestionGivesBackTheKindsTaken() {
        StartedEditor f;
        const QString own = f.writeScratch("cables.xml", kCablesLatin1);
        f.assembly().files().openByExtension(own);
        test::markEdited(f.document(), Kind::Cable);
        f.assembly().files().openByExtension(f.writeScratch("terrestrial.xml", kTerrestrialUtf8));
        test::markEdited(f.document(), Kind::Terrestrial);
        const QString zip = f.scratch("lists.zip");
        test::writeZip(zip.toStdString(), {{"cables.xml", "<cables><cable name=\"Z\"/></cables>"},
                                           {"terrestrial.xml", kTerrestrialUtf8.toStdString()}});
        f.ui.clear();
        f.ui.answer(false); // let the cables go
        f.ui.cancel();      // keep the terrestrial regions: the whole open is cancelled
        f.assembly().files().openByExtension(zip);
        QCOMPARE(f.ui.texts(Shown::Question).size(), 2);
        KindPages& cables = f.assembly().kindPages(Kind::Cable);
        QCOMPARE(f.dm().data(Kind::Cable).entries.at(0).texts[kNameSlot], std::string("K\xC3\xB6ln"));
        QCOMPARE(cables.entryGrid()->model()->rowCount(), int(f.dm().data(Kind::Cable).entries.size()));
        QVERIFY(cables.isChanged());
        QCOMPARE(cables.fileStatusText(), msg(Msg::sbMainChange));
        QCOMPARE(f.document().state(Kind::Cable).path, own.toStdString());
        QVERIFY(f.document().history().canUndo(Kind::Cable));
        QVERIFY(f.document().isChanged(Kind::Terrestrial));
        QCOMPARE(f.ui.unexpected, QStringList());
    }

    // An entry taken out of an archive is named by the archive and the entry, and a save proposes
    // the entry's name beside the archive.
    void archiveEntriesAreNamedByTheArchive() {
        StartedEditor f;
        const QString zip = f.scratch("lists.zip");
        test::writeZip(zip.toStdString(), {{"more/cables.xml", kCablesLatin1.toStdString()}});
        f.assembly().files().openByExtension(zip);
        QCOMPARE(f.assembly().kindPages(Kind::Cable).fileStatusText(),
                 QString("Opened file: lists.zip: more/cables.xml"));
        f.ui.clear();
        f.ui.pick(QString());
        f.assembly().files().actXmlSave();
        QCOMPARE(f.ui.shown.at(0).detail.section(" | ", -1), QDir(f.scratch("")).filePath("cables.xml"));
    }

    // Deleting an entry and typing on the Intro Comment page mark the kind as changed; loading
    // a file does not.
    void deletingAnEntryAndEditingTheIntroMarkTheKind() {
        StartedEditor f;
        MainWindow& w = f.window();
        f.assembly().files().openByExtension(f.writeScratch("cables.xml", kCablesLatin1));
        QVERIFY(!f.document().isChanged(Kind::Cable));
        f.ui.answer(true);
        f.assembly().editing().commands(Kind::Cable, false).run(DetailCommands::Delete);
        QVERIFY(f.dm().data(Kind::Cable).entries.empty());
        QVERIFY(f.document().isChanged(Kind::Cable));
        QCOMPARE(f.assembly().kindPages(Kind::Cable).fileStatusText(), msg(Msg::sbMainChange));

        f.assembly().files().openByExtension(
            f.writeScratch("t.xml", "<?xml version=\"1.0\"?>\n<!-- intro -->\n"
                                    "<locations><terrestrial name=\"T\"/></locations>"));
        QVERIFY(!f.document().isChanged(Kind::Terrestrial));
        w.actShowComment();
        QTest::keyClicks(f.assembly().kindPages(Kind::Terrestrial).commentBox(), "more");
        QVERIFY(f.document().isChanged(Kind::Terrestrial));
    }

    // Each kind keeps the encoding of its own file, and the format panel shows the kind on view.
    void eachKindKeepsItsEncoding() {
        StartedEditor f;
        MainWindow& w = f.window();
        f.assembly().files().openByExtension(f.writeScratch("cables.xml", kCablesLatin1));
        QCOMPARE(formatPanel(w), QString(" Format: iso-8859-1"));
        f.assembly().files().openByExtension(f.writeScratch("terrestrial.xml", kTerrestrialUtf8));
        QCOMPARE(formatPanel(w), QString(" Format: UTF-8"));
        w.actShowKind(Kind::Cable);
        QCOMPARE(formatPanel(w), QString(" Format: iso-8859-1"));
        // A language applied anew keeps the kind's own encoding in the panel.
        f.assembly().language().loadLanguage(0);
        QCOMPARE(formatPanel(w), QString(" Format: iso-8859-1"));
        f.ui.clear();
        f.ui.pick(f.scratch("saved.xml"));
        QCOMPARE(f.assembly().files().actXmlSave(), FileChain::SaveOutcome::Saved);
        QCOMPARE(
            QString::fromStdString(sniffDeclarationOfFile(f.scratch("saved.xml").toStdString()).encoding),
            QString("iso-8859-1"));
        QVERIFY(readAll(f.scratch("saved.xml")).contains("K\xF6ln"));
    }

    // A comment character the kind's encoding lacks: the save asks, No writes nothing, Yes
    // writes UTF-8 and the kind keeps it.
    void aCommentCharacterTheEncodingLacksAsksBeforeTheSave() {
        StartedEditor f;
        MainWindow& w = f.window();
        f.assembly().files().openByExtension(f.writeScratch("cables.xml", kCablesLatin1));
        w.actShowComment();
        f.assembly().kindPages(Kind::Cable).commentBox()->setPlainText(QString::fromUtf8("Мир"));
        const QString target = f.writeScratch("out.xml", "old");
        f.ui.clear();
        f.ui.pick(target);
        f.ui.answer(true); // replace the file that is there
        f.ui.answer(false);
        QCOMPARE(f.assembly().files().actXmlSave(), FileChain::SaveOutcome::Cancelled);
        QCOMPARE(readAll(target), QByteArray("old"));
        const QString question = f.ui.texts(Shown::Question).value(1);
        QVERIFY2(
            question.startsWith(QString::fromUtf8("The character \"М\" (U+041C) in line 1 of the intro "
                                                  "comment cannot be written in the encoding iso-8859-1")),
            qPrintable(question));
        QVERIFY(f.document().isChanged(Kind::Cable));

        f.ui.clear();
        f.ui.pick(target);
        f.ui.answer(true);
        f.ui.answer(true);
        QCOMPARE(f.assembly().files().actXmlSave(), FileChain::SaveOutcome::Saved);
        QVERIFY(readAll(target).contains("encoding=\"UTF-8\""));
        QVERIFY(readAll(target).contains(QString::fromUtf8("Мир").toUtf8()));
        QCOMPARE(formatPanel(w), QString(" Format: UTF-8"));
        QCOMPARE(f.dm().encodingOf(Kind::Cable), std::string("UTF-8"));
        QCOMPARE(f.ui.unexpected, QStringList());
    }
};

QTEST_MAIN(GuardedWorkTest)
#include "GuardedWorkTest.moc"
