#include "domain/Task.h"

#include "domain/DeferredReadValuePropertyImpl.h"
#include "domain/Dependency.h"
#include "domain/Exception.h"
#include "domain/Haul.h"
#include "domain/Project.h"
#include "domain/TaskGraph.h"
#include "serialization/HistoryManager.h"
#include "serialization/Memento.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/StringConversion.h"
#include "serialization/TransactionManager.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace hl::domain {

template class DeferredReadValueProperty<Task::Dependencies, "predecessors">;
template class DeferredReadValueProperty<Task::Dependencies, "successors">;

namespace {

// A restore of a created project outside any transaction and any roll-back:
// the history's moves to its recorded steps. A file being read is not
// created yet, and a roll-back may put back values whose roll-ups waited.
bool IsRestoringRecordedState(const Project& project)
{
    const serialization::StateManager& manager = project.GetStateManager();
    return project.IsCreated() && manager.GetTransactionManager().GetDepth() == 0
        && !manager.GetHistoryManager().IsResetting();
}

Object* PlaceInProject(Project& project)
{
    if (project.rootTask() != nullptr) {
        return project.rootTask();
    }
    return &project;
}

// The location a task takes when none (or the root location) is named: the
// first location directly under the root location, else the root location.
Location* GetDefaultLocation(Project& project)
{
    Location* root = project.rootLocation();
    for (Object* child : root->children()) {
        if (child->IsKindOf(Location::ClassId())) {
            return static_cast<Location*>(child);
        }
    }
    return root;
}

} // namespace

const boost::uuids::uuid& Task::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("5b3a000f-0674-57e0-8456-d15af1877117");
    return id;
}

Task::Task(Object* parent)
    : Object(parent)
{
    // Joined its parent while still an object only: the task order learns
    // of it here.
    NoteNewTask(*this);
    Project& project = GetProject();
    m_calendar.SetValueDirect(project.defaultCalendar());
    m_material.SetValueDirect(project.nullMaterial());
    m_location.SetValueDirect(project.rootLocation());
    AssignMaterialBasedId();
    RegisterWithLocation();
    RequestTimingUpdate();
}

Task::Task(Task& parent)
    : Task(static_cast<Object*>(&parent))
{
    parent.OnBecameSumTask();
}

Task::Task(Project& project)
    : Task(PlaceInProject(project))
{
    if (Task* root = project.rootTask()) {
        root->OnBecameSumTask();
    }
}

Task::Task(Task& parent, Material* material, Location* location, const Intervals& intervals)
    : Task(parent)
{
    Project& project = GetProject();
    m_material.SetValueImpl(material != nullptr ? material : project.nullMaterial());
    if (location == nullptr || location == project.rootLocation()) {
        location = GetDefaultLocation(project);
    }
    m_location.SetValueImpl(location);
    m_intervals.SetValueImpl(intervals);
    CheckIntervals(GetStoredIntervals());
}

