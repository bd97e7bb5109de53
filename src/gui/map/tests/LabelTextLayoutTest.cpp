/*
 * Checks that LabelTextLayout paints exactly the pixels that DrawText paints. PaintLabel sets up
 * the same image, clip, pen, font and turned coordinate system for both, and the callback passed
 * to it does the drawing, so a difference between two images can only come from the text drawing.
 * One test covers left and right labels standing on the bottom line, the other covers further
 * alignments.
 */
#include "ShellTestApplication.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/map/LabelTextLayout.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <functional>

namespace {

using hl::gui::LabelTextLayout;

// The angle is in degrees and the origin in logical units of the 160 by 160 image. A pixel ratio
// of 2 keeps those units but doubles the pixels.
struct Placement {
    double angle;
    QPointF origin;
    bool clipped;
    double pixelRatio = 1.0;
};

// A label painted as a map location paints it: turned about a point of its
// centre line, translucent, maybe clipped to the location's area.
QImage PaintLabel(const QFont& font, const Placement& placement, const std::function<void(QPainter&)>& draw)
{
    // A ratio of 2 gives 320 pixels a side. The ratio is set on the image before the painter is
    // created, so the painter still works in 160 logical units.
    const int pixels = static_cast<int>(160 * placement.pixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(placement.pixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (placement.clipped) {
        QPainterPath area;
        area.addPolygon(QPolygonF({QPointF(10.0, 70.0), QPointF(150.0, 76.5), QPointF(140.0, 90.25), QPointF(20.0, 84.0)}));
        area.closeSubpath();
        // Set before the translation and rotation, so the area stays fixed in the image while the
        // label turns.
        painter.setClipPath(area);
    }
    painter.setOpacity(0.7);
    painter.setPen(QColor(20, 60, 160));
    painter.setFont(font);
    painter.translate(placement.origin);
    // QPainter turns clockwise for positive angles, so the minus sign makes a positive placement
    // angle turn the label counterclockwise.
    painter.rotate(-placement.angle);
    draw(painter);
    return image;
}

// Counts the pixels that differ from the opaque white that PaintLabel fills in first.
int CountInk(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink += image.pixel(x, y) != 0xffffffffU;
        }
    }
    return ink;
}

QFont MakeFont(int pointSize, bool bold, bool italic, bool underline)
{
    QFont font;
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

TEST(LabelTextLayoutTest, DrawsWhatDrawTextDraws)
{
    hl::gui::test::EnsureShellTestApplication();
    // Besides plain words there are leading, doubled and trailing spaces, a line break, a tab, an
    // ampersand and an empty string.
    const QString texts[] = {
        QStringLiteral("Location 1"),
        QStringLiteral("gypsy quay, jig"),
        QStringLiteral("  spaced  out  "),
        QString::fromUtf8("Stra\xc3\x9f" "e \xc3\x84\xc3\xb6 \xc3\x89"),
        QString::fromUtf8("\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 12"),
        QStringLiteral("two\nlines"),
        QStringLiteral("tab\there"),
        QStringLiteral("R&D"),
        QString(),
    };
    const QFont fonts[] = {MakeFont(9, false, false, false), MakeFont(12, true, false, false),
        MakeFont(7, false, true, true)};
    // Mixes an upright label with steep and negative angles, fractional origins, two clipped areas
    // and one image of double density.
    const Placement placements[] = {
        {0.0, {80.0, 80.0}, false, 1.0},
        {17.0, {80.3, 79.6}, false, 1.0},
        {163.0, {80.77, 80.25}, true, 1.0},
        {271.0, {80.5, 80.5}, false, 1.0},
        {-35.0, {60.125, 90.0}, true, 1.0},
        {48.0, {80.4, 80.1}, false, 2.0},
    };
    for (const QString& text : texts) {
        // One layout for every placement and font, as an item keeps it.
        LabelTextLayout layout(text);
        // As the layout outlives the change of font, angle and density, anything it wrongly
        // carried over from an earlier drawing would show up as a mismatch. Nine texts, three
        // fonts, six placements and two sides make 324 comparisons.
        for (const QFont& font : fonts) {
            for (const Placement& placement : placements) {
                for (const bool right : {false, true}) {
                    const int flags = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom;
                    // The label begins 5 units right of the origin or ends 5 units left of it, so
                    // it turns about a point just outside its text.
                    const QPointF anchor(right ? -5.0 : 5.0, 0.0);
                    const QImage expected = PaintLabel(font, placement,
                        [&](QPainter& painter) { hl::gui::DrawText(painter, anchor, flags, text); });
                    const QImage drawn = PaintLabel(
                        font, placement, [&](QPainter& painter) { layout.Draw(painter, anchor, flags); });
                    const QString what = QStringLiteral("'%1' %2 pt at %3 degrees, %4")
                                             .arg(text)
                                             .arg(font.pointSize())
                                             .arg(placement.angle)
                                             .arg(right ? QStringLiteral("right") : QStringLiteral("left"));
                    EXPECT_EQ(drawn, expected) << what.toStdString();
                    // Two blank images would also be equal, so some ink is demanded. Empty text
                    // has none, and a clip may cut away too much of a label to promise a count.
                    if (!text.isEmpty() && !placement.clipped) {
                        EXPECT_GT(CountInk(drawn), 20) << what.toStdString();
                    }
                }
            }
        }
    }
}

TEST(LabelTextLayoutTest, OtherAlignmentsGoToDrawText)
{
    hl::gui::test::EnsureShellTestApplication();
    LabelTextLayout layout(QStringLiteral("Centred label"));
    const Placement placement {30.0, {80.0, 80.0}, false, 1.0};
    const QFont font = MakeFont(10, false, false, false);
    // The first value changes the horizontal alignment and the other two the vertical one,
    // compared with the pairs in the test above. The casts give the list a single element type.
    for (const int flags : {int(Qt::AlignHCenter | Qt::AlignBottom), int(Qt::AlignLeft | Qt::AlignVCenter),
             int(Qt::AlignLeft | Qt::AlignTop)}) {
        const QImage expected = PaintLabel(font, placement, [&](QPainter& painter) {
            hl::gui::DrawText(painter, QPointF(5.0, 0.0), flags, layout.GetText());
        });
        const QImage drawn
            = PaintLabel(font, placement, [&](QPainter& painter) { layout.Draw(painter, QPointF(5.0, 0.0), flags); });
        EXPECT_EQ(drawn, expected) << flags;
    }
}

} // namespace
