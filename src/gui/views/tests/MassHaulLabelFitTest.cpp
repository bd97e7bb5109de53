#include "ShellTestApplication.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/framework/TextBoundsMemo.h"
#include "gui/views/MassHaulLabelFit.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Whether the fitted text paints any pixel in the box.
bool PaintsFittedText(QImage& image, const QRectF& box, const QString& text, const QFont& font, const QRect& bounds)
{
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        hl::gui::DrawFittedText(painter, box, text, Qt::transparent, Qt::white, &bounds);
    }
    const auto* pixels = reinterpret_cast<const quint32*>(image.constBits());
    return std::any_of(pixels, pixels + image.width() * image.height(), [](quint32 pixel) { return pixel != 0; });
}

struct LabelCase {
    const char* text;
    double pointSize;
};

// A font of the size as a painter holds it, which is what the items measure in.
QFont PaintedFont(double pointSize)
{
    QFont font;
    font.setPointSizeF(pointSize);
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&probe);
    painter.setFont(font);
    return painter.font();
}

// A box the check turns down must be one the fitted text leaves blank, at
// every size and shape the diagram's boxes take; and the check must turn
// down the boxes far too small for the text, or it saves nothing.
TEST(MassHaulLabelFitTest, TurnsDownOnlyBoxesTheFittedTextLeavesBlank)
{
    hl::gui::test::EnsureShellTestApplication();
    const LabelCase cases[] = {
        {"Crew 3 task 123", 8.0},
        {"Crew 3 task 123", 20.0},
        {"Cut-fill 12/4 north-east", 9.0},
        {"x", 8.0},
        {"Two lines\nof a label", 8.0},
        {"Ünïcødé wörds and-more", 11.0},
        {"Averyveryverylongwordwithoutbreaks", 8.0},
    };
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    for (const LabelCase& labelCase : cases) {
        const QString text = QString::fromUtf8(labelCase.text);
        const QFont painted = PaintedFont(labelCase.pointSize);
        const QRect bounds = hl::gui::GetTextBoundingRect(text, painted, Qt::AlignCenter);
        const int narrowest = hl::gui::MeasureNarrowestWrap(text, painted);
        int turnedDown = 0;
        for (double width = 4.0; width <= 90.0; width += 1.5) {
            for (double height = 4.0; height <= 90.0; height += 1.5) {
                const QRectF box(2.3, 1.6, width, height);
                if (hl::gui::MayDrawFittedText(box, bounds, narrowest, painted)) {
                    EXPECT_TRUE(hl::gui::MayFitNarrowestWrap(box, narrowest, painted))
                        << "the check before the bounds turns down only what the full check does: " << labelCase.text
                        << " at " << labelCase.pointSize << " pt in " << width << " x " << height;
                    continue;
                }
                ++turnedDown;
                EXPECT_FALSE(PaintsFittedText(image, box, text, painted, bounds))
                    << labelCase.text << " at " << labelCase.pointSize << " pt in " << width << " x " << height;
            }
        }
        EXPECT_FALSE(hl::gui::MayDrawFittedText(QRectF(0.0, 0.0, 5.0, 5.0), bounds, narrowest, painted))
            << labelCase.text << " at " << labelCase.pointSize << " pt";
        // A box far too small for the narrowest wrap either way needs no
        // bounds to be turned down.
        EXPECT_FALSE(hl::gui::MayFitNarrowestWrap(QRectF(0.0, 0.0, 5.0, 5.0), narrowest, painted))
            << labelCase.text << " at " << labelCase.pointSize << " pt";
        EXPECT_GT(turnedDown, 0) << labelCase.text;
    }
}

// The labels of a frame share one memo of their words: a word measured in
// one font must not serve another, so the runs measure as without it, in
// whichever order the labels come.
TEST(MassHaulLabelFitTest, NarrowestWrapThroughSharedWordsIsAsMeasuredAlone)
{
    hl::gui::test::EnsureShellTestApplication();
    const LabelCase cases[] = {
        {"Crew 3 task 123", 8.0},
        {"Crew 3 task 123", 20.0},
        {"Crew 10 task 3", 8.0},
        {"task 123 Crew", 20.0},
        {"Cut-fill 12/4 north-east", 9.0},
        {"north-east Cut-fill", 9.5},
        {"x", 8.0},
        {"Ünïcødé wörds and-more", 11.0},
    };
    hl::gui::TextBoundsMemo words;
    for (int round = 0; round < 2; ++round) {
        for (const LabelCase& labelCase : cases) {
            const QString text = QString::fromUtf8(labelCase.text);
            const QFont painted = PaintedFont(labelCase.pointSize);
            EXPECT_EQ(hl::gui::MeasureNarrowestWrap(text, painted, &words), hl::gui::MeasureNarrowestWrap(text, painted))
                << labelCase.text << " at " << labelCase.pointSize << " pt, round " << round;
        }
    }
}

} // namespace
