/*
 * Builds the page where the user enters how a receiver is reached, picks one of four tuning files,
 * starts or stops a transfer and reads its log. The constructor creates the widgets;
 * setConnectionValues fills the fields and connectionValues reads them back, both working from
 * m_loaded. The page transfers nothing itself: ReceiverTransfers connects to its buttons, locks it
 * through setTransferRunning, and feeds it log lines and byte counts. m_running is the shared
 * state that decides whether the satellites path may be edited and whether progress reports are
 * drawn. Button ids carry meaning throughout, so the order of the name arrays must not change
 * alone.
 */
#include "ui/receiver/ReceiverPage.h"
#include "ui/editor/TextColors.h"
#include "ui/editor/UiText.h"

#include "base/SafeFile.h"
#include "lang/Catalogue.h"
#include "receiver/ConnectionSettings.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/Interaction.h"

#include <QAbstractTextDocumentLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace velmora {
namespace {

// Sets an object name but no visible text, so a label made here is blank until a text is given to
// it.
QLabel* label(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit* edit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A short caption still gives a button 110 pixels wide; no maximum is set, so a longer caption can
// widen it.
QPushButton* button(const char* name, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(110);
    return b;
}

} // namespace

// The page keeps a reference to ui, not a copy, so ui has to outlive the page. The member pointers
// have no defaults in the class and get their widgets here, before a slot or another method uses
// them.
ReceiverPage::ReceiverPage(Interaction& ui, QWidget* parent) : QWidget(parent), m_ui(ui) {
    setObjectName(QStringLiteral("tsReceiver"));

    // ---- connection -------------------------------------------------------------------------
    auto* connection = new QWidget(this);
    auto* form = new QGridLayout(connection);
    QLabel* title = label("lbRecConPanel", connection);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // A 10 point font becomes 12 points. The same font serves the log's title further down, so
    // both headings match.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);
    form->addWidget(title, 0, 0, 1, 2);

    m_ip = edit("txIP", connection);
    m_user = edit("txUser", connection);
    m_pass = edit("txPass", connection);
    m_pass->setEchoMode(QLineEdit::Password);
    m_pathSatellites = edit("txPathSatellites", connection);
    m_pathSettings = edit("txPathSettings", connection);
    m_savePass = new QCheckBox(connection);
    m_savePass->setObjectName(QStringLiteral("CheckBoxPass"));

    // Row 0 holds the title. addRow captures the counter by reference, so rows added through it
    // and rows placed by hand with row++ share one sequence and cannot land on each other.
    int row = 1;
    auto addRow = [&](const char* labelName, QWidget* field) {
        QLabel* l = label(labelName, connection);
        // The buddy gets the focus when the user presses the label's mnemonic key.
        l->setBuddy(field);
        form->addWidget(l, row, 0, Qt::AlignRight);
        form->addWidget(field, row, 1);
        ++row;
    };
    addRow("lbIP", m_ip);
    addRow("lbUsername", m_user);
    addRow("lbPass", m_pass);
    form->addWidget(m_savePass, row++, 1);
    // Automatic: the folder the receiver reads; the path is the fixed folder for when it is off.
    m_autoFolder = new QCheckBox(connection);
    m_autoFolder->setObjectName(QStringLiteral("chbAutoFolder"));
    // Checked before toggled is connected, so the handler below does not run for it; the path
    // field is therefore disabled by hand on the next line.
    m_autoFolder->setChecked(true);
    m_pathSatellites->setEnabled(false);
    // The path is editable when the folder is not automatic and no transfer runs. Reading
    // m_running at the moment of the change keeps the field locked if the box is switched by code
    // during a transfer.
    connect(m_autoFolder, &QCheckBox::toggled, this,
            [this](bool automatic) { m_pathSatellites->setEnabled(!automatic && !m_running); });
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_autoFolder);
    folderRow->addWidget(m_pathSatellites, 1);
    {
        QLabel* l = label("lbXml", connection);
        l->setBuddy(m_pathSatellites);
        form->addWidget(l, row, 0, Qt::AlignRight);
        form->addLayout(folderRow, row++, 1);
    }
    addRow("lbSettings", m_pathSettings);

