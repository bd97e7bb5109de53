// Work sites and task groups of Haulora projects: a work site becomes a task
// of one material over station intervals of one location, with its calendar,
// stockpile times, resources, style and view labels; a class that both cuts
// and fills becomes two tasks. Task groups become the sum tasks above them.

#include "importexport/HauloraInputArchive.h"

#include "domain/Calendar.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "serialization/SnapshotObject.h"
#include "utils/Exception.h"
#include "utils/Logging.h"
#include "utils/Numeric.h"

#include <bitset>
#include <map>

namespace hl::importexport {

namespace {

// The views whose labels a label record holds, and the task property of each.
constexpr std::pair<int, const char*> HauloraLabelViews[] = {
    {0, "MassHaulView/label"},
    {1, "TimeLocationView/label"},
    {2, "MapView/label"},
    {4, "GanttView/label"},
};

// The label items, in the order their lines are written.
constexpr std::pair<int, const char*> HauloraLabelItems[] = {
    {0, "[name]"},
    {1, "[quantity] [material.unit]"},
    {2, "[unhauledQuantity] [material.unit]"},
    {3, "[location]"},
    {4, "[resource]"},
    {6, "[sumTaskParent]"},
    {9, "[completion]"},
};

// The lines of the items present, or empty when none of them is known.
std::string MakeLabel(const std::bitset<32>& items)
{
    // The lines follow the order of HauloraLabelItems, not that of the archive: items 3 and 0 give
    // "[name]", a line break and "[location]". A set bit without a table entry, such as 5, adds
    // nothing.
    std::string label;
    for (const auto& [item, line] : HauloraLabelItems) {
        if (!items.test(static_cast<std::size_t>(item))) {
            continue;
        }
        if (!label.empty()) {
            label += '\n';
        }
        label += line;
    }
    return label;
}

} // namespace

// Translates the class number into options that name one material, as source, destination or
// other, and leaves the rest to RestoreWorkSite. The same field differs by class: "402" is a
// material in classes 2, 4 and 5 but the stockpile flag in class 3. Hauling is required unless
// class 5 says otherwise.
void HauloraInputArchive::RestoreWorkSiteOfClass(const serialization::Memento& memento, int classNumber)
{
    const auto material = [&](const char* field) { return GetOrRestore<domain::Material>(memento, field); };
    RestoreWorkSiteOptions options;
    options.mustHaul = true;
    switch (classNumber) {
    case 5:
        options.sourceType = material("402");
        options.mustHaul = memento.Get<bool>("404");
        break;
    case 2:
        options.destinationType = material("402");
        options.stockPileAfter = memento.Get<bool>("404");
        options.stockPileDays = memento.Get<int>("405");
        break;
    case 3:
        options.destinationType = material("400");
        options.stockPileAfter = memento.Get<bool>("402");
        // One archived flag stands for both sides here, while class 2 sets just the side after.
        options.stockPileBefore = options.stockPileAfter;
        options.stockPileDays = memento.Get<int>("403");
        break;
    case 4:
        options.sourceType = material("402");
        options.stockPileAfter = memento.Get<bool>("416");
        options.stockPileBefore = options.stockPileAfter;
        options.stockPileDays = memento.Get<int>("407");
        break;
    case 14: {
        // The cut half keeps the record's task; the fill half is a new one.
        options.sourceType = material("401");
        // Both halves read the same record and so share parent, parts, resources, style and
        // labels. They differ in the material and in the amount field, "306" for the cut and "307"
        // for the fill.
        RestoreWorkSite(memento, options);
        RestoreWorkSiteOptions fill;
        fill.destinationType = material("400");
        fill.mustHaul = true;
        // Without this the second call would fetch the task of the first by the record's id and
        // overwrite its material and intervals.
        fill.newTask = true;
        RestoreWorkSite(memento, fill);
        // Leaving here keeps the shared call below from restoring the record once more.
        return;
    }
    case 7: options.otherType = material("301"); break;
    case 8: options.destinationType = material("400"); break;
    default: HL_THROW_MESSAGE("class " + std::to_string(classNumber) + " is no work site");
    }
    RestoreWorkSite(memento, options);
}

void HauloraInputArchive::RestoreDestinationWorkSite(const serialization::Memento& memento)
{
    RestoreWorkSiteOptions options;
    options.destinationType = GetOrRestore<domain::Material>(memento, "401");
    options.mustHaul = memento.Get<bool>("402");
    RestoreWorkSite(memento, options);
}

void HauloraInputArchive::RestoreWorkSite(const serialization::Memento& memento, RestoreWorkSiteOptions options)
{
    const auto& sourceType = options.sourceType;
    const auto& destinationType = options.destinationType;
    const auto& otherType = options.otherType;
    // Exactly one material must be set, because it decides the amount field as well. A reference
    // that leads to no material counts as unset, so such a record stops here with an exception.
    if ((sourceType ? 1 : 0) + (destinationType ? 1 : 0) + (otherType ? 1 : 0) != 1) {
        HL_THROW_MESSAGE("(sourceType ? 1 : 0) + (destinationType ? 1 : 0) + (otherType ? 1 : 0) == 1");
    }
    const boost::uuids::uuid& recordId = memento.GetSnapshotObject().GetObjectId();
    domain::Task* task = nullptr;
    if (options.newTask) {
        task = serialization::Create<domain::Task>(*m_project);
        // The record's id already belongs to the cut half, so the extra task is found through this
        // map under the same id.
        m_extraTasks[recordId] = task;
    } else {
        task = GetOrRestore<domain::Task>(recordId);
    }

    // Only a change of parent moves the task, which costs in proportion to
    // its siblings.
    domain::Task* parent = GetOrRestore<domain::Task>(memento, "217");
    // A record without a group is measured against the root task, so a task that already lies at
    // the top is not moved.
    const domain::Object* target = parent != nullptr ? parent : m_project->rootTask();
    if (task->parent() != target) {
        task->SetProperty("parent", static_cast<domain::Object*>(parent));
    }
    task->SetProperty("constraintType", domain::Task::ConstraintType::NO_CONSTRAINT);
    task->SetProperty("order", memento.Get<bool>("229") ? domain::Task::Order::LOW : domain::Task::Order::HIGH);
    task->SetProperty("calendar", GetOrRestore<domain::Calendar>(memento.Get<boost::uuids::uuid>("205")));

    domain::Material* material = sourceType ? sourceType : destinationType ? destinationType : otherType;
    if (material == nullptr) {
        HL_THROW_MESSAGE("material");
    }
    task->SetProperty("material", material);
    task->SetProperty("mustHaul", options.mustHaul);
    // Emptied before the resources of field "228" are added, which also gives the autoDuration
    // step in between a task without resources.
    task->SetProperty("resourceUnits", domain::ResourceUnits());

    const char* amountField = sourceType ? "306" : destinationType ? "307" : "300";
    // The two dates start at the opposite ends of the range, so the first part replaces both.
    // Parts from the 3rd to the 5th and from the 1st to the 4th give the 1st to the 5th.
    date::Date earliestStart = date::Date::Max();
    date::Date latestFinish = date::Date::Min();
    domain::Task::Intervals intervals;
    bool located = false;
    domain::Location* workPlaceLocation = nullptr;
    const auto parts = memento.Get<std::vector<boost::uuids::uuid>>("200");
    for (const boost::uuids::uuid& partId : parts) {
        const std::unique_ptr<serialization::Memento> part = MakeMemento(partId);
        earliestStart = std::min(earliestStart, part->Get<date::Date>("209"));
        latestFinish = std::max(latestFinish, part->Get<date::Date>("210"));
        const std::unique_ptr<serialization::Memento> place = MakeReferencedMemento(*part, "200");
        domain::Location* location = GetOrRestore<domain::Location>(*place, "205");
        // A flag marks the first part, since its location may itself be null. Later parts must
        // match it, because a task has a single location.
        if (!located) {
            located = true;
            workPlaceLocation = location;
            task->SetProperty("location", location);
        } else if (workPlaceLocation != location) {
            HL_THROW_MESSAGE("workPlaceLocation == location");
        }
        const auto start = place->Get<double>("206");
        const auto end = place->Get<double>("208");
        intervals += domain::Task::MakeMapValue(start, end, part->Get<double>(amountField));
    }
    // A work site without parts has no dates of its own to give the task.
    if (!parts.empty()) {
        // The finish comes before the start, as ApplyWorkSiteTimes unpacks it. Both are dates, so
        // a swap in one place would still compile and exchange them.
        m_workSiteTimes.emplace_back(latestFinish, earliestStart, task);
    }
    task->SetProperty("intervals", intervals);

    if (options.stockPileAfter || options.stockPileBefore) {
        // Counted once the calendars are complete: the calendar's record
        // may come after the work site's.
        m_stockPiles.push_back({task, options.stockPileDays, options.stockPileAfter, options.stockPileBefore});
    }

    // A value of 1.0, within the tolerance of AreEqual, leaves the automatic duration as it is;
    // other values switch it off.
    if (!utils::AreEqual(memento.Get<double>("318"), 1.0)) {
        // The property compares with the flag as it takes effect, which is
        // off while the task has no resources yet: then the stored flag is
        // set alone, and nothing that follows it changes.
        if (task->autoDuration()) {
            task->SetProperty("autoDuration", false);
        } else {
            task->SetAutoDuration(false);
        }
    }

    for (const auto& [key, resourceId] : memento.Get<std::map<int, boost::uuids::uuid>>("228")) {
        // The class is tested before GetOrRestore, so no resource is restored for such a record.
        if (FindClassNumberOf(resourceId) == 124) {
            continue; // no counterpart in this program
        }
        if (domain::Resource* resource = GetOrRestore<domain::Resource>(resourceId)) {
            // The map's key is not used: each resource found is assigned with one unit.
            task->SetResourceUnits(*resource, 1.0);
        }
    }

    RestoreStyle(task, *MakeReferencedMemento(memento, "202"));
    const auto comment = memento.Get<std::string>("213");
    if (!comment.empty()) {
        task->SetProperty("comment", comment);
    }

    const auto labels = MakeReferencedMemento(memento, "216")->Get<std::multimap<int, int>>("200");
    for (const auto& [view, property] : HauloraLabelViews) {
        std::bitset<32> items;
        const auto range = labels.equal_range(view);
        for (auto entry = range.first; entry != range.second; ++entry) {
            // The remainder keeps the index below 32, beyond which bitset::set throws. A value of
            // -1 becomes 31, which no label item uses.
            items.set(static_cast<std::size_t>(static_cast<unsigned>(entry->second) % 32u));
        }
        const std::string label = MakeLabel(items);
        // A view without known items keeps the label the task already has instead of an empty one.
        if (!label.empty()) {
            task->SetProperty<std::string>(property, label);
        }
    }
}

// Sets the dates gathered by RestoreWorkSite. The deferred actions of RestoreVariantTiming copy
// dates from linked tasks, so they need to run after this to get these values.
void HauloraInputArchive::ApplyWorkSiteTimes()
{
    for (const auto& [latestFinish, earliestStart, task] : m_workSiteTimes) {
        task->SetProperty("startTime", earliestStart);
        task->SetProperty("finishTime", latestFinish);
    }
}

// Must run when the calendars are restored, since the hours of a work day are read here. A task
// without a calendar is logged and skipped, and the others go on.
void HauloraInputArchive::ApplyStockPiles()
{
    for (const HauloraStockPile& stockPile : m_stockPiles) {
        domain::Task* task = stockPile.task;
        const domain::Calendar* calendar = task->calendar();
        if (calendar == nullptr) {
            HL_LOG(warning) << "Haulora import: work site \"" << task->GetName()
                            << "\" has no calendar to count its stockpile days on";
            continue;
        }
        // Stockpile days are counted as work days, not as 24 hours: 3 days on a calendar of 8
        // hours give a duration of 24 hours.
        const date::TimeDuration duration
            = date::TimeDuration::FromHours(stockPile.days * calendar->hoursPerWorkDay());
        if (stockPile.after) {
            task->SetProperty("localStockPileAfter", duration);
        }
        if (stockPile.before) {
            task->SetProperty("localStockPileBefore", duration);
        }
    }
}

// The task may already exist, because a work site names its group in "217" and fetches it by the
// same id. GetOrRestore returns that one, and this method completes it.
void HauloraInputArchive::RestoreTaskGroup(const serialization::Memento& memento)
{
    domain::Task* task = GetOrRestore<domain::Task>(memento.GetSnapshotObject().GetObjectId());
    domain::Task* parent = GetOrRestore<domain::Task>(memento, "206");
    const domain::Object* target = parent != nullptr ? parent : m_project->rootTask();
    if (task->parent() != target) {
        task->SetProperty("parent", static_cast<domain::Object*>(parent));
    }
    const auto comment = memento.Get<std::string>("211");
    if (!comment.empty()) {
        task->SetProperty("comment", comment);
    }
    RestoreStyle(task, *MakeReferencedMemento(memento, "223"));
    if (memento.Get<bool>("207")) {
        task->SetProperty("haulConstraint", domain::TaskHaulConstraint::PreferInternal);
    }
    // Tested after "207" so that the stricter constraint stays when both flags are set. With
    // neither set, the task keeps its haul constraint.
    if (memento.Get<bool>("233")) {
        task->SetProperty("haulConstraint", domain::TaskHaulConstraint::OnlyInternal);
    }
}

} // namespace hl::importexport
