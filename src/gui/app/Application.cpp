/*
 * Brings up the application in a fixed order and then stands in the path of its events. The
 * constructor sets the name and version first, because the crash handler and the log header read
 * them, then opens the log, and last looks for another instance, so that a refused start is still
 * logged. Qt hands events to notify, which records dialogs and main windows being shown or closed
 * and passes the event on through NotifyGuarded, whose guard encloses Qt's own dispatch.
 */
#include "gui/app/Application.h"

#include "gui/app/InstanceGuard.h"
#include "gui/app/LogFile.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/EventDispatchGuard.h"
#include "gui/framework/Timestamp.h"

#include "crash/CrashHandler.h"
#include "utils/Logging.h"

#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QOperatingSystemVersion>
#include <QSysInfo>
#include <QVersionNumber>

#include <cstdlib>

namespace hl::gui {

namespace {

const QString g_instanceGuardKey = QStringLiteral("OSTRELProject_instance_guard");

// The system's name and its version as major.minor.micro. Systems that Qt
// gives no version of are named by their kernel.
QString DescribeOperatingSystem()
{
    const QOperatingSystemVersion system = QOperatingSystemVersion::current();
    if (system.type() != QOperatingSystemVersion::Unknown) {
        return QStringLiteral("%1 %2.%3.%4")
            .arg(system.name())
            .arg(system.majorVersion())
            .arg(system.minorVersion())
            .arg(system.microVersion());
    }
    // On Linux, for example, Qt reports the type Unknown. fromString reads the leading numbers and
    // drops the rest, so a kernel version 6.5.0-14-generic is given as 6.5.0; a missing part
    // counts as 0.
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    return QStringLiteral("%1 %2.%3.%4")
        .arg(QSysInfo::kernelType())
        .arg(kernel.majorVersion())
        .arg(kernel.minorVersion())
        .arg(kernel.microVersion());
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Quorvane"));
    setApplicationName(QStringLiteral("Quorvane Project"));
    setApplicationVersion(QStringLiteral("8.0.8+g9a72b4e9f9"));
    setEffectEnabled(Qt::UI_AnimateTooltip, false);
    setFont(font("QMenu"));
    crash::CrashHandler::SetAutoSend(GetApplicationSettings().telemetry);
    crash::CrashHandler::SetApplicationInfo(applicationName().toStdString(), applicationVersion().toStdString());
    InitLogging();
    CheckSingleInstance();
}

Application::~Application() = default;

void Application::InitLogging()
{
    const QString path = CreateLogFile(GetLogFolder(), MakeTimestamp());
    if (!path.isEmpty()) {
        crash::CrashHandler::AddLogFile(path.toStdString());
    }
    // Without a file the log still reaches an attached debugger.
    utils::InitLogging(path.toStdString());
    HL_LOG(info) << applicationName().toStdString() << " " << applicationVersion().toStdString();
    HL_LOG(info) << "OS: " << DescribeOperatingSystem().toStdString();
    HL_LOG(info) << "Qt: " << qVersion();
    for (const QString& argument : arguments()) {
        HL_LOG(info) << "Arguments: " << argument.toStdString();
    }
    // Registered before the instance check, so that it also runs when that check leaves through
    // std::exit.
    std::atexit(LogExit);
    qInstallMessageHandler(MessageHandler);
}

void Application::CheckSingleInstance()
{
    m_instanceGuard = MakeInstanceGuard(g_instanceGuardKey);
    if (m_instanceGuard->TryAcquire()) {
        return;
    }
    HL_LOG(fatal) << "Another instance is already running";
    QMessageBox box(QMessageBox::Information, QString(),
        tr("Another instance of %1 is already running.").arg(applicationName()), QMessageBox::Ok);
    // The box runs an event loop of its own while the constructor is still at work, so its events
    // already pass through notify and are logged there.
    box.exec();
    std::exit(0);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    QWidget* window = qobject_cast<QDialog*>(receiver);
    if (!window) {
        window = qobject_cast<QMainWindow*>(receiver);
    }
    if (window && (event->type() == QEvent::Show || event->type() == QEvent::Close)) {
        // Logged before the dispatch, since a handler may change the title or delete the window.
        // effectiveWinId gives 0 for a window without a native handle instead of creating one, as
        // winId would.
        HL_LOG(info) << (event->type() == QEvent::Show ? "Show" : "Close") << ": "
                     << static_cast<unsigned long long>(window->effectiveWinId()) << ": \""
                     << window->windowTitle().toStdString() << "\"";
    }
    return NotifyGuarded(receiver, event);
}

bool Application::NotifyGuarded(QObject* receiver, QEvent* event)
{
    return DispatchGuarded([this, receiver, event] { return QApplication::notify(receiver, event); });
}

} // namespace hl::gui
