/*
 * Fills the open project with random tasks or quantities and rewrites the relations between
 * materials. Each command opens a transaction, changes the project through the domain objects and
 * commits last, so an exception that escapes a helper skips the commit. The helpers draw from one
 * shared generator, which makes the order and number of draws part of the result for a seeded
 * start. Candidate lists grow while tasks or quantities are added, so later rounds can build on
 * objects made earlier in the same run.
 */
#include "gui/framework/DeveloperCommands.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"

#include "date/TimeDuration.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Exception.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"
#include "utils/Random.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace hl::gui {

namespace {

// floor(r * n) for a random r in [0, 1).
std::int64_t RandomBelow(std::int64_t n)
{
    // With n = 4 a draw of 0.99 gives 3; with n = 1 or 0 the result is 0.
    return static_cast<std::int64_t>(std::floor(utils::Random() * static_cast<double>(n)));
}

// An empty list throws std::overflow_error, which the domain::Exception handlers in this file do
// not catch, so callers need at least one entry.
template <class T>
T* PickRandom(const std::vector<T*>& list)
{
    if (list.empty()) {
        throw std::overflow_error("numeric overflow: a random element of an empty list");
    }
    const auto index = std::min<std::int64_t>(RandomBelow(static_cast<std::int64_t>(list.size())),
                                              static_cast<std::int64_t>(list.size()) - 1);
    return list[static_cast<std::size_t>(index)];
}

date::TimeDuration RandomSeconds(std::int64_t maximum)
{
    // The added 1 makes the maximum itself reachable; a maximum of 0 gives a zero duration.
    return date::TimeDuration::FromSeconds(RandomBelow(maximum + 1));
}

// Up to 30 days.
date::TimeDuration RandomStockPile()
{
    return RandomSeconds(2592000);
}

// The calendar list must not be empty, since PickRandom's exception passes the handler here and
// leaves AddTasks before its commit. A setter that throws a domain::Exception ends the block, so
// the settings after it are skipped.
void SetRandomTiming(domain::Task& task, const domain::Project& project, std::int64_t span,
                     const std::vector<domain::Calendar*>& calendars)
{
    date::Date time1 = project.startTime() + RandomSeconds(span);
    date::Date time2 = project.startTime() + RandomSeconds(span);
    const date::TimeDuration duration = RandomSeconds(span);
    task.SetOrder(static_cast<domain::Task::Order>(RandomBelow(3)));
    if (time2 < time1) {
        std::swap(time1, time2);
    }
    try {
        switch (RandomBelow(5)) {
        case 0:
            task.SetProperty("startTime", time1);
            task.SetProperty("finishTime", time2);
            break;
        case 1:
            task.SetProperty("startTime", time1);
            break;
        case 2:
            task.SetProperty("finishTime", time2);
            break;
        case 3:
            task.SetProperty("duration", duration);
            break;
        default:
            break;
        }
        task.SetConstraintType(static_cast<domain::Task::ConstraintType>(RandomBelow(9) - 1));
        task.SetConstraintDate(project.startTime() + RandomSeconds(span));
        domain::Calendar* calendar = PickRandom(calendars);
        task.SetCalendar(calendar);
        task.SetLocalStockPileBefore(RandomStockPile());
        task.SetLocalStockPileAfter(RandomStockPile());
        task.SetMilestone(utils::Random() < 0.5);
    } catch (const domain::Exception&) {
        // The task keeps what was set before.
    }
}

// Tries up to ten links between the new task and tasks of the list, in either direction. The task
// itself must not be in the list yet, or it could be linked to itself; AddTasks appends it
// afterwards.
void AddRandomDependencies(domain::Task& task, const std::vector<domain::Task*>& parents, const domain::Task* root)
{
    const std::int64_t attempts = RandomBelow(11);
    for (std::int64_t attempt = 0; attempt < attempts; ++attempt) {
        domain::Task* other = PickRandom(parents);
        if (other == root) {
            continue;
        }
        const bool forward = utils::Random() >= 0.5;
        const bool hard = utils::Random() < 0.5;
        // The draw of the custom-calendar flag keeps the sequence; links
        // carry no calendar of their own.
        const bool customCalendar = hard && utils::Random() < 0.5;
        (void)customCalendar;
        const date::TimeDuration delay = RandomStockPile();
        const auto type = static_cast<domain::DependencyType>(RandomBelow(4));
        try {
            if (forward) {
                serialization::Create<domain::Dependency>(task, *other, type, delay, true, hard);
            } else {
                serialization::Create<domain::Dependency>(*other, task, type, delay, true, hard);
            }
        } catch (const domain::Exception&) {
            // A loop or another refused link drops this attempt only.
        }
    }
}

bool IsCutFillOrNone(const domain::Material& material, bool fill)
{
    const domain::MassUsage usage = material.massUsage();
    return usage == domain::MassUsage::None || usage == (fill ? domain::MassUsage::Fill : domain::MassUsage::Cut);
}

// One kind is drawn per new material, not per partner: 0 leaves it without relations, 1 gives it
// destinations whose usage is fill or none, 2 sources and 3 refining entries whose usage is cut or
// none.
domain::Material* AddRandomMaterial(domain::Project& project)
{
    auto* material = serialization::Create<domain::Material>(&project);
    const std::int64_t kind = RandomBelow(4);
    if (kind == 0) {
        return material;
    }
    for (domain::Material* other : project.GetMaterials()) {
        // Drawn before the tests, so every listed material uses up a random number even when it is
        // skipped; moving this would change what a given seed produces.
        const double coefficient = std::max(10.0 * utils::Random(), 0.01);
        // A material is no source, destination or refining input of itself.
        if (other == material) {
            continue;
        }
        if (kind == 1 && IsCutFillOrNone(*other, true)) {
            material->AddOrUpdateDestination(*other, coefficient);
        } else if (kind == 2 && IsCutFillOrNone(*other, false)) {
            material->AddOrUpdateSource(*other, coefficient);
        } else if (kind == 3 && IsCutFillOrNone(*other, false)) {
            material->AddOrUpdateRefining(*other, *PickRandom(project.GetMaterials()), coefficient);
        }
    }
    return material;
}

// Draws 1 to 100 intervals over one common range. With b = 2000 and c = 5000 the range starts at
// 2000 and is 3000 wide, so the starts lie between 2000 and 5000.
domain::Task::Intervals MakeRandomIntervals()
{
    const double a = utils::Random();
    const double b = 10000.0 * utils::Random();
    const double c = 10000.0 * utils::Random();
    const int count = 1 + static_cast<int>(std::floor(100.0 * a));
    const double rangeStart = std::min(b, c);
    const double width = std::abs(b - c);
    domain::Task::Intervals intervals;
    for (int index = 0; index < count; ++index) {
        const double start = rangeStart + utils::Random() * width;
        // An end drawn before the start, or too close to it, is moved to 0.01 after it, so no
        // interval is empty; it can pass the end of the range by up to that much.
        const double end = std::max(rangeStart + utils::Random() * width, start + 0.01);
        const double amount = std::max(100.0 * utils::Random(), 0.01);
        intervals += std::make_pair(domain::Task::Interval::right_open(start, end), amount);
    }
    return intervals;
}

} // namespace

