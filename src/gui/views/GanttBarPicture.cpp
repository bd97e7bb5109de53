/*
 * Paints one Gantt bar and works out where its texts and its dependency arrows run, all in whole
 * device pixels. Painting goes from back to front: baseline, bar, recorded progress, then the
 * number and the right text, so later parts cover earlier ones. The two text positions are
 * functions of their own that the painting itself calls, so whoever asks for them gets the painted
 * place. Arrow routes need no painter and depend on nothing but the two rectangles and the kind of
 * link.
 */
#include "gui/views/GanttBarPicture.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/views/GanttViewTask.h"
#include "gui/views/GanttViewTaskActual.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace hl::gui {

namespace {

constexpr int kTextGap = 10;

} // namespace

// The number ends kTextGap before the leftmost of bar and recorded progress. With the bar at 100,
// progress from 95.6 and a number 12 wide, the text starts at 95 - 12 - 10 = 73. The font must be
// set, as it is measured here.
int GetGanttLeftTextX(const GanttBarPicture& picture)
{
    int left = picture.barPixelRect.left();
    if (picture.actual) {
        left = std::min(left, static_cast<int>(std::floor(picture.actual->GetPixelRect().left())));
    }
    return left - QFontMetrics(*picture.font).boundingRect(QString::number(picture.number)).width() - kTextGap;
}

int GetGanttRightTextX(const GanttBarPicture& picture)
{
    // QRect::right() is the last pixel inside, left + width - 1: a bar at 100 that is 50 wide
    // gives 149, and its text starts at 159.
    int right = picture.barPixelRect.right();
    if (picture.actual) {
        right = std::max(right, static_cast<int>(std::ceil(picture.actual->GetPixelRect().right())));
    }
    return right + kTextGap;
}

void PaintGanttBar(QPainter& painter, const GanttBarPicture& picture)
{
    const QColor color = QColor::fromRgba(picture.color);
    painter.save();
    // The picture is already in device pixels, so any scale or scroll left in the painter would be
    // applied twice.
    painter.resetTransform();
    if (picture.baselinePath && !picture.baselinePath->isEmpty()) {
        QColor baseline = color;
        // Caps the opacity at 100 of 255; a colour that is fainter already keeps its own alpha.
        baseline.setAlpha(std::min(baseline.alpha(), 100));
        painter.setPen(Qt::NoPen);
        painter.setBrush(baseline);
        DrawKeptPath(painter, *picture.baselinePath);
    }
    // Half of each channel gives a darker edge, 200, 100, 51 becoming 100, 50, 26. The alpha is
    // not passed on, so the outline is opaque even around a translucent bar.
    const QColor outlineColor(static_cast<int>(std::lround(0.5 * color.red())),
        static_cast<int>(std::lround(0.5 * color.green())), static_cast<int>(std::lround(0.5 * color.blue())));
    const QPen outline(QBrush(outlineColor), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QRect& r = picture.barPixelRect;
    // Clear at both ends and full in the middle: a task with only a duration has no fixed start or
    // finish to draw an edge at.
    const auto fading = [&] {
        QLinearGradient gradient(r.left(), 0, r.left() + r.width(), 0);
        QColor clear = color;
        clear.setAlpha(0);
        gradient.setColorAt(0, clear);
        gradient.setColorAt(0.5, color);
        gradient.setColorAt(1, clear);
        return gradient;
    };
    const int timing = picture.timing;
    // Brackets and milestones take their path for every timing but NONE. NONE matches no branch at
    // all, which leaves the baseline, the progress and the texts.
    if (timing != GanttViewTask::NONE && picture.shape != GanttViewTask::Bar) {
        if (timing == GanttViewTask::DURATION) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(fading());
        } else {
            painter.setPen(outline);
            painter.setBrush(color);
        }
        painter.drawPath(picture.shapePath);
    } else if (timing == GanttViewTask::ALL) {
        painter.setPen(outline);
        painter.setBrush(color);
        // A one pixel pen makes drawRect cover one pixel more each way, so the rectangle shrinks
        // by one to keep the outline inside the bar.
        const QRect shrunk = r.adjusted(0, 0, -1, -1);
        // With plan and actuals both shown, the completed part is solid and the rest hatched: a
        // bar 100 wide shrinks to 99, and a completionWidth of 40 leaves 59 hatched. Otherwise the
        // whole bar is solid.
        if ((picture.flags & GanttViewTask::ShowPlanned) && (picture.flags & GanttViewTask::ShowActual)) {
            painter.drawRect(QRect(shrunk.left(), shrunk.top(), picture.completionWidth, shrunk.height()));
            painter.setBrush(QBrush(color, Qt::DiagCrossPattern));
            painter.drawRect(QRect(shrunk.left() + picture.completionWidth, shrunk.top(),
                shrunk.width() - picture.completionWidth, shrunk.height()));
        } else {
            painter.drawRect(shrunk);
        }
    } else if (timing == GanttViewTask::START) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // A known start alone is an opening bracket: a stroke two pixels wide with short ticks
        // pointing right.
        painter.drawRect(QRect(r.left(), r.top(), 2, r.height()));
        painter.setPen(color);
        painter.drawLine(r.left(), r.top(), r.left() + 3, r.top());
        painter.drawLine(r.left(), r.top() + r.height(), r.left() + 3, r.top() + r.height());
    } else if (timing == GanttViewTask::FINISH) {
        // One past QRect::right(). The closing bracket mirrors the opening one, its ticks pointing
        // left.
        const int right = r.left() + r.width();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRect(QRect(right - 1, r.top(), 2, r.height()));
        painter.setPen(color);
        painter.drawLine(right - 3, r.top(), right, r.top());
        painter.drawLine(right - 3, r.top() + r.height(), right, r.top() + r.height());
    } else if (timing == GanttViewTask::DURATION) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fading());
        painter.drawRect(r);
    }
    if (picture.actual) {
        picture.actual->Paint(&painter);
    }
    // Pen and font are set only now, since the progress was painted with the same painter.
    painter.setPen(QColor::fromRgba(picture.fontColor));
    painter.setFont(*picture.font);
    const int baseline = r.top() + r.height();
    painter.drawText(GetGanttLeftTextX(picture), baseline, QString::number(picture.number));
    if (picture.rightText && !picture.rightText->isEmpty()) {
        painter.drawText(GetGanttRightTextX(picture), baseline, *picture.rightText);
    }
    painter.restore();
}