    // How the receiver is reached: FTP with Telnet, or SSH on its port.
    m_transportChoice = new QWidget(connection);
    auto* transportRow = new QHBoxLayout(m_transportChoice);
    transportRow->setContentsMargins(0, 0, 0, 0);
    // Id 0 is FTP with Telnet and id 1 is SSH; connectionValues and setConnectionValues translate
    // by these numbers. The group is exclusive, so checking one button unchecks the other.
    m_transports = new QButtonGroup(this);
    const char* transportNames[] = {"rbTransportFtp", "rbTransportSsh"};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(m_transportChoice);
        radio->setObjectName(QString::fromLatin1(transportNames[i]));
        m_transports->addButton(radio, i);
        transportRow->addWidget(radio);
    }
    m_transports->button(0)->setChecked(true);
    QLabel* sshPortLabel = label("lbSshPort", m_transportChoice);
    m_sshPort = edit("txSshPort", m_transportChoice);
    // The validator still lets an empty box stand as an unfinished entry, which is why
    // connectionValues checks the range again.
    m_sshPort->setValidator(new QIntValidator(1, 65535, m_sshPort));
    m_sshPort->setMaximumWidth(70);
    sshPortLabel->setBuddy(m_sshPort);
    transportRow->addStretch(1);
    transportRow->addWidget(sshPortLabel);
    transportRow->addWidget(m_sshPort);
    addRow("lbTransport", m_transportChoice);

    // What follows the store: the four restart modes, and the web interface's port for a reload.
    m_restartChoice = new QWidget(connection);
    auto* restartGrid = new QGridLayout(m_restartChoice);
    restartGrid->setContentsMargins(0, 0, 0, 0);
    restartGrid->setVerticalSpacing(2);
    m_restarts = new QButtonGroup(this);
    // The position in this array becomes the button's id, and connectionValues casts that id to
    // RestartMode. The names must therefore stay in the order of the enum's values.
    const char* restartNames[] = {"rbRestartReboot", "rbRestartSoftware", "rbRestartReload", "rbRestartNone"};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(m_restartChoice);
        radio->setObjectName(QString::fromLatin1(restartNames[i]));
        m_restarts->addButton(radio, i);
        // Ids 0 and 1 fill the first row, 2 and 3 the second: id 2 goes to row 2 / 2 = 1, column 2
        // % 2 = 0.
        restartGrid->addWidget(radio, i / 2, i % 2);
    }
    m_restarts->button(0)->setChecked(true);
    QLabel* webPortLabel = label("lbWebPort", m_restartChoice);
    m_webPort = edit("txWebPort", m_restartChoice);
    m_webPort->setValidator(new QIntValidator(1, 65535, m_webPort));
    m_webPort->setMaximumWidth(70);
    webPortLabel->setBuddy(m_webPort);
    // Grid row 1 is the row of the reload button (id 2), the mode that needs this port.
    restartGrid->addWidget(webPortLabel, 1, 2, Qt::AlignRight);
    restartGrid->addWidget(m_webPort, 1, 3);
    restartGrid->setColumnStretch(2, 1);
    addRow("lbRestart", m_restartChoice);

    m_fileChoice = new QGroupBox(connection);
    m_fileChoice->setObjectName(QStringLiteral("rgSelFile"));
    // Two columns: the page keeps its height for the connection choices above.
    auto* choices = new QGridLayout(m_fileChoice);
    m_files = new QButtonGroup(this);
    const char* files[] = {"atsc.xml", "cables.xml", "satellites.xml", "terrestrial.xml"};
    for (int i = 0; i < 4; ++i) {
        // The items are file names and stay as they are in every language.
        auto* radio = new QRadioButton(QString::fromLatin1(files[i]), m_fileChoice);
        radio->setObjectName(QStringLiteral("rgSelFileItem%1").arg(i));
        m_files->addButton(radio, i);
        choices->addWidget(radio, i / 2, i % 2);
    }
    m_files->button(2)->setChecked(true);
    // idClicked reports a user's click and not setChecked, so setSelectedFile can change the
    // choice without sending fileChosen back to its caller.
    connect(m_files, &QButtonGroup::idClicked, this, &ReceiverPage::fileChosen);
    form->addWidget(m_fileChoice, row++, 1);

    auto* transfers = new QHBoxLayout;
    m_download = button("btnRecDownload", connection);
    m_upload = button("btnUpload", connection);
    m_stop = button("btnStop", connection);
    m_stop->setEnabled(false);
    transfers->addWidget(m_download);
    transfers->addWidget(m_upload);
    transfers->addWidget(m_stop);
    transfers->addStretch(1);
    form->addLayout(transfers, row++, 1);
    // Bytes of the file on its way; busy while the receiver is being talked to without a file.
    m_progress = new QProgressBar(connection);
    m_progress->setObjectName(QStringLiteral("pbTransfer"));
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    // Shown only while a transfer runs (an empty bar looks like one more text box); its room stays,
    // so nothing moves when it comes and goes.
    QSizePolicy keepRoom = m_progress->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keepRoom);
    m_progress->hide();
    form->addWidget(m_progress, row++, 1);
    // After the last row++ the counter names the first unused row. Giving that row the stretch
    // collects spare height below the progress bar and keeps the fields together at the top.
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);

    // ---- connection log ---------------------------------------------------------------------
    auto* logArea = new QWidget(this);
    auto* logLayout = new QGridLayout(logArea);
    QLabel* logTitle = label("lbConnectionLog", logArea);
    logTitle->setFont(titleFont);
    logLayout->addWidget(logTitle, 0, 0, 1, 3);
    m_log = new QPlainTextEdit(logArea);
    m_log->setObjectName(QStringLiteral("rchConLog"));
    // Long lines (a path, the receiver's reply) wrap instead of running off the right edge.
    m_log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A long path may hold no blank to break at, so a break inside a word is allowed as well.
    m_log->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_log->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With the bar shown from the start, the width for the text does not shrink, and the lines do
    // not wrap anew, once the log outgrows its box.
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont logFont(QStringLiteral("Tahoma"));
    logFont.setPixelSize(13);
    m_log->setFont(logFont);
    followPalette(m_log, [log = m_log] {
        QPalette logPalette = log->palette();
        // The base goes in before the text colour is worked out, because accentTextOn is handed
        // this palette; in the other order it would get the old base.
        logPalette.setColor(QPalette::Base, QGuiApplication::palette().color(QPalette::ToolTipBase));
        logPalette.setColor(QPalette::Text, accentTextOn(logPalette, QPalette::Base));
        log->setPalette(logPalette);
    });
    logLayout->addWidget(m_log, 1, 0, 1, 3);
    m_logSave = button("btnLogSave", logArea);
    m_logClear = button("btnLogClear", logArea);
    logLayout->addWidget(m_logSave, 2, 0);
    logLayout->addWidget(m_logClear, 2, 1);
    // Column 2 holds no button and takes the spare width, so the two log buttons stay at the left.
    logLayout->setColumnStretch(2, 1);
    connect(m_logSave, &QPushButton::clicked, this, guarded(m_ui, [this] { saveLog(); }));
    connect(m_logClear, &QPushButton::clicked, this, guarded(m_ui, [this] { clearLog(); }));

    // ---- notice -----------------------------------------------------------------------------
    m_notice = new QTextEdit(this);
    m_notice->setObjectName(QStringLiteral("rchNotice"));
    m_notice->setReadOnly(true);
    m_notice->setFrameShape(QFrame::NoFrame);
    m_notice->setAcceptRichText(false);
    // No scroll bar is needed, as the height follows the text through the connection below.
    m_notice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont noticeFont(QStringLiteral("Times New Roman"));
    noticeFont.setPixelSize(19);
    m_notice->setFont(noticeFont);
    followPalette(m_notice, [this] {
        QPalette noticePalette = m_notice->palette();
        noticePalette.setColor(QPalette::Base, QGuiApplication::palette().color(QPalette::Window));
        noticePalette.setColor(QPalette::Text, accentTextOn(noticePalette, QPalette::Base));
        m_notice->setPalette(noticePalette);
    });
    // A first height until the document reports its own size: a line spacing of 22 pixels gives 22
    // * 6 + 12 = 144.
    m_notice->setFixedHeight(QFontMetrics(noticeFont).lineSpacing() * 6 + 12);
    // A narrower window wraps the notice onto more lines: the box grows with it instead of cutting
    // off its first line.
    connect(m_notice->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) {
                // Rounded up so that a fraction of a pixel cuts nothing off: 110.4 becomes 111.
                // The width is left alone, so the new height does not wrap the text again and set
                // off another round.
                m_notice->setFixedHeight(static_cast<int>(std::ceil(size.height())) +
                                         2 * m_notice->frameWidth());
            });

    auto* top = new QHBoxLayout;
    // Spare width is shared 2 to 3 between the connection fields and the log; the notice below has
    // no stretch, so extra height goes to this upper part.
    top->addWidget(connection, 2);
    top->addWidget(logArea, 3);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top, 1);
    page->addWidget(m_notice);
}

