// The developer task generator run in a process of its own, seeded as the
// program's seed option seeds it: "tasks <seed> <count>" prints one line per
// task of a new project after AddTasks, then the last step's description.

#include "gui/framework/Accessors.h"
#include "gui/framework/DeveloperCommands.h"
#include "gui/framework/Document.h"
#include "gui/framework/Registrations.h"
#include "gui/framework/Transaction.h"

#include "date/Date.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "utils/Logging.h"
#include "utils/Random.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <sstream>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4 || arguments.at(1) != QLatin1String("tasks")) {
        return 2;
    }
    hl::utils::SetRandomSeed(arguments.at(2).toUInt());
    hl::utils::SetLogLevel(boost::log::trivial::fatal);
    hl::gui::RegisterClasses();
    auto document = std::make_unique<hl::gui::Document>(QString(), false);
    hl::gui::SetCurrentDocument(document.get());
    {
        // A new project starts now: the same plan needs the same start.
        const auto transaction = hl::gui::StartTransaction();
        hl::gui::GetProject()->SetProperty("startTime", hl::date::Date(2024, 5, 6));
        transaction->Commit(QStringLiteral("Start"));
    }
    hl::gui::AddTasks(arguments.at(3).toInt());
    for (const hl::domain::Task* task : hl::gui::GetProject()->GetTasks(true)) {
        std::ostringstream times;
        times << task->startTime() << ' ' << task->finishTime();
        std::printf("%s %d %d %.6f %d %zu %s\n", task->GetName().c_str(), static_cast<int>(task->order()),
                    task->milestone() ? 1 : 0, task->completion(), static_cast<int>(task->constraintType()),
                    task->children().size(), times.str().c_str());
    }
    std::printf("step %s\n", document->GetStateManager().GetHistoryManager().GetHead().GetName().c_str());
    hl::gui::SetCurrentDocument(nullptr);
    return 0;
}
