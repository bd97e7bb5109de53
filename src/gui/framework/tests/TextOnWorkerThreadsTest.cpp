// Texts measured and decided on the gui thread and painted by worker
// threads at once, each with layouts and fonts of its own, are the texts the
// gui thread paints alone, to the pixel.

#include "ValueTextTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/framework/TextAtLayout.h"
#include "gui/framework/ThreadStaticTexts.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hl::gui {
namespace {

// With Repeats this gives 4 x 6 = 24 pictures for each comparison.
constexpr int Threads = 4;
// Each thread paints each picture this many times: threads that race over
// fonts or layouts seldom paint alike every time.
constexpr int Repeats = 6;

// Gives the tests equal canvases and painter settings, so that a picture painted by a worker can
// be compared pixel by pixel with one painted on the gui thread.
class TextOnWorkerThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureGuiApplication(); }

    // Filling matters, as a new QImage holds uninitialised pixels and two pictures could differ
    // where nothing was painted.
    static QImage MakeCanvas()
    {
        QImage image(320, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        return image;
    }

    // A painter as a label's paint sets it up.
    static void SetUpPainter(QPainter& painter, double pointSize)
    {
        // Starts from the painter's own font and replaces its size alone, so canvases made alike
        // yield equal fonts on each thread.
        QFont font = painter.font();
        font.setPointSizeF(pointSize);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setOpacity(0.9);
    }

    // The pictures `paint` gives on Threads threads at once, each painted
    // Repeats times; those that differ from expected are counted.
    static int CountDifferentOnThreads(const QImage& expected, const std::function<bool(QPainter&)>& paint)
    {
        // Both counters are raised by several threads at once, hence atomic.
        std::atomic<int> different {0};
        std::atomic<int> refused {0};
        std::vector<std::thread> threads;
        for (int thread = 0; thread < Threads; ++thread) {
            // Capturing by reference holds because the threads are joined before this function
            // returns. The same paint function runs on all of them at once, so it must not change
            // what it captures.
            threads.emplace_back([&] {
                for (int repeat = 0; repeat < Repeats; ++repeat) {
                    QImage image = MakeCanvas();
                    QPainter painter(&image);
                    if (!paint(painter)) {
                        ++refused;
                    }
                    // The painter is ended before its image is compared, so that the painting is
                    // complete.
                    painter.end();
                    if (image != expected) {
                        ++different;
                    }
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        // Refusals are counted apart from differences, since a refused text leaves a blank canvas,
        // which could still equal the expected picture when there is nothing to paint.
        EXPECT_EQ(refused.load(), 0) << "painted as prepared";
        return different.load();
    }
};

// One TextAtLayout is prepared here on the gui thread and then shared by the workers, which call
// DrawPrepared on it. The expected picture comes from a separate, fresh layout that prepares and
// paints in one go through Draw.
TEST_F(TextOnWorkerThreadsTest, PreparedTextsAtPointsPaintOnWorkersAsOnTheGuiThread)
{
    struct Case {
        const char* name;
        QString text;
        double pointSize;
    };
    const Case cases[] = {
        {"a single line", QStringLiteral("10 m3, 150 m"), 9.0},
        {"a larger single line", QStringLiteral("1,250 m3, 2,400 m"), 14.5},
        {"two lines", QStringLiteral("40 m3, 500 m\n30 t, 650 m"), 9.0},
        {"a line below a readable size", QStringLiteral("5 m3"), 0.6},
        {"no text", QString(), 9.0},
    };
    const QPointF point(150.5, 90.25);
    for (const Case& entry : cases) {
        QImage expected = MakeCanvas();
        {
            QPainter painter(&expected);
            SetUpPainter(painter, entry.pointSize);
            TextAtLayout().Draw(painter, point, entry.text, Qt::darkRed, Qt::white);
        }
        TextAtLayout prepared;
        {
            // The scratch canvas is there to give PrepareDraw a painter with the same font and
            // device settings as the workers' painters; its pixels are not looked at.
            QImage scratch = MakeCanvas();
            QPainter painter(&scratch);
            SetUpPainter(painter, entry.pointSize);
            prepared.PrepareDraw(painter, point, entry.text);
        }
        const int different = CountDifferentOnThreads(expected, [&](QPainter& painter) {
            SetUpPainter(painter, entry.pointSize);
            return prepared.DrawPrepared(painter, point, entry.text, Qt::darkRed, Qt::white);
        });
        EXPECT_EQ(different, 0) << entry.name;
        // Painted elsewhere, or another text, it tells it was not prepared.
        QImage other = MakeCanvas();
        // The painter is set up just as for the accepted draws, so the refusals below come from
        // the point moved by one pixel and from the text with one letter more.
        QPainter painter(&other);
        SetUpPainter(painter, entry.pointSize);
        EXPECT_FALSE(prepared.DrawPrepared(painter, point + QPointF(1.0, 0.0), entry.text, Qt::darkRed, Qt::white))
            << entry.name;
        EXPECT_FALSE(prepared.DrawPrepared(painter, point, entry.text + QStringLiteral("x"), Qt::darkRed, Qt::white))
            << entry.name;
    }
}

// The fit is worked out once on the gui thread by FitText and painted by the workers, then
// compared with the DrawFittedText overload that takes the area and does both itself.
TEST_F(TextOnWorkerThreadsTest, FitsMadeOnTheGuiThreadPaintOnWorkersAsDrawFittedText)
{
    struct Case {
        const char* name;
        QString text;
        QRectF area;
    };
    const Case cases[] = {
        {"upright at full size", QStringLiteral("Cut 12"), QRectF(10, 10, 200, 80)},
        {"shrunk", QStringLiteral("A rather long task name"), QRectF(20, 30, 90, 20)},
        {"wrapped", QStringLiteral("Fill of the second section"), QRectF(40, 20, 80, 120)},
        {"turned", QStringLiteral("Excavation"), QRectF(100, 5, 24, 190)},
        {"of several lines", QStringLiteral("Cut\nSection A"), QRectF(30.5, 40.25, 120, 60)},
        {"too small to paint", QStringLiteral("Label"), QRectF(10, 10, 5, 5)},
    };
    for (const Case& entry : cases) {
        QImage expected = MakeCanvas();
        QFont font;
        {
            QPainter painter(&expected);
            SetUpPainter(painter, 11.0);
            font = painter.font();
            DrawFittedText(painter, entry.area, entry.text, Qt::transparent, Qt::white);
        }
        std::optional<FittedText> fitted;
        {
            QImage scratch = MakeCanvas();
            QPainter painter(&scratch);
            SetUpPainter(painter, 11.0);
            // Stays empty when the text cannot be fitted, as the check at the end of the loop
            // shows.
            fitted = FitText(painter.font(), entry.area, entry.text);
        }
        const int different = CountDifferentOnThreads(expected, [&](QPainter& painter) {
            SetUpPainter(painter, 11.0);
            // Without a fit the worker paints nothing and still reports success, so its blank
            // canvas must match the expected picture.
            if (fitted) {
                DrawFittedText(painter, *fitted, entry.text, Qt::transparent, Qt::white);
            }
            return true;
        });
        EXPECT_EQ(different, 0) << entry.name;
        QImage white = MakeCanvas();
        // Ties the two ways together: the reference picture is blank exactly when FitText gave no
        // fit. An area of 5 x 5 for "Label" is meant to reach the blank side.
        EXPECT_EQ(expected == white, !fitted.has_value()) << entry.name << ": painted where fitted";
    }
}

// Identity is checked by address: the same text, font and resolution must give the very same
// object, while a change of font size, of resolution or of thread must give another one.
TEST_F(TextOnWorkerThreadsTest, AThreadsLinesAreItsOwnAndKeptForTheSameTextFontAndResolution)
{
    QFont font;
    font.setPointSizeF(10.0);
    const QSize dpi(96, 96);
    const QStaticText& line = ThreadStaticTexts::Get(QStringLiteral("12 m3"), font, dpi);
    EXPECT_EQ(line.text(), QStringLiteral("12 m3"));
    EXPECT_EQ(&ThreadStaticTexts::Get(QStringLiteral("12 m3"), font, dpi), &line);
    QFont larger(font);
    larger.setPointSizeF(12.0);
    EXPECT_NE(&ThreadStaticTexts::Get(QStringLiteral("12 m3"), larger, dpi), &line);
    EXPECT_NE(&ThreadStaticTexts::Get(QStringLiteral("12 m3"), font, QSize(144, 144)), &line);
    EXPECT_TRUE(IsGuiThread());
    const QStaticText* other = nullptr;
    bool otherIsGui = true;
    // Joined in the same statement, so the captured locals outlive the thread and its two results
    // can be read below. The pointer is then compared but not followed, as what belongs to a
    // thread may end with it.
    std::thread([&] {
        other = &ThreadStaticTexts::Get(QStringLiteral("12 m3"), font, dpi);
        otherIsGui = IsGuiThread();
    }).join();
    EXPECT_NE(other, &line);
    EXPECT_FALSE(otherIsGui);
}

} // namespace
} // namespace hl::gui
