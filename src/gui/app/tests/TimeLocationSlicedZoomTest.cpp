// A zoom of the time-location chart painted in slices: the first frame is
// the last picture scaled about the mouse over the new background, the
// last is the chart painted whole, pixel for pixel, also after an edit of
// a task between the slices.

#include "TimeLocationTestSupport.h"

#include "ShellTestApplication.h"
#include "gui/graphics/SceneWidget.h"

#include "domain/Task.h"

#include <QApplication>
#include <QBackingStore>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class TimeLocationSlicedZoomTest : public hl::gui::test::TimeLocationViewFixture {
protected:
    hl::gui::SceneWidget& Widget() { return *m_view.GetSceneWidget(); }

    void Zoom(bool in)
    {
        const QPoint at(Widget().width() / 3, Widget().height() / 2);
        QWheelEvent event(QPointF(at), QPointF(Widget().mapToGlobal(at)), QPoint(), QPoint(0, in ? 120 : -120),
            Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Widget(), &event);
    }

    // The scene widget's frame as the window shows it, painted now.
    QImage OnScreen()
    {
        Widget().repaint();
        const auto* image = dynamic_cast<const QImage*>(Widget().window()->backingStore()->paintDevice());
        if (!image) {
            return QImage();
        }
        const double ratio = image->devicePixelRatio();
        const QRect area(Widget().mapTo(Widget().window(), QPoint(0, 0)) * ratio, Widget().size() * ratio);
        return image->copy(area).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    // The chart painted straight, by a widget that keeps no picture.
    QImage Straight()
    {
        Widget().SetKeepsSceneLayer(false);
        const QImage image = Widget().grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        Widget().SetKeepsSceneLayer(true);
        Widget().SetSceneLayerSlicing(0.0, 0.0);
        // The picture kept again for the next zoom.
        Widget().grab();
        Widget().grab();
        return image;
    }

    void Settle()
    {
        const QDeadlineTimer deadline(10000);
        while (Widget().IsRenderingSceneLayer() && !deadline.hasExpired()) {
            QApplication::processEvents();
        }
        ASSERT_FALSE(Widget().IsRenderingSceneLayer());
    }

    void Save(const QImage& image, const QString& name)
    {
        image.save(QDir(hl::gui::test::GetTestArtifactsFolder()).filePath(name + QStringLiteral(".png")));
    }
};

TEST_F(TimeLocationSlicedZoomTest, AZoomShowsTheScaledPictureFirstAndTheWholeChartLast)
{
    // Every zoom slices, a few items at a time.
    Widget().SetSceneLayerSlicing(0.0, 0.0);
    QApplication::processEvents();
    Widget().repaint();
    Widget().repaint();
    ASSERT_TRUE(Widget().HasSceneLayerPicture());
    Zoom(true);
    const QImage preview = OnScreen();
    ASSERT_TRUE(Widget().IsRenderingSceneLayer());
    Settle();
    const QImage final = OnScreen();
    Save(preview, QStringLiteral("TimeLocationSlicedZoom_preview"));
    Save(final, QStringLiteral("TimeLocationSlicedZoom_final"));
    EXPECT_NE(preview, final);
    EXPECT_EQ(final, Straight());

    // An edit of a task between the slices: the chart ends as it is after it.
    Zoom(false);
    OnScreen();
    ASSERT_TRUE(Widget().IsRenderingSceneLayer());
    QApplication::processEvents();
    Edit(QStringLiteral("Longer"), [this] { Cut().SetProperty("duration", hl::date::TimeDuration::FromHours(80.0)); });
    Settle();
    const QImage edited = OnScreen();
    EXPECT_EQ(edited, Straight());
}

} // namespace
