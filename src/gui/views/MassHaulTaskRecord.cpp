#include "gui/views/MassHaulTaskRecord.h"

#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/framework/TextBoundsMemo.h"
#include "gui/graphics/BandedSceneRender.h"
#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/PixelCover.h"
#include "gui/views/KeptBrushes.h"
#include "gui/views/MassHaulLabelFit.h"
#include "gui/views/MassHaulTask.h"
#include "gui/views/MassHaulView.h"

#include "domain/Material.h"
#include "domain/Task.h"
#include "utils/Exception.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace hl::gui {

namespace {

// The outline of every task's amounts.
const QPen& GetOutlinePen()
{
    static const QPen outline(QBrush(QColor(100, 100, 100, 255)), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return outline;
}
constexpr double MIN_LABEL_PIXELS = 4.0;

bool IsSourceTask(const domain::Task& task)
{
    const domain::Material* material = task.material();
    return material && material->IsSource();
}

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

// The brushes records hold, at places that never move: in blocks each
// twice the one before, the first of FIRST_BLOCK, found without a lock by
// the threads that paint.
class KeptBrushTable {
public:
    static KeptBrushTable& Get()
    {
        static KeptBrushTable table;
        return table;
    }

    std::uint32_t Place(const QBrush& brush)
    {
        // Most records of a build take the brush of the one before.
        thread_local std::vector<std::pair<QBrush, std::uint32_t>> known;
        for (const auto& [knownBrush, place] : known) {
            if (knownBrush == brush) {
                return place;
            }
        }
        std::uint32_t place = 0;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            for (std::uint32_t at = 1; at <= m_count; ++at) {
                if (At(at) == brush) {
                    place = at;
                    break;
                }
            }
            if (place == 0) {
                place = ++m_count;
                const auto [block, offset] = Locate(place);
                if (!m_blocks[block]) {
                    m_blocks[block] = std::make_unique<QBrush[]>(FIRST_BLOCK << block);
                    m_readBlocks[block].store(m_blocks[block].get(), std::memory_order_release);
                }
                m_blocks[block][offset] = brush;
            }
        }
        known.emplace_back(brush, place);
        return place;
    }

    // The place was given by Place before, on this thread or one the
    // record came from.
    const QBrush& At(std::uint32_t place) const
    {
        const auto [block, offset] = Locate(place);
        return m_readBlocks[block].load(std::memory_order_acquire)[offset];
    }

private:
    static constexpr std::uint32_t FIRST_BLOCK = 64;

    static std::pair<std::uint32_t, std::uint32_t> Locate(std::uint32_t place)
    {
        // Block b holds the places from FIRST_BLOCK * (2^b - 1) + 1 on.
        const std::uint64_t index = place - 1;
        const std::uint32_t block = std::bit_width(index / FIRST_BLOCK + 1) - 1;
        const std::uint64_t start = std::uint64_t(FIRST_BLOCK) * ((std::uint64_t(1) << block) - 1);
        return {block, static_cast<std::uint32_t>(index - start)};
    }

    static constexpr std::size_t BLOCKS = 27;
    std::mutex m_mutex;
    std::uint32_t m_count = 0;
    std::array<std::unique_ptr<QBrush[]>, BLOCKS> m_blocks;
    std::array<std::atomic<const QBrush*>, BLOCKS> m_readBlocks {};
};

} // namespace

MassHaulKeptBrush& MassHaulKeptBrush::operator=(const QBrush& brush)
{
    m_place = KeptBrushTable::Get().Place(brush);
    return *this;
}

const QBrush& MassHaulKeptBrush::Get() const
{
    static const QBrush none;
    return m_place == 0 ? none : KeptBrushTable::Get().At(m_place);
}

MassHaulLineRect& MassHaulLineRect::operator=(const QRectF& rect)
{
    // Below the line the top is zero, above it the bottom: the rectangle
    // comes back as made from its corners, to the bit, the top's sign too.
    // Others keep their height as what reaches the line.
    const bool below = rect.y() == 0.0 && !std::signbit(rect.y());
    m_above = !below;
    const double numbers[3] = {rect.x(), rect.width(), below ? rect.height() : rect.y()};
    std::memcpy(m_numbers, numbers, sizeof(numbers));
    return *this;
}

