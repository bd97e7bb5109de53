#include "charts/TimeSeries.h"

#include "charts/ColumnSlabs.h"
#include "charts/ParallelWork.h"
#include "charts/CrossSectionOutline.h"
#include "charts/PathDecimation.h"
#include "charts/RoundStrokeCapsules.h"
#include "charts/SeriesPicture.h"
#include "charts/StackedBand.h"
#include "charts/StrokeOcclusion.h"
#include "charts/TimeSeriesChart.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"
#include "utils/Random.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPathStroker>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <utility>

namespace hl::charts {

namespace {

QColor MakeRandomSeriesColor()
{
    const QStringList names = QColor::colorNames();
    const int index = std::min(utils::FloorToInt(utils::Random() * names.size()), names.size() - 1);
    return QColor(names[std::max(index, 0)]);
}

QPen MakeRoundPen(const QColor& color, double width)
{
    QPen pen(color);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QPainterPath MakeSeriesPath(const std::vector<utils::Series::Point>& points, TimeSeries::LineShape shape)
{
    QPainterPath path;
    if (points.empty()) {
        return path;
    }
    path.moveTo(points.front().first, points.front().second);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto& [x, y] = points[i];
        const double previousX = points[i - 1].first;
        const double previousY = points[i - 1].second;
        switch (shape) {
        case TimeSeries::LineShape::Linear: path.lineTo(x, y); break;
        case TimeSeries::LineShape::NoLine: break;
        case TimeSeries::LineShape::StepBefore:
            path.lineTo(previousX, y);
            path.lineTo(x, y);
            break;
        case TimeSeries::LineShape::StepAfter:
            path.lineTo(x, previousY);
            path.lineTo(x, y);
            break;
        }
    }
    return path;
}

// Figures of fewer elements go to the raster engine whole, as they are,
// unless they are wide.
constexpr int LONG_FIGURE_ELEMENTS = 512;

// Device pixel columns per piece of a long figure handed to the raster
// engine.
constexpr double SLAB_COLUMNS = 32.0;

// Pixels between two cross-sections of the outline of a long line.
constexpr double OUTLINE_STEP = 0.125;

// The cuts of a line's pieces that are not cuts of CutCoveredLines.
constexpr std::uint64_t LINE_NOT_MADE = std::numeric_limits<std::uint64_t>::max();

// Whether the raster engine strokes the pen by filling its outline: it
// draws pens of a pixel or less with a line drawer of its own.
bool IsOutlinedPen(const QPen& pen)
{
    return pen.style() == Qt::SolidLine && !pen.isCosmetic() && pen.widthF() > 1.0;
}

bool IsRoundSolidPen(const QPen& pen)
{
    return IsOutlinedPen(pen) && pen.capStyle() == Qt::RoundCap && pen.joinStyle() == Qt::RoundJoin;
}

// Figures of fewer elements are painted whole even when they reach over
// many slabs; and those that reach over fewer slabs than this.
constexpr int WIDE_FIGURE_ELEMENTS = 8;
constexpr double WIDE_FIGURE_SLABS = 4.0;

// Whether the figure is cut into slabs: painted whole, a figure is handed
// to the raster engine by every slab it reaches.
bool IsLong(const QPainterPath& path, const QRectF& visible, double pixelRatio)
{
    const int elements = path.elementCount();
    if (elements >= LONG_FIGURE_ELEMENTS) {
        return true;
    }
    if (elements < WIDE_FIGURE_ELEMENTS) {
        return false;
    }
    const QRectF bounds = path.controlPointRect();
    const double reach = std::min(bounds.right(), visible.right()) - std::max(bounds.left(), visible.left());
    return reach > WIDE_FIGURE_SLABS * TimeSeries::GetSlabWidth(pixelRatio);
}

// The figure without what lies a slab's width or more beyond the visible
// device; as it is when it lies within that. Figures painted whole on every
// slab are so clipped once: the raster engine clips a figure reaching
// beyond its coordinate range again on every slab.
QPainterPath ClipToDevice(const QPainterPath& figure, const QRectF& visible, double pixelRatio)
{
    const double margin = TimeSeries::GetSlabWidth(pixelRatio);
    const QRectF area = visible.adjusted(-margin, -margin, margin, margin);
    if (figure.isEmpty() || area.contains(figure.controlPointRect())) {
        return figure;
    }
    QPainterPath clip;
    clip.addRect(area);
    return figure.intersected(clip);
}

// The figure in pieces for filling within the visible columns, and the
// slab of each piece when it was cut. Pieces are as wide as SLAB_COLUMNS
// device pixels, so that on a scaled device too no pixel lies in two.
std::vector<QPainterPath> MakeFillPieces(
    const QPainterPath& figure, const QRectF& visible, double pixelRatio, std::vector<long long>& slabs)
{
    slabs.clear();
    if (!IsLong(figure, visible, pixelRatio)) {
        return {ClipToDevice(figure, visible, pixelRatio)};
    }
    const double width = TimeSeries::GetSlabWidth(pixelRatio);
    std::vector<QPainterPath> pieces = CutIntoColumnSlabs(figure, width, visible.left(), visible.right());
    slabs.reserve(pieces.size());
    for (const QPainterPath& piece : pieces) {
        slabs.push_back(static_cast<long long>(std::floor(piece.controlPointRect().center().x() / width)));
    }
    return pieces;
}

// A copy of its own, whose cached data no other thread reads.
QPainterPath CopyOf(const QPainterPath& figure)
{
    QPainterPath copy;
    copy.addPath(figure);
    copy.setFillRule(figure.fillRule());
    return copy;
}

// Paints those of the pieces that lie in the slab.
void FillSlabPieces(QPainter& painter, const std::vector<QPainterPath>& pieces, const std::vector<long long>& slabs,
    long long slab, const QBrush& brush)
{
    const auto [first, last] = std::equal_range(slabs.begin(), slabs.end(), slab);
    for (auto at = first; at != last; ++at) {
        painter.fillPath(pieces[static_cast<std::size_t>(at - slabs.begin())], brush);
    }
}

// The painter's device in the coordinates of an identity transform, widened
// by a pixel; its clip is left out, so partial repaints keep the pieces.
QRectF GetDeviceRect(const QPainter& painter)
{
    return QRectF(painter.window().adjusted(-1, -1, 1, 1));
}

bool IsZero(double value)
{
    return utils::AreEqual(value, 0.0, 1e-9, 1e-9);
}

std::uint64_t MakePaintStamp()
{
    static std::atomic<std::uint64_t> last {0};
    return ++last;
}

} // namespace

TimeSeries::TimeSeries(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
    const QColor color = MakeRandomSeriesColor();
    QColor transparent = color;
    transparent.setAlpha(0);
    m_fillBrush = QBrush(transparent, Qt::SolidPattern);
    m_linePen = MakeRoundPen(color, 1.0);
    m_markerPen = MakeRoundPen(color, 5.0);
    MarkPaintChanged();
}

TimeSeries::~TimeSeries() = default;

void TimeSeries::MarkPaintChanged()
{
    m_paintStamp = MakePaintStamp();
}

void TimeSeries::StopPictureWork()
{
    if (auto* chart = qobject_cast<TimeSeriesChart*>(parentWidget())) {
        chart->GetPicture().StopWork(true);
    }
}

void TimeSeries::SetFeatures(int features)
{
    StopPictureWork();
    m_features = features;
    m_devicePathsValid = false;
    MarkPaintChanged();
}

QRectF TimeSeries::boundingRect() const
{
    QRectF bounds;
    if (!m_areaPath.isEmpty()) {
        bounds = m_areaPath.boundingRect();
    }
    if (!m_linePath.isEmpty()) {
        bounds = bounds.isNull() ? m_linePath.boundingRect() : bounds.united(m_linePath.boundingRect());
    }
    if (m_areaPath.isEmpty() && m_linePath.isEmpty()) {
        return QRectF(0.0, 0.0, 1.0, 1.0);
    }
    return bounds;
}

void TimeSeries::UpdateDevicePaths(
    const QTransform& transform, const QRectF& visible, double pixelRatio, std::uint64_t cut, bool deferLine)
{
    if (!m_devicePathsValid || m_deviceTransform != transform || m_deviceVisible != visible
        || m_devicePixelRatio != pixelRatio) {
        if (m_decimated) {
            m_deviceLinePath = MakeColumnDecimatedPath(m_linePath, transform);
            m_deviceAreaPath = MakeColumnDecimatedPath(m_areaPath, transform);
        } else {
            m_deviceLinePath = transform.map(m_linePath);
            m_deviceAreaPath = transform.map(m_areaPath);
        }
        // A long area is filled from its cross-sections, without the edges of
        // its outline that run back over each other.
        m_deviceAreaPieces.clear();
        if (IsLong(m_deviceAreaPath, visible, pixelRatio)) {
            const std::optional<QPainterPath> outline =
                MakeCrossSectionOutline(m_deviceAreaPath, visible.left(), visible.right());
            m_deviceAreaPieces =
                MakeFillPieces(outline ? *outline : m_deviceAreaPath, visible, pixelRatio, m_deviceAreaSlabs);
        } else {
            m_deviceAreaSlabs.clear();
            if (!m_deviceAreaPath.isEmpty()) {
                m_deviceAreaPieces.push_back(ClipToDevice(m_deviceAreaPath, visible, pixelRatio));
            }
        }
        // A long line is filled in pieces: a round one as the outline of what
        // its pen covers (the stroke of each of its segments would hand the
        // rasterizer the edges inside that region as well), any other as the
        // pen's outline, which drawPath would fill whole.
        m_lineOutlined = (m_features & Line) && IsOutlinedPen(m_linePen)
            && IsLong(m_deviceLinePath, visible, pixelRatio);
        m_lineCapsules.reset();
        if (m_lineOutlined && IsRoundSolidPen(m_linePen)) {
            if (std::optional<RoundStrokeCapsules> capsules =
                    RoundStrokeCapsules::Make(m_deviceLinePath, m_linePen.widthF(), visible.left(), visible.right())) {
                m_lineCapsules = std::make_unique<RoundStrokeCapsules>(std::move(*capsules));
            }
        }
        // A line stroked whole is painted whole on every slab's columns: the
        // region its pen covers is made here once, with the stroker the raster
        // engine strokes a wide pen with, not on every slab.
        m_deviceLineStroke = QPainterPath();
        if ((m_features & Line) && !m_lineOutlined && IsOutlinedPen(m_linePen) && !m_deviceLinePath.isEmpty()) {
            m_deviceLineStroke =
                ClipToDevice(QPainterPathStroker(m_linePen).createStroke(m_deviceLinePath), visible, pixelRatio);
        }
        m_deviceTransform = transform;
        m_deviceVisible = visible;
        m_devicePixelRatio = pixelRatio;
        m_devicePathsValid = true;
        m_lineCut = LINE_NOT_MADE;
    }
    if (deferLine && m_lineCapsules) {
        // CutCoveredLines makes them.
        m_lineCut = LINE_NOT_MADE;
        return;
    }
    // Whole pieces serve every paint, cut ones the paint of their cut.
    if (m_lineCut == 0 || (cut != 0 && m_lineCut == cut)) {
        return;
    }
    MakeLinePieces();
}

void TimeSeries::MakeLinePieces()
{
    m_deviceLinePieces.clear();
    m_deviceLineSlabs.clear();
    if (m_lineOutlined) {
        const QPainterPath outline = m_lineCapsules ? m_lineCapsules->MakeOutline(OUTLINE_STEP)
                                                    : QPainterPathStroker(m_linePen).createStroke(m_deviceLinePath);
        m_deviceLinePieces = MakeFillPieces(outline, m_deviceVisible, m_devicePixelRatio, m_deviceLineSlabs);
    }
    m_lineCut = 0;
}

void TimeSeries::CutCoveredLines(const std::vector<TimeSeries*>& series, const std::vector<double>& opacities,
    double pixelRatio, std::uint64_t cut, std::size_t threads)
{
    HL_ASSERT(series.size() == opacities.size() && cut != 0 && cut != LINE_NOT_MADE);
    std::vector<StrokeLayer> layers(series.size());
    for (std::size_t index = 0; index < series.size(); ++index) {
        const TimeSeries& one = *series[index];
        if (one.m_devicePathsValid && one.m_lineCapsules && one.m_lineCut == LINE_NOT_MADE) {
            const QBrush& brush = one.m_linePen.brush();
            const bool opaque = brush.style() == Qt::SolidPattern && brush.isOpaque() && opacities[index] == 1.0;
            layers[index] = StrokeLayer{one.m_lineCapsules.get(), opaque};
        }
    }
    // Where slabs are a whole number of the outline's steps wide, as they
    // are on a device of whole pixels, the outlines are made in slab pieces
    // at once.
    const double slabWidth = GetSlabWidth(pixelRatio);
    const double slabSteps = slabWidth / OUTLINE_STEP;
    if (slabSteps >= 1.0 && std::floor(slabSteps) == slabSteps) {
        // The pieces they replace are filled anew where they can be.
        std::vector<OutlinePieces> outlines(series.size());
        for (std::size_t index = 0; index < series.size(); ++index) {
            if (layers[index].capsules) {
                outlines[index].pieces.swap(series[index]->m_deviceLinePieces);
                outlines[index].slices.swap(series[index]->m_deviceLineSlabs);
            }
        }
        MakeUnoccludedOutlinePieces(layers, OUTLINE_STEP, slabWidth, threads, outlines);
        for (std::size_t index = 0; index < series.size(); ++index) {
            if (layers[index].capsules) {
                TimeSeries& one = *series[index];
                one.m_deviceLinePieces.swap(outlines[index].pieces);
                one.m_deviceLineSlabs.swap(outlines[index].slices);
                one.m_lineCut = cut;
            }
        }
        return;
    }
    std::vector<QPainterPath> outlines = MakeUnoccludedOutlines(layers, OUTLINE_STEP, threads);
    RunInParallel(series.size(), threads, [&](std::size_t index) {
        if (!layers[index].capsules) {
            return;
        }
        TimeSeries& one = *series[index];
        one.m_deviceLinePieces =
            MakeFillPieces(outlines[index], one.m_deviceVisible, one.m_devicePixelRatio, one.m_deviceLineSlabs);
        one.m_lineCut = cut;
    });
}

void TimeSeries::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (auto* chart = qobject_cast<TimeSeriesChart*>(parentWidget())) {
        if (!chart->GetPicture().CheckIn(*painter, *this)) {
            return;
        }
    }
    PaintContent(*painter);
}