Task::Task(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

Task::Task(const Task& other)
    : Object(other)
{
    ForgetTaskOrder();
    m_calendar.SetValueDirect(other.calendar());
    m_startTime.SetValueDirect(other.startTime());
    m_duration.SetValueDirect(other.duration());
    m_finishTime.SetValueDirect(other.finishTime());
    m_localStockPileBefore.SetValueDirect(other.localStockPileBefore());
    m_localStockPileAfter.SetValueDirect(other.localStockPileAfter());
    m_milestone.SetValueDirect(other.milestone());
    m_order.SetValueDirect(other.m_order.GetValueRef());
    m_completion.SetValueDirect(other.m_completion.GetValueRef());
    m_haulConstraint.SetValueDirect(other.m_haulConstraint.GetValueRef());
    m_material.SetValueDirect(other.m_material.GetValueRef());
    m_location.SetValueDirect(other.location());
    m_mustHaul.SetValueDirect(other.m_mustHaul.GetValueRef());
    m_intervals.SetValueDirect(other.GetStoredIntervals());
    m_resourceUnits.SetValueDirect(other.resourceUnits());
    m_autoDuration.SetValueDirect(other.m_autoDuration.GetValueRef());
    m_constraintType.SetValueDirect(other.constraintType());
    m_constraintDate.SetValueDirect(other.constraintDate());
    m_priority.SetValueDirect(other.priority());
    m_haulExceptions.SetValueDirect(other.haulExceptions());
    m_maximumHaulDistance.SetValueDirect(other.maximumHaulDistance());
    m_offset.SetValueDirect(other.offset());
    m_haulResources.SetValueDirect(other.haulResources());
    AssignMaterialBasedId();
    RegisterWithLocation();
    UpdateStatus();
    RequestTimingUpdate();
}

Task::~Task()
{
    NotifyChange();
    if (location() != nullptr && !location()->IsDestroying()) {
        location()->RemoveTask(*this);
    }
    if (!IsRoot()) {
        if (const Task* parentTask = GetTaskParent()) {
            NoteTaskRemoved(*parentTask, *this);
        }
        // Each destruction takes the dependency out of the list.
        while (!predecessors().empty()) {
            predecessors().front()->Destroy();
        }
        m_duration.SetValueDirect(date::TimeDuration());
        m_startTime.SetValueDirect(date::Date());
        m_finishTime.SetValueDirect(date::Date());
        if (Task* parentTask = GetTaskParent(); parentTask != nullptr && !parentTask->IsDestroying()
            && parentTask->IsSumTask()) {
            parentTask->m_leavingTask = this;
            RollUpBatch::Timing(*parentTask);
            const auto isOtherTask = [this](const Object* child) {
                return child != this && child->GetClassId() == ClassId();
            };
            if (std::none_of(parentTask->children().begin(), parentTask->children().end(), isOtherTask)) {
                // The sum task is losing its last child: its roll-ups see it.
                RollUpBatch::FlushPending();
            }
        }
        UpdateStatus();
        RequestTimingUpdate();
    } else {
        // A project made later may take the place of this one.
        ForgetTaskOrder();
    }
    RollUpBatch::Forget(*this);
}

bool Task::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* Task::Clone() const
{
    return serialization::Create<Task>(*this);
}

bool Task::IsPresent(const Object& other) const
{
    if (other.IsKindOf(ClassId())) {
        return IsSelfOrAncestorOf(other);
    }
    // A task's own hauls and links, at either end; not those of the tasks below.
    if (other.IsKindOf(Haul::ClassId())) {
        const Hauls outgoing = GetOutgoingHauls();
        const Hauls& incoming = incomingHauls();
        return std::find(outgoing.begin(), outgoing.end(), &other) != outgoing.end()
            || std::find(incoming.begin(), incoming.end(), &other) != incoming.end();
    }
    if (other.IsKindOf(Dependency::ClassId())) {
        return std::find(predecessors().begin(), predecessors().end(), &other) != predecessors().end()
            || std::find(successors().begin(), successors().end(), &other) != successors().end();
    }
    return false;
}

bool Task::IsInvisible() const
{
    return IsRoot();
}

namespace {

// Whether the noted subjects are exactly the ones given; each list of the
// note is sorted.
template <class Subjects, class Hauls>
bool NamesSubjects(const Subjects& subjects, const Calendar* calendar, const Material* material,
    const Location* location, const Hauls& hauls, const ResourceUnits& units,
    const HaulResources& trucks, const Task::Tasks& exceptions)
{
    if (subjects.calendar != calendar || subjects.material != material || subjects.location != location
        || subjects.hauls != hauls) {
        return false;
    }
    const auto within = [](const auto& sorted, const auto* element) {
        return std::binary_search(sorted.begin(), sorted.end(), element, std::less<>());
    };
    return units.size() == subjects.resources.size() && trucks.size() == subjects.trucks.size()
        && exceptions.size() == subjects.exceptions.size()
        && std::all_of(units.begin(), units.end(),
            [&](const auto& entry) { return within(subjects.resources, entry.first); })
        && std::all_of(trucks.begin(), trucks.end(), [&](const auto* truck) { return within(subjects.trucks, truck); })
        && std::all_of(exceptions.begin(), exceptions.end(),
            [&](const auto* other) { return within(subjects.exceptions, other); });
}

} // namespace

bool Task::IsConnectedTo(const ConnectedSubjects& subjects) const
{
    return NamesSubjects(subjects, calendar(), material(), location(), incomingHauls(), resourceUnits(),
        haulResources(), haulExceptions());
}

bool Task::IsStillConnected() const
{
    return m_connectedSubjects && GetSignalCount() == m_connectedSubjects->signals
        && IsConnectedTo(*m_connectedSubjects);
}

bool Task::KeepsConnectionsThrough(const serialization::Snapshot& source) const
{
    // Read before anything is restored, while the task may still list
    // objects the restore has destroyed: only what RestoreSubjects noted,
    // and that only while none of its signals went away.
    if (!m_connectedSubjects || GetSignalCount() != m_connectedSubjects->signals) {
        return false;
    }
    // The calendar and the resources also tell of changes, which their own
    // restore may bring while the task is restored but not yet validated.
    const auto untouched = [&source](const serialization::StateObject* subject) {
        return subject == nullptr || !source.HasObject(subject->GetObjectId());
    };
    const ConnectedSubjects& subjects = *m_connectedSubjects;
    return untouched(subjects.calendar)
        && std::all_of(subjects.resources.begin(), subjects.resources.end(), untouched);
}

bool Task::NamesConnectedSubjects() const
{
    // The stored members, as restored: the accessors would flush roll-ups
    // and look at children not yet restored.
    return NamesSubjects(*m_connectedSubjects, m_calendar.GetValueRef(), m_material.GetValueRef(),
        m_location.GetValueRef(), m_incomingHauls.GetValueRef(), m_resourceUnits.GetValueRef(),
        m_haulResources.GetValueRef(), m_haulExceptions.GetValueRef());
}

void Task::RestoreSubjects()
{
    // Every setter of the task ends here: most change nothing it connects to.
    if (IsStillConnected()) {
        return;
    }
    m_connectedSubjects.reset();
    // Connects to what it reads as it is: nothing runs in between.
    const RollUpBatch::ReadHold hold;
    Object::RestoreSubjects();
    if (Calendar* current = calendar()) {
        current->GetDestroyedSignal().Connect(*this, [this] {
            NotifyChange();
            const Project* project = FindProject(this);
            m_calendar.SetValueDirect(project != nullptr ? project->nullCalendar() : nullptr);
            // The timing was worked out on the lost calendar: derive it again.
            if (project != nullptr && !project->IsDestroying() && !IsDestroying() && calendar() != nullptr) {
                OnCalendarChanged();
            }
        });
        current->changed.Connect(*this, [this] { OnCalendarChanged(); });
    }
    // A task cannot be without its material or its location: it goes with them.
    if (Material* current = material()) {
        WhenDestroyedDestroy(*current);
    }
    if (Location* current = location()) {
        WhenDestroyedDestroy(*current);
    }
    for (const auto& entry : resourceUnits()) {
        const Resource* resource = entry.first;
        resource->GetDestroyedSignal().Connect(*this, [this, resource] {
            if (!IsDestroying()) {
                SetResourceUnits(*resource, 0.0);
            }
        });
        resource->GetProperty("productionRates")->GetChangedSignal().Connect(*this, [this] { UpdateAutoDuration(); });
        resource->GetProperty("resourceUnits")->GetChangedSignal().Connect(*this, [this] {
            UpdateAutoDuration();
            RequestTimingUpdate();
        });
    }
    for (const HaulResource* truck : haulResources()) {
        truck->GetDestroyedSignal().Connect(*this, [this, truck] {
            if (!IsDestroying()) {
                NotifyChange();
                HaulResources left = haulResources();
                left.erase(truck);
                m_haulResources.SetValueDirect(left);
            }
        });
    }
    // Once for each haul, even when a damaged file lists one twice; each
    // haul's signal gets one connection, so the order they are made in
    // does not matter.
    std::vector<Haul*> hauls(incomingHauls().begin(), incomingHauls().end());
    std::sort(hauls.begin(), hauls.end(), std::less<>());
    hauls.erase(std::unique(hauls.begin(), hauls.end()), hauls.end());
    for (Haul* haul : hauls) {
        ConnectIncomingHaul(*haul);
    }
    for (Task* other : haulExceptions()) {
        other->GetDestroyedSignal().Connect(*this, [this, other] {
            NotifyChange();
            Tasks left = haulExceptions();
            left.erase(other);
            m_haulExceptions.SetValueDirect(left);
        });
    }
    ConnectedSubjects subjects;
    subjects.calendar = calendar();
    subjects.material = material();
    subjects.location = location();
    for (const auto& entry : resourceUnits()) {
        subjects.resources.push_back(entry.first);
    }
    subjects.trucks.assign(haulResources().begin(), haulResources().end());
    subjects.hauls = incomingHauls();
    subjects.exceptions.assign(haulExceptions().begin(), haulExceptions().end());
    std::sort(subjects.resources.begin(), subjects.resources.end(), std::less<>());
    std::sort(subjects.trucks.begin(), subjects.trucks.end(), std::less<>());
    std::sort(subjects.exceptions.begin(), subjects.exceptions.end(), std::less<>());
    subjects.signals = GetSignalCount();
    m_connectedSubjects = std::move(subjects);
}

void Task::RequestTimingUpdate() const
{
    if (Project* project = FindProject(this)) {
        project->UpdateTimings(false);
    }
}

void Task::RequestTimingUpdateForMaterial() const
{
    const Material* current = m_material.GetValueRef();
    if (current != nullptr && current->HasPredecessorsOrSuccessors()) {
        RequestTimingUpdate();
    }
}

void Task::RegisterWithLocation()
{
    if (location() != nullptr && location()->objects().count(this) == 0) {
        location()->AddTask(*this);
    }
}

void Task::AddChild(Object& child)
{
    // Hauls and links leave the roll-ups alone: no need to look for tasks
    // among many hauls.
    if (child.GetClassId() != ClassId()) {
        Object::AddChild(child);
        return;
    }
    const bool wasSumTask = IsSumTask();
    ForgetTaskOrder();
    Object::AddChild(child);
    if (wasSumTask) {
        RunSumTaskRollUps();
    } else {
        OnBecameSumTask();
    }
}

void Task::RunSumTaskRollUps()
{
    RollUpBatch::SumTask(*this);
}

void Task::RemoveChild(Children::iterator position)
{
    const bool wasTask = (*position)->GetClassId() == ClassId();
    // A destroyed task child has flushed the roll-ups waiting for its
    // sum task and left the task order already; the sum task's location,
    // calendar and status follow the children that stay all the same.
    const bool destroyedTask = *position == std::exchange(m_leavingTask, nullptr);
    if (wasTask && GetTasks().size() == 1) {
        // The roll-ups waiting for this sum task see the child it is losing.
        RollUpBatch::FlushPending();
    }
    if (wasTask) {
        ForgetTaskOrder();
    }
    Object::RemoveChild(position);
    if ((wasTask || destroyedTask) && IsSumTask() && !IsDestroying()) {
        RunSumTaskRollUps();
    }
}

void Task::SetParent(Object* newParent)
{
    if (m_settingTaskParent) {
        Object::SetParent(newParent);
        return;
    }
    SetTaskParent(newParent != nullptr && newParent->IsKindOf(ClassId()) ? static_cast<Task*>(newParent) : nullptr);
}

void Task::AddPredecessor(Dependency& dependency)
{
    NotifyChange();
    m_predecessors.GetValueForChange().push_back(&dependency);
    if (dependency.hard()) {
        RequestTimingUpdate();
    }
}

void Task::AddSuccessor(Dependency& dependency)
{
    NotifyChange();
    m_successors.GetValueForChange().push_back(&dependency);
    if (dependency.hard()) {
        RequestTimingUpdate();
    }
}

void Task::RemovePredecessor(Dependency& dependency)
{
    NotifyChange();
    std::erase(m_predecessors.GetValueForChange(), &dependency);
    RestoreSubjects();
    if (dependency.hard()) {
        RequestTimingUpdate();
    }
}

void Task::RemoveSuccessor(Dependency& dependency)
{
    NotifyChange();
    std::erase(m_successors.GetValueForChange(), &dependency);
    RestoreSubjects();
    if (dependency.hard()) {
        RequestTimingUpdate();
    }
}

void Task::AddActual(
    double startStation, double endStation, double amount, const date::Date& start, const date::Date& finish)
{
    NotifyChange();
    Actuals list = m_actuals.GetValueRef();
    list.emplace_back(startStation, endStation, amount, start, finish);
    m_actuals.SetValueDirect(list);
    UpdateActualTimingFromActuals();
}

void Task::CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds)
{
    // A task whose location is gone stands on the root location once it
    // validates, like a task read without one.
    TakeRestoredReferences(danglingFieldIds, {"location"});
}

