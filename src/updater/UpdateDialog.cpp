#include "updater/UpdateDialog.h"

#include "updater/Appcast.h"
#include "updater/InstallerDownload.h"
#include "updater/InstallerLauncher.h"
#include "updater/SignatureVerifier.h"
#include "utils/SemanticVersion.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace hl::updater {

namespace {

// The feed and the signature are read whole, so they are kept small.
constexpr qint64 MaxFeedSize = 1024 * 1024;
constexpr qint64 MaxSignatureSize = 64 * 1024;
// At most this many of the installer's bytes wait in the network layer.
constexpr qint64 DownloadBufferSize = 1024 * 1024;

const char* const FailureProperty = "hl_updater_failure";

QString DialogText(const char* text)
{
    return QCoreApplication::translate("UpdateDialog", text);
}

QString VersionTextOf(const QString& appVersion)
{
    try {
        return QString::fromStdString(utils::SemanticVersion(appVersion.toStdString()).ToShortString());
    } catch (const std::exception&) {
        // A number beyond the int range: the check itself reports it.
        return appVersion;
    }
}

int StatusOf(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Why the reply cannot be used, or an empty text: only a complete reply
// with the status 200 carries what was asked for.
QString FailureOf(const QNetworkReply* reply)
{
    const QString failure = reply->property(FailureProperty).toString();
    if (!failure.isEmpty()) {
        return failure;
    }
    if (reply->error() != QNetworkReply::NoError) {
        return reply->errorString();
    }
    if (StatusOf(reply) != 200) {
        return DialogText("The server at \"%1\" answered with the status %2 %3 instead of 200.")
            .arg(reply->url().toString())
            .arg(StatusOf(reply))
            .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    }
    return {};
}

// Why the address may not be fetched, or an empty text: the feed, the
// installer and its signature come only over https, whose certificate is
// checked, so no one on the way can change what is offered or started.
QString RefusalOf(const QString& address)
{
    const QUrl url(address);
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()) {
        return {};
    }
    return DialogText("The address \"%1\" is not an https address. Updates are fetched only over https.")
        .arg(address);
}

} // namespace

UpdateDialog::UpdateDialog(const QString& appcastUrl, const QString& appName, const QString& appVersion,
    const QString& appPath, bool silent, const UpdaterSettings& settings)
    : m_appcastUrl(appcastUrl)
    , m_appName(appName)
    , m_appVersion(appVersion)
    , m_appPath(appPath)
    , m_silent(silent)
    , m_versionText(VersionTextOf(appVersion))
    , m_settings(settings)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    // The title bar names the program, as the application calls itself.
    setWindowTitle(QGuiApplication::applicationDisplayName());

    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(QFileIconProvider().icon(QFileInfo(m_appPath)).pixmap(32, 32));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setWordWrap(true);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setRange(0, 0);
    m_progressLabel = new QLabel(this);
    m_progressLabel->setObjectName(QStringLiteral("progressLabel"));
    m_buttonBox = new QDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto* column = new QVBoxLayout;
    column->addWidget(m_titleLabel);
    column->addWidget(m_messageLabel);
    column->addWidget(m_progressBar);
    column->addWidget(m_progressLabel);
    column->addStretch();
    column->addWidget(m_buttonBox);
    auto* row = new QHBoxLayout(this);
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    row->addLayout(column, 1);
    setMinimumWidth(420);

    m_titleLabel->hide();
    m_progressLabel->hide();
    m_buttonBox->hide();
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &UpdateDialog::reject);

    m_settings.TrustRootCertificates();

    // Checking page.
    m_messageLabel->setText(DialogText("Checking for updates..."));
    m_progressBar->reset();
    m_progressBar->show();
    SetButtons(QDialogButtonBox::Cancel);

    m_network = new QNetworkAccessManager(this);
    if (const QString refusal = RefusalOf(m_appcastUrl); !refusal.isEmpty()) {
        ShowError(refusal);
        if (!m_silent) {
            ShowWindow();
        }
        return;
    }
    QNetworkReply* reply = Get(m_appcastUrl, MaxFeedSize);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const QString failure = FailureOf(reply);
        if (!failure.isEmpty()) {
            ShowError(failure);
            return;
        }
        OnAppcastReply(reply->readAll());
    });

    if (!m_silent) {
        ShowWindow();
    }
}

UpdateDialog::~UpdateDialog()
{
    // A transfer still in flight is abandoned with the window.
    if (m_download) {
        m_download->disconnect(this);
        m_download->abort();
    }
}

void UpdateDialog::accept()
{
    Exit(UpToDate);
}

void UpdateDialog::reject()
{
    Exit(Declined);
}

