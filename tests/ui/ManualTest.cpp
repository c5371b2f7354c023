// The user manuals as built: one PDF per language in Doc/ beside the program, readable by the
// documentation window's PDF engine, with the title, chapters and bookmarks of its own language,
// and opened by the documentation window in each language without the missing-manual message.
#include "EditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfView>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using velmora::test::EditorFixture;

namespace {

const QString kManualDir = QStringLiteral(VELMORA_MANUAL_DIR);
const QString kManualSources = QStringLiteral(VELMORA_MANUAL_SOURCES);

// The text of every page, with line breaks and hyphenation folded into single blanks.
QString allText(QPdfDocument& pdf) {
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
        text += pdf.getAllText(page).text() + QLatin1Char(' ');
    return text.simplified();
}

// The "Title:" header line and the chapter headings ("## ") of a manual's source.
struct Source {
    QString title;
    QStringList chapters;
};

Source readSource(const QString& code) {
    QFile file(kManualSources + QLatin1Char('/') + code + QStringLiteral(".md"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    Source source;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Title:")))
            source.title = line.mid(6).trimmed();
        else if (line.startsWith(QStringLiteral("## ")))
            source.chapters << line.mid(3).trimmed();
    }
    return source;
}

QStringList topLevelBookmarks(QPdfBookmarkModel& model) {
    QStringList titles;
    for (int row = 0; row < model.rowCount(); ++row)
        titles << model.index(row, 0).data(int(QPdfBookmarkModel::Role::Title)).toString().simplified();
    return titles;
}

} // namespace

class ManualTest : public QObject {
    Q_OBJECT

private slots:
    void manualIsCompleteInItsLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("English") << "en"
                                 << "User Guide.pdf"
                                 << "User Guide"
                                 << QStringList{"Opening files", "Editing", "Receiver transfers",
                                                "The command-line tool", "Where files live"};
        QTest::newRow("Czech") << "cs"
                               << "Uživatelská příručka.pdf"
                               << "Uživatelská příručka"
                               << QStringList{"Otevírání souborů", "Úpravy", "Přenosy s přijímačem",
                                              "Nástroj pro příkazový řádek", "Kde jsou soubory"};
        QTest::newRow("German") << "de"
                                << "Benutzerhandbuch.pdf"
                                << "Benutzerhandbuch"
                                << QStringList{"Dateien öffnen", "Bearbeiten",
                                               "Übertragungen mit dem Empfänger",
                                               "Das Kommandozeilenwerkzeug", "Wo die Dateien liegen"};
        QTest::newRow("Russian") << "ru"
                                 << "Руководство пользователя.pdf"
                                 << "Руководство пользователя"
                                 << QStringList{"Открытие файлов", "Редактирование", "Обмен с ресивером",
                                                "Инструмент командной строки", "Где лежат файлы"};
        QTest::newRow("Serbian") << "sr"
                                 << "Korisničko Uputstvo.pdf"
                                 << "Korisničko uputstvo"
                                 << QStringList{"Otvaranje datoteka", "Uređivanje", "Razmena sa prijemnikom",
                                                "Alat za komandnu liniju", "Gde se nalaze datoteke"};
    }

