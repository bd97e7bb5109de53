/*
 * Maps class ids to translated names and to icons through one table, filled when GetTable is first
 * called and unchanged in its set of entries after that. Names are translated once, while the
 * table is filled, whereas an icon is made from its file name at the first GetIcon for its class
 * and then kept in the entry. GetName and GetIcon return references into the table, or to a static
 * substitute for an id that has no row. GetShortClassName does not use the table and asks the
 * object factory instead.
 */
#include "gui/framework/ClassIdTranslator.h"

#include "gui/framework/IconHelpers.h"

#include "domain/ActualHaul.h"
#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Object.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "presentation/Chart.h"
#include "presentation/ChartViewSettings.h"
#include "presentation/Criterion.h"
#include "presentation/Ellipse.h"
#include "presentation/Filter.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Image.h"
#include "presentation/Line.h"
#include "presentation/LocationLayout.h"
#include "presentation/Map.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurve.h"
#include "presentation/MassCurveViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/ObjectFilter.h"
#include "presentation/ObjectGridViewSettings.h"
#include "presentation/Polygon.h"
#include "presentation/ProjectViewSettings.h"
#include "presentation/Rectangle.h"
#include "presentation/Report.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "presentation/TextBox.h"
#include "presentation/TileMap.h"
#include "presentation/TimeLocationViewSettings.h"
#include "presentation/ViewSettings.h"
#include "presentation/WmsMap.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

#include <QCoreApplication>

namespace hl::gui {

namespace {

// The translate calls below pass this context, and a lookup matches context and text together, so
// changing it would detach the existing translations of these names.
constexpr const char* kTranslatorContext = "hl::gui::ClassIdTranslator";

// The import settings of the cloud site exchange; its class lies in a layer
// above this one.
const boost::uuids::uuid& CartivoImportSettingsClassId()
{
    // Parsed at the first call and kept until the program ends, because the result is returned by
    // reference and a table row binds to it.
    static const boost::uuids::uuid id = serialization::ParseUuid("fe532b63-8750-41a5-b6fc-b24d7f7c0229");
    return id;
}

} // namespace

const boost::uuids::uuid& DatasetClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("a0f97b89-c6d5-4183-aed0-badfcda7bd8b");
    return id;
}

const ClassIdTranslator& ClassIdTranslator::GetTable()
{
    // The translated texts are fixed when this static is built. A translator installed afterwards
    // does not change them, so the first call has to come after the application's translators are
    // in place.
    static const ClassIdTranslator table;
    return table;
}

ClassIdTranslator::ClassIdTranslator()
{
    MakeTable();
}