MassHaulLineRect::operator QRectF() const
{
    double numbers[3];
    std::memcpy(numbers, m_numbers, sizeof(numbers));
    if (m_above) {
        return QRectF(numbers[0], numbers[2], numbers[1], 0.0 - numbers[2]);
    }
    return QRectF(numbers[0], 0.0, numbers[1], numbers[2]);
}

struct MassHaulTaskRecord::LabelPaint {
    QString label;
    QColor fontColor;
    QFont font;
    // The label's bounds in the font as painted, for the resolution of the
    // device they were measured for, once a box may hold the label.
    std::optional<QRect> bounds;
    // The narrowest the label's bounds can be when wrapped, in the same
    // font: no box scales it up to a readable size below this.
    int narrowest = 0;
    bool measured = false;
    // Whether the transform the fits were measured at is affine.
    bool fitsAffine = true;
    QSize boundsDpi;
    // The other bounds of the label's fits, kept while the scale stays.
    TextBoundsMemo fits;
    // The scale of that transform, all that HasSameScale compares of it.
    std::array<double, 4> fitsScale {1.0, 0.0, 0.0, 1.0};

    void KeepFitsScale(const QTransform& transform)
    {
        fitsScale = {transform.m11(), transform.m12(), transform.m21(), transform.m22()};
        fitsAffine = transform.isAffine();
    }
    bool HasFitsScale(const QTransform& transform) const
    {
        return fitsAffine
            && HasSameScale(QTransform(fitsScale[0], fitsScale[1], fitsScale[2], fitsScale[3], 0.0, 0.0), transform);
    }
};

MassHaulTaskRecord::MassHaulTaskRecord() = default;
MassHaulTaskRecord::MassHaulTaskRecord(MassHaulTaskRecord&& other) noexcept = default;
MassHaulTaskRecord& MassHaulTaskRecord::operator=(MassHaulTaskRecord&& other) noexcept = default;
MassHaulTaskRecord::~MassHaulTaskRecord() = default;

namespace {

constexpr std::uintptr_t PIECES_MARK = 1;
// With the pieces' mark: one piece, without the count, as most hauled
// tasks keep.
constexpr std::uintptr_t ONE_PIECE_MARK = 2;
constexpr std::uintptr_t MARKS = PIECES_MARK | ONE_PIECE_MARK;
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ > MARKS);
// The count of the pieces before them, in a piece's alignment.
constexpr std::size_t PIECES_HEADER = alignof(AmountPiece) > sizeof(std::size_t) ? alignof(AmountPiece)
                                                                                  : sizeof(std::size_t);

} // namespace

MassHaulHauledParts::MassHaulHauledParts(PackedPolygons polygons, std::span<const AmountPiece> overPolygons)
{
    if (overPolygons.size() == 1) {
        void* block = ::operator new(sizeof(AmountPiece));
        new (block) AmountPiece(overPolygons.front());
        m_block = reinterpret_cast<std::uintptr_t>(block) | PIECES_MARK | ONE_PIECE_MARK;
    } else if (!overPolygons.empty()) {
        auto* block = static_cast<unsigned char*>(::operator new(PIECES_HEADER + overPolygons.size_bytes()));
        new (block) std::size_t(overPolygons.size());
        std::uninitialized_copy(
            overPolygons.begin(), overPolygons.end(), reinterpret_cast<AmountPiece*>(block + PIECES_HEADER));
        m_block = reinterpret_cast<std::uintptr_t>(block) | PIECES_MARK;
    } else if (!polygons.empty()) {
        m_block = reinterpret_cast<std::uintptr_t>(new PackedPolygons(std::move(polygons)));
    }
}

MassHaulHauledParts::MassHaulHauledParts(MassHaulHauledParts&& other) noexcept
    : m_block(std::exchange(other.m_block, 0))
{
}

MassHaulHauledParts& MassHaulHauledParts::operator=(MassHaulHauledParts&& other) noexcept
{
    if (this != &other) {
        MassHaulHauledParts gone(std::move(*this));
        m_block = std::exchange(other.m_block, 0);
    }
    return *this;
}

