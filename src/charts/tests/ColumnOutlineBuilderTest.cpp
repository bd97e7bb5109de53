#include "charts/ColumnOutlineBuilder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRect>

#include <vector>

namespace hl::charts::testing {
namespace {

// The outlines filled, antialiased and see-through so that a pixel painted
// twice shows, on a device moved right and down by `shift`.
QImage FillOutlines(const std::vector<QPainterPath>& paths, double shift)
{
    QImage image(60, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(shift, shift);
    for (const QPainterPath& path : paths) {
        painter.fillPath(path, QColor(40, 90, 200, 150));
    }
    return image;
}

// Cross-sections every quarter pixel from x = 5 to 35: a tall stroke on the
// left and a low one that begins where it ends, half way between two
// cross-sections; a short stroke far from both; two strokes at the right
// whose pixels meet once the device moves by part of a pixel.
void AddSections(ColumnOutlineBuilder& builder)
{
    for (double x = 5.0; x <= 35.0; x += 0.25) {
        std::vector<ColumnSpan> spans;
        if (x <= 8.0) {
            spans.push_back({2.0, 60.0});
        } else if (x <= 20.0) {
            spans.push_back({40.25, 43.75});
        }
        if (x >= 14.0 && x <= 17.0) {
            spans.push_back({80.5, 82.5});
        }
        if (x >= 26.0) {
            spans.push_back({100.0, 101.9});
            spans.push_back({102.2, 104.5});
        }
        builder.Add(x, spans);
    }
}

// Filled apart, the groups paint what the whole outline paints: no pixel
// lies in two of them, even with the device moved by part of a pixel.
TEST(ColumnOutlineBuilderTest, OutlinesApartComeInPathsThatShareNoPixel)
{
    ColumnOutlineBuilder whole;
    AddSections(whole);
    const QPainterPath path = whole.Finish();
    ColumnOutlineBuilder apart;
    AddSections(apart);
    // Paths held before are filled anew, nothing of what they held left,
    // and the one too many removed.
    std::vector<QPainterPath> groups(4);
    groups[0].addRect(QRectF(0.0, 0.0, 50.0, 110.0));
    groups[3].addEllipse(QRectF(1.0, 1.0, 10.0, 10.0));
    apart.FinishApart(groups);

    // The strokes that end and begin at one place, and those whose pixels
    // may meet, stay together.
    const auto groupOf = [&groups](const QPointF& point) {
        for (std::size_t at = 0; at < groups.size(); ++at) {
            if (groups[at].contains(point)) {
                return static_cast<int>(at);
            }
        }
        return -1;
    };
    const int tall = groupOf({6.0, 30.0});
    const int right = groupOf({30.0, 101.0});
    ASSERT_NE(tall, -1);
    ASSERT_NE(right, -1);
    EXPECT_EQ(groupOf({12.0, 42.0}), tall);
    EXPECT_EQ(groupOf({30.0, 103.5}), right);
    EXPECT_NE(right, tall);
    const int small = groupOf({15.0, 81.5});
    EXPECT_NE(small, -1);
    EXPECT_NE(small, tall);
    EXPECT_NE(small, right);
    EXPECT_EQ(groups.size(), 3u);

    int elements = 0;
    for (const QPainterPath& group : groups) {
        elements += group.elementCount();
    }
    EXPECT_EQ(elements, path.elementCount());
    for (const double shift : {0.0, 0.25, 0.5, 0.999}) {
        SCOPED_TRACE(shift);
        EXPECT_EQ(FillOutlines(groups, shift), FillOutlines({path}, shift));
    }
}

TEST(ColumnOutlineBuilderTest, NothingAddedLeavesNoPath)
{
    ColumnOutlineBuilder builder;
    std::vector<QPainterPath> paths(2);
    builder.FinishApart(paths);
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(builder.Finish().isEmpty());
}

} // namespace
} // namespace hl::charts::testing
