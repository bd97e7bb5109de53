// Cutting a haul where one of its tasks was split, and the trucks a haul needs.

#include "domain/Haul.h"

#include "domain/Calendar.h"
#include "domain/HaulResource.h"
#include "domain/Project.h"
#include "utils/Numeric.h"

#include <cmath>

namespace hl::domain {

Haul* Haul::MakePart(double sourceStart, double sourceCenter, double sourceEnd, double destinationStart,
    double destinationCenter, double destinationEnd, double factor, Task& from, Task& to) const
{
    return serialization::Create<Haul>(from, sourceStart, sourceCenter, sourceEnd, to, destinationStart,
        destinationCenter, destinationEnd, quantity() * factor, *sourceMaterial(), refined(), distance(), route(),
        startTime(), finishTime(), calculated());
}

void Haul::SplitAtStation(double station, bool sourceSide, Task& part)
{
    Task& from = *source();
    Task& to = *destination();
    Task& split = sourceSide ? from : to;
    const double start = sourceSide ? sourceStartStation() : destinationStartStation();
    const double end = sourceSide ? sourceEndStation() : destinationEndStation();
    if (utils::IsGreaterOrEqual(station, end)) {
        return;
    }
    // The parts are made with the values of this haul, on the side that was
    // not split unchanged.
    const auto make = [&](double sideStart, double sideCenter, double sideEnd, double factor, Task& sideTask) {
        if (sourceSide) {
            MakePart(sideStart, sideCenter, sideEnd, destinationStartStation(), destinationCenterStation(),
                destinationEndStation(), factor, sideTask, to);
        } else {
            MakePart(sourceStartStation(), sourceCenterStation(), sourceEndStation(), sideStart, sideCenter, sideEnd,
                factor, from, sideTask);
        }
    };
    if (utils::IsLessOrEqual(station, start)) {
        const double center = sourceSide ? sourceCenterStation() : destinationCenterStation();
        make(start, center, end, 1.0, part);
        Destroy();
        return;
    }
    using Interval = boost::icl::interval<double>;
    // A side without any interval has its centre in the middle of its range.
    const auto amountAndCenter = [](const Task::Intervals& intervals, double from, double to) {
        return intervals.empty() ? std::pair {0.0, (from + to) * 0.5} : GetTotalAndCenter(intervals);
    };
    const auto [a1, c1] = amountAndCenter(split.intervals() & Interval::right_open(start, station), start, station);
    const auto [a2, c2] = amountAndCenter(part.intervals() & Interval::right_open(station, end), station, end);
    if (utils::AreEqual(a1 + a2, 0.0)) {
        const double t = (station - start) / (end - start);
        make(start, c1, station, t, split);
        make(station, c2, end, 1.0 - t, part);
    } else if (utils::AreEqual(a1, 0.0)) {
        // All of the amount lies beyond the station: the haul goes whole to
        // the part instead of leaving a haul of nothing behind.
        make(station, c2, end, 1.0, part);
    } else if (utils::AreEqual(a2, 0.0)) {
        make(start, c1, station, 1.0, split);
    } else {
        const double t = a1 / (a1 + a2);
        make(start, c1, station, t, split);
        make(station, c2, end, 1.0 - t, part);
    }
    Destroy();
}

double Haul::GetHaulResourceUnits(const HaulResource& truck) const
{
    if (!startTime().IsValid() || !finishTime().IsValid()) {
        return 0.0;
    }
    if (sourceMaterial() == nullptr || !truck.HasCapacity(*sourceMaterial())) {
        return 0.0;
    }
    if (truck.maxDistance() && !(*truck.maxDistance() >= distance())) {
        return 0.0;
    }
    if (!truck.IsSuitable(*source()->location()) || !truck.IsSuitable(*destination()->location())) {
        return 0.0;
    }
    for (const RouteEntry& entry : route()) {
        if (!truck.IsSuitable(*entry.first->locationFrom()) || !truck.IsSuitable(*entry.first->locationTo())) {
            return 0.0;
        }
    }
    // A trip of unknown or endless length is one the truck cannot make.
    if (!truck.extraDuration().IsValid()) {
        return 0.0;
    }
    const Calendar* calendar = source()->calendar();
    const double work = static_cast<double>(
        (calendar != nullptr ? calendar->GetWorkTimeBetween(startTime(), finishTime()) : finishTime() - startTime())
            .GetTotalSeconds());
    if (work == 0.0) {
        return 1.0;
    }
    const double cycle
        = 2.0 * distance() / truck.speed() + static_cast<double>(truck.extraDuration().GetTotalSeconds());
    // Trips that take no time: one truck moves any amount.
    if (!(cycle > 0.0)) {
        return 1.0;
    }
    const double load = work / cycle * truck.GetCapacity(*sourceMaterial());
    return std::ceil(quantity() / load);
}

} // namespace hl::domain
