#pragma once

#include "gui/graphics/Axis.h"

namespace hl::gui {

// The easting or northing ruler of a map: scene coordinates are map
// coordinates; minor, half and major ticks at a step of 2, 5 or 10 times a
// power of ten.
class CoordinateAxis : public Axis {
    Q_OBJECT

public:
    explicit CoordinateAxis(GraphicalView* view);

    double GetStep() const { return m_step; }

    void DrawSceneBackground(QPainter& painter, const QRect& rect) override;
    void UpdateLayout() override;
    double MapToScene(const QVariant& value) const override { return value.toDouble(); }
    QVariant MapFromScene(double coordinate) const override { return coordinate; }
    QVariant::Type GetCoordinateType() const override { return QVariant::Double; }
    double GetMinimumSize() const override { return 1.0; }
    double GetMarginRatio() const override { return 0.1; }
    void Paint(QPainter& painter, const QRect& rect) override;

private:
    double m_step = 0.0;
};

// The first of the steps 2, 5, 10, 20, 50, 100, ... that is longer than the
// pixel length at the scale (pixels per unit); 0 when none can be (a zero,
// infinite or NaN scale).
double FindRulerStep(double pixelsPerUnit, double minimumPixels);

} // namespace hl::gui