void TimeSeries::PaintContent(QPainter& painter, const QRectF& within, std::uint64_t cut)
{
    const auto isNeeded = [&within](const QPainterPath& piece) {
        return within.isEmpty() || piece.controlPointRect().intersects(within);
    };
    // Pen widths and discs are in pixels whatever the chart's scale.
    const QTransform transform = painter.worldTransform();
    const DeviceArea area = GetDeviceArea(painter);
    HL_ASSERT(cut != LINE_NOT_MADE);
    UpdateDevicePaths(transform, area.visible, area.pixelRatio, cut, false);
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);

    if (IsFillPainted()) {
        for (const QPainterPath& piece : m_deviceAreaPieces) {
            if (isNeeded(piece)) {
                painter.fillPath(piece, m_fillBrush);
            }
        }
    }
    if (m_features & Line) {
        if (m_lineOutlined) {
            for (const QPainterPath& piece : m_deviceLinePieces) {
                if (isNeeded(piece)) {
                    painter.fillPath(piece, m_linePen.brush());
                }
            }
        } else {
            StrokeDeviceLine(painter);
        }
    }
    painter.setPen(Qt::NoPen);
    if (m_features & Points) {
        const double radius = m_markerPen.widthF() / 2.0;
        painter.setBrush(m_markerPen.brush());
        QPoint lastPixel;
        bool anyDrawn = false;
        for (const QPointF& point : m_markerPoints) {
            // Discs of points that share a device pixel cover each other.
            const QPointF mapped = transform.map(point);
            const QPoint pixel = mapped.toPoint();
            if (anyDrawn && pixel == lastPixel) {
                continue;
            }
            painter.drawEllipse(mapped, radius, radius);
            lastPixel = pixel;
            anyDrawn = true;
        }
    }
    PaintHighlight(painter, transform);
    painter.restore();
}