void UpdateDialog::SetExitHandler(std::function<void(int)> handler)
{
    m_exitHandler = std::move(handler);
}

void UpdateDialog::Exit(int code)
{
    if (m_exitHandler) {
        m_exitHandler(code);
    } else {
        QCoreApplication::exit(code);
    }
}

QNetworkReply* UpdateDialog::Get(const QString& address, qint64 sizeLimit)
{
    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    if (sizeLimit > 0) {
        connect(reply, &QNetworkReply::downloadProgress, this, [reply, sizeLimit](qint64 received, qint64 total) {
            if (received > sizeLimit || total > sizeLimit) {
                reply->setProperty(FailureProperty,
                    DialogText("The reply from \"%1\" is larger than %2.")
                        .arg(reply->url().toString(), QLocale().formattedDataSize(sizeLimit, 0, QLocale::DataSizeIecFormat)));
                reply->abort();
            }
        });
    }
    return reply;
}

void UpdateDialog::ShowWindow()
{
    show();
    raise();
}

void UpdateDialog::SetButtons(int standardButtons)
{
    m_buttonBox->clear();
    m_buttonBox->setStandardButtons(QDialogButtonBox::StandardButtons(standardButtons));
    m_buttonBox->show();
}

void UpdateDialog::OnAppcastReply(const QByteArray& feed)
{
    const Appcast appcast(feed);
    if (appcast.GetItems().empty()) {
        ShowError(DialogText("The update feed at \"%1\" lists no release.").arg(m_appcastUrl));
        return;
    }
    const AppcastItem& latest = appcast.GetItems().back();
    try {
        const utils::SemanticVersion running(m_appVersion.toStdString());
        const utils::SemanticVersion offered(latest.version.toStdString());
        if (running == offered) {
            ShowUpToDate(latest, false);
        } else if (offered < running) {
            ShowUpToDate(latest, true);
        } else {
            const bool numbersDiffer = running.GetMajor() != offered.GetMajor() ||
                                       running.GetMinor() != offered.GetMinor() ||
                                       running.GetPatch() != offered.GetPatch();
            ShowUpdateAvailable(latest, numbersDiffer);
        }
    } catch (const std::exception& e) {
        ShowError(DialogText("The versions \"%1\" and \"%2\" cannot be compared: %3")
                      .arg(m_appVersion, latest.version, QString::fromStdString(e.what())));
    }
}

void UpdateDialog::ShowUpToDate(const AppcastItem& item, bool runningIsNewer)
{
    if (m_silent) {
        accept();
        return;
    }
    m_titleLabel->setText(DialogText("<b>%1 is up-to-date</b>").arg(m_appName));
    m_titleLabel->show();
    if (runningIsNewer) {
        m_messageLabel->setText(
            DialogText("%1 %2 is currently the latest version available.\n\n(You are currently running version %3.)")
                .arg(m_appName, item.shortVersionString, m_versionText));
    } else {
        m_messageLabel->setText(
            DialogText("%1 %2 is currently the latest version available.").arg(m_appName, item.shortVersionString));
    }
    m_messageLabel->show();
    m_progressBar->hide();
    m_progressLabel->hide();
    SetButtons(QDialogButtonBox::Ok);
    QPushButton* ok = m_buttonBox->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &UpdateDialog::accept);
}

void UpdateDialog::ShowUpdateAvailable(const AppcastItem& item, bool numbersDiffer)
{
    m_downloadUrl = item.url;
    m_installerArguments = item.installerArguments;
    m_titleLabel->setText(DialogText("<b>A new version of %1 is available</b>").arg(m_appName));
    m_titleLabel->show();
    const QString offered = numbersDiffer ? item.shortVersionString : item.version;
    const QString running = numbersDiffer ? m_versionText : m_appVersion;
    m_messageLabel->setText(DialogText("%1 %2 is now available (you have %3).\n\nWould you like to update now?")
                                .arg(m_appName, offered, running));
    m_messageLabel->show();
    m_progressBar->hide();
    m_progressLabel->hide();
    SetButtons(QDialogButtonBox::NoButton);
    QPushButton* update = m_buttonBox->addButton(DialogText("Update"), QDialogButtonBox::YesRole);
    update->setDefault(true);
    connect(update, &QPushButton::clicked, this, &UpdateDialog::DownloadUpdate);
    m_buttonBox->addButton(DialogText("Later"), QDialogButtonBox::NoRole);
    if (m_silent) {
        ShowWindow();
    }
}

