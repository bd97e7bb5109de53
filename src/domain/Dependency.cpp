/*
 * Links a predecessor task to a successor and keeps the lists of both tasks, the task order and
 * the project's timings in step with it. The predecessor is the link's parent object, the
 * successor a stored property. A link counts as an edge of the task order only while it is hard,
 * has a minimum lag and has a successor, so edits that can alter this compare the state before and
 * after and report only a real change. Hard without min is not allowed.
 */
#include "domain/Dependency.h"

#include "domain/Exception.h"
#include "domain/Project.h"
#include "domain/TaskGraph.h"
#include "domain/TaskOrder.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

#include <algorithm>
#include <string>

namespace hl::domain {

const boost::uuids::uuid& Dependency::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("0d85e4ae-3f6a-5f3c-90f7-10df32821da6");
    return id;
}

Dependency::Dependency(Task& predecessor, Task& successor, DependencyType type, const date::TimeDuration& delay,
    bool min, bool hard)
    : Object(&predecessor)
{
    // Only a placeholder: until customCalendar is set, GetCalendar goes by the project's rule and
    // does not read this value.
    m_calendar.SetValueDirect(GetProject().nullCalendar());
    m_successor.SetValueDirect(&successor);
    m_delay.SetValueDirect(delay.IsValid() ? delay : date::TimeDuration::FromSeconds(0));
    m_min.SetValueDirect(min);
    // A maximum lag cannot be enforced: asked for one, the link is soft.
    m_hard.SetValueDirect(hard && min);
    m_type.SetValueDirect(type);
    // These checks must stay ahead of AddSuccessor and AddPredecessor. A constructor that throws
    // does not run its own destructor, so a link already listed would leave a dangling pointer in
    // the tasks.
    if (predecessor.IsRoot() || successor.IsRoot()) {
        HL_THROW_MESSAGE("!predecessor()->IsRoot() && !successor()->IsRoot()");
    }
    if (&predecessor == &successor) {
        HL_THROW(Exception(ExceptionCode::CIRCULAR_DEPENDENCY));
    }
    if (this->hard()) {
        CheckForLoops();
    }
    predecessor.AddSuccessor(*this);
    successor.AddPredecessor(*this);
    if (IsHardEdge()) {
        task_order::NoteHardLinkAdded(predecessor, successor);
    }
    if (this->hard() && !successor.IsSumTask()
        && (predecessor.startTime().IsValid() || predecessor.finishTime().IsValid())
        && !successor.startTime().IsValid() && !successor.finishTime().IsValid()) {
        // Gives scheduling a start to place the successor from.
        successor.GetProperty("startTime")->SetValue(std::any(date::Date::Min()));
    }
}