void Task::ManageState(serialization::Memento& memento)
{
    const Location::RecountScope recount(!memento.IsStoring());
    if (memento.GetOperation() == serialization::Memento::CLEAR
        || (memento.GetOperation() == serialization::Memento::RESTORE
            && !KeepsConnectionsThrough(memento.GetSnapshot()))) {
        // A restore disconnects the task from everything
        // (KeepsConnectionsThroughRestore).
        m_connectedSubjects.reset();
    }
    Object::ManageState(memento);
    if (memento.GetOperation() == serialization::Memento::RESTORE && m_connectedSubjects
        && !NamesConnectedSubjects()) {
        // Restored to other objects: disconnected as the restore would have
        // done first (nothing has run since).
        m_connectedSubjects.reset();
        DisconnectAll();
    }
    switch (memento.GetOperation()) {
    case serialization::Memento::RESTORE: {
        ForgetTaskOrder();
        // Fields of older files, read past the setters. Asked of every task
        // restored: their ids are made once, not per task.
        static const std::string quantityType = "quantityType";
        static const std::string materialType = "materialType";
        static const std::string materialTypeBasedId = "materialTypeBasedId";
        static const std::string resourceTypes = "resourceTypes";
        static const std::string resourcePriority = "resourcePriority";
        static const std::string maximizeUsage = "maximizeUsage";
        static const std::string isDurationCalculated = "isDurationCalculated";
        static const std::string haulPriority = "haulPriority";
        static const std::string lsp1 = "LSP1";
        static const std::string lsp2 = "LSP2";
        m_material.Restore(memento, quantityType);
        m_material.Restore(memento, materialType);
        m_materialBasedId.Restore(memento, materialTypeBasedId);
        m_resourceUnits.Restore(memento, resourceTypes);
        m_priority.Restore(memento, resourcePriority);
        m_mustHaul.Restore(memento, maximizeUsage);
        m_autoDuration.Restore(memento, isDurationCalculated);
        m_haulConstraint.Restore(memento, haulPriority);
        m_localStockPileBefore.Restore(memento, lsp1);
        m_localStockPileAfter.Restore(memento, lsp2);
        break;
    }
    case serialization::Memento::VALIDATE: ValidateRestored(memento); break;
    case serialization::Memento::STORE:
    case serialization::Memento::CLEAR: break;
    }
}

