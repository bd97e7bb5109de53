// Writes the program's templates, built from the model itself so that they
// stay valid as the model changes: each argument is a file to write.

#include "gui/app/RoadTemplate.h"
#include "gui/framework/Exception.h"
#include "gui/framework/Registrations.h"
#include "utils/Logging.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " <road template file>...\n";
        return 2;
    }
    // Only what went wrong reaches the build's output.
    hl::utils::SetLogLevel(hl::utils::LogLevel::warning);
    hl::gui::RegisterClasses();
    try {
        for (int i = 1; i < argc; ++i) {
            const QString fileName = QString::fromLocal8Bit(argv[i]);
            QDir().mkpath(QFileInfo(fileName).absolutePath());
            hl::gui::WriteRoadTemplate(fileName);
        }
    } catch (const hl::gui::Exception& e) {
        std::cerr << argv[0] << ": " << e.GetMessage().toStdString() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << argv[0] << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