Dependency::Dependency(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

Dependency::Dependency(const Dependency& other)
    : Object(other)
{
    // Takes the calendar in force for the other link, which may come from the project's rule, and
    // not its stored one.
    m_calendar.SetValueDirect(other.GetCalendar());
    m_successor.SetValueDirect(other.successor());
    m_delay.SetValueDirect(other.delay());
    m_min.SetValueDirect(other.min());
    m_hard.SetValueDirect(other.hard());
    m_type.SetValueDirect(other.type());
    m_customCalendar.SetValueDirect(other.customCalendar());
    // A copy joins the graph without a loop check.
    ForgetTaskOrder();
    if (Task* predecessor = GetPredecessor()) {
        predecessor->AddSuccessor(*this);
    }
    if (successor() != nullptr) {
        successor()->AddPredecessor(*this);
    }
}

Dependency::~Dependency()
{
    // A predecessor being taken down is no task any more; its lists go with it.
    if (Task* predecessor = GetPredecessor()) {
        // Reported while the successor is still set; IsHardEdge is false without one, so the
        // dereference holds.
        if (IsHardEdge()) {
            task_order::NoteHardLinkRemoved(*predecessor, *successor());
        }
        predecessor->RemoveSuccessor(*this);
    }
    if (Task* next = successor(); next != nullptr && next->IsKindOf(Task::ClassId())) {
        next->RemovePredecessor(*this);
    }
}

bool Dependency::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* Dependency::Clone() const
{
    return serialization::Create<Dependency>(*this);
}

// Null when there is no parent or the parent is no longer a Task, as can happen during teardown,
// so callers have to test the result.
Task* Dependency::GetPredecessor() const
{
    Object* owner = parent();
    return owner != nullptr && owner->IsKindOf(Task::ClassId()) ? static_cast<Task*>(owner) : nullptr;
}

// The project's rule is looked up on each call, so a change of that setting reaches the link
// without any update here. The result is null when an end is missing, or when the custom calendar
// itself is null.
const Calendar* Dependency::GetCalendar() const
{
    if (customCalendar()) {
        return m_calendar.GetValueRef();
    }
    const Task* predecessor = GetPredecessor();
    if (predecessor == nullptr || successor() == nullptr) {
        return nullptr;
    }
    return GetDependencyCalendar(*predecessor, *successor());
}

bool Dependency::IsCritical() const
{
    const Task* predecessor = GetPredecessor();
    return predecessor != nullptr && successor() != nullptr && predecessor->IsCritical() && successor()->IsCritical();
}

void Dependency::RequestTimingUpdate() const
{
    if (Project* project = FindProject(this)) {
        project->UpdateTimings(false);
    }
}

void Dependency::RequestTimingUpdateIfHard() const
{
    if (hard()) {
        RequestTimingUpdate();
    }
}

void Dependency::SetCalendar(const Calendar* const& calendar)
{
    const Calendar* stored = calendar != nullptr ? calendar : GetProject().nullCalendar();
    // Compared after null has been replaced, so passing null while the null calendar is stored
    // counts as no change. NotifyChange comes before the write, an order all setters here keep.
    if (stored == m_calendar.GetValueRef()) {
        return;
    }
    NotifyChange();
    m_calendar.SetValueDirect(stored);
    RequestTimingUpdateIfHard();
}

void Dependency::SetDelay(const date::TimeDuration& delay)
{
    const date::TimeDuration stored = delay.IsValid() ? delay : date::TimeDuration::FromSeconds(0);
    if (stored == this->delay()) {
        return;
    }
    NotifyChange();
    m_delay.SetValueDirect(stored);
    RequestTimingUpdateIfHard();
}

// Clearing min also clears hard, since a maximum lag cannot be enforced. The edge state has to be
// read before min changes: for a hard link wasEdge is true, and NoteEdgeChange then finds it false
// and reports the removal.
void Dependency::SetMin(const bool& min)
{
    const bool wasEdge = IsHardEdge();
    NotifyChange();
    m_min.SetValueDirect(min);
    if (!min) {
        m_hard.SetValueImpl(false);
    }
    NoteEdgeChange(wasEdge);
}

void Dependency::SetHard(const bool& hard)
{
    // Asking for hard on a maximum lag is ignored without an error; min has to be set first.
    if (hard && !min()) {
        return;
    }
    // Checked before anything changes, so a link that would close a loop throws and stays as it
    // was.
    if (hard) {
        CheckForLoops();
    }
    const bool wasEdge = IsHardEdge();
    NotifyChange();
    m_hard.SetValueDirect(hard);
    NoteEdgeChange(wasEdge);
    RequestTimingUpdate();
}

bool Dependency::IsHardEdge() const
{
    return hard() && min() && successor() != nullptr;
}

// Call this after the change, with the IsHardEdge result taken before it.
void Dependency::NoteEdgeChange(bool wasEdge) const
{
    const bool isEdge = IsHardEdge();
    const Task* predecessor = GetPredecessor();
    if (wasEdge == isEdge || predecessor == nullptr) {
        return;
    }
    if (isEdge) {
        task_order::NoteHardLinkAdded(*predecessor, *successor());
    } else {
        task_order::NoteHardLinkRemoved(*predecessor, *successor());
    }
}

void Dependency::SetType(const DependencyType& type)
{
    NotifyChange();
    m_type.SetValueDirect(type);
    RequestTimingUpdateIfHard();
}

// Chooses between the stored calendar and the project's rule. The stored calendar is left alone,
// so it is in force again when the flag returns.
void Dependency::SetCustomCalendar(const bool& custom)
{
    NotifyChange();
    m_customCalendar.SetValueDirect(custom);
    RequestTimingUpdateIfHard();
}

// A missing end is reported as a circular dependency too, so after a normal return both tasks are
// known to exist.
void Dependency::CheckForLoops() const
{
    const Task* predecessor = GetPredecessor();
    if (predecessor == nullptr || successor() == nullptr
        || !CanAddDependency(GetProject(), *predecessor, *successor())) {
        HL_THROW(Exception(ExceptionCode::CIRCULAR_DEPENDENCY));
    }
}

// Moves the link by destroying it and creating another; a null argument keeps that end. Returns
// this if both ends stay the same, null if they would become one task, in which case the link is
// gone, and otherwise the new link. Callers must go on with the returned pointer.
Dependency* Dependency::Reconnect(Task* newPredecessor, Task* newSuccessor)
{
    if (newPredecessor == nullptr && newSuccessor == nullptr) {
        return this;
    }
    const Calendar* noted = GetCalendar();
    const bool custom = customCalendar();
    const date::TimeDuration notedDelay = delay();
    const bool notedMin = min();
    const bool notedHard = hard();
    const DependencyType notedType = type();
    Task* from = newPredecessor != nullptr ? newPredecessor : GetPredecessor();
    Task* to = newSuccessor != nullptr ? newSuccessor : successor();
    if (from == GetPredecessor() && to == successor()) {
        return this;
    }
    // From here on only the values noted above are used, not this object's members. Going first
    // also keeps the old link out of the new one's loop check.
    Destroy();
    if (from == to) {
        return nullptr;
    }
    Dependency* moved = nullptr;
    try {
        moved = serialization::Create<Dependency>(*from, *to, notedType, notedDelay, notedMin, notedHard);
    } catch (const Exception& error) {
        // A hard link that would close a loop at its new place is kept as a soft one, which skips
        // the loop check. Any other error goes to the caller, with the old link already destroyed.
        if (error.GetCode() != ExceptionCode::CIRCULAR_DEPENDENCY) {
            throw;
        }
        moved = serialization::Create<Dependency>(*from, *to, notedType, notedDelay, notedMin, false);
    }
    // The calendar the delay was counted on goes along, and so does the
    // choice to count on it rather than on the project's rule.
    moved->m_customCalendar.SetValueImpl(custom);
    // The direct write does not connect to the calendar, so RestoreSubjects does it. The custom
    // flag is set earlier because GetCalendar, called in there, decides by it which calendar to
    // watch.
    if (noted != nullptr && noted != moved->m_calendar.GetValueRef()) {
        moved->NotifyChange();
        moved->m_calendar.SetValueDirect(noted);
        moved->RestoreSubjects();
    }
    return moved;
}

void Dependency::CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds)
{
    // A calendar that is gone falls back to the null calendar when the
    // dependency validates, as when a calendar is deleted.
    TakeRestoredReferences(danglingFieldIds, {"calendar"});
    RequireRestoredReference(successor(), "successor");
}

