// Qt's own texts in the window's language: each language's catalogue, and Croatian's for Serbian,
// for which Qt has none.
#include "ui/lang/QtTranslations.h"
#include "lang/LanguageFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

namespace {

QString qtFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// A copy of Qt's catalogues of one language (the gathering qt_xx and the modules it names) in
// folder; the gathering one also as qt_<alias>.qm, which then loads the same modules.
bool copyCatalogue(const QString& language, const QString& folder, const QString& alias = {}) {
    const QDir qt(qtFolder());
    for (const QString& file : qt.entryList({QStringLiteral("qt*_%1.qm").arg(language)}))
        QFile::copy(qt.filePath(file), QDir(folder).filePath(file));
    const QString gathering = QStringLiteral("qt_%1.qm").arg(language);
    if (!alias.isEmpty())
        QFile::copy(qt.filePath(gathering), QDir(folder).filePath(QStringLiteral("qt_%1.qm").arg(alias)));
    return QFile::exists(QDir(folder).filePath(gathering));
}

QString cancelText() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

} // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void eachLanguageHasItsCatalogues() {
        QCOMPARE(QtTranslations::catalogueLanguages(kLangEnglish), QStringList());
        QCOMPARE(QtTranslations::catalogueLanguages(kLangCzech), QStringList{"cs"});
        QCOMPARE(QtTranslations::catalogueLanguages(kLangSerbian), (QStringList{"sr_Latn", "hr"}));
        QCOMPARE(QtTranslations::catalogueLanguages(99), QStringList());
    }

    // Serbian takes a Serbian catalogue in Latin script when there is one, else Croatian's.
    void serbianUsesCroatianUntilQtHasSerbian() {
        QTemporaryDir folder;
        if (!copyCatalogue("hr", folder.path()))
            QSKIP("Qt's Croatian catalogue is not installed (qt6-translations-l10n)");
        {
            QtTranslations texts(folder.path());
            QVERIFY(texts.apply(kLangSerbian));
            QCOMPARE(texts.installedName(), QString("qt_hr"));
            QCOMPARE(cancelText(), QString("Odustani"));
            QVERIFY(!texts.apply(kLangEnglish));
            QCOMPARE(texts.installedName(), QString());
            QCOMPARE(cancelText(), QString("Cancel"));
            // A language whose catalogue is missing keeps Qt's English.
            QVERIFY(!texts.apply(kLangGerman));
            QCOMPARE(cancelText(), QString("Cancel"));
        }
        copyCatalogue("cs", folder.path(), "sr_Latn"); // stands in for a Serbian one
        QtTranslations texts(folder.path());
        QVERIFY(texts.apply(kLangSerbian));
        QCOMPARE(texts.installedName(), QString("qt_sr_Latn"));
    }
};

QTEST_GUILESS_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
