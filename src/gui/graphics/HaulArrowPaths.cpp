#include "gui/graphics/HaulArrowPaths.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/PixelCover.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QRectF>

#include <cmath>

namespace hl::gui {

namespace {

// The dot of a route starting there, in device pixels.
QPainterPath MakeDevicePathOfDot(const QPointF& center)
{
    QPainterPath dot;
    dot.addEllipse(center, HAUL_ARROW_DOT_RADIUS, HAUL_ARROW_DOT_RADIUS);
    return dot;
}

} // namespace

struct HaulArrowPaths::ScenePaths {
    QPainterPath line;
    QPainterPath head;
    QPainterPath dot;
};

HaulArrowPaths::HaulArrowPaths(const HaulArrowPaths& other)
    : viewTransform(other.viewTransform)
    , route(other.route)
    , deviceStroke(other.deviceStroke)
    , m_scene(other.m_scene ? std::make_unique<ScenePaths>(*other.m_scene) : nullptr)
{
}

HaulArrowPaths& HaulArrowPaths::operator=(const HaulArrowPaths& other)
{
    if (this != &other) {
        *this = HaulArrowPaths(other);
    }
    return *this;
}

HaulArrowPaths::HaulArrowPaths() = default;
HaulArrowPaths::HaulArrowPaths(HaulArrowPaths&&) noexcept = default;
HaulArrowPaths& HaulArrowPaths::operator=(HaulArrowPaths&&) noexcept = default;
HaulArrowPaths::~HaulArrowPaths() = default;

HaulArrowPaths MakeHaulArrowPaths(const std::vector<QPointF>& route, const QTransform& viewTransform)
{
    HaulArrowPaths paths;
    paths.viewTransform = viewTransform;
    paths.route = route;
    return paths;
}

QRectF HaulArrowPaths::MakeDeviceDot() const
{
    return route.empty() ? QRectF() : MakeDevicePathOfDot(route.front()).boundingRect();
}

QPainterPath HaulArrowPaths::MakeDeviceLine() const
{
    return MakeRoundedPath(route.ToVector(), HAUL_ARROW_CORNER_RADIUS);
}

QPainterPath HaulArrowPaths::MakeDeviceHead() const
{
    return MakeArrowPath(route.ToVector(), HAUL_ARROW_HEAD_SIZE);
}

const HaulArrowPaths::ScenePaths& HaulArrowPaths::MakeScenePaths() const
{
    if (!m_scene) {
        const QTransform inverse = viewTransform.inverted();
        auto scene = std::make_unique<ScenePaths>();
        scene->line = inverse.map(MakeDeviceLine());
        scene->head = inverse.map(MakeDeviceHead());
        scene->dot = route.empty() ? QPainterPath() : inverse.map(MakeDevicePathOfDot(route.front()));
        m_scene = std::move(scene);
    }
    return *m_scene;
}

const QPainterPath& HaulArrowPaths::GetLine() const
{
    return MakeScenePaths().line;
}

const QPainterPath& HaulArrowPaths::GetHead() const
{
    return MakeScenePaths().head;
}

const QPainterPath& HaulArrowPaths::GetDot() const
{
    return MakeScenePaths().dot;
}

namespace {

// Whether PaintHaulArrow at the painter transform maps a part back from
// scene units: one it paints neither as pieces nor in the device pixels it
// was made in.
bool NeedsScenePaths(const HaulArrowPaths& paths, const HaulArrowPaths::DeviceStroke* pieces, const QTransform& transform)
{
    return !pieces || !pieces->dotOverStart || (!pieces->line && paths.viewTransform != transform);
}

// Whether the dot is painted as one disc of the pen's colour, a pen's half
// width wider than itself.
bool IsDotDisc(const QRectF& dot, const QPen& pen, const QBrush& brush, bool outline)
{
    return outline && brush.style() == Qt::SolidPattern && brush.color() == pen.color() && !dot.isEmpty()
        && std::abs(dot.width() - dot.height()) < 1e-6;
}

// Painting a path leaves in it a copy converted for the paint engine,
// about 3 KB however short the path; thousands of arrows keep four each.
// The path converts anew when painted again, which costs little beside
// filling it.
void ForgetConversion(QPainterPath& path)
{
    if (path.isEmpty()) {
        return;
    }
    // A change of the path drops the copy; these two leave it as it was.
    const Qt::FillRule rule = path.fillRule();
    path.setFillRule(rule == Qt::OddEvenFill ? Qt::WindingFill : Qt::OddEvenFill);
    path.setFillRule(rule);
}

HaulArrowPaths::DeviceStroke& GetDeviceStroke(
    const HaulArrowPaths& paths, const QTransform& transform, const QPen& pen, const QBrush& brush, bool outline)
{
    if (!paths.deviceStroke || paths.deviceStroke->outlinesReleased || paths.deviceStroke->transform != transform
        || paths.deviceStroke->pen != pen
        || paths.deviceStroke->dotOverStart != IsDotDisc(paths.deviceStroke->dot, pen, brush, outline)) {
        HaulArrowPaths::DeviceStroke pieces;
        pieces.madeAgain = paths.deviceStroke && paths.deviceStroke->outlinesReleased
            && paths.deviceStroke->transform == transform && paths.deviceStroke->pen == pen;
        pieces.transform = transform;
        pieces.pen = pen;
        const bool made = paths.viewTransform == transform;
        const QPainterPath line = made ? paths.MakeDeviceLine() : transform.map(paths.GetLine());
        pieces.line = MakeSplitStroke(line, pen);
        pieces.head = made ? paths.MakeDeviceHead() : transform.map(paths.GetHead());
        pieces.headOutline = QPainterPathStroker(pen).createStroke(pieces.head);
        pieces.dot = made ? paths.MakeDeviceDot() : transform.map(paths.GetDot()).boundingRect();
        // The line's round start lies within a pixel and a half of the dot's
        // centre, and the dot reaches four pixels beyond: every pixel the
        // start touches the opaque dot covers whole, painting over whatever
        // was there in its own colour.
        pieces.dotOverStart = IsDotDisc(pieces.dot, pen, brush, outline);
        if (pieces.dotOverStart && pieces.line && !pieces.line->discs.empty()) {
            pieces.line->discs.erase(pieces.line->discs.begin());
        }
        const double reach = pen.widthF() / 2.0 + 1.0;
        pieces.headBounds = pieces.headOutline.controlPointRect().united(pieces.head.controlPointRect())
                                .adjusted(-1.0, -1.0, 1.0, 1.0);
        pieces.dotBounds = pieces.dot.adjusted(-reach, -reach, reach, reach);
        pieces.bounds = line.controlPointRect().adjusted(-reach, -reach, reach, reach)
                            .united(pieces.headBounds)
                            .united(pieces.dotBounds);
        paths.deviceStroke = std::move(pieces);
    }
    return *paths.deviceStroke;
}

} // namespace

const std::vector<QRectF>* GetHaulArrowLineBoxes(
    const HaulArrowPaths& paths, const QTransform& transform, const QPen& pen, const QBrush& brush, bool outline)
{
    // Outlines let go leave the boxes as they were made.
    const HaulArrowPaths::KeptStroke& stroke = paths.deviceStroke;
    const bool kept = stroke && stroke->outlinesReleased && stroke->transform == transform && stroke->pen == pen
        && stroke->dotOverStart == IsDotDisc(stroke->dot, pen, brush, outline);
    if (!kept) {
        GetDeviceStroke(paths, transform, pen, brush, outline);
    }
    return paths.deviceStroke->line ? &paths.deviceStroke->line->boxes : nullptr;
}

void ReleaseHaulArrowOutlines(const HaulArrowPaths& paths, bool madeAgainToo)
{
    HaulArrowPaths::KeptStroke& stroke = paths.deviceStroke;
    if (!stroke || stroke->outlinesReleased || (stroke->madeAgain && !madeAgainToo)) {
        return;
    }
    if (stroke->line) {
        std::vector<QPainterPath>().swap(stroke->line->bends);
    }
    stroke->head = QPainterPath();
    stroke->headOutline = QPainterPath();
    stroke->outlinesReleased = true;
}

bool HasReleasedHaulArrowOutlines(const HaulArrowPaths& paths, const QTransform& transform, const QPen& pen)
{
    const HaulArrowPaths::KeptStroke& stroke = paths.deviceStroke;
    return stroke && stroke->outlinesReleased && stroke->transform == transform && stroke->pen == pen;
}

void RestoreHaulArrowOutlines(const HaulArrowPaths& paths, const QBrush& brush, bool outline)
{
    const HaulArrowPaths::KeptStroke& stroke = paths.deviceStroke;
    if (stroke && stroke->outlinesReleased) {
        // Copies: the stroke they are read from is made anew.
        const QTransform transform = stroke->transform.Get();
        const QPen pen = stroke->pen;
        GetDeviceStroke(paths, transform, pen, brush, outline);
    }
}

namespace {

// After the line, the head and the dot: with pieces as kept for the
// painter, otherwise mapped from scene units. fill(path, brush) fills a
// kept path as the caller may touch it.
template <class Stroke, class Fill>
void PaintHeadAndDot(QPainter& painter, const HaulArrowPaths& paths, Stroke* pieces, const QTransform& transform,
    const QPen& pen, const QBrush& brush, bool outline, const QRectF& visible, const PixelCoverAbove* cover, Fill&& fill)
{
    painter.setPen(outline ? pen : QPen(Qt::NoPen));
    painter.setBrush(brush);
    if (pieces) {
        // What drawing the head with the pen does: fill, then the stroke.
        if (pieces->headBounds.intersects(visible) && !(cover && cover->CoversAround(pieces->headBounds))) {
            fill(pieces->head, brush);
            if (outline) {
                fill(pieces->headOutline, pen.brush());
            }
        }
    } else {
        painter.drawPath(transform.map(paths.GetHead()));
    }
    // The round dot outlined in its own colour is one disc the pen's half
    // width wider.
    if (pieces && pieces->dotOverStart) {
        if (pieces->dotBounds.intersects(visible) && !(cover && cover->CoversAround(pieces->dotBounds))) {
            const QRectF dot = pieces->dot;
            const double radius = dot.width() / 2.0 + pen.widthF() / 2.0;
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(dot.center(), radius, radius);
        }
    } else {
        painter.drawPath(transform.map(paths.GetDot()));
    }
}

} // namespace

void PaintHaulArrow(QPainter& painter, const HaulArrowPaths& paths, const QPen& pen, const QBrush& brush, bool outline,
    const PixelCoverAbove* cover)
{
    // Repainting a small area passes over many arrows whose bounds reach it
    // but whose legs do not: those made for this very transform and pen
    // know where they paint.
    if (paths.deviceStroke && paths.deviceStroke->transform == painter.transform() && paths.deviceStroke->pen == pen
        && !paths.deviceStroke->bounds.intersects(GetPaintableBounds(painter))) {
        return;
    }
    painter.save();
    const QTransform transform = painter.transform();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    HaulArrowPaths::DeviceStroke* pieces =
        CanPaintSplitStroke(painter, pen) ? &GetDeviceStroke(paths, transform, pen, brush, outline) : nullptr;
    const QRectF visible = GetPaintableBounds(painter);
    if (pieces && pieces->line) {
        PaintSplitStroke(painter, *pieces->line, pen, visible, cover);
        for (QPainterPath& bend : pieces->line->bends) {
            ForgetConversion(bend);
        }
    } else {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(paths.viewTransform == transform ? paths.MakeDeviceLine() : transform.map(paths.GetLine()));
    }
    PaintHeadAndDot(painter, paths, pieces, transform, pen, brush, outline, visible, cover,
        [&painter](QPainterPath& path, const QBrush& fill) {
            painter.fillPath(path, fill);
            ForgetConversion(path);
        });
    painter.restore();
}

void PrepareHaulArrow(QPainter& painter, const HaulArrowPaths& paths, const QPen& pen, const QBrush& brush, bool outline)
{
    // As PaintHaulArrow asks for the pieces.
    painter.save();
    const QTransform transform = painter.transform();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const HaulArrowPaths::DeviceStroke* pieces =
        CanPaintSplitStroke(painter, pen) ? &GetDeviceStroke(paths, transform, pen, brush, outline) : nullptr;
    if (NeedsScenePaths(paths, pieces, transform)) {
        paths.GetLine();
    }
    painter.restore();
}

bool PaintHaulArrowOnWorker(QPainter& painter, const HaulArrowPaths& paths, const QPen& pen, const QBrush& brush,
    bool outline, const PixelCoverAbove* cover)
{
    // Step for step PaintHaulArrow, with the device stroke it would have
    // made already there, and copies of the paths it fills.
    const HaulArrowPaths::KeptStroke& stroke = paths.deviceStroke;
    const QTransform transform = painter.transform();
    const bool made = stroke && !stroke->outlinesReleased && stroke->transform == transform && stroke->pen == pen
        && stroke->dotOverStart == IsDotDisc(stroke->dot, pen, brush, outline);
    if (stroke && stroke->transform == transform && stroke->pen == pen
        && !stroke->bounds.intersects(GetPaintableBounds(painter))) {
        return true;
    }
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const bool split = CanPaintSplitStroke(painter, pen);
    if (split && !made) {
        painter.restore();
        return false;
    }
    const HaulArrowPaths::DeviceStroke* pieces = split ? &*stroke : nullptr;
    // The scene paths are made on the gui thread before the bands, where
    // this paint needs them.
    if (NeedsScenePaths(paths, pieces, transform) && !paths.HasScenePaths()) {
        painter.restore();
        return false;
    }
    const QRectF visible = GetPaintableBounds(painter);
    if (pieces && pieces->line) {
        PaintSplitStroke(painter, *pieces->line, pen, visible, cover, true);
    } else {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(paths.viewTransform == transform ? paths.MakeDeviceLine() : transform.map(paths.GetLine()));
    }
    PaintHeadAndDot(painter, paths, pieces, transform, pen, brush, outline, visible, cover,
        [&painter](const QPainterPath& path, const QBrush& fill) { painter.fillPath(MakeDetachedCopy(path), fill); });
    painter.restore();
    return true;
}

} // namespace hl::gui