ConnectionSettings ReceiverPage::connectionValues() const {
    // The copy also supplies the fallback for the ports. Reading does not update m_loaded: with 22
    // loaded, typing 2222 and then emptying the box yields 22 again.
    ConnectionSettings v = m_loaded;
    v.ip = m_ip->text().toStdString();
    v.user = m_user->text().toStdString();
    v.pass = m_pass->text().toStdString();
    v.pathSatellites = m_pathSatellites->text().toStdString();
    v.pathSettings = m_pathSettings->text().toStdString();
    v.savePass = m_savePass->isChecked();
    v.automaticFolder = m_autoFolder->isChecked();
    v.transport = m_transports->checkedId() == 1 ? TransportKind::Ssh : TransportKind::FtpTelnet;
    // checkedId is -1 when no button is checked; max turns that into 0, the first mode, before the
    // cast.
    v.restart = static_cast<RestartMode>(std::max(0, m_restarts->checkedId()));
    // A port box left empty or out of range keeps the value it had.
    bool ok = false;
    // An empty box fails the conversion, while 70000 converts but fails the range test; both leave
    // v.sshPort as copied from m_loaded.
    if (const int port = m_sshPort->text().toInt(&ok); ok && port >= 1 && port <= 65535)
        v.sshPort = port;
    if (const int port = m_webPort->text().toInt(&ok); ok && port >= 1 && port <= 65535)
        v.webPort = port;
    return v;
}