void TimeSeries::StrokeDeviceLine(QPainter& painter) const
{
    painter.setPen(m_linePen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(m_deviceLinePath);
}

void TimeSeries::PaintHighlight(QPainter& painter, const QTransform& transform) const
{
    if (m_highlightX) {
        if (const auto value = m_stackedData.GetInterpolatedAt(*m_highlightX)) {
            QColor color = m_markerPen.color();
            color.setAlphaF(0.5);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            const double radius = m_markerPen.widthF();
            painter.drawEllipse(transform.map(QPointF(*m_highlightX, *value)), radius, radius);
        }
    }
}

TimeSeries::DeviceArea TimeSeries::GetDeviceArea(const QPainter& painter)
{
    return {GetDeviceRect(painter),
        painter.device() ? std::max(painter.device()->devicePixelRatioF(), 1e-3) : 1.0};
}

double TimeSeries::GetSlabWidth(double pixelRatio)
{
    return SLAB_COLUMNS / pixelRatio;
}

void TimeSeries::PrepareContent(const QTransform& transform, const DeviceArea& area, bool deferLine)
{
    UpdateDevicePaths(transform, area.visible, area.pixelRatio, 0, deferLine);
}

bool TimeSeries::IsFillPainted() const
{
    // A new series' fill is a solid colour of alpha 0 until the owner sets one.
    const bool invisibleFill = m_fillBrush.style() == Qt::SolidPattern && m_fillBrush.color().alpha() == 0;
    return m_fillBrush.style() != Qt::NoBrush && !invisibleFill;
}

bool TimeSeries::IsPaintedInSlabs() const
{
    if (!m_devicePathsValid || (m_features & Points)) {
        return false;
    }
    if (IsFillPainted() && m_fillBrush.style() != Qt::SolidPattern) {
        return false;
    }
    // Pens of a pixel or less are drawn by a line drawer of the raster
    // engine's that steps from where a line enters the device.
    return !(m_features & Line) || (m_linePen.brush().style() == Qt::SolidPattern && IsOutlinedPen(m_linePen));
}

void TimeSeries::PaintSlab(
    QPainter& painter, QPainter& columnsPainter, long long slab, const QRectF& columns, bool highlight) const
{
    // Figures not cut are painted whole on the slab's own columns, as
    // copies: a figure's painting keeps its conversion in the figure, and
    // other slabs paint the same figure at the same time.
    const auto isInColumns = [&columns](const QRectF& bounds) {
        return bounds.adjusted(-1.0, -1.0, 1.0, 1.0).intersects(columns);
    };
    const auto fillInColumns = [&](const QPainterPath& figure, const QBrush& brush) {
        const QPainterPath copy = CopyOf(figure);
        if (isInColumns(copy.controlPointRect())) {
            columnsPainter.fillPath(copy, brush);
        }
    };
    // Figures that were cut have slabs; the others are painted whole.
    if (IsFillPainted()) {
        if (!m_deviceAreaSlabs.empty()) {
            FillSlabPieces(painter, m_deviceAreaPieces, m_deviceAreaSlabs, slab, m_fillBrush);
        } else {
            for (const QPainterPath& piece : m_deviceAreaPieces) {
                fillInColumns(piece, m_fillBrush);
            }
        }
    }
    if (m_features & Line) {
        if (m_lineOutlined && !m_deviceLineSlabs.empty()) {
            FillSlabPieces(painter, m_deviceLinePieces, m_deviceLineSlabs, slab, m_linePen.brush());
        } else if (m_lineOutlined) {
            for (const QPainterPath& piece : m_deviceLinePieces) {
                fillInColumns(piece, m_linePen.brush());
            }
        } else if (!m_deviceLineStroke.isEmpty()) {
            fillInColumns(m_deviceLineStroke, m_linePen.brush());
        } else if (!m_deviceLinePath.isEmpty()) {
            const QPainterPath copy = CopyOf(m_deviceLinePath);
            const double reach = m_linePen.widthF();
            if (copy.controlPointRect().adjusted(-reach, -reach, reach, reach).intersects(columns)) {
                columnsPainter.setPen(m_linePen);
                columnsPainter.setBrush(Qt::NoBrush);
                columnsPainter.drawPath(copy);
            }
        }
    }
    if (const std::optional<QRectF> disc = highlight ? GetHighlightBounds(m_deviceTransform) : std::nullopt) {
        if (isInColumns(*disc)) {
            PaintHighlight(columnsPainter, m_deviceTransform);
        }
    }
}

std::optional<QRectF> TimeSeries::GetHighlightBounds(const QTransform& transform) const
{
    if (!m_highlightX) {
        return std::nullopt;
    }
    const auto value = m_stackedData.GetInterpolatedAt(*m_highlightX);
    if (!value) {
        return std::nullopt;
    }
    const double radius = m_markerPen.widthF();
    const QPointF center = transform.map(QPointF(*m_highlightX, *value));
    return QRectF(center.x() - radius, center.y() - radius, 2.0 * radius, 2.0 * radius);
}

QPointF TimeSeries::GetNearestPoint(const QPointF& position, bool stacked) const
{
    const double x = m_data.GetData()[m_data.GetNearestIndex(position.x())].first;
    const auto value = GetValueAt(x, stacked);
    HL_ASSERT(value);
    return QPointF(x, *value);
}

void TimeSeries::UpdateStack(utils::Series& stack, QPainterPath& outline)
{
    StopPictureWork();
    if (m_data.GetData().empty()) {
        return;
    }
    prepareGeometryChange();
    if (m_stacked) {
        stack.Stack(m_data);
        m_stackedData = stack;
    } else {
        m_stackedData = m_data;
    }
    const auto& points = m_stackedData.GetData();

    m_linePath = QPainterPath();
    if (m_fillBrush.style() != Qt::NoBrush || (m_features & Line)) {
        m_linePath = MakeSeriesPath(points, m_lineShape);
    }
    m_areaPath = QPainterPath();
    if (m_fillBrush.style() != Qt::NoBrush) {
        QPainterPath area = m_linePath;
        if (!IsZero(points.back().second)) {
            area.lineTo(points.back().first, 0.0);
        }
        if (!IsZero(points.front().second)) {
            area.lineTo(points.front().first, 0.0);
        }
        // A band never covers the bands below it.
        if (outline.isEmpty()) {
            m_areaPath = area;
        } else if (std::optional<QPainterPath> band = MakeStackedBand(m_linePath, outline)) {
            m_areaPath = std::move(*band);
        } else {
            m_areaPath = area.subtracted(outline);
        }
    }
    m_markerPoints.clear();
    if (m_features & Points) {
        m_markerPoints.reserve(static_cast<int>(points.size()));
        for (const auto& [x, y] : points) {
            m_markerPoints.append(QPointF(x, y));
        }
    }

    utils::Series top = m_stackedData;
    top.Set(0.0, 0.0);
    top.Set(1.0, 0.0);
    outline = MakeSeriesPath(top.GetData(), m_lineShape);
    m_devicePathsValid = false;
    MarkPaintChanged();
}

void TimeSeries::SetPoint(const QPointF& point)
{
    StopPictureWork();
    m_data.Set(point.x(), point.y());
}

void TimeSeries::SetColor(const QColor& color)
{
    StopPictureWork();
    m_linePen.setColor(color);
    m_markerPen.setColor(color);
    QColor fill = color;
    fill.setAlpha(m_fillBrush.color().alpha());
    m_fillBrush.setColor(fill);
    MarkPaintChanged();
}

void TimeSeries::SetFillOpacity(double opacity)
{
    StopPictureWork();
    QColor fill = m_fillBrush.color();
    fill.setAlpha(utils::RoundToInt(opacity * 255.0));
    m_fillBrush.setColor(fill);
    MarkPaintChanged();
}

void TimeSeries::SetPen(const QPen& pen)
{
    StopPictureWork();
    m_linePen = pen;
    m_markerPen = pen;
    m_markerPen.setWidthF(pen.widthF() * 5.0);
    m_devicePathsValid = false;
    MarkPaintChanged();
}

void TimeSeries::SetLineWidth(double width)
{
    StopPictureWork();
    m_linePen.setWidthF(width);
    m_devicePathsValid = false;
    MarkPaintChanged();
}

void TimeSeries::SetBrush(const QBrush& brush)
{
    StopPictureWork();
    m_fillBrush = brush;
    MarkPaintChanged();
}

void TimeSeries::SetReferenceValue(const std::optional<double>& x)
{
    if (x == m_highlightX) {
        return;
    }
    m_highlightX = x;
    update();
}

std::optional<double> TimeSeries::GetValueAt(double x, bool stacked) const
{
    return stacked ? m_stackedData.GetInterpolatedAt(x) : m_data.GetInterpolatedAt(x);
}

QString TimeSeries::FormatValue(double value) const
{
    if (m_valueFormatter) {
        return m_valueFormatter(value);
    }
    return QString::number(value, 'g', 6);
}

void TimeSeries::SetDecimated(bool decimated)
{
    if (decimated != m_decimated) {
        StopPictureWork();
        m_decimated = decimated;
        m_devicePathsValid = false;
        MarkPaintChanged();
        update();
    }
}

} // namespace hl::charts
