// "Compare with the receiver's file": a download that only compares, against the test receiver.
#include "MarkEdited.h"
#include "ReceiverWindow.h"
#include "document/CompareSession.h"
#include "document/Document.h"
#include "ui/compare/CompareCommands.h"
#include "ui/compare/CompareWindow.h"
#include "ui/editor/NavBar.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace velmora;
using test::ReceiverWindow;

class CompareReceiverTest : public QObject {
    Q_OBJECT

private slots:
    void theReceiversFileIsComparedAndTheDocumentStaysAsItWas() {
        ReceiverWindow r;
        // The receiver holds a list of one satellite of its own.
        test::writeFile(r.root / "etc/tuxbox/satellites.xml",
                        "<?xml version=\"1.0\"?>\n<satellites>\n<sat name=\"Receiver Sat\" flags=\"0\" "
                        "position=\"777\">\n<transponder frequency=\"11000000\" symbol_rate=\"27500000\" "
                        "polarization=\"0\"/>\n</sat>\n</satellites>\n");
        test::FtpServer ftp(r.root);
        MainWindow& w = r.start(ftp.port(), r.closed.port());
        r.assembly().files().openByExtension(
            QString::fromStdString((test::receiverData() / "satellites.xml").string()));
        // Mine holds unsaved changes (of its intro comment): no question may come for them.
        const size_t entries = r.assembly().document().tables().data(Kind::Satellite).entries.size();
        QVERIFY(entries > 0);
        test::markEdited(r.assembly().document(), Kind::Satellite);
        const size_t steps = r.assembly().document().history().undoCount(Kind::Satellite);

        test::navBarOf(w)->item("itCompare")->click();
        CompareWindow& view = r.assembly().compare().view();
        QVERIFY(r.clickAndFinish(view.findChild<QPushButton*>("btnCmpReceiver")));

        QVERIFY(r.editor.ui.unexpected.isEmpty());
        QCOMPARE(r.editor.ui.messages(), QStringList());
        QVERIFY(view.session() != nullptr);
        QCOMPARE(QString::fromStdString(view.session()->theirsName()), QString("the receiver's file"));
        QVERIFY(view.findChild<QLabel*>("lblCmpSides")->text().contains("the receiver's file"));
        // The document is the user's still: same rows, still changed, no step added.
        const Document& document = r.assembly().document();
        QVERIFY(document.isChanged(Kind::Satellite));
        QCOMPARE(document.tables().data(Kind::Satellite).entries.size(), entries);
        QCOMPARE(document.history().undoCount(Kind::Satellite), steps);
        // Theirs is the receiver's list: its satellite is new, every one of mine is not in it.
        const ComparisonSummary& s = view.session()->comparison().summary;
        QCOMPARE(s.entriesAdded, size_t(1));
        QCOMPARE(s.entriesRemoved, entries);
    }
};

QTEST_MAIN(CompareReceiverTest)
#include "CompareReceiverTest.moc"