void Dependency::ManageState(serialization::Memento& memento)
{
    Object::ManageState(memento);
    switch (memento.GetOperation()) {
    case serialization::Memento::RESTORE: {
        ForgetTaskOrder();
        // Files from before the flag kept the stored calendar in force. Set
        // directly: a restore must not ask for scheduling half way.
        static const std::string customCalendar = "customCalendar";
        bool custom = false;
        if (!memento.Get(customCalendar, custom)) {
            m_customCalendar.SetValueDirect(true);
        }
        break;
    }
    case serialization::Memento::VALIDATE: {
        const Task* predecessor = GetPredecessor();
        // Both tasks store their own list of links, so a file can name the link in one and not the
        // other. Such a file is refused.
        if (predecessor != nullptr && successor() != nullptr
            && (std::find(predecessor->successors().begin(), predecessor->successors().end(), this)
                    == predecessor->successors().end()
                || std::find(successor()->predecessors().begin(), successor()->predecessors().end(), this)
                    == successor()->predecessors().end())) {
            HL_THROW_MESSAGE("The file is damaged: hl::domain::Dependency " + serialization::FormatUuid(GetObjectId())
                + " is not listed by both of its tasks.");
        }
        // Reached for instance when the custom flag is set but the stored calendar was lost on
        // restore. CheckObject insists on a calendar.
        if (GetCalendar() == nullptr) {
            if (Project* project = FindProject(this)) {
                NotifyChange();
                m_calendar.SetValueDirect(project->nullCalendar());
            }
        }
        break;
    }
    case serialization::Memento::STORE:
    case serialization::Memento::CLEAR: break;
    }
}