void UpdateDialog::DownloadUpdate()
{
    m_titleLabel->setText(DialogText("<b>Downloading update...</b>"));
    m_titleLabel->show();
    m_messageLabel->hide();
    m_progressBar->setRange(0, 1000);
    m_progressBar->setValue(0);
    m_progressBar->show();
    m_progressLabel->clear();
    m_progressLabel->show();
    SetButtons(QDialogButtonBox::Cancel);

    const QString signatureUrl = m_downloadUrl + QStringLiteral(".sig");
    for (const QString& address : {m_downloadUrl, signatureUrl}) {
        if (const QString refusal = RefusalOf(address); !refusal.isEmpty()) {
            ShowError(refusal);
            return;
        }
    }
    try {
        m_installerFileName = InstallerDownload::FileNameOf(QUrl(m_downloadUrl));
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
        return;
    }
    // The signature comes first: without it nothing is downloaded at all.
    QNetworkReply* reply = Get(signatureUrl, MaxSignatureSize);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const QString failure = FailureOf(reply);
        if (!failure.isEmpty()) {
            ShowError(DialogText("The update's signature could not be fetched: %1").arg(failure));
            return;
        }
        OnSignatureReply(reply->readAll());
    });
}

void UpdateDialog::OnSignatureReply(const QByteArray& signature)
{
    try {
        auto verifier = std::make_unique<SignatureVerifier>(m_settings.releasePublicKey, signature);
        m_installer = std::make_unique<InstallerDownload>(m_installerFileName, std::move(verifier));
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
        return;
    }
    m_download = Get(m_downloadUrl, 0);
    m_download->setReadBufferSize(DownloadBufferSize);
    connect(m_download, &QNetworkReply::readyRead, this, &UpdateDialog::OnDownloadData);
    connect(m_download, &QNetworkReply::finished, this, &UpdateDialog::OnDownloadFinished);
}

void UpdateDialog::OnDownloadData()
{
    const QByteArray piece = m_download->readAll();
    // The body of any other status is not the installer.
    if (StatusOf(m_download) != 200 || !m_installer) {
        return;
    }
    try {
        m_installer->Append(piece);
    } catch (const std::exception& e) {
        m_download->setProperty(FailureProperty, QString::fromStdString(e.what()));
        m_download->abort();
        return;
    }
    // Progress counts what has been written. The network layer's own
    // progress signal is rate-limited and drops the last count before a
    // pause in the transfer, so it would show a stale figure.
    const QVariant total = m_download->header(QNetworkRequest::ContentLengthHeader);
    OnDownloadProgress(m_installer->GetSize(), total.isValid() ? total.toLongLong() : -1);
}

void UpdateDialog::OnDownloadProgress(qint64 received, qint64 total)
{
    const QLocale locale;
    if (total > 0) {
        const double fraction = static_cast<double>(received) / static_cast<double>(total) * 1000.0;
        if (fraction >= 0.0 && fraction <= 1000.0) {
            m_progressBar->setValue(static_cast<int>(fraction));
        }
        m_progressLabel->setText(DialogText("%1 of %2").arg(
            locale.formattedDataSize(received, 2, QLocale::DataSizeIecFormat),
            locale.formattedDataSize(total, 2, QLocale::DataSizeIecFormat)));
    } else {
        m_progressLabel->setText(locale.formattedDataSize(received, 2, QLocale::DataSizeIecFormat));
    }
}

void UpdateDialog::OnDownloadFinished()
{
    QNetworkReply* reply = m_download;
    m_download = nullptr;
    reply->deleteLater();
    QString failure = FailureOf(reply);
    if (failure.isEmpty()) {
        try {
            m_installer->Append(reply->readAll());
            m_installerPath = m_installer->Finish();
        } catch (const std::exception& e) {
            failure = QString::fromStdString(e.what());
        }
    }
    if (!failure.isEmpty()) {
        m_installer.reset();
        ShowError(failure);
        return;
    }
    InstallUpdate();
}

void UpdateDialog::InstallUpdate()
{
    // Only a file that passed the signature check gets here.
    try {
        InstallerLauncher().Start(m_installerPath, m_installerArguments);
    } catch (const std::exception& e) {
        m_installer.reset();
        ShowError(QString::fromStdString(e.what()));
        return;
    }
    m_installer->Keep();
    Exit(InstallerStarted);
}

void UpdateDialog::ShowError(const QString& text)
{
    m_titleLabel->setText(DialogText("<b>Update error</b>"));
    m_titleLabel->show();
    m_messageLabel->setText(text);
    m_messageLabel->show();
    m_progressBar->hide();
    m_progressLabel->hide();
    SetButtons(QDialogButtonBox::Close);
    if (m_silent) {
        ShowWindow();
    }
}

} // namespace hl::updater
