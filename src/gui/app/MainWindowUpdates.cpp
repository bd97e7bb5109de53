// The update check: the separate updater is run with the feed of the chosen
// channel, and its exit code decides what the program does.

#include "gui/app/MainWindow.h"

#include "gui/app/DocumentCommands.h"
#include "gui/app/UpdateCheck.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Document.h"
#include "gui/framework/ScopedCursor.h"
#include "gui/framework/WebAddresses.h"

#include "utils/Logging.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>

namespace hl::gui {

namespace {

const QString kLastUpdateCheckKey = QStringLiteral("lastUpdateCheck");

} // namespace

void MainWindow::CheckForUpdates(bool silent)
{
    const QString feedBase = GetUpdateFeedBase();
    if (feedBase.isEmpty()) {
        // Nothing to ask: no updater runs, and the daily check stays due for
        // when a channel is configured.
        HL_LOG(info) << "MainWindow: no update channel is configured";
        if (!silent) {
            QMessageBox::information(this, QString(),
                tr("No update channel is configured. Enter the update feed address on the General page of the "
                   "options to check for updates."),
                QMessageBox::Ok);
        }
        return;
    }
    QSettings settings;
    const QDateTime now = QDateTime::currentDateTime();
    if (silent && !update::IsSilentCheckDue(settings.value(kLastUpdateCheckKey).toDateTime(), now)) {
        return;
    }
    // Stored first: a check that fails counts as well.
    settings.setValue(kLastUpdateCheckKey, now);
    settings.sync();

    int exitCode = -2;
    {
        const WaitCursor waitCursor;
        const QString feed = update::MakeFeedAddress(feedBase, GetApplicationSettings().updateChannel);
        const QString program = update::GetUpdaterPath();
        HL_LOG(info) << "MainWindow: CheckForUpdates " << program.toStdString() << ' ' << feed.toStdString();
        exitCode = QProcess::execute(program, update::MakeUpdaterArguments(feed, silent));
    }
    switch (update::GetOutcome(exitCode)) {
    case update::Outcome::NOTHING:
        break;
    case update::Outcome::QUIT:
        QuitForInstaller();
        break;
    case update::Outcome::FAILED:
        HL_LOG(warning) << "MainWindow: Unable to start updater, exit code " << exitCode;
        QMessageBox::critical(this, QString(), tr("Unable to start updater"), QMessageBox::Ok);
        break;
    }
}

void MainWindow::QuitForInstaller()
{
    // The installer replaces the program: a modified project is offered for
    // saving first. A cancelled question keeps the project's autosave copy,
    // which the next start offers for recovery.
    if (!m_commands->CloseDocument()) {
        if (Document* document = m_commands->GetDocument()) {
            document->KeepAutoSaveOnClose();
        }
    }
    QCoreApplication::quit();
}

} // namespace hl::gui
