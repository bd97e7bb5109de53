// The project record of a Haulora project: the plan's dates, week settings,
// units, client and planner, status period and default calendar, the map's
// drawing order and the Gantt grid's columns and rows.

#include "importexport/HauloraInputArchive.h"

#include "domain/Calendar.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Settings.h"
#include "serialization/Memento.h"
#include "serialization/SnapshotObject.h"
#include "utils/Exception.h"

#include <boost/bimap.hpp>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/topological_sort.hpp>

#include <iterator>

namespace hl::importexport {

namespace {

// Being 64-bit, the constant keeps a product with a day count out of int range trouble: 30000 days
// are 2,592,000,000 seconds, more than a 32-bit int holds.
constexpr std::int64_t HauloraSecondsPerDay = 24 * 60 * 60;

// The archived column kinds and the task properties they show.
const char* FindGanttColumnProperty(int kind)
{
    // A null result tells RestoreGanttColumns to pass the column over. Kinds 12, 21 and 22 give
    // the same property and therefore share one width setting.
    switch (kind) {
    case 1: return "name";
    case 2: return "quantity_u";
    case 8: return "startStation_u";
    case 9: return "endStation_u";
    case 12:
    case 21:
    case 22: return "resources";
    case 16: return "startTime";
    case 17: return "finishTime";
    case 18: return "duration";
    case 19: return "completion";
    case 23: return "location";
    case 29: return "material";
    case 30: return "custom/Description";
    case 31: return "comment";
    default: return nullptr;
    }
}

// The date days later, held at the end of the time model's range.
date::Date AddDaysClamped(date::Date date, int days)
{
    if (!date.IsValid()) {
        return date;
    }
    const std::int64_t room = date::Date::Max().GetAbsoluteSeconds() - date.GetAbsoluteSeconds();
    // The room left is compared in seconds before anything is added, so AddDays is not asked for a
    // date past Max. With 3 days of room, 259200 < 604800 holds for a week and the result is Max.
    // Just the upper end is held; a negative count goes straight to AddDays.
    if (room < std::int64_t(days) * HauloraSecondsPerDay) {
        return date::Date::Max();
    }
    return date.AddDays(days);
}

date::WeekDay ToProjectWeekDay(int value)
{
    // The cast would take any int, so the range is tested first and a value outside SUN to SAT
    // raises an exception instead of becoming a week setting.
    if (value < date::SUN || value > date::SAT) {
        HL_THROW_MESSAGE("field 300: " + std::to_string(value) + " is no day of the week");
    }
    return static_cast<date::WeekDay>(value);
}

} // namespace

// Field numbers count per record: "201" is the client here, the calendar's id in the record behind
// "225" and the task rows in the Gantt layout. What cannot be applied yet is kept in members as
// ids, such as the three that RestoreGanttRows reads once the tasks exist.
void HauloraInputArchive::RestoreProject(const serialization::Memento& memento)
{
    m_project->SetObjectId(memento.GetSnapshotObject().GetObjectId());
    RestoreObject(memento);
    m_project->SetName(MakeReferencedMemento(memento, "241")->Get<std::string>("100"));

    m_project->SetProperty("startTime", memento.Get<date::Date>("228"));
    m_project->SetProperty("finishTime", memento.Get<date::Date>("229"));
    m_project->SetProperty("currencySymbol", memento.Get<std::string>("271"));
    m_project->SetProperty("lengthUnit", memento.Get<std::string>("275"));
    m_project->SetProperty("firstDayOfWeek", ToProjectWeekDay(memento.Get<int>("300")));
    m_project->SetProperty("minimalDaysInFirstWeek", memento.Get<int>("301"));
    m_project->SetProperty<std::string>("custom/Client", memento.Get<std::string>("201"));
    m_project->SetProperty<std::string>("custom/Planner", memento.Get<std::string>("202"));

    m_unitName = MakeReferencedMemento(memento, "220")->Get<std::string>("100");

    const auto statusStart = MakeReferencedMemento(memento, "245")->Get<date::Date>("213");
    m_project->SetProperty("statusStartTime", statusStart);
    // The archive field gives just the start; the finish is derived as seven days later, so a
    // start on the 3rd ends on the 10th. An invalid start gives an equally invalid finish.
    m_project->SetProperty("statusFinishTime", AddDaysClamped(statusStart, 7));

    m_mapObjects = memento.Get<std::vector<boost::uuids::uuid>>("273");
    const std::unique_ptr<serialization::Memento> layout = MakeReferencedMemento(memento, "262");
    m_textBoxes = layout->Get<std::vector<boost::uuids::uuid>>("209");
    // The map order hangs on the layout record, not on the project's own, hence the reference
    // followed from layout.
    RestoreMapOrder(*MakeReferencedMemento(*layout, "221"));

    const auto calendarId = MakeReferencedMemento(memento, "225")->Get<boost::uuids::uuid>("201");
    m_project->SetDefaultCalendar(GetOrRestore<domain::Calendar>(calendarId));

    const auto viewLayouts = layout->Get<std::map<int, boost::uuids::uuid>>("208");
    const auto gantt = viewLayouts.find(0);
    // Without a layout under key 0 the Gantt members and columns stay as they were. A step that
    // every project needs has to stand above this return.
    if (gantt == viewLayouts.end()) {
        return;
    }
    const std::unique_ptr<serialization::Memento> ganttLayout = MakeMemento(gantt->second);
    m_expandedTasks = ganttLayout->Get<std::set<boost::uuids::uuid>>("200");
    m_taskRows = ganttLayout->Get<std::vector<boost::uuids::uuid>>("201");
    m_emptyRows = ganttLayout->Get<std::map<boost::uuids::uuid, int>>("202");
    RestoreGanttColumns(*ganttLayout);
}

// Turns pairs of ids into one sequence. Each pair is an edge from key to value, and the sorted
// graph puts the value before its key. An id that occurs in no complete pair does not appear in
// m_mapOrder.
void HauloraInputArchive::RestoreMapOrder(const serialization::Memento& mapOrder)
{
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;
    using Ids = boost::bimap<boost::uuids::uuid, Graph::vertex_descriptor>;
    Graph graph;
    Ids ids;
    const auto vertexOf = [&](const boost::uuids::uuid& id) {
        // One vertex per id is what joins the pairs: A to B and B to C form a chain only if both
        // pairs find the same vertex for B.
        const auto found = ids.left.find(id);
        if (found != ids.left.end()) {
            return found->second;
        }
        // With vecS a descriptor is an index, and since no vertex is removed, those in the bimap
        // stay valid while the graph grows.
        const Graph::vertex_descriptor vertex = boost::add_vertex(graph);
        ids.insert({id, vertex});
        return vertex;
    };
    for (const auto& [key, value] : mapOrder.Get<std::map<boost::uuids::uuid, boost::uuids::uuid>>("200")) {
        // A pair with a nil end orders nothing. Its other id is not added here, so it enters the
        // order only through another pair.
        if (key.is_nil() || value.is_nil()) {
            continue;
        }
        const auto from = vertexOf(key);
        const auto to = vertexOf(value);
        boost::add_edge(from, to, graph);
    }
    std::vector<Graph::vertex_descriptor> order;
    try {
        // Boost writes the vertices in reverse topological order, which is used as it comes: A to
        // B and B to C give C, B, A.
        boost::topological_sort(graph, std::back_inserter(order));
    } catch (const boost::not_a_dag& error) {
        // A cycle such as A to B and B to A has no order and ends in an exception. m_mapOrder is
        // cleared after the sort, so it is still unchanged then.
        HL_THROW_MESSAGE(error.what());
    }
    m_mapOrder.clear();
    m_mapOrder.reserve(order.size());
    for (const auto vertex : order) {
        const auto found = ids.right.find(vertex);
        HL_ASSERT(found != ids.right.end());
        m_mapOrder.push_back(found->second);
    }
}

// Columns come in archive order and are sorted by the map's key, their position. Gaps left by
// hidden or unknown columns close up: positions 0, 3 and 7 become three neighbouring columns.
void HauloraInputArchive::RestoreGanttColumns(const serialization::Memento& ganttLayout)
{
    presentation::GanttViewSettings* gantt = m_settings->ganttViewSettings();
    std::map<int, std::string> visibleColumns;
    for (const boost::uuids::uuid& columnId : ganttLayout.Get<std::vector<boost::uuids::uuid>>("203")) {
        const std::unique_ptr<serialization::Memento> column = MakeMemento(columnId);
        const int kind = column->Get<int>("200");
        const int position = column->Get<int>("201");
        const int width = column->Get<int>("202");
        const bool visible = column->Get<bool>("203");
        const char* name = FindGanttColumnProperty(kind);
        if (name == nullptr) {
            continue;
        }
        // The width is stored for hidden columns too. Where two kinds share a property, the one
        // read last sets it.
        gantt->SetProperty<int>(std::string("column/") + name + "/width", width);
        if (visible) {
            // Two visible columns at one position do not both stay: the later one replaces the
            // earlier.
            visibleColumns[position] = name;
        }
    }
    // With no known visible column the view keeps the columns it has rather than getting an empty
    // list.
    if (visibleColumns.empty()) {
        return;
    }
    presentation::ObjectGridViewSettings::Columns columns;
    for (const auto& entry : visibleColumns) {
        columns.push_back(entry.second);
    }
    gantt->SetProperty("columns", columns);
}

// Needs the ids gathered by RestoreProject and the tasks already registered under them, as
// GetObject is given nothing but the id. An id that leads to no task is passed over.
void HauloraInputArchive::RestoreGanttRows()
{
    for (const boost::uuids::uuid& id : m_expandedTasks) {
        if (auto* task = dynamic_cast<domain::Task*>(GetObject(id))) {
            task->SetProperty<bool>("GanttView/expanded", true);
        }
    }
    for (std::size_t row = 0; row < m_taskRows.size(); ++row) {
        if (auto* task = dynamic_cast<domain::Task*>(GetObject(m_taskRows[row]))) {
            // The row is the index in the archived list, so a skipped id leaves a gap: if the
            // middle one of three is no task, the others get rows 0 and 2.
            task->SetProperty<int>("GanttView/row", static_cast<int>(row));
        }
    }
    for (const auto& [id, emptyRows] : m_emptyRows) {
        if (auto* task = dynamic_cast<domain::Task*>(GetObject(id))) {
            task->SetProperty<int>("GanttView/emptyRows", emptyRows);
        }
    }
}

} // namespace hl::importexport
