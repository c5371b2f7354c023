// The window's command line: --help and --version are answered without a window (and without a
// display), a wrong command line is refused before a window opens.
#include "base/BuildConfig.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

namespace {

// A status of -1 marks a run that gave no exit code of its own, so it can match none of the codes
// the tests expect.
struct Run {
    int status = -1;
    QString out, err;
};

// With a shell script given, sh gets the program's path as $0 and the arguments as "$@", so the
// script can redirect a stream and still start the same command.
Run runEditor(const QStringList& args, bool display, const QString& shell = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both display variables go in either case: the outcome must not depend on the desktop session
    // the tests run in.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    if (display)
        env.insert("QT_QPA_PLATFORM", "offscreen");
    else
        env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    if (shell.isEmpty())
        p.start(VELMORA_EDITOR, args);
    else
        p.start("/bin/sh", QStringList{"-c", shell, VELMORA_EDITOR} + args);
    // A window that opened by mistake would wait for the user, so the run is ended after 30
    // seconds.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // After a crash the exit code means nothing, hence -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void helpAndVersionNeedNoWindow_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("firstLine");
        const QString usage = "Usage: velmora [options] [FILE]";
        const QString version = QStringLiteral("velmora ") + VELMORA_VERSION;
        QTest::newRow("-h") << "-h" << usage;
        QTest::newRow("--help") << "--help" << usage;
        QTest::newRow("-v") << "-v" << version;
        QTest::newRow("--version") << "--version" << version;
    }
    void helpAndVersionNeedNoWindow() {
        QFETCH(QString, option);
        QFETCH(QString, firstLine);
        // No display and no platform: a window could not even start.
        const Run run = runEditor({option}, false);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out.section('\n', 0, 0), firstLine);
        QCOMPARE(run.err, QString());
        // Both spellings of help contain an h, "-v" and "--version" do not.
        if (option.contains('h'))
            QVERIFY(run.out.contains("  -v, --version") && run.out.contains("$XDG_STATE_HOME/velmora"));
    }

    void aWrongCommandLineIsRefusedWithoutAWindow_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "velmora: Unknown option 'bogus'.";
        QTest::newRow("two files") << QStringList{"a.xml", "b.xml"} << "velmora: extra operand 'b.xml'";
    }
    void aWrongCommandLineIsRefusedWithoutAWindow() {
        QFETCH(QStringList, args);
        QFETCH(QString, firstLine);
        // The offscreen platform would let a window open, so the refusal cannot come from a
        // missing display.
        const Run run = runEditor(args, true);
        QCOMPARE(run.status, 2);
        const QStringList lines = run.err.split('\n');
        QVERIFY2(lines.contains(firstLine), qPrintable(run.err));
        QVERIFY2(lines.contains("Try 'velmora --help' for more information."), qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }

    void aFailedWriteOfTheAnswerFails() {
        // Every write to /dev/full fails with "No space left on device". Only standard output goes
        // there, so the message can still be read from standard error; exec makes the status the
        // program's own.
        const Run run = runEditor({"--version"}, false, "exec \"$0\" \"$@\" >/dev/full");
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, QString("velmora: write error: No space left on device\n"));
    }
};

// The test process makes no window itself, so it runs without a display too.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
