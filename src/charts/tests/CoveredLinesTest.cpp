#include "ChartTestView.h"

#include "charts/SeriesPicture.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace hl::charts::testing {
namespace {

// The part of the scene shown, the size of the image, the painter's clip,
// and whether the scene is turned over.
struct CoveredFrame {
    std::string name;
    QRectF source;
    QSize size;
    QRectF clip;
    bool turnedOver = false;
};

void PrintTo(const CoveredFrame& frame, std::ostream* stream)
{
    *stream << frame.name;
}

// Whether the pixel and the eight around it are of one colour.
bool IsInterior(const QImage& image, int x, int y)
{
    const QRgb centre = image.pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, image.width() - 1);
            const int ny = std::clamp(y + dy, 0, image.height() - 1);
            if (image.pixel(nx, ny) != centre) {
                return false;
            }
        }
    }
    return true;
}

// Stacked usage series as the resource graph draws them, many of them 0
// most of the time, so that their lines lie on each other; on top a line
// of a translucent colour and one of a series half opaque, which hide
// nothing.
class CoveredLinesTest : public ::testing::TestWithParam<CoveredFrame> {
protected:
    void SetUp() override
    {
        m_chart = AddChartOverLine(m_scene, QLineF(0.0, 0.3, 1.0, 0.7));
        std::mt19937 random(5);
        const QColor colors[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(30, 60, 200), QColor(220, 0, 220),
            QColor(0, 150, 150), QColor(120, 90, 20), QColor(90, 90, 90), QColor(250, 120, 0, 110),
            QColor(20, 20, 160)};
        const int count = static_cast<int>(std::size(colors));
        for (int index = 0; index < count; ++index) {
            auto series = MakeUsageTestSeries(colors[index], 2, random);
            std::uniform_int_distribution<int> units(1, 3);
            for (int step = 1; step < 600; ++step) {
                const bool used = (step + 7 * index) % 23 == 0 || (index < 3 && step % 5 == 0);
                series->SetPoint(QPointF(static_cast<double>(step) / 600.0, used ? units(random) : 0.0));
            }
            if (index == count - 1) {
                series->setOpacity(0.5);
            }
            m_chart->AddSeries(std::move(series));
        }
        m_chart->UpdateGeometry();
    }

    QImage Paint(const CoveredFrame& frame)
    {
        QImage image(frame.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(250, 250, 235));
        QPainter painter(&image);
        if (!frame.clip.isNull()) {
            painter.setClipRect(frame.clip);
        }
        if (frame.turnedOver) {
            painter.translate(frame.size.width(), frame.size.height());
            painter.scale(-1.0, -1.0);
        }
        m_scene.render(&painter, QRectF(QPointF(0.0, 0.0), QSizeF(frame.size)), frame.source, Qt::IgnoreAspectRatio);
        return image;
    }

    QGraphicsScene m_scene;
    TimeSeriesChart* m_chart = nullptr;
};

// Lines cut where opaque lines painted after them cover them paint what
// the lines painted whole paint, but at the antialiased edges: a pixel
// amid others of its colour is the same to the bit; only pixels at an edge
// differ, those under the edges of lines lying on more lines than are
// painted under them, a small share of the picture.
TEST_P(CoveredLinesTest, PaintsWhatWholeLinesPaintButAtEdges)
{
    const CoveredFrame& frame = GetParam();
    SeriesPicture& picture = m_chart->GetPicture();
    picture.SetEnabled(false);
    const QImage whole = Paint(frame);
    picture.SetEnabled(true);
    const QImage cut = Paint(frame);
    EXPECT_TRUE(picture.WasPaintedInSlabs());
    ASSERT_EQ(cut.size(), whole.size());
    int different = 0;
    int farOff = 0;
    int largest = 0;
    int interiorDifferent = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const int difference = GetChannelDifference(whole.pixel(x, y), cut.pixel(x, y));
            if (difference == 0) {
                continue;
            }
            ++different;
            farOff += difference > 64 ? 1 : 0;
            largest = std::max(largest, difference);
            interiorDifferent += IsInterior(whole, x, y) ? 1 : 0;
        }
    }
    // Whole pixels of an opaque line are painted by it alone either way.
    EXPECT_EQ(interiorDifferent, 0);
    // An edge's pixel keeps the line and the few beneath it; of the lines
    // lying on each other here, those further down would add less than
    // half of the colour's range.
    EXPECT_LE(largest, 128);
    const int pixels = whole.width() * whole.height();
    EXPECT_LT(different, pixels / 8);
    EXPECT_LT(farOff, pixels / 40);
}

INSTANTIATE_TEST_SUITE_P(Frames, CoveredLinesTest,
    ::testing::Values(CoveredFrame {"whole", QRectF(0.0, -0.1, 1.0, 1.2), QSize(400, 240)},
        CoveredFrame {"zoomed", QRectF(0.31, 0.2, 0.27, 0.7), QSize(400, 240)},
        CoveredFrame {"scrolled by a fraction of a pixel", QRectF(0.0013, -0.1, 1.0, 1.2), QSize(401, 240)},
        CoveredFrame {"clipped", QRectF(0.0, -0.1, 1.0, 1.2), QSize(400, 240), QRectF(45, 30, 211, 120)},
        CoveredFrame {"turned over and zoomed", QRectF(0.31, 0.2, 0.27, 0.7), QSize(400, 240), QRectF(), true}),
    [](const ::testing::TestParamInfo<CoveredFrame>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

} // namespace
} // namespace hl::charts::testing