void Dependency::RestoreSubjects()
{
    // Connects to what it reads as it is: nothing runs in between.
    const RollUpBatch::ReadHold hold;
    Object::RestoreSubjects();
    if (const Calendar* calendar = GetCalendar()) {
        calendar->GetDestroyedSignal().Connect(*this, [this] {
            if (IsDestroying()) {
                return;
            }
            // With the project itself going down there is nothing left to reschedule. Otherwise
            // the null passed below is meant to end up as the null calendar.
            if (Project* project = FindProject(this); project != nullptr && !project->IsDestroying()) {
                // Through the property: a hard link asks for its successor to
                // be scheduled on the calendar that now counts its delay.
                m_calendar.SetValueImpl(nullptr);
            }
        });
    }
}

void Dependency::CheckObject() const
{
    Object::CheckObject();
    const Task* predecessor = GetPredecessor();
    HL_ASSERT(predecessor != nullptr && successor() != nullptr);
    if (predecessor->IsRoot() || successor()->IsRoot()) {
        HL_THROW_MESSAGE("!predecessor()->IsRoot() && !successor()->IsRoot()");
    }
    if (hard() && !min()) {
        HL_THROW_MESSAGE("!hard() || min()");
    }
    const Task::Dependencies& predecessorSuccessors = predecessor->successors();
    // The lists hold non-const pointers, so the cast serves the comparison only; nothing is
    // changed through it.
    if (std::find(predecessorSuccessors.begin(), predecessorSuccessors.end(), const_cast<Dependency*>(this))
        == predecessorSuccessors.end()) {
        HL_THROW_MESSAGE("std::find(predecessorSuccessors.begin(), predecessorSuccessors.end(), "
                         "const_cast<Dependency*>(this)) != predecessorSuccessors.end()");
    }
    const Task::Dependencies& successorPredecessors = successor()->predecessors();
    if (std::find(successorPredecessors.begin(), successorPredecessors.end(), const_cast<Dependency*>(this))
        == successorPredecessors.end()) {
        HL_THROW_MESSAGE("std::find(successorPredecessors.begin(), successorPredecessors.end(), "
                         "const_cast<Dependency*>(this)) != successorPredecessors.end()");
    }
    if (GetCalendar() == nullptr) {
        HL_THROW_MESSAGE("calendar()");
    }
}

const Calendar* GetDependencyCalendar(const Task& predecessor, const Task& successor)
{
    const Project& project = predecessor.GetProject();
    switch (project.dependencyCalendar()) {
    case DependencyCalendar::Predecessor: return predecessor.calendar();
    case DependencyCalendar::Successor: return successor.calendar();
    case DependencyCalendar::NullCalendar: return project.nullCalendar();
    case DependencyCalendar::DefaultCalendar: return project.defaultCalendar();
    }
    // Reached only if the setting holds a value outside the cases above.
    HL_THROW_MESSAGE("false");
}

} // namespace hl::domain
