/*
 * Pairs each persisted class of this layer with its class id in the object factory. All the work
 * happens in one function whose body runs once per process, guarded by a once flag. The factory is
 * a shared instance, reached through GetInstance.
 */
#include "presentation/Registration.h"

#include "presentation/Criterion.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"
#include "presentation/RouteCriterion.h"
#include "presentation/Settings.h"
#include "presentation/ViewSettings.h"
#include "presentation/GraphicsObject.h"
#include "presentation/Line.h"
#include "presentation/Rectangle.h"
#include "presentation/Ellipse.h"
#include "presentation/TextBox.h"
#include "presentation/Polygon.h"
#include "presentation/Image.h"
#include "presentation/Map.h"
#include "presentation/WmsMap.h"
#include "presentation/TileMap.h"
#include "presentation/Report.h"
#include "presentation/LocationLayout.h"
#include "presentation/ObjectGridViewSettings.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "presentation/ProjectViewSettings.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurveViewSettings.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "presentation/ChartViewSettings.h"
#include "presentation/PrintSettings.h"
#include "presentation/MassCurve.h"
#include "presentation/Chart.h"
#include "serialization/ObjectFactory.h"

#include <mutex>

namespace hl::presentation {

void RegisterPresentationClasses()
{
    // Static, so that all callers share the one flag.
    static std::once_flag once;
    // A caller arriving on another thread during the first run waits until that run has finished.
    // If a registration throws, the flag stays unset and the next call starts again from the first
    // class.
    std::call_once(once, [] {
        auto& factory = serialization::ObjectFactory::GetInstance();
        // The class and the id are named separately on each line, so both must be changed together
        // when a line is copied. A new persisted class of this layer needs its own line here and
        // its header above.
        factory.Register<Settings>(Settings::ClassId());
        factory.Register<Criterion>(Criterion::ClassId());
        factory.Register<ObjectFilter>(ObjectFilter::ClassId());
        factory.Register<Filter>(Filter::ClassId());
        factory.Register<RouteCriterion>(RouteCriterion::ClassId());
        factory.Register<ViewSettings>(ViewSettings::ClassId());
        factory.Register<GraphicsObject>(GraphicsObject::ClassId());
        factory.Register<Line>(Line::ClassId());
        // Inside this namespace the plain names Rectangle, Polygon and Map mean the presentation
        // classes, not types of the same name elsewhere, such as geometry::Rectangle.
        factory.Register<Rectangle>(Rectangle::ClassId());
        factory.Register<Ellipse>(Ellipse::ClassId());
        factory.Register<TextBox>(TextBox::ClassId());
        factory.Register<Polygon>(Polygon::ClassId());
        factory.Register<Image>(Image::ClassId());
        factory.Register<Map>(Map::ClassId());
        factory.Register<WmsMap>(WmsMap::ClassId());
        factory.Register<TileMap>(TileMap::ClassId());
        factory.Register<Report>(Report::ClassId());
        factory.Register<LocationLayout>(LocationLayout::ClassId());
        factory.Register<ObjectGridViewSettings>(ObjectGridViewSettings::ClassId());
        factory.Register<GanttViewSettings>(GanttViewSettings::ClassId());
        factory.Register<MassHaulViewSettings>(MassHaulViewSettings::ClassId());
        factory.Register<TimeLocationViewSettings>(TimeLocationViewSettings::ClassId());
        factory.Register<ProjectViewSettings>(ProjectViewSettings::ClassId());
        factory.Register<MapViewSettings>(MapViewSettings::ClassId());
        factory.Register<MassCurveViewSettings>(MassCurveViewSettings::ClassId());
        factory.Register<ResourceGraphViewSettings>(ResourceGraphViewSettings::ClassId());
        factory.Register<ChartViewSettings>(ChartViewSettings::ClassId());
        factory.Register<PrintSettings>(PrintSettings::ClassId());
        factory.Register<MassCurve>(MassCurve::ClassId());
        factory.Register<Chart>(Chart::ClassId());
    });
}

} // namespace hl::presentation
