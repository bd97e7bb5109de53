#pragma once

#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicsItemPointer.h"
#include "gui/views/IntervalPolygons.h"
#include "gui/views/MassCurveItem.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace hl::presentation {
class MassCurve;
class MassCurveViewSettings;
}

namespace hl::gui {

class LocationAxis;
class ValueAxis;

// The mass curve: the cumulative weighted amount of the curve's materials
// along the location axis, cut counted up and fill down, summed outward
// from the curve's ground zero (or from the start of the axis).
class MassCurveView : public GraphicalView {
    Q_OBJECT

public:
    explicit MassCurveView(DocumentViewManager& manager);
    ~MassCurveView() override;

    // The smallest (at most 0) and largest (at least 0) value of the curve.
    virtual std::pair<double, double> GetValueRange() const;
    // Values in [-scale, scale] onto scene y in [1, -1]; 0 without a scale.
    virtual double ValueToScene(double value) const;
    virtual double SceneToValue(double sceneY) const;
    // "name: station" of each location the axis shows at the scene x.
    virtual QString MakeLocationText(double sceneX, bool multiline) const;

    LocationAxis& GetLocationAxis() const { return *m_locationAxis; }
    ValueAxis& GetValueAxis() const { return *m_valueAxis; }
    double GetScaleValue() const { return m_scaleValue; }
    MassCurveItem* GetCurveItem() const { return m_curveItem; }
    const std::optional<double>& GetGroundZeroX() const { return m_groundZeroX; }
    const QString& GetGroundZeroText() const { return m_groundZeroText; }
    presentation::MassCurve* GetMassCurve() const;

    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    ObjectSet GetObjects() const override { return GetDisplayedObjects(); }
    void UpdateScene(QGraphicsScene& scene) override;
    QString MakePositionIndicatorText(const QPointF& scenePoint) const override;
    void DrawForeground(QPainter& painter, const QRect& rect) override;
    QRectF GetDefaultViewRect() const override;
    void ShowPositionMarker(const QPointF& scenePoint) override;
    void HidePositionMarker() override;

protected:
    void AddMassCurve(QGraphicsScene& scene);

private:
    LocationAxis* m_locationAxis = nullptr;
    double m_minimumValue = 0.0;
    double m_maximumValue = 0.0;
    double m_scaleValue = 0.0;
    // The scene deletes the item when it is cleared.
    GraphicsItemPointer<MassCurveItem> m_curveItem;
    std::optional<double> m_groundZeroX;
    QString m_groundZeroText;
    ValueAxis* m_valueAxis = nullptr;
};

// The running sums of a density map over [0, 1) outward from x0: the points
// left of x0 hold the amount between them and x0, those right of it the
// amount between x0 and them; one point at every piece boundary.
std::vector<QPointF> MakeMassCurvePoints(const AmountMap& map, double x0);

} // namespace hl::gui
