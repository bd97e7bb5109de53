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

Q_SIGNALS:
    // The stacked height of all series, after each layout.
    void MaxVerticalChanged(double maxVertical);

private:
    std::vector<TimeSeries*> m_series;
    bool m_layoutValid = false;
    XFormatter m_xFormatter;
    TimeSeriesCursor* m_cursor = nullptr;
};

} // namespace hl::charts
