/*
 * Lists the tasks that can exchange material with one task, grouped by material, with a check box
 * for allowing each haul. The search in MakeTasks and AddRecord is kept apart from the display in
 * Update: its results stay in m_candidates and m_possibleTasks until ClearCandidates, so a refill
 * after a change of exceptions need not repeat the checks. If the task itself cannot haul,
 * ShowProblem turns the table into a single warning. A toggled check box goes through SetCellData
 * straight to the task.
 */
#include "gui/panels/CherryTable.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/AllowedHaulsWidget.h"
#include "gui/panels/HaulStatusTranslator.h"
#include "gui/widgets/ItemViewStateManager.h"

#include "domain/HaulChecker.h"
#include "domain/HaulProblem.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Quantity.h"
#include "domain/Task.h"
#include "utils/Exception.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace hl::gui {

namespace {

// The values index the header labels passed in the constructor, so both lists have to change
// together.
enum Column : int {
    MaterialColumn = 0,
    TaskColumn = 1,
    AllowedColumn = 2,
    DistanceColumn = 3,
    StatusColumn = 4,
};

} // namespace

CherryTable::CherryTable(domain::Task& task, QWidget* parent)
    : KernelTableWidget({AllowedHaulsWidget::tr("Material"), AllowedHaulsWidget::tr("Task"),
                            AllowedHaulsWidget::tr("Allowed"), AllowedHaulsWidget::tr("Distance"),
                            AllowedHaulsWidget::tr("Status")},
          parent)
    , m_task(task)
    , m_viewState(new ItemViewStateManager(this, QStringLiteral("CherryTable"), this))
{
}

CherryTable::~CherryTable() = default;

// Both containers come from the same search and must be emptied together, or "Deny all" could work
// on tasks the table no longer lists.
void CherryTable::ClearCandidates()
{
    m_candidates.clear();
    m_possibleTasks.clear();
}

void CherryTable::AddRecord(domain::Material& material, domain::Task& other, const CheckRecord& record)
{
    Records& records = m_candidates[&material];
    const auto found = records.find(&other);
    // A task met from both ends stays possible when either way is; otherwise
    // it keeps the larger problem.
    if (found != records.end()
        && (found->second.status == 0 || (found->second.status >= record.status && record.status != 0))) {
        // For example, a stored 3 stays against a new 2 but gives way to a new 5 or a new 0, and a
        // stored 0 stays against any value.
        return;
    }
    records[&other] = record;
    // A record of status 0 is never replaced, so no task has to be taken out of this set again.
    if (record.status == 0) {
        m_possibleTasks.insert(&other);
    }
}

void CherryTable::MakeTasks()
{
    const domain::Project* project = GetProject();
    const domain::Material* material = m_task.material();
    if (project == nullptr || material == nullptr) {
        return;
    }
    domain::HaulChecker checker(*project);
    const std::vector<domain::Task*> tasks = project->GetTasks(true);
    // Tries the task in both roles. If its material is both source and destination, another task
    // can turn up in both passes, and AddRecord settles which result counts.
    for (const bool taskIsSource : {true, false}) {
        if (taskIsSource ? !material->IsSource() : !material->IsDestination()) {
            continue;
        }
        for (domain::Task* other : tasks) {
            domain::Material* otherMaterial = other->material();
            if (otherMaterial == nullptr || (taskIsSource ? !otherMaterial->IsDestination() : !otherMaterial->IsSource())) {
                continue;
            }
            const domain::Task* source = taskIsSource ? &m_task : other;
            const domain::Task* destination = taskIsSource ? other : &m_task;
            HL_ASSERT(source && destination);
            // Enters the material even if no haul with it passes the tests below. The map is then
            // no longer empty, which keeps Update from repeating the search on each refill.
            m_candidates.try_emplace(otherMaterial);
            const domain::Material* sourceMaterial = source->material();
            const domain::Material* destinationMaterial = destination->material();
            if (!sourceMaterial->CanBeHauledTo(*destinationMaterial, true)) {
                continue;
            }
            const domain::HaulChecker::Result result = checker.Check(*source, *destination);
            // The problem is kept as a number and 0 is read as possible throughout the class, so
            // the code depends on HaulProblem::OK being 0.
            AddRecord(*otherMaterial, *other, {static_cast<int>(result.problem), result.distance});
        }
    }
}

// The view state is saved while the old rows still exist; EndReset restores it after the base
// class has finished with the new ones.
void CherryTable::BeginReset()
{
    m_viewState->Save();
    KernelTableWidget::BeginReset();
}

