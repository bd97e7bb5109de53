// Intersections and usage breaks of Haulora projects, with their time
// windows: each end of a window was a date or the start or finish of a task,
// and becomes a timing task, reused when both ends follow one task.

#include "importexport/HauloraInputArchive.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "serialization/SnapshotObject.h"
#include "utils/Exception.h"

namespace hl::importexport {

namespace {

// These are the values of fields "202" and "203", one for each end of a window.
// RestoreVariantTiming turns down other values with an exception.
enum HauloraTimingType : int {
    HauloraNoTiming = 0,
    HauloraDateTiming = 1,
    HauloraTaskTiming = 2,
};

} // namespace

// The flag in the result says whether the task was made here. The caller must then give it a
// parent and a name; a task returned with false belongs to the plan and must keep its own. A null
// task means there is no time window.
std::pair<domain::Task*, bool> HauloraInputArchive::RestoreVariantTiming(const serialization::Memento& memento)
{
    const int beginTimingType = memento.Get<int>("202");
    const int endTimingType = memento.Get<int>("203");
    if (beginTimingType == HauloraNoTiming && endTimingType == HauloraNoTiming) {
        return {nullptr, false};
    }
    if (beginTimingType == HauloraNoTiming || endTimingType == HauloraNoTiming) {
        HL_THROW_MESSAGE("a timing has a begin or an end, not both");
    }
    if (beginTimingType == HauloraTaskTiming && endTimingType == HauloraTaskTiming) {
        domain::Task* begin = GetOrRestore<domain::Task>(memento, "200");
        domain::Task* end = GetOrRestore<domain::Task>(memento, "201");
        // Equal also holds when neither reference leads to a task: the result is then null and
        // false, the same as for no timing. Two different tasks go on below and get a timing task
        // of their own.
        if (begin == end) {
            return {begin, false};
        }
    }
    // The types are checked before the task is created, so a bad value does not leave a
    // half-filled task in the project.
    for (const int type : {beginTimingType, endTimingType}) {
        if (type != HauloraDateTiming && type != HauloraTaskTiming) {
            HL_THROW_MESSAGE("a timing is of type " + std::to_string(type) + ", which the archive format does not have");
        }
    }

    auto* task = serialization::Create<domain::Task>(*m_project);
    // The cast gives the SetProperty template a Calendar pointer type, which a bare nullptr would
    // not.
    task->SetProperty("calendar", static_cast<domain::Calendar*>(nullptr));
    if (beginTimingType == HauloraDateTiming) {
        task->SetProperty("startTime", memento.Get<date::Date>("204"));
    } else if (domain::Task* linked = GetOrRestore<domain::Task>(memento, "200")) {
        // The linked task may not have its dates yet, since those of work sites are set in
        // ApplyWorkSiteTimes. The action reads the start when it runs, not now. It holds plain
        // pointers, so both tasks must live until then.
        m_deferredActions.emplace_back([task, linked] { task->SetProperty("startTime", linked->startTime()); });
    }
    if (endTimingType == HauloraDateTiming) {
        task->SetProperty("finishTime", memento.Get<date::Date>("205"));
    } else if (domain::Task* linked = GetOrRestore<domain::Task>(memento, "201")) {
        m_deferredActions.emplace_back([task, linked] { task->SetProperty("finishTime", linked->finishTime()); });
    }
    return {task, true};
}

// The two ends are records of the same layout, with the location in "203" and the station in
// "204". The intersection may already exist under its id, so it is looked up before one is made.
void HauloraInputArchive::RestoreIntersection(const serialization::Memento& memento)
{
    const std::unique_ptr<serialization::Memento> from = MakeReferencedMemento(memento, "202*");
    const std::unique_ptr<serialization::Memento> to = MakeReferencedMemento(memento, "203*");
    domain::Location* locationFrom = GetOrRestore<domain::Location>(*from, "203");
    const auto stationFrom = from->Get<double>("204");
    domain::Location* locationTo = GetOrRestore<domain::Location>(*to, "203");
    const auto stationTo = to->Get<double>("204");
    const auto length = memento.Get<double>("201*");
    const auto twoWay = memento.Get<bool>("206*");

    // Made on its own from-location: a new intersection elsewhere would
    // need some location to stand on and make one when there is none yet.
    const boost::uuids::uuid& id = memento.GetSnapshotObject().GetObjectId();
    auto* intersection = dynamic_cast<domain::Intersection*>(GetObject(id));
    if (intersection == nullptr && locationFrom != nullptr) {
        intersection = serialization::Create<domain::Intersection>(*locationFrom);
        // RestoreObject gets the record but no pointer to the new object, so the id is set first,
        // in the same order as for the project and the usage breaks.
        intersection->SetObjectId(id);
        RestoreObject(memento);
    } else {
        intersection = GetOrRestore<domain::Intersection>(id);
    }
    intersection->SetProperty("locationFrom", locationFrom);
    intersection->SetProperty("stationFrom", stationFrom);
    intersection->SetProperty("locationTo", locationTo);
    intersection->SetProperty("stationTo", stationTo);
    intersection->SetProperty("length", length);
    intersection->SetProperty("twoWay", twoWay);
    // This comes before the timing part because a made timing task copies the intersection's name
    // below.
    if (intersection->GetName().empty()) {
        intersection->SetAutoname(true);
    }

    const auto [task, made] = RestoreVariantTiming(memento);
    if (task == nullptr) {
        return;
    }
    intersection->SetProperty("timingTask", static_cast<const domain::Task*>(task));
    // A reused task stays where it is in the plan under its own name; moving it into the group
    // would take it from its parent.
    if (made) {
        task->SetProperty("parent", static_cast<domain::Object*>(m_intersectionsGroup));
        task->SetName(intersection->GetName());
    }
}

// Unlike an intersection, a usage break is created without looking for an existing one, and a
// missing location is an error, as the break is made on that location.
void HauloraInputArchive::RestoreUsageBreak(const serialization::Memento& memento)
{
    domain::Location* location = GetOrRestore<domain::Location>(memento, "304");
    if (location == nullptr) {
        HL_THROW_MESSAGE("usage break \"" + memento.Get<std::string>("100") + "\" lies on no location");
    }
    auto* usageBreak = serialization::Create<domain::UsageBreak>(*location);
    usageBreak->SetObjectId(memento.GetSnapshotObject().GetObjectId());
    RestoreObject(memento);
    // The archive holds whole stations; the cast makes the property's value type double.
    usageBreak->SetProperty("startStation", static_cast<double>(memento.Get<int>("300")));
    usageBreak->SetProperty("endStation", static_cast<double>(memento.Get<int>("301")));

    const auto [task, made] = RestoreVariantTiming(memento);
    if (task == nullptr) {
        return;
    }
    usageBreak->SetProperty("timingTask", static_cast<const domain::Task*>(task));
    if (made) {
        task->SetProperty("parent", static_cast<domain::Object*>(m_usageBreaksGroup));
        task->SetName(usageBreak->GetName());
        // A made task takes its style from the break's record, while a reused one keeps the style
        // of its work site or group.
        RestoreStyle(task, *MakeReferencedMemento(memento, "312"));
    }
}

} // namespace hl::importexport