MassHaulHauledParts::~MassHaulHauledParts()
{
    if ((m_block & PIECES_MARK) != 0) {
        // The pieces are trivially destroyed.
        ::operator delete(reinterpret_cast<void*>(m_block & ~MARKS));
    } else {
        delete reinterpret_cast<PackedPolygons*>(m_block);
    }
}

const PackedPolygons& MassHaulHauledParts::GetPolygons() const
{
    static const PackedPolygons none;
    return m_block != 0 && (m_block & PIECES_MARK) == 0 ? *reinterpret_cast<const PackedPolygons*>(m_block) : none;
}

std::span<const AmountPiece> MassHaulHauledParts::GetOverPolygons() const
{
    if ((m_block & PIECES_MARK) == 0) {
        return {};
    }
    const auto* block = reinterpret_cast<const unsigned char*>(m_block & ~MARKS);
    if ((m_block & ONE_PIECE_MARK) != 0) {
        return {std::launder(reinterpret_cast<const AmountPiece*>(block)), 1};
    }
    return {std::launder(reinterpret_cast<const AmountPiece*>(block + PIECES_HEADER)),
        *std::launder(reinterpret_cast<const std::size_t*>(block))};
}

namespace {

struct PieceCounts {
    std::uint32_t amounts = 0;
    std::uint32_t base = 0;
};
constexpr std::size_t COUNTS_BYTES = sizeof(PieceCounts) > alignof(AmountPiece) ? sizeof(PieceCounts)
                                                                                : alignof(AmountPiece);
// Marks a block of one piece of amounts and no base, without the counts:
// most tasks hold just that.
constexpr std::uintptr_t SINGLE_PIECE = 1;
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ > SINGLE_PIECE);

} // namespace

MassHaulRecordPieces::MassHaulRecordPieces(std::span<const AmountPiece> amounts, std::span<const AmountPiece> base)
{
    if (amounts.empty() && base.empty()) {
        return;
    }
    if (amounts.size() == 1 && base.empty()) {
        void* block = ::operator new(sizeof(AmountPiece));
        new (block) AmountPiece(amounts.front());
        m_block = reinterpret_cast<std::uintptr_t>(block) | SINGLE_PIECE;
        return;
    }
    auto* block = static_cast<unsigned char*>(::operator new(COUNTS_BYTES + amounts.size_bytes() + base.size_bytes()));
    new (block) PieceCounts {static_cast<std::uint32_t>(amounts.size()), static_cast<std::uint32_t>(base.size())};
    auto* pieces = reinterpret_cast<AmountPiece*>(block + COUNTS_BYTES);
    std::uninitialized_copy(base.begin(), base.end(), std::uninitialized_copy(amounts.begin(), amounts.end(), pieces));
    m_block = reinterpret_cast<std::uintptr_t>(block);
}

MassHaulRecordPieces::MassHaulRecordPieces(MassHaulRecordPieces&& other) noexcept
    : m_block(std::exchange(other.m_block, 0))
{
}

MassHaulRecordPieces& MassHaulRecordPieces::operator=(MassHaulRecordPieces&& other) noexcept
{
    if (this != &other) {
        MassHaulRecordPieces gone(std::move(*this));
        m_block = std::exchange(other.m_block, 0);
    }
    return *this;
}

MassHaulRecordPieces::~MassHaulRecordPieces()
{
    // The pieces are trivially destroyed.
    ::operator delete(reinterpret_cast<void*>(m_block & ~SINGLE_PIECE));
}

std::span<const AmountPiece> MassHaulRecordPieces::GetAmounts() const
{
    if (m_block == 0) {
        return {};
    }
    if ((m_block & SINGLE_PIECE) != 0) {
        return {std::launder(reinterpret_cast<const AmountPiece*>(m_block & ~SINGLE_PIECE)), 1};
    }
    const auto* block = reinterpret_cast<const unsigned char*>(m_block);
    const PieceCounts& counts = *std::launder(reinterpret_cast<const PieceCounts*>(block));
    return {std::launder(reinterpret_cast<const AmountPiece*>(block + COUNTS_BYTES)), counts.amounts};
}