void ClassIdTranslator::MakeTable()
{
    // One table line as plain data. The two texts are the English literals that serve as
    // translation keys, and the id is only referred to here; it is copied when the entry goes into
    // the map.
    struct Row {
        const boost::uuids::uuid& classId;
        const char* singular;
        const char* plural;
        const char* iconFile;
    };
    namespace d = hl::domain;
    namespace p = hl::presentation;
    // Each id should have one row: emplace leaves an existing entry alone, so a second row for the
    // same id would be ignored. The rows for view settings give the same text for singular and
    // plural.
    const Row rows[] = {
        {d::Calendar::ClassId(), "Calendar", "Calendars", "calendar.png"},
        {d::Intersection::ClassId(), "Intersection", "Intersections", "intersection.png"},
        {d::Task::ClassId(), "Task", "Tasks", "shape_square.png"},
        {d::Location::ClassId(), "Location", "Locations", "road.png"},
        {d::Resource::ClassId(), "Resource", "Resources", "helmet.png"},
        {d::Material::ClassId(), "Material", "Materials", "soil_layers.png"},
        {d::Dependency::ClassId(), "Dependency", "Dependencies", "link.png"},
        {d::Haul::ClassId(), "Haul", "Hauls", "manual_move_mode.png"},
        {d::Project::ClassId(), "Project", "Projects", "database.png"},
        {p::LocationLayout::ClassId(), "Location layout", "Location layouts", "location_configuration.png"},
        {p::Filter::ClassId(), "Filter", "Filters", "filter.png"},
        {p::MassCurve::ClassId(), "Mass curve", "Mass curves", "masscurve.png"},
        {p::ObjectFilter::ClassId(), "Object filter", "Object filters", "filter.png"},
        {d::UsageBreak::ClassId(), "Usage break", "Usage breaks", "usage_break.png"},
        {p::Criterion::ClassId(), "Criterion", "Criteria", "filter.png"},
        {p::Polygon::ClassId(), "Polygon", "Polygons", "draw_polygon.png"},
        {p::Image::ClassId(), "Image", "Images", "image.png"},
        {d::Object::ClassId(), "Object", "Objects", "brick.png"},
        {p::Map::ClassId(), "Map", "Maps", "map.png"},
        {p::Line::ClassId(), "Line", "Lines", "draw_line.png"},
        {p::MassHaulViewSettings::ClassId(), "Mass Haul View", "Mass Haul View", "mass_haul_view.png"},
        {p::GanttViewSettings::ClassId(), "Gantt View", "Gantt View", "gantt_view.png"},
        {p::TimeLocationViewSettings::ClassId(), "Time-Location View", "Time-Location View", "time_location_view.png"},
        {p::MassCurveViewSettings::ClassId(), "Mass Curve View", "Mass Curve View", "mass_curve_view.png"},
        {p::MapViewSettings::ClassId(), "Map View", "Map View", "map_view.png"},
        {p::ResourceGraphViewSettings::ClassId(), "Resource Graph View", "Resource Graph View", "resource_view.png"},
        {p::ChartViewSettings::ClassId(), "Chart View", "Chart View", "chart_view.png"},
        {CartivoImportSettingsClassId(), "Cartivo import settings", "Cartivo import settings", "chart_line_edit.png"},
        {p::Rectangle::ClassId(), "Rectangle", "Rectangles", "shape_square.png"},
        {p::Ellipse::ClassId(), "Ellipse", "Ellipses", "draw_ellipse.png"},
        {p::TextBox::ClassId(), "Text box", "Text boxes", "text_large_cap.png"},
        {d::HaulResource::ClassId(), "Haul resource", "Haul resources", "tipper.png"},
        {p::Report::ClassId(), "Report", "Reports", "report.png"},
        {p::ViewSettings::ClassId(), "View", "View", "chart_line_edit.png"},
        {p::ObjectGridViewSettings::ClassId(), "Data Sheet", "Data Sheet", "table.png"},
        {p::WmsMap::ClassId(), "WMS map", "WMS maps", "map.png"},
        {p::TileMap::ClassId(), "Tile map", "Tile maps", "map_torn.png"},
        {d::Baseline::ClassId(), "Baseline", "Baselines", "baseline.png"},
        {d::ActualHaul::ClassId(), "Actual haul", "Actual hauls", "manual_move_mode.png"},
        {p::Chart::ClassId(), "Chart", "Charts", "chart.png"},
        {DatasetClassId(), "Dataset", "Datasets", nullptr},
        {p::ProjectViewSettings::ClassId(), "Project Explorer", "Project Explorer", "application_side_tree.png"},
    };
    for (const Row& row : rows) {
        Entry entry;
        // The literal itself is the lookup key and also the result when no translation is found,
        // so rewording a row shows the new English text until the translations contain it.
        entry.singular = QCoreApplication::translate(kTranslatorContext, row.singular);
        entry.plural = QCoreApplication::translate(kTranslatorContext, row.plural);
        entry.iconFile = row.iconFile;
        // The entry goes in with both icon members still empty; GetIcon fills them when they are
        // needed.
        m_entries.emplace(row.classId, std::move(entry));
    }
}

const QString& ClassIdTranslator::GetName(const boost::uuids::uuid& classId, bool plural) const
{
    const auto found = m_entries.find(classId);
    if (found == m_entries.end()) {
        // A static, because the function returns a reference and a local QString would be gone
        // before the caller could read it. The same text serves singular and plural.
        static const QString unknown = QCoreApplication::translate(kTranslatorContext, "Unknown");
        return unknown;
    }
    return plural ? found->second.plural : found->second.singular;
}

// Makes the normal icon if it is not there yet, derives the faded one from it if that is wanted,
// and returns a reference to the stored icon. The cache is written through mutable members without
// a lock, which ties the calls to one thread although the method is const.
const QIcon& ClassIdTranslator::GetIcon(const boost::uuids::uuid& classId, bool visible) const
{
    const auto found = m_entries.find(classId);
    if (found == m_entries.end()) {
        static const QIcon missing = MakeIcon(QStringLiteral("missing.png"));
        return missing;
    }
    const Entry& entry = found->second;
    if (!entry.icon) {
        // The result is stored even when there is no file name, so an empty QIcon counts as
        // already made and the step is not repeated.
        entry.icon = entry.iconFile != nullptr ? MakeIcon(QString::fromLatin1(entry.iconFile)) : QIcon();
    }
    // The faded icon is made from the normal one, so the step above has to run first even when the
    // caller wants only the faded icon; otherwise an empty optional would be dereferenced.
    if (!visible && !entry.fadedIcon) {
        entry.fadedIcon = MakeFadedIcon(*entry.icon, 0.1);
    }
    const QIcon& icon = visible ? *entry.icon : *entry.fadedIcon;
    // The pixmap is null when the icon has no image to give, as with an empty QIcon.
    HL_ASSERT(!icon.pixmap(16, 16).isNull());
    return icon;
}

QString GetShortClassName(const boost::uuids::uuid& classId)
{
    const auto& factory = serialization::ObjectFactory::GetInstance();
    if (!factory.IsRegistered(classId)) {
        return {};
    }
    const QString name = QString::fromLatin1(factory.GetClassName(classId));
    // Cuts after the last colon: in hl::domain::Task it is at index 11, so the text from index 12
    // on is "Task". For a name without a colon lastIndexOf gives -1, and the whole name is
    // returned.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

} // namespace hl::gui
