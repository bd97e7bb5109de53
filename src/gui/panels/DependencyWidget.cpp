/*
 * Shows the dependencies at one end of a task and turns edits of a row into new dependency
 * objects. Update writes the stored dependencies first and the material ones after them; each
 * stored row carries its dependency under RowObjectRole, separate from the task shown in the same
 * cell. SetCellData and DeleteRows find the object to replace or remove through that role. The
 * flag m_predecessors decides which end the edited task takes in all of this.
 */
#include "gui/panels/DependencyWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/DurationText.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/widgets/RemoveDialog.h"

#include "domain/Dependency.h"
#include "domain/MaterialDependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"

namespace hl::gui {

namespace {

// Holds the row's dependency in the task column, whose normal value is the task at the other end.
constexpr int RowObjectRole = Qt::UserRole + 100;

enum Column : int {
    TaskColumn = 0,
    TypeColumn = 1,
    DelayColumn = 2,
    MinimumColumn = 3,
    HardColumn = 4,
};

// The cell holds an OptionItem or the plain number that Update wrote. A value that is neither,
// such as the empty cell of a new row, counts as FinishStart.
int ReadType(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<OptionItem>()) {
        return value.value<OptionItem>().value;
    }
    bool ok = false;
    const int type = value.toInt(&ok);
    return ok ? type : static_cast<int>(domain::DependencyType::FinishStart);
}

// A duration as the editor leaves it, or the text the refill wrote.
date::TimeDuration ReadDelay(const QVariant& value, const domain::Calendar* calendar)
{
    if (value.userType() == qMetaTypeId<date::TimeDuration>()) {
        return value.value<date::TimeDuration>();
    }
    if (value.canConvert<QString>()) {
        return ToDuration(value.toString(), calendar);
    }
    return {};
}

} // namespace

DependencyWidget::DependencyWidget(domain::Task& task, bool predecessors, QWidget* parent)
    : KernelTableWidget({predecessors ? tr("Predecessor") : tr("Successor"), tr("Type"), tr("Delay"), tr("Minimum"),
                            tr("Hard")},
          parent)
    , m_task(task)
    , m_predecessors(predecessors)
{
    m_emptyLastRow = true;
}

void DependencyWidget::Update()
{
    SetColumnType(TaskColumn, qMetaTypeId<ObjectItem>());
    SetColumnClassIds(TaskColumn, {domain::Task::ClassId()});
    SetColumnOptionList(TypeColumn, PropertyManager::GetInstance().GetOptionTexts<domain::DependencyType>());
    SetColumnType(DelayColumn, qMetaTypeId<date::TimeDuration>());
    SetColumnType(MinimumColumn, QMetaType::Bool);
    SetColumnType(HardColumn, QMetaType::Bool);

    int row = 0;
    for (const domain::Dependency* dependency : m_predecessors ? m_task.predecessors() : m_task.successors()) {
        SetData(row, TaskColumn, ToQVariant(dependency), RowObjectRole);
        SetData(row, TaskColumn, m_predecessors ? dependency->GetPredecessor() : dependency->successor());
        SetData(row, TypeColumn, static_cast<int>(dependency->type()));
        // Written with the dependency's own calendar; SetCellData must read the text back with the
        // same one, or an untouched delay could change.
        SetData(row, DelayColumn, ToString(dependency->delay(), dependency->GetCalendar()));
        SetData(row, MinimumColumn, dependency->min());
        SetData(row, HardColumn, dependency->hard());
        ++row;
    }
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        return;
    }
    for (const domain::MaterialDependency& link : domain::GetMaterialDependencies(*project)) {
        // In the predecessor table the edited task has to be the link's successor, and the other
        // way round in the successor table.
        if ((m_predecessors ? link.successor : link.predecessor) != &m_task) {
            continue;
        }
        const domain::Task* other = m_predecessors ? link.predecessor : link.successor;
        HL_ASSERT(other != &m_task);
        SetData(row, TaskColumn, other);
        SetData(row, TypeColumn, tr("Material"));
        SetData(row, DelayColumn, ToString(link.delay, domain::GetDependencyCalendar(*link.predecessor, *link.successor)));
        // Such a row has no dependency object to replace, so it is closed to editing, and no
        // object is set under RowObjectRole for DeleteRows to collect.
        SetRowEditable(row, false);
        ++row;
    }
}

// The column does not matter: an edit of any cell rebuilds the dependency from the whole row.
void DependencyWidget::SetCellData(int row, int /*column*/)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    auto* old = dynamic_cast<domain::Dependency*>(ToObject(GetData(row, TaskColumn, RowObjectRole)));
    // Taken before Destroy, because the delay text below was written with this calendar and the
    // old object can no longer be asked for it.
    const domain::Calendar* oldCalendar = old ? old->GetCalendar() : nullptr;
    if (old != nullptr) {
        old->Destroy();
    }
    auto* other = dynamic_cast<domain::Task*>(ToObject(GetData(row, TaskColumn)));
    if (other == nullptr) {
        // Without a task the row stands for nothing: the old one stays.
        return;
    }
    // The direction follows the table: with A in a row of B's predecessor table the result runs
    // from A to B, in B's successor table from B to A.
    domain::Task& predecessor = m_predecessors ? *other : m_task;
    domain::Task& successor = m_predecessors ? m_task : *other;
    const auto type = static_cast<domain::DependencyType>(ReadType(GetData(row, TypeColumn)));
    // A new row has no old calendar, so the one for this pair of tasks is used.
    const date::TimeDuration delay = ReadDelay(GetData(row, DelayColumn),
        oldCalendar ? oldCalendar : domain::GetDependencyCalendar(predecessor, successor));
    const bool minimum = GetBool(row, MinimumColumn, true);
    const bool hard = GetBool(row, HardColumn, true);
    serialization::Create<domain::Dependency>(predecessor, successor, type, delay, minimum, hard);
    transaction->Commit(tr("Create dependency"));
}

void DependencyWidget::DeleteRows()
{
    // Rows without a dependency, such as the material ones, add nothing, and the dialog opens only
    // when something is left to remove.
    ObjectSet dependencies;
    for (const int row : GetSelectedRows()) {
        if (domain::Object* dependency = ToObject(GetData(row, TaskColumn, RowObjectRole))) {
            dependencies.insert(dependency);
        }
    }
    if (!dependencies.empty()) {
        RemoveDialog::Remove(dependencies, this);
    }
}

} // namespace hl::gui
