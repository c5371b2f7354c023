#pragma once

#include "receiver/ConnectionSettings.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace velmora {

class Interaction;

// The Receiver page: the connection fields, the choice of the tuning file to exchange
// (rgSelFile), the transfer buttons, the connection log with its two commands, and the notice.
class ReceiverPage : public QWidget {
    Q_OBJECT
public:
    explicit ReceiverPage(Interaction& ui, QWidget* parent = nullptr);

    QLineEdit* ipEdit() const { return m_ip; }
    QLineEdit* userEdit() const { return m_user; }
    QLineEdit* passEdit() const { return m_pass; }
    QLineEdit* pathSatellitesEdit() const { return m_pathSatellites; }
    QLineEdit* pathSettingsEdit() const { return m_pathSettings; }
    QCheckBox* savePassBox() const { return m_savePass; }
    QCheckBox* autoFolderBox() const { return m_autoFolder; }
    QLineEdit* sshPortEdit() const { return m_sshPort; }
    QLineEdit* webPortEdit() const { return m_webPort; }
    QButtonGroup* transportChoice() const { return m_transports; } // 0 FTP and Telnet, 1 SSH
    QButtonGroup* restartChoice() const { return m_restarts; }     // in RestartMode's order
    QPushButton* downloadButton() const { return m_download; }
    QPushButton* uploadButton() const { return m_upload; }
    QPushButton* logSaveButton() const { return m_logSave; }
    QPushButton* logClearButton() const { return m_logClear; }
    QPushButton* stopButton() const { return m_stop; }
    QProgressBar* progressBar() const { return m_progress; }
    QPlainTextEdit* log() const { return m_log; }
    QGroupBox* fileChoice() const { return m_fileChoice; }

    // The connection fields as the settings file keeps them.
    ConnectionSettings connectionValues() const;
    void setConnectionValues(const ConnectionSettings& values);

    // Item 0 "atsc.xml" to 3 "terrestrial.xml": the tuning kind minus one.
    int selectedFile() const;
    void setSelectedFile(int index);

    // ---- connection log ----------------------------------------------------------------------
    void clearLog();
    void appendLine(const QString& line);
    // The text followed directly by the local date and time.
    void appendDatedLine(const QString& text);
    QStringList logLines() const;
    // The system's short date, a blank and its long time, directly behind the text.
    static QString datedLine(const QString& text, const QDateTime& when);

    // The four lines of the notice (title, two notes) with empty lines between them.
    void setNotice(const QString& title, const QString& upload, const QString& settings);
    QString noticeText() const;

    // The buttons that a transfer disables while it runs (the navigation bar is the window's).
    void setTransferButtonsEnabled(bool enabled);
    // While a transfer runs: the transfer and log buttons, the connection fields and the file
    // choice are locked (what the transfer reads and writes back stays as it was when it began),
    // Stop is free and the progress bar is busy until bytes move. Afterwards all is back and the
    // bar is empty.
    void setTransferRunning(bool running);
    bool transferRunning() const { return m_running; }
    // Bytes of the file on its way and its whole size (0 when not known).
    void showProgress(quint64 done, quint64 total);

public slots:
    void saveLog();

signals:
    // The user picked an item of the file choice.
    void fileChosen(int index);

private:
    Interaction& m_ui;
    // Values of the settings file that have no field on the page (the FTP and Telnet ports) pass
    // through unchanged.
    ConnectionSettings m_loaded;
    QLineEdit* m_ip;
    QLineEdit* m_user;
    QLineEdit* m_pass;
    QLineEdit* m_pathSatellites;
    QLineEdit* m_pathSettings;
    QCheckBox* m_savePass;
    QCheckBox* m_autoFolder;
    QWidget* m_transportChoice;
    QButtonGroup* m_transports;
    QLineEdit* m_sshPort;
    QWidget* m_restartChoice;
    QButtonGroup* m_restarts;
    QLineEdit* m_webPort;
    QGroupBox* m_fileChoice;
    QButtonGroup* m_files;
    QPushButton* m_download;
    QPushButton* m_upload;
    QPushButton* m_logSave;
    QPushButton* m_logClear;
    QPushButton* m_stop;
    QProgressBar* m_progress;
    bool m_running = false;
    QPlainTextEdit* m_log;
    QTextEdit* m_notice;
};

} // namespace velmora
