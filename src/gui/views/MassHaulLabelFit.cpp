/*
 * Judges from a few measured widths whether a text could be drawn in a box at one point or more,
 * so that hopeless labels need no layout. MeasureNarrowestWrap gives the width that both tests
 * take; MayFitNarrowestWrap can be asked first, and MayDrawFittedText adds the height of the
 * text's bounds. Both say yes where their measures are unusable, so a no is the answer to rely on.
 */
#include "gui/views/MassHaulLabelFit.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/framework/TextBoundsMemo.h"

#include <QFont>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace hl::gui {

int MeasureNarrowestWrap(const QString& text, const QFont& font, TextBoundsMemo* words)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int widest = 0;
    int start = 0;
    // Each boundary ends a run that still holds its trailing spaces: "Fill north" gives ends 5 and
    // 10, measured as "Fill" and "north".
    for (int end = breaks.toNextBoundary(); end != -1; end = breaks.toNextBoundary()) {
        int last = end;
        while (last > start && text.at(last - 1).isSpace()) {
            --last;
        }
        if (last > start) {
            const QString run = text.mid(start, last - start);
            const QRect bounds
                = words ? words->Get(run, font, Qt::AlignCenter) : GetTextBoundingRect(run, font, Qt::AlignCenter);
            widest = std::max(widest, bounds.width());
        }
        start = end;
    }
    // An empty or blank text gives -1, which both tests below let through.
    return widest - 1;
}

bool MayDrawFittedText(const QRectF& box, const QRect& bounds, int narrowest, const QFont& font)
{
    if (narrowest <= 0 || !bounds.isValid()) {
        return true;
    }
    // As DrawFittedText shrinks the box; a wrapped text is a line high at
    // least.
    const QRectF area = box.adjusted(2, 2, -2, -2);
    const double height = bounds.height();
    // A 44 by 24 box leaves 40 by 20: at height 10 and narrowest 80, upright is 0.5 and turned
    // 0.25.
    const double upright = std::min({1.0, area.height() / height, area.width() / narrowest});
    const double turned = std::min({1.0, area.width() / height, area.height() / narrowest});
    return font.pointSizeF() * std::max(upright, turned) >= 1.0;
}

bool MayFitNarrowestWrap(const QRectF& box, int narrowest, const QFont& font)
{
    if (narrowest <= 0) {
        return true;
    }
    // MayDrawFittedText's scales without the terms of the bounds' height,
    // each a minimum of fewer values, so never smaller.
    const QRectF area = box.adjusted(2, 2, -2, -2);
    const double upright = std::min(1.0, area.width() / narrowest);
    const double turned = std::min(1.0, area.height() / narrowest);
    return font.pointSizeF() * std::max(upright, turned) >= 1.0;
}

} // namespace hl::gui
