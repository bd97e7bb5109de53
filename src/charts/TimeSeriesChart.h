#pragma once

// A chart of value-over-time curves in a unit square of a graphics scene,
// optionally stacked into filled bands, with a hover cross hair and a value
// tool tip on top. Its owner sets its geometry to (0, 0, 1, 1) and scales
// the scene to its axes; the chart maps the stacked height onto the square.

#include <QGraphicsWidget>

#include <functional>
#include <memory>
#include <vector>

namespace hl::charts {

class SeriesPicture;
class SeriesPictureEnd;
class TimeSeries;
class TimeSeriesCursor;

class TimeSeriesChart : public QGraphicsWidget {
    Q_OBJECT
public:
    using XFormatter = std::function<QString(double)>;

    explicit TimeSeriesChart(QGraphicsItem* parent = nullptr, Qt::WindowFlags flags = {});
    ~TimeSeriesChart() override;

    // The chart becomes the series' parent item and owner.
    void AddSeries(std::unique_ptr<TimeSeries> series);
    const std::vector<TimeSeries*>& GetSeries() const { return m_series; }

    void SetCursorMode(int mode);
    TimeSeriesCursor* GetCursor() const { return m_cursor; }

    // Stacks the series and maps their height onto the square, when a
    // series was added since the last layout.
    void UpdateGeometry();

    void SetXFormatter(XFormatter formatter) { m_xFormatter = std::move(formatter); }
    QString FormatX(double x) const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // What the series painted into the last raster frame, with the pixels
    // beneath them, kept so that painting the same frame again is a copy.
    SeriesPicture& GetPicture() const { return *m_picture; }

Q_SIGNALS:
    // The stacked height of all series, after each layout.
    void MaxVerticalChanged(double maxVertical);

private:
    // Whether the scene paints the series as it is and only them, between
    // this item and the picture's end.
    bool IsPictureKeepable() const;

    std::vector<TimeSeries*> m_series;
    bool m_layoutValid = false;
    XFormatter m_xFormatter;
    TimeSeriesCursor* m_cursor = nullptr;
    std::unique_ptr<SeriesPicture> m_picture;
    SeriesPictureEnd* m_pictureEnd = nullptr;
};

} // namespace hl::charts
