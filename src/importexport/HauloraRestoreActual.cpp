// Recorded progress of Haulora projects: amounts done between two dates on
// a task, collected while the records are converted and added to the tasks
// once every task, the second tasks of work sites among them, exists.

#include "importexport/HauloraInputArchive.h"

#include "domain/Material.h"
#include "domain/Task.h"
#include "serialization/Memento.h"

namespace hl::importexport {

void HauloraInputArchive::RestoreMaterialActual(const serialization::Memento& memento)
{
    HauloraActual actual;
    actual.task = GetOrRestore<domain::Task>(memento, "201");
    actual.start = memento.Get<date::Date>("202");
    actual.finish = memento.Get<date::Date>("203");
    // Made even though the entry keeps no link to it.
    actual.material = GetOrRestore<domain::Material>(memento, "206");
    actual.ownTask = memento.Get<bool>("211");
    actual.amount = memento.Get<double>("215");
    m_actuals.push_back(actual);
}

void HauloraInputArchive::RestoreTaskActual(const serialization::Memento& memento)
{
    HauloraActual actual;
    actual.task = GetOrRestore<domain::Task>(memento, "201");
    actual.start = memento.Get<date::Date>("202");
    actual.finish = memento.Get<date::Date>("203");
    actual.amount = memento.Get<double>("300");
    m_actuals.push_back(actual);
}

void HauloraInputArchive::ApplyActuals()
{
    for (const HauloraActual& actual : m_actuals) {
        domain::Task* task = actual.task;
        if (task == nullptr) {
            continue; // progress of no task
        }
        if (!actual.ownTask) {
            const auto extra = m_extraTasks.find(task->GetObjectId());
            if (extra != m_extraTasks.end()) {
                task = extra->second;
            }
        }
        const double startStation = task->GetStartStation().value_or(0.0);
        const double endStation = task->GetEndStation().value_or(0.0);
        task->AddActual(startStation, endStation, actual.amount, actual.start, actual.finish);
    }
}

} // namespace hl::importexport