void ReceiverPage::setConnectionValues(const ConnectionSettings& values) {
    // Kept whole, since connectionValues starts from this copy.
    m_loaded = values;
    m_ip->setText(fromStd(values.ip));
    m_user->setText(fromStd(values.user));
    m_pass->setText(fromStd(values.pass));
    m_pathSatellites->setText(fromStd(values.pathSatellites));
    m_pathSettings->setText(fromStd(values.pathSettings));
    m_savePass->setChecked(values.savePass);
    m_autoFolder->setChecked(values.automaticFolder);
    // toggled fires on a change alone, so the field's state is also set here for the case where
    // the box already had the wanted value.
    m_pathSatellites->setEnabled(!values.automaticFolder && !m_running);
    m_transports->button(values.transport == TransportKind::Ssh ? 1 : 0)->setChecked(true);
    // The reverse of the cast in connectionValues: the mode's number is the button's id, so a new
    // mode needs a button of its own.
    m_restarts->button(static_cast<int>(values.restart))->setChecked(true);
    m_sshPort->setText(QString::number(values.sshPort));
    m_webPort->setText(QString::number(values.webPort));
}

int ReceiverPage::selectedFile() const {
    return m_files->checkedId();
}

void ReceiverPage::setSelectedFile(int index) {
    // An index without a button gives null, and the present choice stays.
    if (QAbstractButton* b = m_files->button(index))
        b->setChecked(true);
}

void ReceiverPage::clearLog() {
    m_log->clear();
}

void ReceiverPage::appendLine(const QString& line) {
    // A text with line breaks in it becomes several lines, and logLines returns them separately.
    m_log->appendPlainText(line);
}

QString ReceiverPage::datedLine(const QString& text, const QDateTime& when) {
    const QLocale locale = QLocale::system();
    // The long time format of some systems names the time zone; the log line keeps to the clock.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // A format such as "HH:mm:ss t" is left with a blank at its end, which trimmed() removes
    // below.
    timeFormat.remove(u't');
    // Texts that end in a full stop ("FTP connection to receiver failed.") get a blank before the
    // date, like all the others already bring.
    const QString separator = text.isEmpty() || text.back().isSpace() ? QString() : QStringLiteral(" ");
    // "Done." gets a blank before the date, "Done " gets no second one, and an empty text yields a
    // line that begins with the date.
    return text + separator + locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), timeFormat.trimmed());
}

// Stamps the moment of this call. Where the line was said earlier, on another thread, the caller
// passes that moment to datedLine instead, as the transfer's log hook does.
void ReceiverPage::appendDatedLine(const QString& text) {
    appendLine(datedLine(text, QDateTime::currentDateTime()));
}