std::span<const AmountPiece> MassHaulRecordPieces::GetBase() const
{
    if (m_block == 0 || (m_block & SINGLE_PIECE) != 0) {
        return {};
    }
    const auto* block = reinterpret_cast<const unsigned char*>(m_block);
    const PieceCounts& counts = *std::launder(reinterpret_cast<const PieceCounts*>(block));
    return {std::launder(reinterpret_cast<const AmountPiece*>(block + COUNTS_BYTES)) + counts.amounts,
        counts.base};
}

const PackedPolygons& MassHaulTaskRecord::GetHauledPolygons() const
{
    return ReadHauledPolygons(polygons, hauled.GetPolygons(), hauled.GetOverPolygons(), hauledWhole);
}

namespace {

// What painting a label of the task needs but its measures.
std::unique_ptr<MassHaulTaskRecord::LabelPaint> MakeLabelPaint(const domain::Task& task)
{
    auto made = std::make_unique<MassHaulTaskRecord::LabelPaint>();
    made->fontColor = GetObjectFontColor(task);
    made->font = MakeObjectFont(task);
    return made;
}

} // namespace

const QString& MassHaulTaskRecord::GetLabel(const MassHaulView& view) const
{
    if (!labelMade) {
        if (showsLabel) {
            QString made = MakeObjectLabel(*task, view);
            if (!made.isEmpty()) {
                if (!labelPaint) {
                    labelPaint = MakeLabelPaint(*task);
                }
                labelPaint->label = std::move(made);
            }
        }
        labelMade = true;
    }
    static const QString none;
    return labelPaint ? labelPaint->label : none;
}

MassHaulTaskRecord::LabelPaint& MassHaulTaskRecord::GetLabelPaint(const QTransform& viewTransform)
{
    if (!labelPaint) {
        labelPaint = MakeLabelPaint(*task);
        labelPaint->KeepFitsScale(viewTransform);
    }
    return *labelPaint;
}

bool MassHaulTaskRecord::KeepsLook(const MassHaulView& view) const
{
    if (upper != IsSourceTask(*task) || solidBrush.Get().color() != GetMassHaulTaskColor(task->material())) {
        return false;
    }
    if (showsLabel && labelMade && GetLabel(view) != MakeObjectLabel(*task, view)) {
        return false;
    }
    return !labelPaint
        || (labelPaint->fontColor == GetObjectFontColor(*task) && labelPaint->font == MakeObjectFont(*task));
}

std::optional<double> MassHaulTaskRecord::ReadBaseAt(double x) const
{
    if (!baseInPolygons) {
        const std::span<const AmountPiece> base = pieces.GetBase();
        return base.empty() ? std::nullopt : ReadAmountAt(base, x);
    }
    // A run's polygon starts along its base side: each rectangle's two
    // corners there, left to right. The piece holding x is that of the
    // last rectangle starting at or before it; from the end of the amounts
    // to within the tolerance, where alone x may lie beyond them, the last.
    std::optional<double> found;
    for (const PolygonPoints polygon : polygons) {
        for (const QRectF& rectangle : polygon) {
            if (rectangle.left() > x) {
                return found;
            }
            found = rectangle.top();
        }
    }
    return found;
}

QPointF MassHaulTaskRecord::GetHaulPoint(double x, bool upperSide) const
{
    // The base is kept under the amounts only: the amounts decide where the
    // point is, then the base is read there.
    const std::span<const AmountPiece> amounts = GetAmounts();
    std::optional<double> amount = ReadAmountAt(amounts, x);
    if (!amount) {
        const std::optional<double> nearest = NearestAmountX(amounts, x);
        if (!nearest) {
            return {x, 0.0};
        }
        x = *nearest;
        amount = ReadAmountAt(amounts, x);
        HL_ASSERT(amount);
    }
    const std::optional<double> baseAt = ReadBaseAt(x);
    HL_ASSERT(baseAt);
    if (upper) {
        const double f = upperSide ? 0.8 : 0.2;
        return {x, -*baseAt - f * *amount};
    }
    const double f = upperSide ? 0.2 : 0.8;
    return {x, *baseAt + f * *amount};
}

QTransform MassHaulTaskRecord::MakePlacement(double baseOffset) const
{
    return upper ? QTransform(1.0, 0.0, 0.0, -1.0, 0.0, baseOffset) : QTransform(1.0, 0.0, 0.0, 1.0, 0.0, baseOffset);
}

