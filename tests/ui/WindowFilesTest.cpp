#include "EditingDriver.h"
#include "ZipBuilder.h"
#include "base/Settings.h"
#include "lang/Catalogue.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/RecentFiles.h"
#include "ui/editor/UiText.h"
#include "ui/main/FileCommands.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;
using test::EditorFixture;
using test::navBarOf;
using test::StartedEditor;
using Shown = test::ScriptedInteraction::Kind;

namespace {

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A copy of a corpus file in its own folder of the scratch area.
QString placed(EditorFixture& f, const QString& folder, const QString& corpusFile, const QString& name) {
    QDir().mkpath(f.scratch(folder));
    return f.copyToScratch(EditorFixture::corpus(corpusFile), folder + "/" + name);
}

RecentFiles* recentOf(MainWindow& w) {
    return w.findChild<RecentFiles*>("RecentFiles");
}

QStringList recentNames(MainWindow& w) {
    QStringList names;
    for (QPushButton* item : recentOf(w)->items())
        names << item->text();
    return names;
}

} // namespace

// Files where the user expects them: the dialogs start in the folder of the kind's file or the folder
// used last, and the files opened last are a click away in the navigation bar.
class WindowFilesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { resetToDefaults(); }

    void dialogsStartWhereTheFilesAre() {
        StartedEditor f;
        // Nothing opened yet: the home folder, not the program's working folder.
        f.ui.pick("");
        f.assembly().action("actXmlOpen")->trigger();
        QCOMPARE(f.ui.shown.last().folder, QDir::homePath());

        const QString sats = placed(f, "sat", "openpli/satellites.xml", "satellites.xml");
        f.ui.pick(sats);
        f.assembly().action("actXmlOpen")->trigger();
        QCOMPARE(f.document().currentKind(), Kind::Satellite);
        // The satellites' own folder for their dialogs.
        f.ui.pick("");
        f.assembly().action("actXmlOpen")->trigger();
        QCOMPARE(f.ui.shown.last().folder, f.scratch("sat"));

        // A kind from an archive: the archive's folder (its entries were read from a private copy).
        QDir().mkpath(f.scratch("zips"));
        const std::string zip = f.scratch("zips/set.zip").toStdString();
        test::writeZip(
            zip, {{"etc/cables.xml", readAll(EditorFixture::corpus("openpli/cables.xml")).toStdString()}});
        f.assembly().files().openByExtension(QString::fromStdString(zip));
        QCOMPARE(f.document().currentKind(), Kind::Cable);
        QCOMPARE(f.assembly().files().dialogFolder(Kind::Cable), f.scratch("zips"));
        // A kind without a file: the folder used last.
        QCOMPARE(f.assembly().files().dialogFolder(Kind::Atsc), f.scratch("zips"));

        // The save dialog of the satellites starts beside their file; saving elsewhere moves it there.
        f.document().setCurrentKind(Kind::Satellite);
        QDir().mkpath(f.scratch("out"));
        f.ui.pick(f.scratch("out/satellites.xml"));
        QCOMPARE(f.assembly().files().actXmlSave(), FileCommands::SaveOutcome::Saved);
        QCOMPARE(f.ui.shown.last().kind, Shown::SaveFile);
        QCOMPARE(f.ui.shown.last().folder, f.scratch("sat"));
        QCOMPARE(f.assembly().files().dialogFolder(Kind::Satellite), f.scratch("out"));
        QCOMPARE(f.assembly().files().dialogFolder(Kind::Terrestrial), f.scratch("out"));
        QVERIFY(f.ui.scriptUsedUp());
        QCOMPARE(f.ui.unexpected, QStringList());
    }

    // The folder used last is still there after a restart.
    void theLastFolderOutlivesTheRun() {
        EditorFixture f;
        const QString cables = placed(f, "kept", "openpli/cables.xml", "cables.xml");
        f.start();
        f.assembly().files().openByExtension(cables);
        f.restart();
        QCOMPARE(f.assembly().files().dialogFolder(Kind::Satellite), f.scratch("kept"));
    }

    // The last eight files opened, newest first, each once; a click opens one again, and the list
    // is there again at the next start.
    void recentFiles() {
        StartedEditor f;
        MainWindow& w = f.window();
        QCOMPARE(recentOf(w)->items().size(), 0);
        QStringList opened;
        for (int i = 1; i <= 9; ++i) {
            opened.prepend(placed(f, "r", "openpli/terrestrial.xml", QString("terrestrial-%1.xml").arg(i)));
            f.assembly().files().openByExtension(opened.first());
        }
        QCOMPARE(recentOf(w)->paths(), opened.mid(0, 8));
        QCOMPARE(recentNames(w).first(), QString("terrestrial-9.xml"));
        QCOMPARE(recentNames(w).last(), QString("terrestrial-2.xml"));
        // The items stand in the file group, under Open and Save.
        QWidget* body = navBarOf(w)->groupBody("grFile");
        for (QPushButton* item : recentOf(w)->items())
            QVERIFY(body->isAncestorOf(item));
        QCOMPARE(recentOf(w)->items().at(2)->toolTip(), QDir::toNativeSeparators(opened[2]));

        // A click on the third opens it and brings it to the top.
        const QString cables = placed(f, "r", "openpli/cables.xml", "cables.xml");
        f.assembly().files().openByExtension(cables);
        QCOMPARE(f.document().currentKind(), Kind::Cable);
        recentOf(w)->items().at(3)->click();
        QCOMPARE(f.document().currentKind(), Kind::Terrestrial);
        QCOMPARE(QString::fromStdString(f.document().state(Kind::Terrestrial).path), opened[2]);
        QCOMPARE(recentOf(w)->paths().first(), opened[2]);
        QCOMPARE(recentOf(w)->paths().count(opened[2]), 1);
        QCOMPARE(recentOf(w)->paths().size(), 8);
        // A file that cannot be opened does not join the list.
        f.assembly().files().openByExtension(f.writeScratch("r/broken.xml", "no xml"));
        QVERIFY(!recentOf(w)->paths().contains(f.scratch("r/broken.xml")));
        const QStringList before = recentOf(w)->paths();

        f.restart();
        QCOMPARE(recentOf(f.window())->paths(), before);
    }

    // Files of one name are told apart by as much of their folders as differs; a long folder is
    // shortened in the middle, the file name kept whole.
    void recentFilesOfOneNameShowTheirFolders() {
        StartedEditor f;
        MainWindow& w = f.window();
        const char* const folders[] = {"old", "new", "a/x", "b/x", "a-very-long-folder-name-here"};
        for (const char* folder : folders)
            f.assembly().files().openByExtension(
                placed(f, folder, "openpli/satellites.xml", "satellites.xml"));
        f.assembly().files().openByExtension(placed(f, "old", "openpli/cables.xml", "cables.xml"));
        QCOMPARE(recentNames(w),
                 (QStringList{"cables.xml", "a-very…here/satellites.xml", "b/x/satellites.xml",
                              "a/x/satellites.xml", "new/satellites.xml", "old/satellites.xml"}));
        // Once the others are gone, the name alone is enough again.
        for (const char* folder : {"new", "a/x", "b/x", "a-very-long-folder-name-here"})
            recentOf(w)->remove(f.scratch(QString(folder) + "/satellites.xml"));
        QCOMPARE(recentNames(w), (QStringList{"cables.xml", "satellites.xml"}));
    }

    // Two editors running at once: each adds to the list the other wrote instead of replacing it.
    void twoRunningEditorsAddToOneList() {
        StartedEditor f;
        MainWindow& w = f.window();
        const QString mine = placed(f, "two", "openpli/cables.xml", "cables.xml");
        const QString theirs = placed(f, "two", "openpli/atsc.xml", "atsc.xml");
        const QString next = placed(f, "two", "openpli/terrestrial.xml", "terrestrial.xml");
        f.assembly().files().openByExtension(mine);
        {
            // What the other editor writes when it opens a file of its own.
            Settings other((QDir(f.home()).filePath("Velmora.ini")).toStdString());
            other.writeString(ini::kRecentFiles, "File1", theirs.toStdString());
            other.writeString(ini::kRecentFiles, "File2", mine.toStdString());
        }
        f.assembly().files().openByExtension(next);
        QCOMPARE(recentOf(w)->paths(), (QStringList{next, theirs, mine}));
        f.restart();
        QCOMPARE(recentOf(f.window())->paths(), (QStringList{next, theirs, mine}));
    }

    // A recent file that was removed meanwhile is said so and leaves the list; nothing else changes.
    void aVanishedRecentFileLeavesTheList() {
        StartedEditor f;
        MainWindow& w = f.window();
        const QString gone = placed(f, "v", "openpli/cables.xml", "cables.xml");
        const QString kept = placed(f, "v", "openpli/atsc.xml", "atsc.xml");
        f.assembly().files().openByExtension(gone);
        f.assembly().files().openByExtension(kept);
        QVERIFY(QFile::remove(gone));
        f.ui.clear();
        recentOf(w)->items().at(1)->click();
        QCOMPARE(f.ui.texts(Shown::Error),
                 QStringList{msg(Msg::msgErrRecentGone).arg(QDir::toNativeSeparators(gone))});
        QCOMPARE(recentOf(w)->paths(), QStringList{kept});
        QCOMPARE(f.document().currentKind(), Kind::Atsc);
    }

    // What took the place of a recent file is named: a pipe, or a link that leads round.
    void aRecentFileReplacedByAPipeOrALoopIsNamed_data() {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("message");
        QTest::newRow("pipe") << QString("fifo") << int(Msg::msgErrRecentSpecial);
        QTest::newRow("link loop") << QString("loop") << int(Msg::msgErrRecentLoop);
    }

    void aRecentFileReplacedByAPipeOrALoopIsNamed() {
        QFETCH(QString, replacement);
        QFETCH(int, message);
        StartedEditor f;
        MainWindow& w = f.window();
        const QString path = placed(f, "s", "openpli/cables.xml", "cables.xml");
        f.assembly().files().openByExtension(path);
        QVERIFY(QFile::remove(path));
        const QByteArray local = QFile::encodeName(path);
        if (replacement == "fifo") {
            QCOMPARE(mkfifo(local.constData(), 0600), 0);
        } else {
            const QByteArray other = local + ".other";
            QCOMPARE(::symlink(other.constData(), local.constData()), 0);
            QCOMPARE(::symlink(local.constData(), other.constData()), 0);
        }
        f.ui.clear();
        recentOf(w)->items().at(0)->click();
        QCOMPARE(f.ui.texts(Shown::Error),
                 QStringList{msg(static_cast<Msg>(message)).arg(QDir::toNativeSeparators(path))});
        QVERIFY(recentOf(w)->paths().isEmpty());
    }
};

QTEST_MAIN(WindowFilesTest)
#include "WindowFilesTest.moc"
