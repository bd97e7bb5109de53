/*
 * Turns the points entered into a polygon object, or into none when fewer than three remain once
 * the ring is opened.
 */
#include "gui/graphics/PolygonInputHandler.h"

#include "gui/graphics/DrawingSettings.h"
#include "gui/graphics/GraphicalView.h"

#include "presentation/Polygon.h"
#include "serialization/ObjectFactory.h"
#include "utils/Numeric.h"

namespace hl::gui {

PolygonInputHandler::PolygonInputHandler(GraphicalView& view)
    : MultiPointInputHandler(view, QStringLiteral("InsertPolygon"))
{
}

domain::Object* PolygonInputHandler::MakeObject(const std::vector<geometry::Point>& points)
{
    std::vector<geometry::Point> ring = points;
    // Drops repeats of the first point from the end, within 1e-9: A, B, C, A becomes A, B, C,
    // while A, B, A shrinks to two points and yields null.
    while (ring.size() >= 3) {
        const geometry::Point& first = ring.front();
        const geometry::Point& last = ring.back();
        if (!utils::AreEqual(first.x, last.x, 1e-9, 1e-9) || !utils::AreEqual(first.y, last.y, 1e-9, 1e-9)) {
            return serialization::Create<presentation::Polygon>(ring, GetDrawingSettings(GetView()));
        }
        ring.pop_back();
    }
    return nullptr;
}

} // namespace hl::gui
