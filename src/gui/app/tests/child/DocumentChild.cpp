// A second program instance for the document tests. It speaks one line per
// step on its standard output and waits to be killed:
//   lock <file>                 opens the project (taking its lock), "locked"
//   autosave <file> <name>      opens it with autosave after one second,
//                               renames the project, "autosaved <copy>" once
//                               the copy is written
//   save <file> <count> <name>  a project named name of count materials
//                               with 16 KiB comments each,
//                               "writing" before its write, "written <ms>"
//                               after, then it ends

#include "ProjectFiller.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Document.h"
#include "gui/framework/Registrations.h"

#include "serialization/HistoryManager.h"
#include "utils/Logging.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

void SayDocumentChild(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane Project"));
    hl::gui::RegisterClasses();
    // Only the protocol lines go to the standard output.
    hl::utils::SetLogLevel(boost::log::trivial::fatal);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        return 2;
    }
    const QString mode = arguments.at(1);
    const QString fileName = arguments.at(2);
    std::unique_ptr<hl::gui::Document> document;
    if (mode == QLatin1String("lock")) {
        document = std::make_unique<hl::gui::Document>(fileName, false);
        SayDocumentChild(QStringLiteral("locked"));
        return application.exec();
    }
    if (mode == QLatin1String("autosave") && arguments.size() >= 4) {
        hl::gui::GetApplicationSettings().autoSave = true;
        hl::gui::GetApplicationSettings().autoSaveTime = 1;
        document = std::make_unique<hl::gui::Document>(fileName, false);
        hl::gui::test::RenameProject(*document, arguments.at(3));
        const QString copy = document->MakeAutoSaveName();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QFileInfo::exists(copy)) {
                poll.stop();
                document->WaitForBackgroundWrites();
                SayDocumentChild(QStringLiteral("autosaved ") + copy);
            }
        });
        poll.start(20);
        return application.exec();
    }
    if (mode == QLatin1String("save") && arguments.size() >= 5) {
        document = std::make_unique<hl::gui::Document>(QString(), false);
        hl::gui::test::AddBulkyMaterials(*document, arguments.at(3).toInt(), 16);
        hl::gui::test::RenameProject(*document, arguments.at(4));
        auto snapshot = std::make_unique<const hl::serialization::Snapshot>(
            document->GetStateManager().GetHistoryManager().GetFullSnapshot());
        QElapsedTimer clock;
        SayDocumentChild(QStringLiteral("writing"));
        clock.start();
        hl::gui::Document::WriteFile(std::move(snapshot), fileName);
        SayDocumentChild(QStringLiteral("written %1").arg(clock.elapsed()));
        return 0;
    }
    return 2;
}
