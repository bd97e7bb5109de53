/*
 * Moves and shrinks a rectangle until it fits one screen. FitWindowToScreens measures the window's
 * frame margins and hands them with the client rectangle to FitToScreens. That picks a screen
 * through ChooseArea, takes the margins off its area, then bounds the size and last the position.
 */
#include "dock/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace hl::dock {

namespace {

// A window smaller than this cannot be told from a stray line.
constexpr int minimumWidth = 100;
constexpr int minimumHeight = 50;

QRect ChooseArea(const QRect& rect)
{
    QRect best;
    qint64 bestOverlap = 0;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QRect overlap = area.intersected(rect);
        const qint64 overlapArea = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        const QPoint centre = rect.center();
        const qint64 dx = centre.x() < area.left() ? area.left() - centre.x()
                        : centre.x() > area.right() ? centre.x() - area.right() : 0;
        const qint64 dy = centre.y() < area.top() ? area.top() - centre.y()
                        : centre.y() > area.bottom() ? centre.y() - area.bottom() : 0;
        const qint64 distance = dx * dx + dy * dy;
        // An overlap beats any distance, and on a tie the earlier screen stays. Without overlap
        // the squared distance from the rectangle's centre decides: a centre at x = 2019 beside an
        // area ending at x = 1919 gives dx = 100.
        if (overlapArea > bestOverlap || (bestOverlap == 0 && overlapArea == 0 && distance < bestDistance)) {
            best = area;
            bestOverlap = overlapArea;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QRect FitToScreens(const QRect& rect, const QMargins& frame)
{
    QRect result(rect.topLeft(), QSize(std::max(rect.width(), minimumWidth), std::max(rect.height(), minimumHeight)));
    const QRect area = ChooseArea(result).marginsRemoved(frame);
    // With no screen, or margins that use up its area, there is nothing to clamp to.
    if (!area.isValid()) {
        return result;
    }
    result.setSize(result.size().boundedTo(area.size()));
    // The size is already bounded, so the upper limit is not below the lower one, as std::clamp
    // requires. In an area from 0 to 1919 a width of 800 allows a left edge up to 1120.
    result.moveLeft(std::clamp(result.left(), area.left(), area.right() - result.width() + 1));
    result.moveTop(std::clamp(result.top(), area.top(), area.bottom() - result.height() + 1));
    return result;
}

void FitWindowToScreens(QWidget& window)
{
    const QRect client = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMargins frame(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
        outer.bottom() - client.bottom());
    const QRect fitted = FitToScreens(client, frame);
    if (fitted != client) {
        window.setGeometry(fitted);
    }
}

} // namespace hl::dock