// Each route is a chain of horizontal and vertical segments, so neighbouring points share x or y.
// Bars with equal tops count as not below.
std::vector<QPointF> MakeGanttDependencyRoute(
    const QRect& a, const QRect& b, domain::DependencyType type, domain::DependencyHardness hardness)
{
    // The first pixel after the bar; starts use left - 1 likewise, so arrows touch bars without
    // covering them.
    const auto re = [](const QRect& r) { return r.left() + r.width(); };
    const auto cy = [](const QRect& r) { return r.top() + r.height() / 2; };
    const auto cx = [](const QRect& r) { return r.center().x(); };
    const bool below = a.top() < b.top();
    // Decided before the type, which a material link ignores: it runs from centre to centre
    // through a lane 3 pixels off the predecessor.
    if (hardness == domain::DependencyHardness::Material) {
        if (below) {
            return {QPointF(cx(a), a.top() + a.height()), QPointF(cx(a), a.top() + a.height() + 3),
                QPointF(cx(b), a.top() + a.height() + 3), QPointF(cx(b), b.top() - 1)};
        }
        return {QPointF(cx(a), a.top() - 1), QPointF(cx(a), a.top() - 3), QPointF(cx(b), a.top() - 3),
            QPointF(cx(b), b.top() + b.height())};
    }
    switch (type) {
    case domain::DependencyType::FinishFinish: {
        // Right of both ends, with at least 8 pixels for the last segment: ends at 100 and 150
        // give max(158, 104) = 158.
        const int m = std::max(re(b) + 8, re(a) + 4);
        return {QPointF(re(a), cy(a)), QPointF(m, cy(a)), QPointF(m, cy(b)), QPointF(re(b), cy(b))};
    }
    case domain::DependencyType::StartFinish: {
        const int s = a.left() - 1;
        // The lane lies under the predecessor wherever the successor is, and the arrow enters the
        // successor's end from the right.
        const int d = a.top() + a.height() + 4;
        return {QPointF(s, cy(a)), QPointF(s - 4, cy(a)), QPointF(s - 4, d), QPointF(re(b) + 8, d),
            QPointF(re(b) + 8, cy(b)), QPointF(re(b), cy(b))};
    }
    case domain::DependencyType::FinishStart: {
        // The successor starts before the predecessor ends, so the arrow loops back between the
        // rows. With an end at 100 and a start at 80 it goes out to 104, back to 71 and into 79.
        if (b.left() < re(a)) {
            const int o = below ? a.top() + a.height() + 3 : a.top() - 3;
            const int e = b.left() - 1;
            return {QPointF(re(a), cy(a)), QPointF(re(a) + 4, cy(a)), QPointF(re(a) + 4, o), QPointF(e - 8, o),
                QPointF(e - 8, cy(b)), QPointF(e, cy(b))};
        }
        // Otherwise it drops straight onto the successor's near edge, at least 4 pixels past the
        // predecessor's end.
        const int m = std::max(re(a) + 4, b.left());
        const int y = below ? b.top() - 1 : b.top() + b.height();
        return {QPointF(re(a), cy(a)), QPointF(m, cy(a)), QPointF(m, y)};
    }
    case domain::DependencyType::StartStart: {
        const int s = a.left() - 1;
        const int e = b.left() - 1;
        const int m = std::min(e - 8, s - 4);
        return {QPointF(s, cy(a)), QPointF(m, cy(a)), QPointF(m, cy(b)), QPointF(e, cy(b))};
    }
    default:
        throw std::runtime_error("false");
    }
}

} // namespace hl::gui
