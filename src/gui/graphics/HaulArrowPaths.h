#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include "gui/graphics/HaulArrowRoute.h"
#include "gui/graphics/KeptTransform.h"
#include "gui/graphics/SplitStroke.h"

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace hl::gui {

class PixelCoverAbove;

// The parts of a haul arrow in the device pixels they were made in, for
// the transform they were made for: the line through the route with
// rounded corners, the head at its end and the dot at its start. Painting
// at that transform maps nothing back.
struct HaulArrowPaths {
    // In less room than a QTransform, as thousands of arrows keep it.
    KeptTransform viewTransform;
    // The route the line and the head are made from, when asked: thousands
    // of arrows would keep paths of many times its size.
    HaulArrowRoute route;

    // Made anew on each call, each the same.
    QPainterPath MakeDeviceLine() const;
    QPainterPath MakeDeviceHead() const;
    // The bounds of the dot about the route's start; null for an arrow
    // without a route, which has no dot.
    QRectF MakeDeviceDot() const;

    // The same in scene units, mapped back when first asked: most arrows
    // are only painted at the transform they were made for, and thousands
    // would keep the copies.
    const QPainterPath& GetLine() const;
    const QPainterPath& GetHead() const;
    const QPainterPath& GetDot() const;
    bool HasScenePaths() const { return m_scene != nullptr; }

    // The line cut into pieces in device pixels, the head and the outline
    // the pen strokes around it there and the dot's bounds, kept for the
    // painter transform and pen they were made for.
    struct DeviceStroke {
        KeptTransform transform;
        QPen pen;
        // The dot is filled in the pen's colour over the line's start,
        // whose round end then is left out.
        bool dotOverStart = false;
        std::optional<SplitStroke> line;
        QPainterPath head;
        QPainterPath headOutline;
        QRectF dot;
        // What the head and the dot paint, with the pen and the
        // antialiased fringe.
        QRectF headBounds;
        QRectF dotBounds;
        // What the whole arrow paints.
        QRectF bounds;
        // Whether the bends, the head and its outline were let go: the
        // boxes, the bounds and the rest still serve. Made again for a
        // paint, they are kept: the arrow is painted at that transform
        // again and again.
        bool outlinesReleased = false;
        bool madeAgain = false;
    };
    // Held apart, made when painted and let go once an arrow keeps its
    // paints: thousands of arrows would hold its room inline.
    class KeptStroke {
    public:
        KeptStroke() = default;
        KeptStroke(const KeptStroke& other)
            : m_stroke(other.m_stroke ? std::make_unique<DeviceStroke>(*other.m_stroke) : nullptr)
        {
        }
        KeptStroke(KeptStroke&&) noexcept = default;
        KeptStroke& operator=(const KeptStroke& other)
        {
            if (this != &other) {
                m_stroke = other.m_stroke ? std::make_unique<DeviceStroke>(*other.m_stroke) : nullptr;
            }
            return *this;
        }
        KeptStroke& operator=(KeptStroke&&) noexcept = default;
        KeptStroke& operator=(DeviceStroke&& stroke)
        {
            m_stroke = std::make_unique<DeviceStroke>(std::move(stroke));
            return *this;
        }
        explicit operator bool() const { return m_stroke != nullptr; }
        DeviceStroke* operator->() const { return m_stroke.get(); }
        DeviceStroke& operator*() const { return *m_stroke; }
        void reset() { m_stroke.reset(); }

    private:
        std::unique_ptr<DeviceStroke> m_stroke;
    };
    mutable KeptStroke deviceStroke;

    HaulArrowPaths();
    HaulArrowPaths(const HaulArrowPaths& other);
    HaulArrowPaths(HaulArrowPaths&&) noexcept;
    HaulArrowPaths& operator=(const HaulArrowPaths& other);
    HaulArrowPaths& operator=(HaulArrowPaths&&) noexcept;
    ~HaulArrowPaths();

private:
    struct ScenePaths;
    // Apart, as few arrows ever map theirs back.
    mutable std::unique_ptr<ScenePaths> m_scene;
    const ScenePaths& MakeScenePaths() const;
};

// In device pixels: the radius the route's corners are rounded with, the
// size of the head (which lies within twice that of its tip) and the
// radius of the dot.
constexpr double HAUL_ARROW_CORNER_RADIUS = 40.0;
constexpr double HAUL_ARROW_HEAD_SIZE = 5.0;
constexpr double HAUL_ARROW_DOT_RADIUS = 4.0;

// From a route of horizontal and vertical legs in device pixels.
HaulArrowPaths MakeHaulArrowPaths(const std::vector<QPointF>& route, const QTransform& viewTransform);
// In device pixels, antialiased: the line with the pen, the head and the dot
// filled with the brush and, when asked, outlined with the pen. Parts
// outside the painter's clip are left out.
// Where a cover is given, parts that items painted later cover wholly are
// left out too.
void PaintHaulArrow(QPainter& painter, const HaulArrowPaths& paths, const QPen& pen, const QBrush& brush, bool outline,
    const PixelCoverAbove* cover = nullptr);
// What PaintHaulArrow at the painter as it is now makes and keeps in the
// paths, made now: where it was, PaintHaulArrowOnWorker paints the same.
void PrepareHaulArrow(QPainter& painter, const HaulArrowPaths& paths, const QPen& pen, const QBrush& brush, bool outline);
// As PaintHaulArrow, on a painter as PrepareHaulArrow was given but for
// its clip, leaving the paths as they are: threads may paint one arrow at
// once. False, painting nothing, where the paths do not hold what the
// paint needs.
bool PaintHaulArrowOnWorker(QPainter& painter, const HaulArrowPaths& paths, const QPen& pen, const QBrush& brush,
    bool outline, const PixelCoverAbove* cover = nullptr);
// The boxes PaintHaulArrow cuts the line's runs along the axes into when it
// paints at the painter transform (pixels device pixels) where the pieces
// serve, made now and kept for that paint; null where it strokes the line
// whole.
const std::vector<QRectF>* GetHaulArrowLineBoxes(
    const HaulArrowPaths& paths, const QTransform& transform, const QPen& pen, const QBrush& brush, bool outline);
// The outlines of the bends and the head, the most of what the paths keep
// for a paint, let go between frames: the arrow's next paint at that
// transform, or RestoreHaulArrowOutlines, makes them again, the very same.
// Those made again go too only where asked.
void ReleaseHaulArrowOutlines(const HaulArrowPaths& paths, bool madeAgainToo = false);
// Whether the paths keep a paint's pieces for the transform and pen whose
// outlines were let go; and making those again.
bool HasReleasedHaulArrowOutlines(const HaulArrowPaths& paths, const QTransform& transform, const QPen& pen);
void RestoreHaulArrowOutlines(const HaulArrowPaths& paths, const QBrush& brush, bool outline);

} // namespace hl::gui