void Task::DropIncomingHaulsWithoutRoute()
{
    // The hauls and their tasks as read: a source task's location read
    // otherwise runs the roll-ups gathered so far, and a sum task moved by
    // its roll-up takes its hauls with it, those listed below among them.
    // They move when the roll-ups run.
    const RollUpBatch::ReadHold hold;
    const Hauls hauls = incomingHauls();
    for (Haul* haul : hauls) {
        Task* from = haul->source();
        if (from == nullptr) {
            continue;
        }
        if (from->location() == nullptr) {
            // Where the source task goes when it validates.
            from->NotifyChange();
            from->m_location.SetValueDirect(GetProject().rootLocation());
        }
        if (haul->HasRouteBetweenTasks()) {
            continue;
        }
        try {
            static_cast<void>(haul->GetHaulLocationSpans());
            continue;
        } catch (const std::exception& error) {
            HL_LOG(warning) << GetClassName() << " " << serialization::FormatUuid(GetObjectId()) << ": incoming haul "
                            << serialization::FormatUuid(haul->GetObjectId())
                            << " has no route between the tasks ("
                            << error.what() << "); it is removed";
        }
        NotifyChange();
        std::erase(m_incomingHauls.GetValueForChange(), haul);
        haul->Destroy();
        ++m_haulsDroppedAtOpen;
    }
}