QStringList ReceiverPage::logLines() const {
    const QString text = m_log->toPlainText();
    // Splitting an empty text would give a list with one empty string; the test makes an empty log
    // an empty list, which saveLog relies on.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void ReceiverPage::setNotice(const QString& title, const QString& upload, const QString& settings) {
    m_notice->clear();
    for (const QString& line : {title, QString(), upload, QString(), settings}) {
        m_notice->append(line);
        // Alignment belongs to a paragraph, so it is set after each append and not once for the
        // whole box.
        m_notice->setAlignment(Qt::AlignHCenter);
    }
}

QString ReceiverPage::noticeText() const {
    return m_notice->toPlainText();
}

void ReceiverPage::setTransferButtonsEnabled(bool enabled) {
    // Stop is left out because its state is the opposite of theirs; setTransferRunning handles it.
    for (QPushButton* b : {m_download, m_upload, m_logSave, m_logClear})
        b->setEnabled(enabled);
}

void ReceiverPage::setTransferRunning(bool running) {
    // Set before the widgets change, because the handler of the automatic box and showProgress
    // both read it.
    m_running = running;
    setTransferButtonsEnabled(!running);
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_ip, m_user, m_pass, m_pathSettings, m_savePass, m_fileChoice,
                                         m_autoFolder, m_transportChoice, m_restartChoice})
        field->setEnabled(!running);
    // Kept out of the list above because it has a second condition: there, the end of a transfer
    // would free the field even with the automatic folder switched on.
    m_pathSatellites->setEnabled(!running && !m_autoFolder->isChecked());
    // ReceiverTransfers::stop disables the button after one click, so each new transfer has to
    // enable it again.
    m_stop->setEnabled(running);
    // Busy until the first bytes move; empty again at the end.
    m_progress->setRange(0, running ? 0 : 1000);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    // Drops the size text that showProgress stored as the format, so the next transfer does not
    // begin with the last file's numbers.
    m_progress->resetFormat();
    m_progress->setVisible(running);
}

void ReceiverPage::showProgress(quint64 done, quint64 total) {
    // A report that comes in while no transfer runs is dropped, and the bar keeps its empty state.
    if (!m_running)
        return;
    const QLocale locale = QLocale::system();
    const auto size = [&locale](quint64 bytes) {
        // One decimal and units of 1024 bytes, in the system's number format: 1536 bytes are one
        // and a half kilobytes.
        return locale.formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeTraditionalFormat);
    };
    if (total == 0) {
        // The size is not known: the bar stays busy and says how much has come so far.
        m_progress->setRange(0, 0);
        m_progress->setFormat(size(done));
    } else {
        // Per mille, so that no file size runs past the bar's int.
        m_progress->setRange(0, 1000);
        // 512000 of 2048000 bytes gives 250. The smaller of both numbers is used, so a count
        // beyond the stated size stops at 1000, and the product is formed in 64 bits before the
        // division brings it into int range.
        m_progress->setValue(static_cast<int>(std::min<quint64>(done, total) * 1000 / total));
        m_progress->setFormat(size(std::min(done, total)) + QStringLiteral(" / ") + size(total));
    }
    m_progress->setTextVisible(true);
}

// Writes the log as shown, one line each with a line break after the last too: "a" and "b" become
// "a\nb\n". An exception from the write leaves this method, so a caller other than the guarded
// button has to deal with it.
void ReceiverPage::saveLog() {
    const QStringList lines = logLines();
    if (lines.isEmpty()) {
        m_ui.information(fromStd(text(Msg::msgLogEmpty)));
        return;
    }
    const QString path =
        m_ui.saveFile(fromStd(text(Msg::dlgSaveLogTitle)), fromStd(text(Msg::dlgSaveLogFilter)),
                      QStringLiteral("VelmoraLog"), QStringLiteral("txt"));
    // No path means no file was chosen, and the command ends without a message.
    if (path.isEmpty())
        return;
    // Begun after the dialog has returned, and held until the method is left, whether by a
    // finished write or by an exception.
    Interaction::Wait wait(m_ui);
    // A failed write throws; the command boundary shows why.
    writeFileAtomically(path.toStdString(), (lines.join(u'\n') + u'\n').toStdString());
}

} // namespace velmora
