#pragma once

// The updater's one window: checks the feed of a release channel, tells the
// user, downloads and verifies the installer when asked and starts it. The
// outcome ends the program: 0 up to date, 1 declined, cancelled, closed or
// failed, 2 installer started.

#include "updater/UpdaterSettings.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QDialogButtonBox;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;

namespace hl::updater {

struct AppcastItem;
class InstallerDownload;

class UpdateDialog : public QDialog {
public:
    // Exit codes of the program.
    static constexpr int UpToDate = 0;
    static constexpr int Declined = 1;
    static constexpr int InstallerStarted = 2;

    UpdateDialog(const QString& appcastUrl, const QString& appName, const QString& appVersion, const QString& appPath,
        bool silent, const UpdaterSettings& settings = UpdaterSettings::Load());
    ~UpdateDialog() override;

    // Ends the program with OK's code; the window stays as it is.
    void accept() override;
    // Ends the program with the code of Cancel, Later and Close.
    void reject() override;

    // Where the outcome goes; by default the application leaves its event
    // loop with the code.
    void SetExitHandler(std::function<void(int)> handler);

private:
    void ShowUpToDate(const AppcastItem& item, bool runningIsNewer);
    void ShowUpdateAvailable(const AppcastItem& item, bool numbersDiffer);
    void DownloadUpdate();
    void ShowError(const QString& text);
    void InstallUpdate();
    void OnAppcastReply(const QByteArray& feed);
    void OnSignatureReply(const QByteArray& signature);
    void OnDownloadData();
    void OnDownloadProgress(qint64 received, qint64 total);
    void OnDownloadFinished();

    QNetworkReply* Get(const QString& address, qint64 sizeLimit);
    void ShowWindow();
    void SetButtons(int standardButtons);
    void Exit(int code);

    QString m_appcastUrl;
    QString m_appName;
    QString m_appVersion;
    QDialogButtonBox* m_buttonBox = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    QString m_downloadUrl;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressLabel = nullptr;
    QString m_installerArguments;
    QString m_appPath;
    QString m_installerPath;
    bool m_silent = false;
    QString m_versionText;

    UpdaterSettings m_settings;
    QString m_installerFileName;
    QNetworkReply* m_download = nullptr;
    std::unique_ptr<InstallerDownload> m_installer;
    QByteArray m_signature;
    std::function<void(int)> m_exitHandler;
};

} // namespace hl::updater