QRectF MassHaulTaskRecord::GetSceneRect() const
{
    QRectF bounds;
    for (const PolygonPoints polygon : polygons) {
        bounds = bounds.united(polygon.boundingRect());
    }
    if (bounds.isNull()) {
        return {};
    }
    return upper ? QRectF(QPointF(bounds.left(), -bounds.bottom()), QPointF(bounds.right(), -bounds.top())) : bounds;
}

QRectF MassHaulTaskRecord::GetPaintedRect(double baseOffset, double reachWidth) const
{
    const QTransform placement = MakePlacement(baseOffset);
    QRectF painted;
    for (const PolygonPoints polygon : polygons) {
        painted |= placement.mapRect(polygon.boundingRect());
    }
    if (painted.isNull()) {
        return {};
    }
    const double reachHeight = std::abs(baseOffset);
    return painted.adjusted(-reachWidth, -reachHeight, reachWidth, reachHeight);
}

// The hauled polygons as kept, or made again from the hauled pieces over
// the polygons' base.
const PackedPolygons& ReadHauledPolygons(const PackedPolygons& polygons, const PackedPolygons& hauled,
    std::span<const AmountPiece> hauledOver, bool whole)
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

const PackedPolygons& MassHaulTaskShape::GetHauledPolygons() const
{
    return ReadHauledPolygons(polygons, hauledPolygons, hauledOverPolygons, hauledWhole);
}

void TakeMassHaulTaskShape(MassHaulTaskRecord& record, MassHaulTaskShape shape)
{
    record.pieces = MassHaulRecordPieces(shape.amounts, shape.base);
    record.baseInPolygons = shape.baseInPolygons;
    record.polygons = std::move(shape.polygons);
    record.hauled = MassHaulHauledParts(std::move(shape.hauledPolygons), shape.hauledOverPolygons);
    record.hauledWhole = shape.hauledWhole;
    record.rect = shape.rect;
}

bool MassHaulTaskRecord::MayPaintOver(const QRectF& sceneRect, double baseOffset, double reachWidth) const
{
    // The polygons' bounds are not kept: a frame over a few of them costs
    // less than their memory.
    const QTransform placement = MakePlacement(baseOffset);
    const double reachHeight = std::abs(baseOffset);
    for (const PolygonPoints polygon : polygons) {
        if (sceneRect.intersects(placement.mapRect(polygon.boundingRect())
                .adjusted(-reachWidth, -reachHeight, reachWidth, reachHeight))) {
            return true;
        }
    }
    return false;
}

QPainterPath MakePlacedPath(const PackedPolygons& polygons, const QTransform& placement)
{
    QPainterPath path;
    PlacePolygons(path, polygons, placement);
    return path;
}

double MakeMassHaulBaseOffset(const QTransform& viewTransform, bool upper)
{
    const double h = viewTransform.inverted().mapRect(QRectF(0.0, 0.0, 2.0, 2.0)).height();
    return upper ? -h : h;
}

double MakeMassHaulReachWidth(const QTransform& viewTransform)
{
    // The outline reaches a pixel beyond the polygons; two to be sure.
    return viewTransform.inverted().mapRect(QRectF(0.0, 0.0, 2.0, 2.0)).width();
}

