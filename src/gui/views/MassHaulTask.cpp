#include "gui/views/MassHaulTask.h"
#include "gui/graphics/BandedSceneRender.h"

#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/framework/TextBoundsMemo.h"
#include "gui/graphics/PixelCover.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/KeptBrushes.h"
#include "gui/views/MassHaulLabelFit.h"
#include "gui/views/MassHaulView.h"

#include "domain/Material.h"
#include "domain/Task.h"
#include "utils/Exception.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <tuple>

namespace hl::gui {

namespace {

constexpr double AMOUNT_TOLERANCE = 1e-9;

// The outline of every task's amounts.
const QPen& GetOutlinePen()
{
    static const QPen outline(QBrush(QColor(100, 100, 100, 255)), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return outline;
}
constexpr double MIN_LABEL_PIXELS = 4.0;

// Whether the pieces follow one another without a gap.
bool IsContiguous(const AmountMap& map)
{
    const auto end = map.end();
    for (auto it = map.begin(); it != end; ++it) {
        const auto next = std::next(it);
        if (next != end && !(it->first.upper() == next->first.lower())) {
            return false;
        }
    }
    return true;
}

bool IsSourceTask(const domain::Task& task)
{
    const domain::Material* material = task.material();
    return material && material->IsSource();
}

// The height in scene units of that many device pixels.
double ScenePixelHeight(const QTransform& viewTransform, double pixels)
{
    return viewTransform.inverted().mapRect(QRectF(0.0, 0.0, pixels, pixels)).height();
}

} // namespace

namespace {

// Mixes the bits of the value into the key.
void MixInto(std::size_t& key, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdULL;
    bits ^= bits >> 33;
    key = (key ^ bits) * 0x9e3779b97f4a7c15ULL + (key >> 29);
}

void MixInto(std::size_t& key, const AmountMap& map)
{
    MixInto(key, static_cast<double>(map.iterative_size()));
    for (const auto& [interval, value] : map) {
        MixInto(key, interval.lower());
        MixInto(key, interval.upper());
        MixInto(key, value);
    }
}

} // namespace

std::size_t MakeMassHaulTaskInputKey(const AmountPieces& base, const AmountMap& hauled, const AmountMap& amounts)
{
    std::size_t key = 0x5bd1e995;
    MixInto(key, static_cast<double>(base.size()));
    for (const AmountPiece& piece : base) {
        MixInto(key, piece.lower);
        MixInto(key, piece.upper);
        MixInto(key, piece.value);
    }
    MixInto(key, hauled);
    MixInto(key, amounts);
    return key;
}

QColor GetMassHaulTaskColor(const domain::Material* material)
{
    return material ? GetObjectColor(*material, 1.0, false) : QColor(Qt::gray);
}

const QStringList& GetMassHaulTaskToolTipProperties()
{
    static const QStringList properties = {"material", "quantity_u", "hauledQuantity_u", "unhauledQuantity_u",
        "location", "startStation_u", "endStation_u", "startTime", "finishTime"};
    return properties;
}

std::optional<double> ReadAmountAt(const AmountMap& map, double x)
{
    auto found = map.find(x);
    if (found != map.end()) {
        return found->second;
    }
    auto after = map.lower_bound(AmountMap::interval_type::right_open(x, x + 1.0));
    if (after != map.begin()) {
        const auto before = std::prev(after);
        if (std::abs(before->first.upper() - x) <= AMOUNT_TOLERANCE * std::max(1.0, std::abs(x))) {
            return before->second;
        }
    }
    return std::nullopt;
}

std::optional<double> ReadAmountAt(const AmountPieces& pieces, double x)
{
    // As in a map: the piece holding x, else the one before the first piece
    // ending after x.
    const auto after = FindPieceEndingAfter(pieces, x);
    if (after != pieces.end() && after->lower <= x) {
        return after->value;
    }
    if (after != pieces.begin()) {
        const auto before = std::prev(after);
        if (std::abs(before->upper - x) <= AMOUNT_TOLERANCE * std::max(1.0, std::abs(x))) {
            return before->value;
        }
    }
    return std::nullopt;
}

std::optional<double> NearestAmountX(const AmountPieces& pieces, double x)
{
    std::optional<double> gapStart;
    std::optional<double> first;
    std::optional<double> last;
    for (const AmountPiece& piece : pieces) {
        if (!(piece.value > AMOUNT_TOLERANCE)) {
            continue;
        }
        if (!first) {
            first = piece.lower;
        }
        last = piece.upper;
        if (piece.lower <= x && x < piece.upper) {
            return x;
        }
        if (piece.lower > x) {
            if (!gapStart) {
                return piece.lower;
            }
            const double next = piece.lower;
            return x - *gapStart >= next - x ? next : *gapStart;
        }
        gapStart = piece.upper;
    }
    if (!first) {
        return std::nullopt;
    }
    return *last;
}

namespace {

// The polygons moved into place as closed subpaths of the path, which is
// emptied first and keeps the memory it holds; those wholly under the
// cover, which paints over all they would, are left out. Not those outside
// the clip: a path of fewer polygons may stroke a corner pixel otherwise,
// and a part of the frame would not paint as the whole does.
void PlacePolygons(
    QPainterPath& path, const PackedPolygons& polygons, const QTransform& placement, const PixelCoverAbove* cover = nullptr)
{
    int points = 0;
    for (const PolygonPoints polygon : polygons) {
        points += polygon.size() + 1;
    }
    path.clear();
    path.reserve(points);
    // Kept between calls: a task paints its polygons on every frame.
    thread_local QPolygonF placed;
    const QTransform::TransformationType type = placement.type();
    for (const PolygonPoints polygon : polygons) {
        placed.resize(polygon.size());
        polygon.WritePoints(placed.data());
        const QPointF* from = placed.constData();
        QPointF* to = placed.data();
        // Mapped as the transform maps a point, without a call for each; the
        // extremes are taken on the way, as the polygon's bounds take them.
        double left = 0.0;
        double right = 0.0;
        double top = 0.0;
        double bottom = 0.0;
        const auto place = [&](int index, const QPointF& point) {
            to[index] = point;
            if (index == 0) {
                left = right = point.x();
                top = bottom = point.y();
                return;
            }
            left = std::min(left, point.x());
            right = std::max(right, point.x());
            top = std::min(top, point.y());
            bottom = std::max(bottom, point.y());
        };
        if (type == QTransform::TxTranslate) {
            const double dx = placement.dx();
            const double dy = placement.dy();
            for (int index = 0; index < polygon.size(); ++index) {
                place(index, QPointF(from[index].x() + dx, from[index].y() + dy));
            }
        } else if (type == QTransform::TxScale) {
            const double m11 = placement.m11();
            const double m22 = placement.m22();
            const double dx = placement.dx();
            const double dy = placement.dy();
            for (int index = 0; index < polygon.size(); ++index) {
                place(index, QPointF(m11 * from[index].x() + dx, m22 * from[index].y() + dy));
            }
        } else {
            for (int index = 0; index < polygon.size(); ++index) {
                place(index, placement.map(from[index]));
            }
        }
        // The fill, the hairline and a label lie within the bounds.
        if (cover && polygon.size() > 0 && cover->CoversAround(QRectF(left, top, right - left, bottom - top))) {
            continue;
        }
        path.addPolygon(placed);
        path.closeSubpath();
    }
}

QPainterPath MakePlacedPath(const PackedPolygons& polygons, const QTransform& placement)
{
    QPainterPath path;
    PlacePolygons(path, polygons, placement);
    return path;
}

// The bounding rectangle of the polygon mapped point by point, as the
// mapped polygon's own gives it, without the mapped copy: a transform
// without turn or shear maps each axis in order, its rounding too, so the
// extremes map to the extremes.
QRectF MapBounds(const PolygonPoints& polygon, const QTransform& transform)
{
    if (transform.type() > QTransform::TxScale || polygon.size() == 0) {
        return transform.map(polygon.ToPolygon()).boundingRect();
    }
    // The points hold the rectangles' edges and nothing else.
    QPointF low = polygon.begin()->topLeft();
    QPointF high = low;
    for (const QRectF& rectangle : polygon) {
        low = QPointF(std::min({low.x(), rectangle.left(), rectangle.right()}),
            std::min({low.y(), rectangle.top(), rectangle.bottom()}));
        high = QPointF(std::max({high.x(), rectangle.left(), rectangle.right()}),
            std::max({high.y(), rectangle.top(), rectangle.bottom()}));
    }
    const QPointF a = transform.map(low);
    const QPointF b = transform.map(high);
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
        QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

} // namespace

struct MassHaulTask::ScenePaths {
    QPainterPath path;
    QPainterPath hauled;
};

MassHaulTask::MassHaulTask(
    MassHaulView& view, const domain::Task& task, Shape shape, bool showsLabel, bool upper, const QColor& color)
    : MassHaulItem(*view.GetSceneWidget())
    , m_view(&view)
    , m_task(&task)
{
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
    m_upper = upper;
    TakeShape(std::move(shape));
    m_solidBrush = GetSharedSolidBrush(color);
    m_showsLabel = showsLabel;
}

MassHaulTask::Shape MassHaulTask::MakeShape(AmountPieces base, const AmountMap& hauled, AmountMap amounts, bool upper)
{
    Shape shape;
    shape.base = std::move(base);
    shape.amounts = ToPieces(amounts);
    shape.polygons = MakePackedPolygons(shape.amounts, shape.base);
    // A task hauled whole shows all its amounts solid: the same polygons,
    // shared.
    shape.hauledWhole = hauled == amounts;
    // Under amounts in one piece the polygons' rectangles tile the base
    // pieces, each starting where its piece or the amounts start; across a
    // gap the base there would be lost, so it is kept.
    const bool baseInPolygons = !shape.polygons.empty() && IsContiguous(amounts);
    // Hauled polygons that may be kept as their pieces alone hold their own
    // numbers until they are: those not kept leave the shared pool alone.
    shape.hauledPolygons = shape.hauledWhole
        ? PackedPolygons()
        : MakePackedPolygons(hauled, shape.base, baseInPolygons ? PolygonNumbers::Own : PolygonNumbers::Pooled);
    if (baseInPolygons) {
        shape.baseInPolygons = true;
        // The hauled polygons mostly stand on the same base pieces as the
        // polygons, within them: those made again from the polygons' base
        // are kept as their pieces alone where they come out the same.
        if (!shape.hauledPolygons.empty()) {
            AmountPieces pieces = ToPieces(hauled);
            thread_local AmountPieces base;
            shape.polygons.ReadBase(base);
            if (!pieces.empty() && !base.empty() && base.front().lower <= pieces.front().lower
                && pieces.back().upper <= base.back().upper) {
                try {
                    if (MakePackedPolygons(pieces, base, PolygonNumbers::Own).IsSameAs(shape.hauledPolygons)) {
                        shape.hauledOverPolygons = std::move(pieces);
                        shape.hauledPolygons = PackedPolygons();
                    }
                } catch (const std::exception&) {
                    // A base with gaps where the hauled amounts lie: kept whole.
                }
            }
            if (!shape.hauledPolygons.empty()) {
                shape.hauledPolygons = MakePackedPolygons(hauled, shape.base);
            }
        }
        shape.base = AmountPieces();
    }
    QRectF bounds;
    for (const PolygonPoints polygon : shape.polygons) {
        bounds = bounds.united(polygon.boundingRect());
    }
    if (upper) {
        shape.rect = QRectF(QPointF(bounds.left(), -bounds.bottom()), QPointF(bounds.right(), 0.0));
    } else {
        shape.rect = QRectF(QPointF(bounds.left(), 0.0), QPointF(bounds.right(), bounds.bottom()));
    }
    return shape;
}

void MassHaulTask::TakeShape(Shape shape)
{
    NoteHaulPointsMoved();
    m_base = shape.base.empty() ? nullptr : std::make_unique<AmountPieces>(std::move(shape.base));
    m_baseInPolygons = shape.baseInPolygons;
    m_amounts = std::move(shape.amounts);
    m_polygons = std::move(shape.polygons);
    if (shape.hauledPolygons.empty() && shape.hauledOverPolygons.empty()) {
        m_hauled.reset();
    } else {
        m_hauled = std::make_unique<HauledParts>(
            HauledParts {std::move(shape.hauledPolygons), std::move(shape.hauledOverPolygons)});
    }
    m_hauledWhole = shape.hauledWhole;
    m_rect = shape.rect;
}

void MassHaulTask::SetAmounts(Shape shape)
{
    // The bounds reach from the centre line, the polygons paint 2 pixels
    // off it and their outline a pixel past them: what was and what is
    // painted is told besides the bounds.
    InvalidatePainted();
    prepareGeometryChange();
    TakeShape(std::move(shape));
    Update();
    InvalidatePainted();
}

void MassHaulTask::InvalidatePainted()
{
    QGraphicsScene* shown = scene();
    if (!shown || !m_hasGeometry) {
        return;
    }
    EnsureGeometry();
    const QTransform placement = MakePlacement();
    QRectF painted;
    for (const PolygonPoints polygon : m_polygons) {
        painted |= placement.mapRect(polygon.boundingRect());
    }
    if (!painted.isNull()) {
        const QSizeF reach = GetReach();
        shown->update(painted.adjusted(-reach.width(), -reach.height(), reach.width(), reach.height()));
    }
}

QString MassHaulTask::GetToolTip() const
{
    const QString shown = toolTip();
    return shown.isEmpty() ? MakeToolTip(*m_task, GetMassHaulTaskToolTipProperties(), QString()) : shown;
}

const QString& MassHaulTask::GetLabel() const
{
    if (!m_labelMade) {
        if (m_showsLabel) {
            m_label = MakeObjectLabel(*m_task, *m_view);
        }
        m_labelMade = true;
    }
    return m_label;
}

struct MassHaulTask::LabelPaint {
    QColor fontColor;
    QFont font;
    // The label's bounds in the font as painted, for the resolution of the
    // device they were measured for, once a box may hold the label.
    std::optional<QRect> bounds;
    // The narrowest the label's bounds can be when wrapped, in the same
    // font: no box scales it up to a readable size below this.
    int narrowest = 0;
    bool measured = false;
    QSize boundsDpi;
    // The other bounds of the label's fits, kept while the scale stays.
    TextBoundsMemo fits;
    QTransform fitsTransform;
};

MassHaulTask::~MassHaulTask() = default;

bool MassHaulTask::KeepsLook()
{
    if (m_upper != IsSourceTask(*m_task) || m_solidBrush.color() != GetMassHaulTaskColor(m_task->material())) {
        return false;
    }
    if (m_showsLabel && m_labelMade && m_label != MakeObjectLabel(*m_task, *m_view)) {
        return false;
    }
    if (m_labelPaint
        && (m_labelPaint->fontColor != GetObjectFontColor(*m_task) || m_labelPaint->font != MakeObjectFont(*m_task))) {
        return false;
    }
    setToolTip(QString());
    return true;
}

MassHaulTask::LabelPaint& MassHaulTask::GetLabelPaint()
{
    if (!m_labelPaint) {
        m_labelPaint = std::make_unique<LabelPaint>();
        m_labelPaint->fontColor = GetObjectFontColor(*m_task);
        m_labelPaint->font = MakeObjectFont(*m_task);
        m_labelPaint->fitsTransform = GetViewTransform();
    }
    return *m_labelPaint;
}

const domain::Location* MassHaulTask::GetLocation() const
{
    return m_task->location();
}

const domain::Object* MassHaulTask::GetObject() const
{
    return m_task;
}

QTransform MassHaulTask::MakePlacement() const
{
    return m_upper ? QTransform(1.0, 0.0, 0.0, -1.0, 0.0, m_baseOffset)
                   : QTransform(1.0, 0.0, 0.0, 1.0, 0.0, m_baseOffset);
}

void MassHaulTask::UpdateGeometry(const QTransform& viewTransform)
{
    const double h = ScenePixelHeight(viewTransform, 2.0);
    m_baseOffset = m_upper ? -h : h;
    m_scenePaths.reset();
    if (m_labelPaint && !HasSameScale(m_labelPaint->fitsTransform, viewTransform)) {
        m_labelPaint->fits = TextBoundsMemo();
        m_labelPaint->fitsTransform = viewTransform;
    }
    // The outline reaches a pixel beyond the polygons; two to be sure.
    // Its height is that of the offset, made alike.
    m_reachWidth = viewTransform.inverted().mapRect(QRectF(0.0, 0.0, 2.0, 2.0)).width();
    m_hasGeometry = true;
}

bool MassHaulTask::GetScaleFreeBounds(QRectF& rect, double& reachPixels) const
{
    if (m_rect.isNull()) {
        return false;
    }
    rect = m_rect;
    // The polygons paint 2 pixels off the centre line with their outline a
    // pixel past them; a pixel more for the rounding of the bounds mapped
    // to pixels and back.
    reachPixels = 4.0;
    return true;
}

bool MassHaulTask::MayPaintOver(const QRectF& sceneRect) const
{
    // The bounds reach from the centre line to the top of the stack, over
    // the amounts below; a task paints only its polygons, their outline
    // and the labels inside them.
    // Before its first geometry it may paint anywhere. The polygons' bounds
    // are not kept: a frame over a few of them costs less than their memory.
    if (!m_hasGeometry) {
        return true;
    }
    EnsureGeometry();
    const QTransform placement = MakePlacement();
    const QSizeF reach = GetReach();
    for (const PolygonPoints polygon : m_polygons) {
        if (sceneRect.intersects(placement.mapRect(polygon.boundingRect())
                .adjusted(-reach.width(), -reach.height(), reach.width(), reach.height()))) {
            return true;
        }
    }
    return false;
}

const QPainterPath& MassHaulTask::GetScenePath() const
{
    EnsureGeometry();
    if (!m_scenePaths) {
        const QTransform placement = MakePlacement();
        auto made = std::make_unique<ScenePaths>();
        made->path = MakePlacedPath(m_polygons, placement);
        made->hauled = m_hauledWhole ? made->path : MakePlacedPath(GetHauledPolygons(), placement);
        m_scenePaths = std::move(made);
    }
    return m_scenePaths->path;
}

namespace {

// The hauled polygons as kept, or made again from the hauled pieces over
// the polygons' base.
const PackedPolygons& ReadHauledPolygons(
    const PackedPolygons& polygons, const PackedPolygons& hauled, const AmountPieces& hauledOver, bool whole)
{
    if (whole) {
        return polygons;
    }
    if (hauledOver.empty()) {
        return hauled;
    }
    thread_local AmountPieces base;
    thread_local PackedPolygons made;
    polygons.ReadBase(base);
    // Of its own numbers: made again on every paint, on several threads.
    made = MakePackedPolygons(hauledOver, base, PolygonNumbers::Own);
    return made;
}

} // namespace

const PackedPolygons& MassHaulTask::Shape::GetHauledPolygons() const
{
    return ReadHauledPolygons(polygons, hauledPolygons, hauledOverPolygons, hauledWhole);
}

const PackedPolygons& MassHaulTask::GetHauledPolygons() const
{
    static const HauledParts none;
    const HauledParts& hauled = m_hauled ? *m_hauled : none;
    return ReadHauledPolygons(m_polygons, hauled.polygons, hauled.overPolygons, m_hauledWhole);
}

const QPainterPath& MassHaulTask::GetHauledPath() const
{
    GetScenePath();
    return m_scenePaths->hauled;
}

QRectF MassHaulTask::GetSceneRect() const
{
    QRectF bounds;
    for (const PolygonPoints polygon : m_polygons) {
        bounds = bounds.united(polygon.boundingRect());
    }
    if (bounds.isNull()) {
        return {};
    }
    return m_upper ? QRectF(QPointF(bounds.left(), -bounds.bottom()), QPointF(bounds.right(), -bounds.top()))
                   : bounds;
}

QPointF MassHaulTask::GetHaulPoint(double x, bool upper) const
{
    // The base is kept under the amounts only: the amounts decide where the
    // point is, then the base is read there.
    std::optional<double> amount = ReadAmountAt(m_amounts, x);
    if (!amount) {
        const std::optional<double> nearest = NearestAmountX(m_amounts, x);
        if (!nearest) {
            return {x, 0.0};
        }
        x = *nearest;
        amount = ReadAmountAt(m_amounts, x);
        HL_ASSERT(amount);
    }
    const std::optional<double> base = ReadBaseAt(x);
    HL_ASSERT(base);
    if (m_upper) {
        const double f = upper ? 0.8 : 0.2;
        return {x, -*base - f * *amount};
    }
    const double f = upper ? 0.2 : 0.8;
    return {x, *base + f * *amount};
}

std::optional<double> MassHaulTask::ReadBaseAt(double x) const
{
    if (!m_baseInPolygons) {
        return m_base ? ReadAmountAt(*m_base, x) : std::nullopt;
    }
    // A run's polygon starts along its base side: each rectangle's two
    // corners there, left to right. The piece holding x is that of the
    // last rectangle starting at or before it; from the end of the amounts
    // to within the tolerance, where alone x may lie beyond them, the last.
    std::optional<double> base;
    for (const PolygonPoints polygon : m_polygons) {
        for (const QRectF& rectangle : polygon) {
            if (rectangle.left() > x) {
                return base;
            }
            base = rectangle.top();
        }
    }
    return base;
}

void MassHaulTask::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    EnsureGeometry();
    painter->save();
    painter->setPen(Qt::NoPen);
    // Where items painted later cover pixels opaque: what lies wholly
    // under them is left out.
    PixelCoverAbove cover;
    if (GetSceneWidget().IsPrinting()) {
        painter->setBrush(QBrush(m_solidBrush.color(), Qt::DiagCrossPattern));
        FillPathWithPattern(*painter, GetScenePath(), 1.0);
        painter->fillPath(GetHauledPath(), m_solidBrush);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(GetOutlinePen());
        painter->drawPath(GetScenePath());
    } else {
        // In device pixels the pattern needs no transform of its own, and
        // the fill and the hairline none to map through, which paints much
        // faster; the polygons are placed and mapped at once for both. The
        // paths are not kept: with the rasterizer's copies they held most
        // of the diagram's memory, and the kept picture seldom asks again.
        const QTransform transform = painter->transform();
        const QTransform placement = MakePlacement() * transform;
        // Made again on every frame but into the same memory.
        thread_local QPainterPath devicePath;
        thread_local QPainterPath deviceHauledPath;
        cover = GetSceneWidget().GetCoverAbove(*this);
        PlacePolygons(devicePath, m_polygons, placement, &cover);
        if (!m_hauledWhole) {
            PlacePolygons(deviceHauledPath, GetHauledPolygons(), placement, &cover);
        }
        painter->resetTransform();
        // The opaque solid fill of all the amounts hides the hatching
        // under it to the pixel, unless it blends or its edges do.
        const bool hidden = m_hauledWhole && m_solidBrush.isOpaque() && painter->opacity() >= 1.0
            && painter->compositionMode() == QPainter::CompositionMode_SourceOver
            && !painter->testRenderHint(QPainter::Antialiasing);
        if (!hidden) {
            // In device pixels the hatch keeps its pixel size as it is; the
            // kept one serves where those are the painter's pixels, moved.
            if (painter->deviceTransform().type() <= QTransform::TxTranslate) {
                painter->fillPath(devicePath, GetKeptHatchBrush(m_solidBrush.color()));
            } else {
                painter->fillPath(devicePath, QBrush(m_solidBrush.color(), Qt::DiagCrossPattern));
            }
        }
        painter->fillPath(m_hauledWhole ? devicePath : deviceHauledPath, m_solidBrush);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(GetOutlinePen());
        painter->drawPath(devicePath);
        painter->setTransform(transform);
    }
    if (m_showsLabel) {
        const QTransform transform = painter->transform();
        painter->resetTransform();
        const QTransform placement = MakePlacement() * transform;
        // The label lies inside the polygon's box: one outside the part
        // painted is left out.
        const QRectF visible = GetPaintableBounds(*painter);
        LabelPaint* labelPaint = nullptr;
        for (const PolygonPoints polygon : m_polygons) {
            // A box of a few pixels holds no readable text. The label of an
            // item under arrows is not made.
            const QRectF box = MapBounds(polygon, placement);
            if (box.width() < MIN_LABEL_PIXELS || box.height() < MIN_LABEL_PIXELS || !box.intersects(visible)
                || cover.CoversAround(box)) {
                continue;
            }
            std::optional<FittedText> fitted;
            const QString* label = nullptr;
            {
                // The label made at the first paint and the measures shared
                // with the view's other tasks: on one thread at a time. The
                // text is then painted beside other threads', in the
                // painter's font, which the painter's thread made for itself.
                const std::lock_guard<SharedPaintMutex> textLock(BandedSceneRender::GetSharedPaintMutex());
                label = &GetLabel();
                if (label->isEmpty()) {
                    continue;
                }
                if (!labelPaint) {
                    labelPaint = &GetLabelPaint();
                    painter->setFont(labelPaint->font);
                    painter->setPen(labelPaint->fontColor);
                }
                const QSize dpi = GetLogicalDpi(*painter);
                if (!labelPaint->measured || labelPaint->boundsDpi != dpi) {
                    labelPaint->bounds.reset();
                    labelPaint->narrowest
                        = MeasureNarrowestWrap(*label, painter->font(), m_view->GetFrameWordBounds(dpi));
                    labelPaint->measured = true;
                    labelPaint->boundsDpi = dpi;
                    labelPaint->fits = TextBoundsMemo();
                }
                // Most boxes are far too small for the label at any wrap:
                // its wrapped layout is not measured for them, nor, where
                // its narrowest wrap tells so, its whole line.
                if (!MayFitNarrowestWrap(box, labelPaint->narrowest, painter->font())) {
                    continue;
                }
                if (!labelPaint->bounds) {
                    labelPaint->bounds = GetTextBoundingRect(*label, painter->font(), Qt::AlignCenter);
                }
                if (!MayDrawFittedText(box, *labelPaint->bounds, labelPaint->narrowest, painter->font())) {
                    continue;
                }
                fitted = FitText(painter->font(), box, *label, &*labelPaint->bounds, &labelPaint->fits);
            }
            if (fitted) {
                DrawFittedText(*painter, *fitted, *label, Qt::transparent, Qt::white);
            }
        }
    }
    painter->restore();
}

void MassHaulTask::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (toolTip().isEmpty()) {
        setToolTip(GetToolTip());
    }
    MassHaulItem::hoverMoveEvent(event);
}

void MassHaulTask::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* /*event*/)
{
    RunObjectDialog(const_cast<domain::Task&>(*m_task), m_view);
}

} // namespace hl::gui
