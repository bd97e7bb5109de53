#pragma once

#include "gui/graphics/Axis.h"

#include <limits>

namespace hl::gui {

// The vertical quantity axis: maps a value v to v / maximum, chooses its
// tick step from the space available, labels the ticks with quantities and
// draws horizontal grid lines behind the scene.
class ValueAxis : public Axis {
    Q_OBJECT

public:
    explicit ValueAxis(GraphicalView* view);

    void SetRange(double minimum, double maximum);
    void SetMinimumStep(double step) { m_minimumStep = step; }
    void SetUnit(const QString& unit) { m_unit = unit; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    bool IsHidden() const { return m_hidden; }
    double GetStep() const { return m_step; }
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    // The tick values shown between the view's ends; empty without a step.
    std::vector<double> GetTicks() const;
    QString MakeLabel(double value) const;

    void DrawSceneBackground(QPainter& painter, const QRect& rect) override;
    void UpdateLayout() override;
    double MapToScene(const QVariant& value) const override;
    QVariant MapFromScene(double coordinate) const override;
    QVariant::Type GetCoordinateType() const override { return QVariant::Double; }
    double GetMinimumSize() const override { return m_minimumStep; }
    double GetMarginRatio() const override { return 0.01; }
    void Paint(QPainter& painter, const QRect& rect) override;
    QString MakeToolTip(double coordinate) const override;

private:
    bool HasRange() const;
    double ToValue(double coordinate) const;

    double m_step = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    double m_minimumStep = 0.0;
    double m_maximumStep = std::numeric_limits<double>::max();
    QString m_unit;
    bool m_hidden = false;
    double m_pixelsPerUnit = 0.0;
};

} // namespace hl::gui