void PaintMassHaulTask(QPainter& painter, MassHaulTaskRecord& record, const MassHaulTaskPaint& paint)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    const PixelCoverAbove none;
    const PixelCoverAbove& cover = paint.cover ? *paint.cover : none;
    const QTransform placement = record.MakePlacement(paint.baseOffset);
    if (paint.printing) {
        const QPainterPath path = MakePlacedPath(record.polygons, placement);
        const QPainterPath hauledPath
            = record.hauledWhole ? path : MakePlacedPath(record.GetHauledPolygons(), placement);
        const QBrush& solidBrush = record.solidBrush.Get();
        painter.setBrush(QBrush(solidBrush.color(), Qt::DiagCrossPattern));
        FillPathWithPattern(painter, path, 1.0);
        painter.fillPath(hauledPath, solidBrush);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(GetOutlinePen());
        painter.drawPath(path);
    } else {
        // In device pixels the pattern needs no transform of its own, and
        // the fill and the hairline none to map through, which paints much
        // faster; the polygons are placed and mapped at once for both. The
        // paths are not kept: with the rasterizer's copies they held most
        // of the diagram's memory, and the kept picture seldom asks again.
        const QTransform transform = painter.transform();
        const QTransform devicePlacement = placement * transform;
        // Made again on every frame but into the same memory.
        thread_local QPainterPath devicePath;
        thread_local QPainterPath deviceHauledPath;
        PlacePolygons(devicePath, record.polygons, devicePlacement, &cover);
        if (!record.hauledWhole) {
            PlacePolygons(deviceHauledPath, record.GetHauledPolygons(), devicePlacement, &cover);
        }
        painter.resetTransform();
        const QBrush& solidBrush = record.solidBrush.Get();
        // The opaque solid fill of all the amounts hides the hatching
        // under it to the pixel, unless it blends or its edges do.
        const bool hidden = record.hauledWhole && solidBrush.isOpaque() && painter.opacity() >= 1.0
            && painter.compositionMode() == QPainter::CompositionMode_SourceOver
            && !painter.testRenderHint(QPainter::Antialiasing);
        if (!hidden) {
            // In device pixels the hatch keeps its pixel size as it is; the
            // kept one serves where those are the painter's pixels, moved.
            if (painter.deviceTransform().type() <= QTransform::TxTranslate) {
                painter.fillPath(devicePath, GetKeptHatchBrush(solidBrush.color()));
            } else {
                painter.fillPath(devicePath, QBrush(solidBrush.color(), Qt::DiagCrossPattern));
            }
        }
        painter.fillPath(record.hauledWhole ? devicePath : deviceHauledPath, solidBrush);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(GetOutlinePen());
        painter.drawPath(devicePath);
        painter.setTransform(transform);
    }
    if (record.showsLabel) {
        const QTransform transform = painter.transform();
        painter.resetTransform();
        const QTransform labelPlacement = placement * transform;
        // The label lies inside the polygon's box: one outside the part
        // painted is left out.
        const QRectF visible = GetPaintableBounds(painter);
        MassHaulTaskRecord::LabelPaint* labelPaint = nullptr;
        for (const PolygonPoints polygon : record.polygons) {
            // A box of a few pixels holds no readable text. The label of a
            // task under arrows is not made.
            const QRectF box = MapBounds(polygon, labelPlacement);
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
                label = &record.GetLabel(*paint.view);
                if (label->isEmpty()) {
                    continue;
                }
                if (!labelPaint) {
                    labelPaint = &record.GetLabelPaint(paint.viewTransform);
                    // The fits are measured at a scale.
                    if (!labelPaint->HasFitsScale(paint.viewTransform)) {
                        labelPaint->fits = TextBoundsMemo();
                        labelPaint->KeepFitsScale(paint.viewTransform);
                    }
                    painter.setFont(labelPaint->font);
                    painter.setPen(labelPaint->fontColor);
                }
                const QSize dpi = GetLogicalDpi(painter);
                if (!labelPaint->measured || labelPaint->boundsDpi != dpi) {
                    labelPaint->bounds.reset();
                    labelPaint->narrowest
                        = MeasureNarrowestWrap(*label, painter.font(), paint.view->GetFrameWordBounds(dpi));
                    labelPaint->measured = true;
                    labelPaint->boundsDpi = dpi;
                    labelPaint->fits = TextBoundsMemo();
                }
                // Most boxes are far too small for the label at any wrap:
                // its wrapped layout is not measured for them, nor, where
                // its narrowest wrap tells so, its whole line.
                if (!MayFitNarrowestWrap(box, labelPaint->narrowest, painter.font())) {
                    continue;
                }
                if (!labelPaint->bounds) {
                    labelPaint->bounds = GetTextBoundingRect(*label, painter.font(), Qt::AlignCenter);
                }
                if (!MayDrawFittedText(box, *labelPaint->bounds, labelPaint->narrowest, painter.font())) {
                    continue;
                }
                fitted = FitText(painter.font(), box, *label, &*labelPaint->bounds, &labelPaint->fits);
            }
            if (fitted) {
                DrawFittedText(painter, *fitted, *label, Qt::transparent, Qt::white);
            }
        }
    }
    painter.restore();
}

} // namespace hl::gui
