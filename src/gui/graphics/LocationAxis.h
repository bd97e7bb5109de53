#pragma once

#include "gui/graphics/Axis.h"

#include "domain/Location.h"
#include "presentation/LocationLayout.h"

#include <QColor>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hl::gui {

// The station axis: lays the locations of the view's active location (one
// location, a layout or all locations) side by side as spans over the scene
// coordinates 0 to 1, paints them as bands with direction arrows, usage
// breaks and station ticks, and converts between stations and coordinates.
class LocationAxis : public Axis {
    Q_OBJECT

public:
    using StationPair = std::pair<double, double>;
    using Chooser = std::function<const domain::Location*(const std::unordered_set<const domain::Location*>&)>;

    struct Column {
        int left = 0;
        int right = 0;
        std::vector<std::pair<QString, QColor>> locations;
    };

    struct CommonLocation {
        double station2 = 0.0;
        double station1 = 0.0;
        const domain::Location* location = nullptr;
    };

    explicit LocationAxis(GraphicalView* view);
    ~LocationAxis() override;

    std::vector<std::pair<const domain::Location*, double>> GetStationsAt(double coordinate) const;
    std::optional<double> MapStationToScene(const domain::Location& location, double station, bool endSide,
        std::pair<double, double>* interval = nullptr, bool clamp = false) const;
    std::vector<std::pair<double, double>> MapStationRangeToScene(
        const domain::Location& location, double a, double b) const;
    // Creates a location under the root (inside the caller's transaction)
    // where the coordinates fall on the root location.
    CommonLocation FindCommonLocation(double coordinate1, double coordinate2, const Chooser& chooser) const;
    std::optional<std::pair<double, double>> GetStationRange(const domain::Location& location) const;
    double GetStationsPerUnit(const domain::Location& location) const;
    bool HasLocation(const domain::Location& location) const;
    const presentation::LocationSpans& GetSpans() const { return m_spans; }
    // Shows the spans (as Update makes them from the active location).
    void SetSpans(presentation::LocationSpans spans);
    const std::vector<Column>& GetColumns() const { return m_columns; }

    // Makes the spans of the active location anew, unless told that they
    // stay for this once.
    void Update() override;
    // The next Update keeps the spans: its owner knows that neither the
    // locations nor their extents changed.
    void KeepSpansOnNextUpdate(bool keep) { m_keepSpans = keep; }
    // Changes with every new set of spans.
    std::uint64_t GetSpansVersion() const { return m_spansVersion; }
    void DrawSceneBackground(QPainter& painter, const QRect& rect) override;
    double MapToScene(const QVariant& value) const override { return value.toDouble(); }
    QVariant MapFromScene(double coordinate) const override { return coordinate; }
    QVariant::Type GetCoordinateType() const override { return QVariant::Double; }
    double GetMinimumSize() const override;
    double GetMarginRatio() const override { return 0.01; }
    void Paint(QPainter& painter, const QRect& rect) override;
    QString MakeToolTip(double coordinate) const override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PaintBand(QPainter& painter, const QRectF& band, const domain::Location& location, double s0, double s1,
        const QColor& color) const;

    presentation::LocationSpans m_spans;
    // Per location, which station pairs cover each scene coordinate; kept
    // out of the header for the interval library's cost.
    struct StationIntervals;
    std::unique_ptr<StationIntervals> m_intervals;
    std::unordered_map<const domain::Location*, QString> m_labels;
    std::unordered_map<const domain::Location*, QColor> m_colors;
    std::unordered_map<const domain::Location*, domain::Location::Direction> m_directions;
    std::unordered_map<const domain::Location*, std::vector<StationPair>> m_breaks;
    std::vector<Column> m_columns;
    bool m_keepSpans = false;
    std::uint64_t m_spansVersion = 0;
};

// The first step of 2, 5, 10, 20, 50, ... whose length at pixels per
// station exceeds 100 pixels, rounded; 0 for a band without width or scale.
double FindStationTickStep(double bandPixels, double stations);

} // namespace hl::gui
