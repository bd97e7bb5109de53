#pragma once

#include "domain/Dependency.h"

#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRgb>

#include <vector>

class QFont;
class QPainter;
class QString;

namespace hl::gui {

class GanttViewTaskActual;

// What a Gantt bar is painted from in device pixels, whether by its own item
// or by the layer that paints thousands of bars: both hand the same values to
// PaintGanttBar, so that they paint the same pixels.
struct GanttBarPicture {
    QRect barPixelRect;
    // The outline of a bracket or milestone, in device pixels; a plain bar
    // is painted from its rectangle.
    QPainterPath shapePath;
    // Empty for none.
    QPainterPath* baselinePath = nullptr;
    int completionWidth = 0;
    // A TaskItem::Timing, a GanttViewTask::BarShape and its flags.
    int timing = 0;
    int shape = 0;
    int flags = 0;
    QRgb color = 0;
    QRgb fontColor = 0;
    const QFont* font = nullptr;
    int number = 0;
    const QString* rightText = nullptr;
    // Painted over the bar, with the texts beside both; null for none.
    const GanttViewTaskActual* actual = nullptr;
};

// The bar, its baseline and recorded progress and both texts; the painter's
// transform is reset meanwhile and restored after.
void PaintGanttBar(QPainter& painter, const GanttBarPicture& picture);
// Where the texts start in device pixels, as painted.
int GetGanttLeftTextX(const GanttBarPicture& picture);
int GetGanttRightTextX(const GanttBarPicture& picture);

// The route of a dependency arrow between two bars in device pixels, from
// the predecessor's rectangle to the successor's, ending at its tip.
std::vector<QPointF> MakeGanttDependencyRoute(
    const QRect& predecessor, const QRect& successor, domain::DependencyType type, domain::DependencyHardness hardness);

} // namespace hl::gui
