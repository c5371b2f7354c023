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

QPushButton* button(const char* name, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(110);
    return b;
}

} // namespace

ReceiverPage::ReceiverPage(Interaction& ui, QWidget* parent) : QWidget(parent), m_ui(ui) {
    setObjectName(QStringLiteral("tsReceiver"));

    // ---- connection -------------------------------------------------------------------------
    auto* connection = new QWidget(this);
    auto* form = new QGridLayout(connection);
    QLabel* title = label("lbRecConPanel", connection);
    QFont titleFont = title->font();
    titleFont.setBold(true);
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

    int row = 1;
    auto addRow = [&](const char* labelName, QWidget* field) {
        QLabel* l = label(labelName, connection);
        l->setBuddy(field);
        form->addWidget(l, row, 0, Qt::AlignRight);
        form->addWidget(field, row, 1);
        ++row;
    };
    addRow("lbIP", m_ip);
    addRow("lbUsername", m_user);
    addRow("lbPass", m_pass);
    form->addWidget(m_savePass, row++, 1);
    addRow("lbXml", m_pathSatellites);
    addRow("lbSettings", m_pathSettings);

    m_fileChoice = new QGroupBox(connection);
    m_fileChoice->setObjectName(QStringLiteral("rgSelFile"));
    auto* choices = new QVBoxLayout(m_fileChoice);
    m_files = new QButtonGroup(this);
    const char* files[] = {"atsc.xml", "cables.xml", "satellites.xml", "terrestrial.xml"};
    for (int i = 0; i < 4; ++i) {
        // The items are file names and stay as they are in every language.
        auto* radio = new QRadioButton(QString::fromLatin1(files[i]), m_fileChoice);
        radio->setObjectName(QStringLiteral("rgSelFileItem%1").arg(i));
        m_files->addButton(radio, i);
        choices->addWidget(radio);
    }
    m_files->button(2)->setChecked(true);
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
    m_log->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_log->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont logFont(QStringLiteral("Tahoma"));
    logFont.setPixelSize(13);
    m_log->setFont(logFont);
    QPalette logPalette = m_log->palette();
    logPalette.setColor(QPalette::Base, logPalette.color(QPalette::ToolTipBase));
    logPalette.setColor(QPalette::Text, accentTextOn(logPalette, QPalette::Base));
    m_log->setPalette(logPalette);
    logLayout->addWidget(m_log, 1, 0, 1, 3);
    m_logSave = button("btnLogSave", logArea);
    m_logClear = button("btnLogClear", logArea);
    logLayout->addWidget(m_logSave, 2, 0);
    logLayout->addWidget(m_logClear, 2, 1);
    logLayout->setColumnStretch(2, 1);
    connect(m_logSave, &QPushButton::clicked, this, guarded(m_ui, [this] { saveLog(); }));
    connect(m_logClear, &QPushButton::clicked, this, guarded(m_ui, [this] { clearLog(); }));

    // ---- notice -----------------------------------------------------------------------------
    m_notice = new QTextEdit(this);
    m_notice->setObjectName(QStringLiteral("rchNotice"));
    m_notice->setReadOnly(true);
    m_notice->setFrameShape(QFrame::NoFrame);
    m_notice->setAcceptRichText(false);
    m_notice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont noticeFont(QStringLiteral("Times New Roman"));
    noticeFont.setPixelSize(19);
    m_notice->setFont(noticeFont);
    QPalette noticePalette = m_notice->palette();
    noticePalette.setColor(QPalette::Base, palette().color(QPalette::Window));
    noticePalette.setColor(QPalette::Text, accentTextOn(noticePalette, QPalette::Base));
    m_notice->setPalette(noticePalette);
    m_notice->setFixedHeight(QFontMetrics(noticeFont).lineSpacing() * 6 + 12);
    // A narrower window wraps the notice onto more lines: the box grows with it instead of cutting
    // off its first line.
    connect(m_notice->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) {
                m_notice->setFixedHeight(static_cast<int>(std::ceil(size.height())) +
                                         2 * m_notice->frameWidth());
            });

    auto* top = new QHBoxLayout;
    top->addWidget(connection, 2);
    top->addWidget(logArea, 3);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top, 1);
    page->addWidget(m_notice);
}

