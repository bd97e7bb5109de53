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

std::optional<double> ReadAmountAt(std::span<const AmountPiece> pieces, double x)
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

std::optional<double> NearestAmountX(std::span<const AmountPiece> pieces, double x)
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

struct MassHaulTask::ScenePaths {
    QPainterPath path;
    QPainterPath hauled;
};

MassHaulTask::MassHaulTask(
    MassHaulView& view, const domain::Task& task, Shape shape, bool showsLabel, bool upper, const QColor& color)
    : MassHaulItem(*view.GetSceneWidget())
    , m_view(&view)
{
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
    m_record.task = &task;
    m_record.upper = upper;
    TakeShape(std::move(shape));
    m_record.solidBrush = GetSharedSolidBrush(color);
    m_record.showsLabel = showsLabel;
}

MassHaulTask::MassHaulTask(MassHaulView& view, MassHaulTaskLayerItem& layer, MassHaulTaskRecord record)
    : MassHaulItem(*view.GetSceneWidget())
    , m_view(&view)
    , m_layer(&layer)
    , m_record(std::move(record))
{
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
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
    TakeMassHaulTaskShape(m_record, std::move(shape));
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
    if (!shown || !HasGeometry()) {
        return;
    }
    EnsureGeometry();
    if (const QRectF painted = m_record.GetPaintedRect(m_baseOffset, m_reachWidth); !painted.isNull()) {
        shown->update(painted);
    }
}

QString MassHaulTask::GetToolTip() const
{
    const QString shown = toolTip();
    return shown.isEmpty() ? MakeToolTip(*m_record.task, GetMassHaulTaskToolTipProperties(), QString()) : shown;
}

const QString& MassHaulTask::GetLabel() const
{
    return m_record.GetLabel(*m_view);
}

MassHaulTask::~MassHaulTask() = default;

bool MassHaulTask::KeepsLook()
{
    if (!m_record.KeepsLook(*m_view)) {
        return false;
    }
    setToolTip(QString());
    return true;
}

const domain::Location* MassHaulTask::GetLocation() const
{
    return m_record.task->location();
}

const domain::Object* MassHaulTask::GetObject() const
{
    return m_record.task;
}

void MassHaulTask::UpdateGeometry(const QTransform& viewTransform)
{
    m_baseOffset = MakeMassHaulBaseOffset(viewTransform, m_record.upper);
    m_scenePaths.reset();
    // Its height is that of the offset, made alike.
    m_reachWidth = MakeMassHaulReachWidth(viewTransform);
}

bool MassHaulTask::GetScaleFreeBounds(QRectF& rect, double& reachPixels) const
{
    if (m_record.rect.isNull()) {
        return false;
    }
    rect = m_record.rect;
    // The polygons paint 2 pixels off the centre line with their outline a
    // pixel past them; a pixel more for the rounding of the bounds mapped
    // to pixels and back.
    reachPixels = 4.0;
    return true;
}

bool MassHaulTask::MayPaintOver(const QRectF& sceneRect) const
{
    // Before its first geometry it may paint anywhere. Where the layer
    // paints the amounts, this tells where it paints them.
    if (!HasGeometry()) {
        return true;
    }
    EnsureGeometry();
    return m_record.MayPaintOver(sceneRect, m_baseOffset, m_reachWidth);
}

const QPainterPath& MassHaulTask::GetScenePath() const
{
    EnsureGeometry();
    if (!m_scenePaths) {
        const QTransform placement = m_record.MakePlacement(m_baseOffset);
        auto made = std::make_unique<ScenePaths>();
        made->path = MakePlacedPath(m_record.polygons, placement);
        made->hauled = m_record.hauledWhole ? made->path : MakePlacedPath(GetHauledPolygons(), placement);
        m_scenePaths = std::move(made);
    }
    return m_scenePaths->path;
}

const PackedPolygons& MassHaulTask::GetHauledPolygons() const
{
    return m_record.GetHauledPolygons();
}

const QPainterPath& MassHaulTask::GetHauledPath() const
{
    GetScenePath();
    return m_scenePaths->hauled;
}

QRectF MassHaulTask::GetSceneRect() const
{
    return m_record.GetSceneRect();
}

QPointF MassHaulTask::GetHaulPoint(double x, bool upper) const
{
    return m_record.GetHaulPoint(x, upper);
}

void MassHaulTask::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    if (!PaintsOwnAmounts()) {
        return;
    }
    EnsureGeometry();
    MassHaulTaskPaint paint;
    paint.view = m_view;
    paint.baseOffset = m_baseOffset;
    paint.printing = GetSceneWidget().IsPrinting();
    // Where items painted later cover pixels opaque: what lies wholly
    // under them is left out.
    PixelCoverAbove cover;
    if (!paint.printing) {
        cover = GetSceneWidget().GetCoverAbove(*this);
        paint.cover = &cover;
    }
    paint.viewTransform = GetViewTransform();
    PaintMassHaulTask(*painter, m_record, paint);
}

void MassHaulTask::SetPaintsOwnAmounts(bool own)
{
    if (own != m_paintsOwn) {
        m_paintsOwn = own;
        Update();
    }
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
    RunObjectDialog(const_cast<domain::Task&>(*m_record.task), m_view);
}

} // namespace hl::gui