void AddTasks(int count)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    domain::Project& project = *GetProject();
    std::vector<domain::Task*> parents = project.GetTasks(true);
    domain::Task* root = project.rootTask();
    // The root keeps the list from being empty in a project without tasks.
    parents.push_back(root);
    // A finish before the start gives a span of 0, so every random time falls on the project
    // start.
    const std::int64_t span =
        std::max<std::int64_t>(0, project.finishTime().GetAbsoluteSeconds() - project.startTime().GetAbsoluteSeconds());
    const std::vector<domain::Calendar*> calendars = project.GetCalendars();
    for (int index = 0; index < count; ++index) {
        auto* task = serialization::Create<domain::Task>(*PickRandom(parents));
        SetRandomTiming(*task, project, span, calendars);
        const std::int64_t actual = RandomBelow(4);
        if (actual <= 1) {
            task->SetActualStartTime(project.startTime() + RandomSeconds(span));
        } else if (actual == 2) {
            task->SetActualFinishTime(project.startTime() + RandomSeconds(span));
        }
        task->SetCompletion(static_cast<double>(RandomBelow(101)) * 0.01);
        AddRandomDependencies(*task, parents, root);
        // Appended only after its links are made; from here on it can be the parent or link
        // partner of later tasks.
        parents.push_back(task);
    }
    project.UpdateTimings(false);
    transaction->Commit(QStringLiteral("add tasks"));
}

void AddQuantities(int count)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    domain::Project& project = *GetProject();
    std::vector<domain::Location*> locations = project.GetLocations(true);
    locations.push_back(project.rootLocation());
    std::vector<domain::Material*> materials = project.GetMaterials();
    // The empty entry stands for "no material": a new one is made.
    materials.push_back(nullptr);
    for (int index = 0; index < count; ++index) {
        const domain::Task::Intervals intervals = MakeRandomIntervals();
        domain::Material* material = PickRandom(materials);
        if (!material) {
            material = AddRandomMaterial(project);
            // Later rounds can draw the new material again, and the null entry stays in the list,
            // so more new ones can follow.
            materials.push_back(material);
        }
        auto* task = serialization::Create<domain::Task>(*project.rootTask(), material, PickRandom(locations), intervals);
        const domain::MassUsage usage = material->massUsage();
        // The number is drawn only for cut or fill, where on average one task in nine loses the
        // haul requirement.
        if ((usage == domain::MassUsage::Cut || usage == domain::MassUsage::Fill) && RandomBelow(9) == 0) {
            task->SetMustHaul(false);
        }
    }
    transaction->Commit(QStringLiteral("add quantities"));
}

void FixSuitabilities()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const std::vector<domain::Material*> materials = GetProject()->GetMaterials();
    std::vector<std::pair<domain::Material*, domain::Material::Sources>> copies;
    copies.reserve(materials.size());
    for (domain::Material* material : materials) {
        // The pair holds its own copy of the sources, which must be taken before the clearing
        // below empties them.
        copies.emplace_back(material, material->sources());
    }
    // All materials are cleared before any is refilled: in a single loop, clearing a later
    // material would drop the destinations that an earlier refill had just mirrored into it.
    for (domain::Material* material : materials) {
        material->ClearSourcesAndDestinations();
    }
    for (auto& [material, sources] : copies) {
        for (auto& [source, entry] : sources) {
            material->AddOrUpdateSource(*source, entry.first);
            for (auto& [refined, coefficient] : entry.second) {
                material->AddOrUpdateRefining(*source, *refined, coefficient);
            }
        }
    }
    transaction->Commit(QStringLiteral("Fix suitabilities"));
}

} // namespace hl::gui