ConnectionSettings ReceiverPage::connectionValues() const {
    ConnectionSettings v = m_loaded;
    v.ip = m_ip->text().toStdString();
    v.user = m_user->text().toStdString();
    v.pass = m_pass->text().toStdString();
    v.pathSatellites = m_pathSatellites->text().toStdString();
    v.pathSettings = m_pathSettings->text().toStdString();
    v.savePass = m_savePass->isChecked();
    return v;
}

void ReceiverPage::setConnectionValues(const ConnectionSettings& values) {
    m_loaded = values;
    m_ip->setText(fromStd(values.ip));
    m_user->setText(fromStd(values.user));
    m_pass->setText(fromStd(values.pass));
    m_pathSatellites->setText(fromStd(values.pathSatellites));
    m_pathSettings->setText(fromStd(values.pathSettings));
    m_savePass->setChecked(values.savePass);
}

int ReceiverPage::selectedFile() const {
    return m_files->checkedId();
}

void ReceiverPage::setSelectedFile(int index) {
    if (QAbstractButton* b = m_files->button(index))
        b->setChecked(true);
}

void ReceiverPage::clearLog() {
    m_log->clear();
}

void ReceiverPage::appendLine(const QString& line) {
    m_log->appendPlainText(line);
}

QString ReceiverPage::datedLine(const QString& text, const QDateTime& when) {
    const QLocale locale = QLocale::system();
    // The long time format of some systems names the time zone; the log line keeps to the clock.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(u't');
    // Texts that end in a full stop ("FTP connection to receiver failed.") get a blank before the
    // date, like all the others already bring.
    const QString separator = text.isEmpty() || text.back().isSpace() ? QString() : QStringLiteral(" ");
    return text + separator + locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), timeFormat.trimmed());
}

void ReceiverPage::appendDatedLine(const QString& text) {
    appendLine(datedLine(text, QDateTime::currentDateTime()));
}

QStringList ReceiverPage::logLines() const {
    const QString text = m_log->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void ReceiverPage::setNotice(const QString& title, const QString& upload, const QString& settings) {
    m_notice->clear();
    for (const QString& line : {title, QString(), upload, QString(), settings}) {
        m_notice->append(line);
        m_notice->setAlignment(Qt::AlignHCenter);
    }
}

QString ReceiverPage::noticeText() const {
    return m_notice->toPlainText();
}

void ReceiverPage::setTransferButtonsEnabled(bool enabled) {
    for (QPushButton* b : {m_download, m_upload, m_logSave, m_logClear})
        b->setEnabled(enabled);
}

void ReceiverPage::setTransferRunning(bool running) {
    m_running = running;
    setTransferButtonsEnabled(!running);
    for (QWidget* field : std::initializer_list<QWidget*>{m_ip, m_user, m_pass, m_pathSatellites,
                                                          m_pathSettings, m_savePass, m_fileChoice})
        field->setEnabled(!running);
    m_stop->setEnabled(running);
    // Busy until the first bytes move; empty again at the end.
    m_progress->setRange(0, running ? 0 : 1000);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->resetFormat();
    m_progress->setVisible(running);
}

void ReceiverPage::showProgress(quint64 done, quint64 total) {
    if (!m_running)
        return;
    const QLocale locale = QLocale::system();
    const auto size = [&locale](quint64 bytes) {
        return locale.formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeTraditionalFormat);
    };
    if (total == 0) {
        // The size is not known: the bar stays busy and says how much has come so far.
        m_progress->setRange(0, 0);
        m_progress->setFormat(size(done));
    } else {
        // Per mille, so that no file size runs past the bar's int.
        m_progress->setRange(0, 1000);
        m_progress->setValue(static_cast<int>(std::min<quint64>(done, total) * 1000 / total));
        m_progress->setFormat(size(std::min(done, total)) + QStringLiteral(" / ") + size(total));
    }
    m_progress->setTextVisible(true);
}

void ReceiverPage::saveLog() {
    const QStringList lines = logLines();
    if (lines.isEmpty()) {
        m_ui.information(fromStd(text(Msg::msgLogEmpty)));
        return;
    }
    const QString path =
        m_ui.saveFile(fromStd(text(Msg::dlgSaveLogTitle)), fromStd(text(Msg::dlgSaveLogFilter)),
                      QStringLiteral("VelmoraLog"), QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    Interaction::Wait wait(m_ui);
    // A failed write throws; the command boundary shows why.
    writeFileAtomically(path.toStdString(), (lines.join(u'\n') + u'\n').toStdString());
}

} // namespace velmora
