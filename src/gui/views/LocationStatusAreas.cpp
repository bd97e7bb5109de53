/*
 * Gathers the status of tasks over station intervals and turns it into areas to paint. AddTask
 * feeds two maps, one of combined statuses and one of in-progress colours; GetAreas reads both.
 */
#include "gui/views/LocationStatusAreas.h"

namespace hl::gui {

std::vector<QColor> ColorSet::ToColors() const
{
    std::vector<QColor> result;
    result.reserve(colors.size());
    for (const QRgb rgba : colors) {
        result.push_back(QColor::fromRgba(rgba));
    }
    return result;
}

void LocationStatusAreas::AddTask(domain::Task* task, const domain::StationStatusMap& statusMap, const QColor& inProgressColor)
{
    for (const auto& [interval, status] : statusMap) {
        m_combined.add(std::make_pair(interval, status));
        if (status != domain::TaskStatus::InProgress) {
            continue;
        }
        // Overlaps unite their colours: red over 0 to 10 and blue over 5 to 15 give red, both,
        // then blue, split at 5 and 10.
        m_inProgress.add(std::make_pair(interval, ColorSet {{inProgressColor.rgba()}}));
        // The label box goes to the middle: 5.5 for 3 to 8.
        m_taskStations[task].insert((interval.lower() + interval.upper()) * 0.5);
    }
}

std::vector<LocationStatusAreas::Area> LocationStatusAreas::GetAreas() const
{
    std::vector<Area> areas;
    for (const auto& [interval, status] : m_combined) {
        // In-progress areas come from the colour map below; other statuses give no area.
        if (status == domain::TaskStatus::NotStarted || status == domain::TaskStatus::Finished
            || status == domain::TaskStatus::Downtime) {
            areas.push_back({interval.lower(), interval.upper(), status, {}});
        }
    }
    for (const auto& [interval, colors] : m_inProgress) {
        areas.push_back({interval.lower(), interval.upper(), domain::TaskStatus::InProgress, colors.ToColors()});
    }
    return areas;
}

} // namespace hl::gui