    void manualIsCompleteInItsLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QStringList, headings);
        const QString path = kManualDir + QLatin1Char('/') + file;
        QVERIFY2(QFile::exists(path), qPrintable(path + " was not built"));

        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QVERIFY2(pdf.pageCount() >= 10, qPrintable(QString::number(pdf.pageCount())));
        QCOMPARE(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), title);

        const QString text = allText(pdf);
        // The title page comes first.
        QVERIFY2(pdf.getAllText(0).text().simplified().startsWith(title),
                 qPrintable(pdf.getAllText(0).text()));
        for (const QString& heading : headings)
            QVERIFY2(text.contains(heading), qPrintable(heading));

        // Every chapter of the source is a top-level bookmark, in order, and has sections below it.
        const Source source = readSource(code);
        QCOMPARE(source.title, title);
        QVERIFY(source.chapters.size() >= 10);
        QPdfBookmarkModel bookmarks;
        bookmarks.setDocument(&pdf);
        QCOMPARE(topLevelBookmarks(bookmarks), source.chapters);
        int sections = 0;
        for (int row = 0; row < bookmarks.rowCount(); ++row)
            sections += bookmarks.rowCount(bookmarks.index(row, 0));
        QVERIFY2(sections >= 10, qPrintable(QString::number(sections)));
        for (const QString& heading : headings)
            QVERIFY2(source.chapters.contains(heading), qPrintable(heading));

        // The table of contents gives page numbers: the last chapter stands on a later page than
        // the contents, with its number after it. The contents take the pages before the first
        // chapter's.
        QString contents = pdf.getAllText(1).text().simplified();
        const QRegularExpression firstEntry(QRegularExpression::escape(source.chapters.first()) +
                                            QStringLiteral("[ .]*(\\d+)"));
        const int firstPage = firstEntry.match(contents).captured(1).toInt();
        for (int p = 2; p < firstPage - 1 && p < pdf.pageCount(); ++p)
            contents += QLatin1Char(' ') + pdf.getAllText(p).text().simplified();
        const QRegularExpression lastEntry(QRegularExpression::escape(source.chapters.last()) +
                                           QStringLiteral("[ .]*(\\d+)"));
        const QRegularExpressionMatch match = lastEntry.match(contents);
        QVERIFY2(match.hasMatch(), qPrintable(contents));
        const int page = match.captured(1).toInt();
        QVERIFY(page > 2 && page <= pdf.pageCount());
        QVERIFY2(pdf.getAllText(page - 1).text().simplified().contains(source.chapters.last()),
                 qPrintable(pdf.getAllText(page - 1).text()));
    }

    // The Documentation item opens the built manual of the language chosen in the window.
    void documentationWindowShowsTheManualInEachLanguage_data() {
        QTest::addColumn<QString>("languageAction");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << "actLangEn"
                                 << "User Guide.pdf"
                                 << "User Guide";
        QTest::newRow("Czech") << "actLangCz"
                               << "Uživatelská příručka.pdf"
                               << "Uživatelská příručka";
        QTest::newRow("German") << "actLangDe"
                                << "Benutzerhandbuch.pdf"
                                << "Benutzerhandbuch";
        QTest::newRow("Russian") << "actLangRu"
                                 << "Руководство пользователя.pdf"
                                 << "Руководство пользователя";
        QTest::newRow("Serbian") << "actLangSrb"
                                 << "Korisničko Uputstvo.pdf"
                                 << "Korisničko uputstvo";
    }

    void documentationWindowShowsTheManualInEachLanguage() {
        QFETCH(QString, languageAction);
        QFETCH(QString, file);
        QFETCH(QString, title);
        EditorFixture f;
        QVERIFY(QDir(f.home()).mkdir(QStringLiteral("Doc")));
        QVERIFY(QFile::copy(kManualDir + QLatin1Char('/') + file, f.home() + QStringLiteral("/Doc/") + file));
        QWidget& w = f.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* language = w.findChild<QAction*>(languageAction);
        QVERIFY(language);
        language->trigger();

        int pages = -1;
        QString shownTitle;
        bool placeholderShown = true;
        QTimer::singleShot(0, &w, [&] {
            QTimer::singleShot(0, [&] {
                QWidget* manual = QApplication::activeModalWidget();
                if (!manual || manual->objectName() != QLatin1String("FDoc"))
                    return;
                // The document is loaded once the window is up; wait for it, then close.
                auto* view = manual->findChild<QPdfView*>(QStringLiteral("dxPDFViewer1"));
                QTRY_VERIFY_WITH_TIMEOUT(view && view->document() &&
                                             view->document()->status() != QPdfDocument::Status::Loading &&
                                             view->document()->status() != QPdfDocument::Status::Null,
                                         10000);
                pages = view->document()->pageCount();
                shownTitle = view->document()->metaData(QPdfDocument::MetaDataField::Title).toString();
                // The placeholder lies over the viewer while it has no pages.
                placeholderShown = false;
                for (QWidget* child : view->viewport()->findChildren<QWidget*>())
                    placeholderShown = placeholderShown || child->isVisible();
                manual->close();
            });
        });
        auto* doc = w.findChild<QAction*>(QStringLiteral("actShowDoc"));
        QVERIFY(doc);
        doc->trigger();
        QCOMPARE(f.ui.messages(), QStringList());
        QVERIFY2(pages >= 10, qPrintable(QString::number(pages)));
        QCOMPARE(shownTitle, title);
        QVERIFY(!placeholderShown);
        QVERIFY(f.close());
    }
};

QTEST_MAIN(ManualTest)
#include "ManualTest.moc"
