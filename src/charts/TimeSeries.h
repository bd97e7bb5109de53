#pragma once

// One curve of a time-series chart: its points, how it is drawn (line, points,
// filled band) and, after the chart's layout, its place on the stack of the
// curves before it.

#include "utils/Series.h"

#include <QBrush>
#include <QGraphicsItem>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace hl::charts {

class RoundStrokeCapsules;

class TimeSeries : public QGraphicsItem {
public:
    enum Feature { Points = 1, Line = 2 };

    enum class LineShape {
        Linear = 0,     // straight segments
        NoLine = 1,     // no segments
        StepBefore = 2, // vertically at the previous x, then across to the point
        StepAfter = 3,  // across at the previous y, then vertically to the point
    };

    using ValueFormatter = std::function<QString(double)>;

    explicit TimeSeries(QGraphicsItem* parent = nullptr);
    ~TimeSeries() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // What paint draws, with the painter's transform and opacity as they are;
    // paint leaves it to the chart's kept picture when that is the same.
    // With `within` (untransformed painter coordinates) only what is needed
    // to paint that rectangle right is drawn: the pieces of long figures
    // that lie elsewhere are left out. With the `cut` of CutCoveredLines
    // that made its line last, the line is painted so cut; else whole.
    void PaintContent(QPainter& painter, const QRectF& within = QRectF(), std::uint64_t cut = 0);

    // The painter's device as painting the series sees it: its rectangle
    // in the coordinates of an identity transform, widened by a pixel, and
    // its device pixels per painter pixel.
    struct DeviceArea {
        QRectF visible;
        double pixelRatio = 1.0;
    };
    static DeviceArea GetDeviceArea(const QPainter& painter);
    // Width in painter pixels of the column slabs that long figures are cut
    // into on a device of that pixel ratio.
    static double GetSlabWidth(double pixelRatio);
    // Makes beforehand what PaintContent paints with that world transform
    // on that device; different series may do so on different threads at
    // once. With `deferLine`, a long round line is left to CutCoveredLines.
    void PrepareContent(const QTransform& transform, const DeviceArea& area, bool deferLine = false);
    // Makes the lines that PrepareContent left, of series painted in that
    // order, with those opacities, one over the other, without what the
    // opaque lines painted after each cover, but for a pixel inside their
    // edges, on up to `threads` threads, for the device pixel ratio they
    // were prepared for; `cut` names the result for PaintContent. What is
    // left out lies under whole pixels of the next few of those lines, or
    // anywhere under the lines after them.
    static void CutCoveredLines(const std::vector<TimeSeries*>& series, const std::vector<double>& opacities,
        double pixelRatio, std::uint64_t cut, std::size_t threads);
    // Whether what PaintContent paints, as last made, can be painted slab
    // by slab: all but the markers of points, in solid colours, the line
    // of a solid pen wider than a pixel.
    bool IsPaintedInSlabs() const;
    // Paints, of what PaintContent paints, what lies within the slab of
    // that index (counted from x 0), whose pixels are `columns`: the pieces
    // of figures cut into slabs that lie there with `painter`, other
    // figures with `columnsPainter`, which paints on those columns only.
    // Both are left without world transform, as PaintContent leaves its
    // painter, and antialiased. Painting every slab so, in any order,
    // paints what PaintContent paints. (The columns' device sees the image
    // moved by whole pixels; a coordinate of such a figure near x 0 and far
    // from the columns may round differently in the last bits of a double,
    // which moves it by 1/64 pixel only where it lies on the raster
    // engine's rounding boundary to within some 1e-11 pixels.)
    // Without `highlight`, the highlight's disc is left out, and the
    // highlight is not read: it may change on another thread meanwhile.
    void PaintSlab(
        QPainter& painter, QPainter& columnsPainter, long long slab, const QRectF& columns, bool highlight = true) const;
    // Changes whenever something this series paints other than its
    // highlight changes; never the same for two series.
    std::uint64_t GetPaintStamp() const { return m_paintStamp; }
    // Where the highlight's disc lies when painted with `transform`, in
    // untransformed painter coordinates; none without a highlight.
    std::optional<QRectF> GetHighlightBounds(const QTransform& transform) const;