void Task::ValidateRestored(serialization::Memento& memento)
{
    Project* project = FindProject(this);
    if (project == nullptr) {
        return;
    }
    if (calendar() == nullptr) {
        NotifyChange();
        m_calendar.SetValueDirect(project->nullCalendar());
        // Stored timing belongs to the calendar that is missing now.
        OnCalendarChanged();
    }
    if (startTime().IsValid() && finishTime().IsValid() && !duration().IsValid()) {
        // Derives the duration from start and finish.
        const date::Date finish = finishTime();
        NotifyChange();
        m_finishTime.SetValueDirect(date::Date());
        SetFinishTime(finish);
    } else if (startTime().IsValid() != finishTime().IsValid() && duration().IsValid()) {
        const date::TimeDuration stored = duration();
        NotifyChange();
        m_duration.SetValueDirect(date::TimeDuration());
        SetDuration(stored);
    }
    if (m_material.GetValueRef() == nullptr) {
        NotifyChange();
        m_material.SetValueDirect(project->nullMaterial());
        AssignMaterialBasedId();
    }
    bool asap = false;
    if (memento.Get("ASAP", asap)) {
        NotifyChange();
        m_constraintType.SetValueDirect(asap ? ConstraintType::AS_SOON_AS_POSSIBLE : ConstraintType::NO_CONSTRAINT);
    }
    if (location() == nullptr) {
        NotifyChange();
        m_location.SetValueDirect(project->rootLocation());
    }
    DropIncomingHaulsWithoutRoute();
    RegisterWithLocation();
    // Older files kept resources under their tasks.
    std::vector<Object*> resources;
    for (Object* child : children()) {
        if (child->IsKindOf(Resource::ClassId())) {
            resources.push_back(child);
        }
    }
    for (Object* resource : resources) {
        resource->Destroy();
    }
    // An undo or redo puts back a state the history recorded, and the
    // roll-ups ran before it was recorded: the sum task's stored values are
    // those of the children it gets back, and adding up a sum task of
    // thousands of children again would only find the same.
    if (IsSumTask() && !IsRestoringRecordedState(*project)) {
        RunSumTaskRollUps();
    }
    if (CanUseAutoDuration() && m_autoDuration.GetValueRef()) {
        const date::TimeDuration automatic = MakeDurationFromResources();
        if (automatic != duration()) {
            SetDuration(automatic);
        }
    }
}

} // namespace hl::domain
