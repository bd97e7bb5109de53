/*
 * Converts quantity values to positions along a vertical axis and back, and draws the ticks,
 * labels and grid lines. UpdateLayout derives the tick step from the pixels available per unit, so
 * it has to run after SetRange before the step suits the new range. GetTicks then lists multiples
 * of that step for both Paint and DrawSceneBackground, which keeps tick marks and grid lines
 * together. MapToScene and ToValue are inverses and must be changed together.
 */
#include "gui/graphics/ValueAxis.h"

#include "gui/framework/NumberText.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/framework/PixelLine.h"
#include "gui/graphics/SceneWidget.h"

#include "domain/Quantity.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"
#include "utils/Units.h"

#include <QPainter>

#include <cmath>

namespace hl::gui {

ValueAxis::ValueAxis(GraphicalView* view)
    : Axis(view)
{
}

void ValueAxis::SetRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // A new range needs a new step even at the same scale.
    m_pixelsPerUnit = 0.0;
}

bool ValueAxis::HasRange() const
{
    // A zero maximum would divide by zero in the mapping.
    return !utils::AreEqual(m_minimum, m_maximum) && !utils::AreEqual(m_maximum, 0.0)
        && std::isfinite(m_minimum) && std::isfinite(m_maximum);
}

// With a minimum of zero or more, reversing mirrors within 0 to 1: 25 of a maximum of 100 maps to
// 0.25, or to 0.75 reversed. With a negative minimum it flips the sign instead, so zero stays at
// coordinate 0: over -50 to 100, the value -50 maps to -0.5, or to 0.5 reversed.
double ValueAxis::MapToScene(const QVariant& value) const
{
    if (!HasRange()) {
        return 0.0;
    }
    const double ratio = value.toDouble() / m_maximum;
    if (m_minimum >= 0.0) {
        return IsReversed() ? 1.0 - ratio : ratio;
    }
    return IsReversed() ? -ratio : ratio;
}

double ValueAxis::ToValue(double coordinate) const
{
    if (!HasRange()) {
        return 0.0;
    }
    if (m_minimum >= 0.0) {
        return (IsReversed() ? 1.0 - coordinate : coordinate) * m_maximum;
    }
    return (IsReversed() ? -coordinate : coordinate) * m_maximum;
}

QVariant ValueAxis::MapFromScene(double coordinate) const
{
    return ToValue(coordinate);
}

void ValueAxis::UpdateLayout()
{
    if (!HasRange()) {
        return;
    }
    const double start = GetViewStart();
    const double end = GetViewEnd();
    if (utils::AreEqual(start, end)) {
        return;
    }
    const double length = IsHorizontal() ? width() : height();
    const double e = length / std::abs(ToValue(end) - ToValue(start));
    // An unchanged scale keeps the step found earlier; SetRange zeroes the stored scale to get
    // past this test.
    if (!std::isfinite(e) || utils::IsLessOrEqual(e, 0.0) || utils::AreEqual(e, m_pixelsPerUnit)) {
        return;
    }
    m_pixelsPerUnit = e;
    const double h = 3.0 * fontMetrics().ascent();
    double g = std::pow(10.0, std::floor(std::log(m_maximum - m_minimum)));
    if (!std::isfinite(g) || !(g > 0.0)) {
        return;
    }
    // Shrinks g through 0.5, 0.25, 0.2 and 0.1 of itself until ticks lie at most h pixels apart.
    // With e = 1, h = 36 and g = 100, spacings of 100 and 50 pixels are too wide and 25 fits, so
    // the step is 25. With e = 2 even a fifth gives 40 pixels, so g drops to 10 and the loop ends
    // at 20 pixels.
    while (g * e > h) {
        if (g * e * 0.5 <= h) {
            g *= 0.5;
            break;
        }
        if (g * e * 0.25 <= h) {
            g *= 0.25;
            break;
        }
        if (g * e * 0.2 <= h) {
            g *= 0.2;
            break;
        }
        g *= 0.1;
    }
    m_step = std::clamp(g, m_minimumStep, m_maximumStep);
}

std::vector<double> ValueAxis::GetTicks() const
{
    std::vector<double> ticks;
    if (utils::AreEqual(m_step, 0.0) || m_hidden || !HasRange()) {
        return ticks;
    }
    double start = ToValue(GetViewStart());
    double end = ToValue(GetViewEnd());
    // The ends can come in descending order, as on a reversed axis.
    if (start > end) {
        std::swap(start, end);
    }
    // Rounding outwards can add a tick beyond either end: a step of 25 and a view from 30 to 90
    // give 25, 50, 75 and 100. Multiplying a counter avoids the error that repeated adding would
    // build up.
    const double first = std::floor(std::max(start, m_minimum) / m_step);
    const double last = std::ceil(std::min(end, m_maximum) / m_step);
    for (double k = first; k < last + 1.0; k += 1.0) {
        ticks.push_back(k * m_step);
    }
    return ticks;
}

QString ValueAxis::MakeLabel(double value) const
{
    const utils::Unit unit = utils::ParseUnit(m_unit.toStdString());
    if (unit == utils::Unit::Invalid) {
        return ToString(value, QLocale(), 7, true);
    }
    const auto [shortened, shortUnit] = utils::Shorten(value, unit);
    return ToString(domain::Quantity(shortened, utils::GetUnitInfo(shortUnit).symbol), QLocale());
}

void ValueAxis::Paint(QPainter& painter, const QRect& rect)
{
    HL_ASSERT(!IsHorizontal());
    const std::vector<double> ticks = GetTicks();
    if (ticks.empty()) {
        return;
    }
    painter.setPen(palette().color(QPalette::Mid));
    const int tickStart = static_cast<int>(std::floor(rect.left() + 0.9 * rect.width()));
    for (double tick : ticks) {
        const int pixel = ToPixel(tick);
        DrawPixelLine(painter, tickStart, pixel, rect.right(), pixel);
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    for (double tick : ticks) {
        DrawText(painter, rect.left() + 0.8 * rect.width(), ToPixel(tick), Qt::AlignRight | Qt::AlignVCenter,
            MakeLabel(tick));
    }
}

void ValueAxis::DrawSceneBackground(QPainter& painter, const QRect& rect)
{
    const std::vector<double> ticks = GetTicks();
    if (ticks.empty()) {
        return;
    }
    // Restored below so that the grid's pen does not carry over into what is painted next.
    painter.save();
    painter.setPen(GetGridColor());
    for (double tick : ticks) {
        const int pixel = ToPixel(tick);
        DrawPixelLine(painter, rect.left(), pixel, rect.right(), pixel);
    }
    painter.restore();
}

QString ValueAxis::MakeToolTip(double coordinate) const
{
    // The tool tip keeps the axis unit, whereas MakeLabel may switch to a shorter one.
    return ToString(domain::Quantity(ToValue(coordinate), m_unit.toStdString()), QLocale());
}

} // namespace hl::gui