void CherryTable::EndReset()
{
    KernelTableWidget::EndReset();
    m_viewState->Restore();
}

void CherryTable::ShowProblem(int problem)
{
    Clear();
    clearSpans();
    SetColumnType(MaterialColumn, QMetaType::QString);
    SetData(0, 0, HaulStatusTranslator::GetInstance().GetText(problem));
    SetData(0, 0, qApp->style()->standardIcon(QStyle::SP_MessageBoxWarning), Qt::DecorationRole);
    SetRowEditable(0, false);
    setSpan(0, 0, 1, GetColumnCount());
    setShowGrid(false);
    // Nothing in this class enables the table again. AllowedHaulsWidget::Update does so before its
    // refresh, once the task can haul.
    setEnabled(false);
}

void CherryTable::Update()
{
    const QSignalBlocker blocker(this);
    // Removes the span across all columns that ShowProblem may have left on the first row.
    clearSpans();
    const int problem = static_cast<int>(m_task.GetHaulProblem(false));
    if (problem != 0) {
        ShowProblem(problem);
        return;
    }
    setShowGrid(true);
    if (m_candidates.empty()) {
        MakeTasks();
    }
    // Set on each refill, as ShowProblem switches the material column to plain text.
    SetColumnType(MaterialColumn, qMetaTypeId<HierarchyItem>());
    SetColumnType(TaskColumn, qMetaTypeId<ObjectItem>());
    SetColumnType(AllowedColumn, QMetaType::Bool);

    const Collator collator;
    const auto byName = [&collator](const domain::Object* a, const domain::Object* b) {
        return collator.Compare(a, b) < 0;
    };
    std::vector<domain::Material*> materials;
    for (const auto& entry : m_candidates) {
        // any_of is false for an empty range, so materials that were entered without a single
        // record drop out here.
        const bool anyPossible = std::any_of(entry.second.begin(), entry.second.end(),
            [](const auto& record) { return record.second.status == 0; });
        if (!entry.first->IsInvisible() && anyPossible) {
            materials.push_back(entry.first);
        }
    }
    std::sort(materials.begin(), materials.end(), byName);

    const std::string& lengthUnit = GetProject()->lengthUnit();
    int row = 0;
    for (domain::Material* material : materials) {
        // Groups and tasks share one running counter: two materials with two tasks and one task
        // put the groups in rows 0 and 3 and the tasks in rows 1, 2 and 4.
        const int groupRow = row++;
        HierarchyItem group;
        group.text = QString::fromStdString(material->GetName());
        SetData(groupRow, MaterialColumn, QVariant::fromValue(group));
        SetRowEditable(groupRow, false);

        const Records& records = m_candidates.at(material);
        std::vector<domain::Task*> tasks;
        for (const auto& entry : records) {
            if (entry.second.status == 0) {
                tasks.push_back(entry.first);
            }
        }
        std::sort(tasks.begin(), tasks.end(), byName);
        for (domain::Task* other : tasks) {
            const int taskRow = row++;
            SetData(taskRow, TaskColumn, other);
            SetRowParent(taskRow, groupRow);
            ExpandRow(groupRow);
            SetRowEditable(taskRow, false);
            SetCheckable(taskRow, AllowedColumn, true);
            SetEditable(taskRow, AllowedColumn, true);
            // Read from the task and not from the cached record, so the marks follow the
            // exceptions even when the candidates are reused.
            SetData(taskRow, AllowedColumn, m_task.CanHaulWith(*other));
            // The cell stays blank when the check gave no distance.
            if (const std::optional<double>& distance = records.at(other).distance) {
                SetData(taskRow, DistanceColumn, ToQVariant(domain::Value(domain::Quantity(*distance, lengthUnit))));
            }
        }
    }
}

void CherryTable::SetCellData(int row, int /*column*/)
{
    domain::Object* object = ToObject(GetData(row, TaskColumn));
    // Group rows have no task in this column and end here. The class test is also what makes the
    // static_cast below valid.
    if (object == nullptr || object->GetClassId() != domain::Task::ClassId()) {
        return;
    }
    // A value that cannot be read as a bool counts as not allowed.
    const QVariant allowed = GetData(row, AllowedColumn);
    // Inside the editing dialog's open transaction.
    m_task.SetCanHaulWith(*static_cast<domain::Task*>(object), allowed.canConvert<bool>() && allowed.toBool());
}

} // namespace hl::gui