    // The data point nearest to the position's x, valued on the stacked data
    // when `stacked` is set. Not for a series without points.
    virtual QPointF GetNearestPoint(const QPointF& position, bool stacked) const;
    // Puts this series onto the running stack and builds its paths; `outline`
    // is the region under the top edge of the series before, and becomes
    // the one under this series' top edge.
    virtual void UpdateStack(utils::Series& stack, QPainterPath& outline);

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const utils::Series& GetData() const { return m_data; }
    const utils::Series& GetStackedData() const { return m_stackedData; }
    void SetFill(utils::Fill fill) { m_data.SetFill(fill); }
    void SetFillValue(const std::optional<double>& value) { m_data.SetFillValue(value); }
    bool IsStacked() const { return m_stacked; }
    void SetStacked(bool stacked) { m_stacked = stacked; }
    LineShape GetLineShape() const { return m_lineShape; }
    void SetLineShape(LineShape shape) { m_lineShape = shape; }
    int GetFeatures() const { return m_features; }
    void SetFeatures(int features);
    bool IsHoverByValue() const { return m_hoverByValue; }
    void SetHoverByValue(bool hoverByValue) { m_hoverByValue = hoverByValue; }
    void SetValueFormatter(ValueFormatter formatter) { m_valueFormatter = std::move(formatter); }

    const QPen& GetLinePen() const { return m_linePen; }
    const QPen& GetMarkerPen() const { return m_markerPen; }
    const QBrush& GetFillBrush() const { return m_fillBrush; }

    const QPainterPath& GetLinePath() const { return m_linePath; }
    const QPainterPath& GetAreaPath() const { return m_areaPath; }
    const QPolygonF& GetMarkerPoints() const { return m_markerPoints; }

    // Inserts the point, or replaces the y of the point at the same x.
    void SetPoint(const QPointF& point);
    // Both pens and the fill take the colour; the fill keeps its alpha.
    void SetColor(const QColor& color);
    void SetFillOpacity(double opacity);
    // The line pen; the marker pen is the same with five times the width.
    void SetPen(const QPen& pen);
    void SetLineWidth(double width);
    void SetBrush(const QBrush& brush);

    const std::optional<double>& GetReferenceValue() const { return m_highlightX; }
    // The x at which a translucent disc marks the stacked curve, or none.
    void SetReferenceValue(const std::optional<double>& x);

    std::optional<double> GetValueAt(double x, bool stacked) const;
    QString FormatValue(double value) const;

    // Painting reduces the paths to the first, lowest, highest and last
    // point per device-pixel column; switched off, every point is drawn.
    bool IsDecimated() const { return m_decimated; }
    void SetDecimated(bool decimated);

private:
    void MarkPaintChanged();
    // Before a change to what the series paints: the chart's picture may
    // be painting it on another thread.
    void StopPictureWork();

    // The paths mapped to the device and reduced per pixel column, made again
    // when the painter's transform or device changes; `visible` is the device
    // and `pixelRatio` its device pixels per painter pixel.
    // `cut` is the line's cut that may be kept; with `deferLine`, a long
    // round line is left to CutCoveredLines.
    void UpdateDevicePaths(
        const QTransform& transform, const QRectF& visible, double pixelRatio, std::uint64_t cut, bool deferLine);
    // The line's pieces, whole.
    void MakeLinePieces();
    bool IsFillPainted() const;
    // With the painter left without world transform.
    void StrokeDeviceLine(QPainter& painter) const;
    void PaintHighlight(QPainter& painter, const QTransform& transform) const;

    QBrush m_fillBrush;
    QPen m_linePen;
    QPen m_markerPen;
    int m_features = Line;
    QString m_name;
    utils::Series m_data;
    utils::Series m_stackedData;
    bool m_stacked = false;
    LineShape m_lineShape = LineShape::Linear;
    QPainterPath m_linePath;
    QPainterPath m_areaPath;
    QPolygonF m_markerPoints;
    std::optional<double> m_highlightX;
    bool m_hoverByValue = false;
    ValueFormatter m_valueFormatter;

    std::uint64_t m_paintStamp = 0;
    bool m_decimated = true;
    bool m_devicePathsValid = false;
    QTransform m_deviceTransform;
    QPainterPath m_deviceLinePath;
    QPainterPath m_deviceAreaPath;
    // For a line of a pen wider than a pixel that is stroked whole, the
    // stroke's outline, which the slabs fill.
    QPainterPath m_deviceLineStroke;
    QRectF m_deviceVisible;
    double m_devicePixelRatio = 1.0;
    // What painting hands the raster engine: the area in pieces and, for a
    // long line of a pen wider than a pixel, the pieces of its outline.
    std::vector<QPainterPath> m_deviceAreaPieces;
    std::vector<QPainterPath> m_deviceLinePieces;
    // The slab of each piece, in their order, when the figure was cut;
    // empty for a figure painted whole.
    std::vector<long long> m_deviceAreaSlabs;
    std::vector<long long> m_deviceLineSlabs;
    // The line is filled from m_deviceLinePieces, not stroked.
    bool m_lineOutlined = false;
    // A round line's capsules, for cuts of it.
    std::unique_ptr<RoundStrokeCapsules> m_lineCapsules;
    // The cut m_deviceLinePieces were made with: 0 whole, LINE_NOT_MADE
    // none yet.
    std::uint64_t m_lineCut = 0;
};

} // namespace hl::charts
