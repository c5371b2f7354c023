#include "ui/receiver/KeychainSecretStore.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

// The desktop's secret store as the program uses it, on a machine that has none: every call
// fails, and the secret is not kept anywhere else either (no plain-text fallback file).
class KeychainSecretStoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // Cut every way to a session bus, and let every per-user folder point into the test's.
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
            qunsetenv(name);
        const QByteArray home = QFile::encodeName(m_home.path());
        qputenv("HOME", home);
        qputenv("XDG_RUNTIME_DIR", home);
        qputenv("XDG_CONFIG_HOME", home + "/config");
        qputenv("XDG_DATA_HOME", home + "/data");
    }

    void withoutAStoreNothingIsKept() {
        KeychainSecretStore store(QStringLiteral("VelmoraTest"));
        QVERIFY(!store.set("receiver-password", "Not-Kept-7"));
        QCOMPARE(store.get("receiver-password"), std::optional<std::string>());
        QVERIFY(!store.remove("receiver-password"));
        QDirIterator it(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("Not-Kept-7"), qPrintable(file.fileName()));
        }
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(KeychainSecretStoreTest)
#include "KeychainSecretStoreTest.moc"
