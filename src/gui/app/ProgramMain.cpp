#include "gui/app/ProgramMain.h"

#include "gui/app/Application.h"
#include "gui/app/CommandLine.h"
#include "gui/app/MainWindow.h"
#include "gui/framework/Registrations.h"

#include "crash/CrashHandler.h"
#include "importexport/VeyraSettingsFile.h"

#include <QNetworkProxyFactory>

namespace hl::gui {

int RunProgram(int& argc, char** argv)
{
    // First, so that a failure in any later step is reported.
    crash::CrashHandler::GetInstance();
    crash::CrashHandler::Install();
    RegisterClasses();

    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_DisableWindowContextHelpButton);

    Application application(argc, argv);
    CommandLine commandLine;
    // Reports the parser's error and ends the process on a bad command line.
    commandLine.Process(application);
    commandLine.ApplyBeforeWindow();
    // The cloud service's addresses and the program's client credential;
    // without the file the cloud connection is not configured.
    importexport::LoadVeyraSettings();

    MainWindow window(commandLine.GetStartupOptions());
    return QApplication::exec();
}

} // namespace hl::gui
