/*
 * Chooses a round tick distance from the visible extent and draws a ruler and matching grid lines
 * with it. UpdateLayout stores the distance in m_step, which Paint and DrawSceneBackground read;
 * both draw nothing while it is still 0. Every tick is a whole multiple of its step rather than a
 * running sum, so rounding errors do not build up along the axis.
 */
#include "gui/graphics/CoordinateAxis.h"

#include "gui/framework/NumberText.h"
#include "gui/framework/PixelLine.h"
#include "gui/graphics/SceneWidget.h"

#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <QPainter>

#include <cmath>
#include <optional>
#include <utility>

namespace hl::gui {

double FindRulerStep(double pixelsPerUnit, double minimumPixels)
{
    const double scale = std::abs(pixelsPerUnit);
    // A collapsed, endless or undefined scale makes no step ever long
    // enough (or every step); the search would not end.
    if (!std::isfinite(scale) || !(scale > 0.0)) {
        return 0.0;
    }
    for (int i = 1;; ++i) {
        // i / 3 gives the power of ten and i % 3 the factor 1, 2 or 5, so i = 1, 2, 3, 4 yield 2,
        // 5, 10, 20. At 3 pixels per unit and a minimum of 100, 20 gives 60 pixels and 50 gives
        // 150, so 50 is returned.
        const double step = std::pow(10.0, i / 3) * ((i % 3) * (i % 3) + 1);
        // With a tiny scale the step overflows to infinity before it is long enough; without this
        // test infinity itself would pass as the answer.
        if (!std::isfinite(step)) {
            return 0.0;
        }
        if (step * scale > minimumPixels) {
            return step;
        }
    }
}

CoordinateAxis::CoordinateAxis(GraphicalView* view)
    : Axis(view)
{
}

void CoordinateAxis::UpdateLayout()
{
    const double a = GetViewStart();
    const double b = GetViewEnd();
    // An empty extent would divide by zero below; the previous step stays in use.
    if (utils::AreEqual(a, b)) {
        return;
    }
    const double length = IsHorizontal() ? width() : height();
    const double e = length / (b - a);
    if (!(e > 0.0)) {
        return;
    }
    // 800 pixels over 4000 units make 0.2 pixels per unit: a step of 500 is exactly 100 pixels,
    // which is not longer, so 1000 is taken.
    const double step = FindRulerStep(e, 100.0);
    if (step > 0.0) {
        m_step = step;
    }
}

void CoordinateAxis::Paint(QPainter& painter, const QRect& rect)
{
    HL_ASSERT(!IsReversed());
    if (utils::AreEqual(m_step, 0.0)) {
        return;
    }
    const double a = GetViewStart();
    const double b = GetViewEnd();
    const double ascent = painter.fontMetrics().ascent();
    const auto drawTicks = [&](double step, double fromFraction) {
        painter.setPen(palette().color(QPalette::Mid));
        // The first tick lies at or before the view start: from 130 with a step of 50, k begins at
        // 2 and the tick at 100.
        for (double k = std::floor(a / step); k * step < b; k += 1.0) {
            const double tick = k * step;
            const int pixel = qRound(SceneToPixel(tick));
            if (IsHorizontal()) {
                DrawPixelLine(painter, pixel, static_cast<int>(std::floor(rect.top() + fromFraction * rect.height())),
                    pixel, rect.bottom());
            } else {
                DrawPixelLine(painter, static_cast<int>(std::floor(rect.left() + fromFraction * rect.width())), pixel,
                    rect.right(), pixel);
            }
        }
    };
    // In a ruler 20 pixels deep, minor ticks start 15 pixels in and half ticks 10. Both passes
    // also hit the major positions, where the full-length line drawn later covers them.
    drawTicks(m_step / 10.0, 0.75);
    drawTicks(m_step / 2.0, 0.5);
    // A label that would run into the one before it is left out.
    std::optional<std::pair<int, int>> lastLabel;
    for (double k = std::floor(a / m_step); k * m_step < b; k += 1.0) {
        const double tick = k * m_step;
        const int pixel = qRound(SceneToPixel(tick));
        painter.setPen(palette().color(QPalette::Mid));
        const QString label = ToString(tick, QLocale(), 0);
        const int length = painter.fontMetrics().horizontalAdvance(label);
        // Along the axis: right of the tick, or above it on a vertical axis.
        const std::pair<int, int> span = IsHorizontal() ? std::pair(pixel + 3, pixel + 3 + length)
                                                        : std::pair(pixel - 3 - length, pixel - 3);
        // Both sides are tested, so it does not matter whether pixels grow or shrink along the
        // axis. After a label ending at 140, the next one to its right may begin at 144.
        const bool clear = !lastLabel || span.first > lastLabel->second + 3 || span.second + 3 < lastLabel->first;
        if (clear) {
            lastLabel = span;
        }
        // Only the label is dropped; the major tick keeps its full length.
        if (!clear) {
            DrawPixelLine(painter, IsHorizontal() ? pixel : rect.left(), IsHorizontal() ? rect.top() : pixel,
                IsHorizontal() ? pixel : rect.right(), IsHorizontal() ? rect.bottom() : pixel);
        } else if (IsHorizontal()) {
            DrawPixelLine(painter, pixel, rect.top(), pixel, rect.bottom());
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.drawText(QPointF(pixel + 3, rect.top() + ascent), label);
        } else {
            DrawPixelLine(painter, rect.left(), pixel, rect.right(), pixel);
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.save();
            // The origin moves to the text's baseline and then turns, so the label reads upwards
            // from just above the tick. The restore keeps this transform away from the following
            // ticks.
            painter.translate(rect.left() + ascent, pixel - 3);
            painter.rotate(-90.0);
            painter.drawText(QPointF(0.0, 0.0), label);
            painter.restore();
        }
    }
}

// Start, tick and rounding match the major ticks in Paint, so grid lines meet the ruler's lines;
// change both together.
void CoordinateAxis::DrawSceneBackground(QPainter& painter, const QRect& rect)
{
    if (utils::AreEqual(m_step, 0.0)) {
        return;
    }
    const double a = GetViewStart();
    const double b = GetViewEnd();
    painter.save();
    painter.setPen(GetGridColor());
    for (double k = std::floor(a / m_step); k * m_step < b; k += 1.0) {
        const double tick = k * m_step;
        const int pixel = qRound(SceneToPixel(tick));
        if (IsHorizontal()) {
            DrawPixelLine(painter, pixel, rect.top(), pixel, rect.bottom());
        } else {
            DrawPixelLine(painter, rect.left(), pixel, rect.right(), pixel);
        }
    }
    painter.restore();
}

} // namespace hl::gui
