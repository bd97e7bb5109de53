#pragma once

#include "domain/TaskStatus.h"

#include <QColor>
#include <QRgb>

#include <boost/icl/interval_map.hpp>

#include <set>
#include <unordered_map>
#include <vector>

namespace hl::domain {
class Task;
}

namespace hl::gui {

// Colours in the order of their ARGB value; equal colours once.
struct ColorSet {
    std::set<QRgb> colors;

    ColorSet& operator+=(const ColorSet& other)
    {
        colors.insert(other.colors.begin(), other.colors.end());
        return *this;
    }
    bool operator==(const ColorSet& other) const { return colors == other.colors; }
    std::vector<QColor> ToColors() const;
};

// The progress of a location's tasks along its stations: the combined
// status of every station interval, the colours of the tasks in progress
// there, and the stations where tasks in progress get their label box.
class LocationStatusAreas {
public:
    using TaskStations = std::unordered_map<domain::Task*, std::set<double>>;

    struct Area {
        int lower = 0;
        int upper = 0;
        domain::TaskStatus status = domain::TaskStatus::Unknown;
        // The colours of the tasks in progress over an in-progress area.
        std::vector<QColor> colors;
    };

    // The task's status along its stations; its in-progress intervals take
    // the colour.
    void AddTask(domain::Task* task, const domain::StationStatusMap& statusMap, const QColor& inProgressColor);

    // The areas to paint, in painting order: the not started, finished and
    // downtime intervals, then every in-progress interval over them.
    std::vector<Area> GetAreas() const;
    const TaskStations& GetTaskStations() const { return m_taskStations; }

private:
    using ColorMap = boost::icl::interval_map<int, ColorSet, boost::icl::partial_absorber, std::less,
        boost::icl::inplace_plus, boost::icl::inter_section, boost::icl::right_open_interval<int>>;

    domain::StationStatusMap m_combined;
    ColorMap m_inProgress;
    TaskStations m_taskStations;
};

} // namespace hl::gui
