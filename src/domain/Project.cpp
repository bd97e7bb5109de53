#include "domain/Project.h"

#include "domain/HaulResource.h"
#include "domain/HaulValues.h"
#include "domain/IncrementalScheduler.h"
#include "domain/RandomUuid.h"
#include "domain/Resource.h"
#include "domain/Scheduler.h"
#include "serialization/HistoryManager.h"
#include "serialization/Memento.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/StringConversion.h"
#include "serialization/TransactionManager.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace hl::domain {

namespace {

// Puts a flag back as it was on every way out of a scope.
class FlagRestorer {
public:
    explicit FlagRestorer(bool& flag)
        : m_flag(flag)
        , m_previous(flag)
    {
    }
    ~FlagRestorer() { m_flag = m_previous; }
    FlagRestorer(const FlagRestorer&) = delete;
    FlagRestorer& operator=(const FlagRestorer&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

} // namespace

const boost::uuids::uuid& Project::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("0e0c364a-0d3c-52b8-abaf-eeb482318529");
    return id;
}

Project::Project(serialization::StateManager& manager)
    : Project(manager, RandomUuid())
{
}

Project::Project(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
    , m_idNamespace(RandomUuid())
{
}

namespace {

// A copy of a fixed object of another project, moved under the project by
// the plain object rule (no class's own re-parenting). Announced by the
// caller once the project holds it, so that it is invisible then and keeps
// running id 0.
template <class T>
std::unique_ptr<T> CopyFixedObject(const T& source, Project& project)
{
    auto copy = std::make_unique<T>(source);
    copy->Object::SetParent(&project);
    return copy;
}

} // namespace

Project::Project(const Project& other)
    : Object(other)
    , m_idNamespace(RandomUuid())
{
    auto calendar = CopyFixedObject(*other.nullCalendar(), *this);
    auto material = CopyFixedObject(*other.nullMaterial(), *this);
    auto location = CopyFixedObject(*other.rootLocation(), *this);
    auto task = CopyFixedObject(*other.rootTask(), *this);
    NotifyChange();
    m_nullCalendar.SetValueDirect(calendar.get());
    m_nullMaterial.SetValueDirect(material.get());
    m_rootLocation.SetValueDirect(location.get());
    m_rootTask.SetValueDirect(task.get());
    m_defaultCalendar.SetValueDirect(calendar.get());
    // The copied root task still refers to the other project's objects.
    task->TakeFixedObjectsOfProject();
    // Once announced, an object ends only through Destroy: the tree owns it.
    const auto announce = [](auto& owned) {
        serialization::detail::Announce(*owned);
        owned.release();
    };
    announce(calendar);
    announce(material);
    announce(location);
    announce(task);

    m_startTime.SetValueDirect(other.startTime());
    m_finishTime.SetValueDirect(other.GetFinishTime());
    m_firstDayOfWeek.SetValueDirect(other.firstDayOfWeek());
    m_minimalDaysInFirstWeek.SetValueDirect(other.minimalDaysInFirstWeek());
    m_lengthUnit.SetValueDirect(other.lengthUnit());
    m_currencySymbol.SetValueDirect(other.currencySymbol());
    m_coordinateSystem.SetValueDirect(other.coordinateSystem());
    m_classSequences.SetValueDirect(other.classSequences());
    m_generateWBS.SetValueDirect(other.generateWBS());
    m_WBSformat.SetValueDirect(other.WBSformat());
    m_useSchedule.SetValueDirect(other.useSchedule());
    m_maximumHaulDistance.SetValueDirect(other.maximumHaulDistance());
    m_stationResolution.SetValueDirect(other.stationResolution());
    m_timeResolution.SetValueDirect(other.timeResolution());
    m_autoFinishTime.SetValueDirect(other.autoFinishTime());
    m_baseline.SetValueDirect(nullptr);
    m_autoLevelResources.SetValueDirect(other.autoLevelResources());
    m_levelWithinFloat.SetValueDirect(other.GetLevelWithinFloat());
    m_timingsDirty.SetValueDirect(other.timingsDirty());
    m_statusStartTime.SetValueDirect(other.statusStartTime());
    m_statusFinishTime.SetValueDirect(other.statusFinishTime());
    m_dependencyCalendar.SetValueDirect(other.dependencyCalendar());
    m_status.SetValueDirect(TaskStatus::Unknown);
    UpdateStatus();
}

Project::~Project()
{
    // The tasks go before the locations and materials they refer to; the
    // rest of the tree goes with the object base.
    if (Task* task = rootTask(); task != nullptr && IsDestroying()) {
        task->Destroy();
    }
    RollUpBatch::Forget(*this);
}

bool Project::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* Project::Clone() const
{
    return serialization::Create<Project>(*this);
}

bool Project::IsPresent(const Object&) const
{
    return true;
}

std::vector<Object*> Project::GetObjectsOfClass(const std::vector<const Object*>& roots,
                                                const boost::uuids::uuid& classId) const
{
    std::vector<Object*> objects;
    if (roots.empty()) {
        return objects;
    }
    for (const auto& entry : GetStateManager().GetObjectManager().GetObjects()) {
        auto* object = dynamic_cast<Object*>(entry.second);
        if (object && object->GetClassId() == classId
            && std::any_of(roots.begin(), roots.end(), [object](const Object* root) { return root->IsPresent(*object); })) {
            objects.push_back(object);
        }
    }
    return objects;
}

bool Project::IsCloneable() const
{
    return false;
}

void Project::Initialize()
{
    Object::Initialize();
    if (nullCalendar() == nullptr) {
        Calendar* calendar = serialization::Create<Calendar>(static_cast<Object*>(this));
        NotifyChange();
        m_nullCalendar.SetValueDirect(calendar);
    }
    if (nullMaterial() == nullptr) {
        Material* material = serialization::Create<Material>(static_cast<Object*>(this));
        NotifyChange();
        m_nullMaterial.SetValueDirect(material);
        HL_ASSERT(nullMaterial()->id() == 0);
    }
    if (defaultCalendar() == nullptr) {
        m_defaultCalendar.SetValueImpl(nullCalendar());
    }
    if (rootLocation() == nullptr) {
        Location* location = serialization::Create<Location>(*this);
        NotifyChange();
        m_rootLocation.SetValueDirect(location);
    }
    if (rootTask() == nullptr) {
        Task* task = serialization::Create<Task>(*this);
        NotifyChange();
        m_rootTask.SetValueDirect(task);
    }
}

void Project::RestoreSubjects()
{
    // Connects to what it reads as it is: nothing runs in between.
    const RollUpBatch::ReadHold hold;
    Object::RestoreSubjects();
    for (const Object* fixed : {static_cast<const Object*>(nullCalendar()), static_cast<const Object*>(nullMaterial()),
             static_cast<const Object*>(rootTask()), static_cast<const Object*>(rootLocation())}) {
        if (fixed != nullptr) {
            WhenDestroyedThrow(*fixed);
        }
    }
    if (Calendar* calendar = defaultCalendar(); calendar != nullptr && calendar != nullCalendar()) {
        calendar->GetDestroyedSignal().Connect(*this, [this] { m_defaultCalendar.SetValueImpl(nullptr); });
    }
    if (Baseline* current = GetBaseline()) {
        current->GetDestroyedSignal().Connect(*this, [this] { m_baseline.SetValueImpl(nullptr); });
    }
    // The commit reports before it records its step, so the scheduling
    // results become part of the step that asked for them.
    GetStateManager().GetHistoryManager().GetCommittingSignal().Connect(*this, [this] { OnCommitting(); });
    // What the outermost transaction gathered and did not record went with
    // its rollback.
    GetStateManager().GetTransactionManager().GetChangedSignal().Connect(
        *this, [this](const serialization::DiffStats&) { RollUpBatch::DropPending(GetStateManager()); });
}

void Project::OnCommitting()
{
    // Each recorded step holds its roll-ups.
    RollUpBatch::FlushPendingWithLocations();
    if (!timingsDirty() || GetStateManager().GetTransactionManager().GetDepth() > 1) {
        return;
    }
    // Only a commit that records an edit schedules: one with pending changes,
    // or the outermost transaction's own step holding what nested ones
    // committed. The empty step a new transaction opens must stay empty.
    const serialization::HistoryManager& history = GetStateManager().GetHistoryManager();
    if (!history.IsChangesPending() && history.GetHead().GetName() != "tmp") {
        return;
    }
    // A failure cannot leave the commit half done: the edit is recorded, and
    // the update stays pending for the next request.
    UpdateTimingsCatchingFailure();
}

bool Project::UpdateTimingsCatchingFailure()
{
    try {
        UpdateTimings(true);
        return true;
    } catch (const std::exception& error) {
        HL_LOG(error) << "Project: scheduling failed: " << error.what();
        SchedulingFailure failure {error.what()};
        if (const auto* taskError = dynamic_cast<const TaskSchedulingError*>(&error)) {
            failure.taskId = taskError->GetTask().GetObjectId();
        }
        m_schedulingFailure = std::move(failure);
        return false;
    }
}

Task* Project::GetSchedulingFailureTask() const
{
    if (!m_schedulingFailure || m_schedulingFailure->taskId.is_nil()) {
        return nullptr;
    }
    serialization::StateObject* object
        = GetStateManager().GetObjectManager().GetObject(m_schedulingFailure->taskId);
    return object != nullptr && object->IsKindOf(Task::ClassId()) ? static_cast<Task*>(object) : nullptr;
}

void Project::UpdateTimings(bool force)
{
    // Nothing to schedule while the tree is taken down.
    if (rootTask() == nullptr || m_updatingTimings || IsDestroying()) {
        return;
    }
    // While a file is read the plan is only half validated: the forced
    // update at the end of the project's own validation schedules it once.
    if (!force && !IsCreated()) {
        return;
    }
    if (GetStateManager().GetTransactionManager().GetDepth() >= 1 && !force) {
        m_timingsDirty.SetValueImpl(true);
        return;
    }
    FlagRestorer restorer(m_updatingTimings);
    m_updatingTimings = true;
    RollUpBatch::FlushPending();
    if (m_scheduler == nullptr) {
        m_scheduler = std::make_unique<IncrementalScheduler>();
    }
    // Cleared ahead of the run: the run ends knowing every change reported
    // so far, and a report of the flag after it would have the next run
    // compare all that this commit stores.
    const bool wasDirty = timingsDirty();
    m_timingsDirty.SetValueImpl(false);
    try {
        m_scheduler->Reschedule(*this);
    } catch (...) {
        m_timingsDirty.SetValueImpl(wasDirty);
        throw;
    }
    m_schedulingFailure.reset();
}

int Project::NextClassSequence(const Object& object)
{
    if (object.IsInvisible()) {
        return 0;
    }
    NotifyChange();
    auto& sequences = const_cast<ClassSequences&>(classSequences());
    return ++sequences[object.GetClassId()];
}

std::vector<Task*> Project::GetFirstLevelTasks() const
{
    std::vector<Task*> tasks;
    if (rootTask() != nullptr) {
        for (Object* child : rootTask()->children()) {
            if (child->IsKindOf(Task::ClassId())) {
                tasks.push_back(static_cast<Task*>(child));
            }
        }
    }
    return tasks;
}

void Project::UpdateStatus()
{
    const std::vector<Task*> tasks = GetFirstLevelTasks();
    NotifyChange();
    m_status.SetValueDirect(GetStatusFromTasks(tasks));
}

void Project::SetStartTime(const date::Date& time)
{
    if (!time.IsValid()) {
        return;
    }
    m_startTime.SetValueDirect(time);
    if (!autoFinishTime() && m_finishTime.GetValueRef() < time) {
        m_finishTime.SetValueDirect(time);
    }
    UpdateTimings(false);
}

date::Date Project::GetFinishTime() const
{
    if (rootTask() == nullptr) {
        return m_finishTime.GetValueRef();
    }
    return GetFinishFrom(rootTask()->finishTime());
}

date::Date Project::GetFinishFrom(const date::Date& rootFinish) const
{
    if (!autoFinishTime()) {
        return m_finishTime.GetValueRef();
    }
    if (!rootFinish.IsValid() || rootFinish < startTime()) {
        return startTime();
    }
    return rootFinish;
}

void Project::SetFinishTime(const date::Date& time)
{
    if (!time.IsValid()) {
        return;
    }
    m_finishTime.SetValueDirect(time);
    if (time < startTime()) {
        m_startTime.SetValueDirect(time);
    }
    UpdateTimings(false);
}

bool Project::IsFinishTimeEditable() const
{
    return !autoFinishTime();
}

void Project::SetAutoFinishTime(const bool& on)
{
    if (on) {
        m_autoFinishTime.SetValueDirect(true);
        UpdateTimings(false);
        return;
    }
    if (autoFinishTime()) {
        m_finishTime.SetValueDirect(GetFinishTime());
    }
    m_autoFinishTime.SetValueDirect(false);
}

void Project::SetDefaultCalendar(Calendar* const& calendar)
{
    m_defaultCalendar.SetValueDirect(calendar != nullptr ? calendar : nullCalendar());
}

void Project::SetMaximumHaulDistance(const std::optional<double>& distance)
{
    CheckHaulLength(distance);
    m_maximumHaulDistance.SetValueDirect(distance && *distance <= 0 ? std::nullopt : distance);
}

void Project::SetStationResolution(const double& resolution)
{
    CheckHaulLength(resolution);
    m_stationResolution.SetValueDirect(resolution);
}

Baseline* Project::GetBaseline() const
{
    if (Baseline* stored = m_baseline.GetValueRef()) {
        return stored;
    }
    for (Object* child : children()) {
        if (child->IsKindOf(Baseline::ClassId())) {
            return static_cast<Baseline*>(child);
        }
    }
    return nullptr;
}

Baseline* Project::GetOrCreateBaseline()
{
    if (Baseline* current = GetBaseline()) {
        return current;
    }
    return serialization::Create<Baseline>(static_cast<Object*>(this));
}

void Project::SetResourceLeveling(const bool& on)
{
    m_autoLevelResources.SetValueDirect(on);
    UpdateTimings(false);
}

bool Project::IsResourceLeveling() const
{
    return autoLevelResources();
}

bool Project::GetLevelWithinFloat() const
{
    return autoLevelResources() && m_levelWithinFloat.GetValueRef();
}

void Project::SetLevelWithinFloat(const bool& on)
{
    m_levelWithinFloat.SetValueDirect(on);
    UpdateTimings(false);
}

namespace {

// Every task is judged against the new window, parents after their children
// climb to the project.
void UpdateTaskStatuses(const Project& project)
{
    for (Task* task : project.GetTasks(true)) {
        task->UpdateStatus();
    }
}

} // namespace

void Project::SetStatusStartTime(const date::Date& time)
{
    m_statusStartTime.SetValueDirect(time);
    UpdateTaskStatuses(*this);
}

void Project::SetStatusFinishTime(const date::Date& time)
{
    m_statusFinishTime.SetValueDirect(time);
    UpdateTaskStatuses(*this);
}

void Project::SetDependencyCalendar(const DependencyCalendar& calendar)
{
    m_dependencyCalendar.SetValueDirect(calendar);
    UpdateTimings(false);
}

Quantity Project::get_maximumHaulDistance_u() const
{
    if (!maximumHaulDistance()) {
        return {};
    }
    return Quantity(*maximumHaulDistance(), lengthUnit());
}

void Project::set_maximumHaulDistance_u(const Quantity& quantity)
{
    m_maximumHaulDistance.SetValueImpl(ConvertCompanionValue(quantity, lengthUnit(), nullptr));
}

bool Project::is_editable_maximumHaulDistance_u() const
{
    return m_maximumHaulDistance.IsEditable();
}

Quantity Project::get_stationResolution_u() const
{
    return Quantity(stationResolution(), lengthUnit());
}

void Project::set_stationResolution_u(const Quantity& quantity)
{
    if (const std::optional<double> resolution = ConvertCompanionValue(quantity, lengthUnit(), nullptr)) {
        m_stationResolution.SetValueImpl(*resolution);
    }
}

bool Project::is_editable_stationResolution_u() const
{
    return m_stationResolution.IsEditable();
}

void Project::CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds)
{
    TakeRestoredReferences(danglingFieldIds, {});
    // Tasks validate before the project and stand on these; Initialize makes
    // them only for a project that has no objects yet. Without a default
    // calendar the project takes the null calendar.
    RequireRestoredReference(rootTask(), "rootTask");
    RequireRestoredReference(rootLocation(), "rootLocation");
    RequireRestoredReference(nullCalendar(), "nullCalendar");
    RequireRestoredReference(nullMaterial(), "nullMaterial");
}

void Project::ManageState(serialization::Memento& memento)
{
    Object::ManageState(memento);
    switch (memento.GetOperation()) {
    case serialization::Memento::RESTORE: {
        // Fields of older files, read past the setters.
        m_nullMaterial.Restore(memento, "nullMaterialType");
        m_autoLevelResources.Restore(memento, "resourceLeveling");
        m_autoFinishTime.Restore(memento, "automaticFinishTime");
        m_stationResolution.Restore(memento, "stationPrecision");
        m_timeResolution.Restore(memento, "timePrecision");
        m_dependencyCalendar.Restore(memento, "defaultDependencyCalendar");
        if (nullMaterial() == nullptr) {
            m_nullMaterial.SetValueDirect(serialization::Create<Material>(static_cast<Object*>(this)));
        }
        break;
    }
    case serialization::Memento::VALIDATE: {
        const int version = memento.GetVersion();
        if (version < 2) {
            NotifyChange();
            m_autoFinishTime.SetValueDirect(false);
        }
        if (version < 3) {
            NotifyChange();
            m_dependencyCalendar.SetValueDirect(DependencyCalendar::NullCalendar);
        }
        // Older files kept the hours of the work periods on the project. The
        // null calendar keeps its standard hours, and a stored value that is
        // not above 0 is no length of a work period.
        Calendar* calendar = defaultCalendar();
        if (calendar != nullptr && !calendar->IsInvisible()) {
            for (const char* field : {"hoursPerWorkDay", "hoursPerWorkWeek", "hoursPerWorkMonth", "hoursPerWorkYear"}) {
                double hours = 0.0;
                if (memento.Get(field, hours) && hours > 0) {
                    calendar->GetProperty(field)->SetValue(std::any(hours));
                }
            }
        }
        // What the tasks, locations and sum tasks gathered while they were read.
        RollUpBatch::FlushPendingWithLocations();
        // A damaged plan still loads; the update stays pending.
        if (!UpdateTimingsCatchingFailure()) {
            m_timingsDirty.SetValueImpl(true);
        }
        break;
    }
    case serialization::Memento::STORE:
    case serialization::Memento::CLEAR: break;
    }
}

void Project::CheckObject() const
{
    Object::CheckObject();
    HL_ASSERT(rootTask());
    HL_ASSERT(rootLocation());
    HL_ASSERT(nullCalendar());
    HL_ASSERT(nullMaterial());
    HL_ASSERT(defaultCalendar());
    HL_ASSERT(rootTask()->id() == 0);
    HL_ASSERT(rootLocation()->id() == 0);
    HL_ASSERT(nullCalendar()->id() == 0);
    HL_ASSERT(nullMaterial()->id() == 0);
    HL_ASSERT(startTime().IsValid());
    HL_ASSERT(finishTime().IsValid());
    HL_ASSERT(finishTime() >= startTime());
    const std::vector<Task*> tasks = GetFirstLevelTasks();
    if (status() != GetStatusFromTasks(std::span<Task* const>(tasks))) {
        HL_THROW_MESSAGE("status() == GetStatusFromTasks(utils::MakeNonConst<TaskSet>(GetTasks()))");
    }
}

std::pair<date::Date, date::Date> GetStatusPeriod(const Project& project)
{
    date::Date first = project.statusStartTime();
    date::Date second = project.statusFinishTime().IsValid() ? project.statusFinishTime() : first;
    if (first.IsValid() && second.IsValid() && second < first) {
        std::swap(first, second);
    }
    return {first, second};
}

namespace {

template <class T>
std::vector<T*> GetChildrenOf(const Object& parent)
{
    std::vector<T*> result;
    for (Object* child : parent.GetChildrenOfClass(T::ClassId())) {
        result.push_back(static_cast<T*>(child));
    }
    return result;
}

} // namespace

std::vector<Resource*> Project::GetResources() const
{
    return GetChildrenOf<Resource>(*this);
}

std::vector<HaulResource*> Project::GetHaulResources() const
{
    return GetChildrenOf<HaulResource>(*this);
}

} // namespace hl::domain
