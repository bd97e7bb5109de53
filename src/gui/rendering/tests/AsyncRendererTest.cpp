/*
 * Checks how AsyncRenderer caches pictures, runs jobs and draws previews, using small renderers
 * whose output colour tells which render a pixel came from. PaintInto drives one paint with a
 * given clip, and its wait flag chooses between a screen paint that may leave a job running and a
 * printing paint that returns with its picture drawn. ColorRenderer can hold a job at a gate, so a
 * test can look at the state in the middle of a render. UnansweredRenderer plays a silent server
 * and counts how often it is asked.
 */
#include "DocumentTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/rendering/AsyncRenderer.h"

#include <QCoreApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace hl::gui::test {
namespace {

// Renders a plain colour and notes the sizes asked for; a closed gate holds
// the job until it is opened.
class ColorRenderer : public AsyncRenderer {
public:
    explicit ColorRenderer(unsigned capacity, QColor color = Qt::blue)
        : AsyncRenderer(capacity)
        , m_color(color)
    {
    }
    ~ColorRenderer() override
    {
        // The gate must open before the wait, or a job held in Render would never end and the wait
        // would hang. The wait belongs here and not in a base destructor, because a running job
        // still uses this class's mutex, colour and Render override.
        Open();
        WaitForFinished();
    }

    QImage Render(const QRectF& rect, const QTransform& transform) const override
    {
        {
            std::unique_lock lock(m_mutex);
            // The size is noted before the gate, so GetSizes already lists a job that is still
            // held. It is the size in device pixels: a 40 x 20 rectangle under a scale of 2 is
            // noted as 80 x 40.
            m_sizes.push_back(transform.mapRect(rect).toRect().size());
            m_changed.wait(lock, [this] { return m_open; });
        }
        // The colour is read only after the gate, so a held job paints the colour set last before
        // Open.
        QImage image(transform.mapRect(rect).toRect().size(), QImage::Format_ARGB32);
        image.fill(m_color);
        return image;
    }

    void Close()
    {
        const std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void Open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    std::vector<QSize> GetSizes() const
    {
        const std::lock_guard lock(m_mutex);
        return m_sizes;
    }
    // Takes no lock, so call it only while no job runs or while the gate is closed; the lock in
    // Open then makes the new colour visible to the held job.
    void SetColor(const QColor& color) { m_color = color; }

private:
    QColor m_color;
    // Mutable because Render is const yet must lock, wait and note sizes. The mutex guards m_sizes
    // and m_open, which the job and the test thread share.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable std::vector<QSize> m_sizes;
    bool m_open = true;
};

// A server that does not answer in time: each render says so and counts.
class UnansweredRenderer : public AsyncRenderer {
public:
    UnansweredRenderer()
        : AsyncRenderer(4)
    {
    }
    // Waits here so that no job still uses the members or the Render override once this part of
    // the object is gone.
    ~UnansweredRenderer() override { WaitForFinished(); }

    QImage Render(const QRectF& rect, const QTransform& transform) const override
    {
        ++m_renders;
        QImage image(transform.mapRect(rect).toRect().size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (!m_answering) {
            // Without an answer the picture is marked for a later retry and carries the notice;
            // with one it is plain green, so a single pixel tells the two apart.
            MarkUnanswered();
            DrawUnansweredNotice(image);
        } else {
            image.fill(Qt::green);
        }
        return image;
    }

    // Both are atomic because the test reads the count and switches the answer while Render may
    // run on another thread.
    mutable std::atomic<int> m_renders {0};
    std::atomic<bool> m_answering {false};
};

class AsyncRendererTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureShellTestApplication(); }

    // Paints the clip of the canvas, shifted by the offset, into the canvas.
    static void PaintInto(QImage& canvas, AsyncRenderer& renderer, const QRectF& clip, bool wait,
        double scale = 1.0, QPointF offset = {}, bool grayscale = false)
    {
        QPainter painter(&canvas);
        painter.translate(offset);
        // Set after the translation, so the clip moves with the offset: a clip of 0, 0, 60, 60
        // shifted by 10, 10 covers device pixels 10 to 69.
        painter.setClipRect(clip);
        renderer.Paint(painter, grayscale, scale, wait);
    }
    static QImage MakeCanvas()
    {
        QImage canvas(100, 100, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        return canvas;
    }
    static bool WaitForJob(AsyncRenderer& renderer)
    {
        return RunEventsUntil([&] { return !renderer.IsRendering(); });
    }
};

// A view whose server did not answer in time shows the notice, is not asked
// again at every repaint but after the delay, and at once when the view
// changes; printing gets the notice instead of asking for ever. Only the
// long delay is checked for what must not happen within it: a loaded machine
// may pass a short one between any two steps.
TEST_F(AsyncRendererTest, AnUnansweredViewShowsItsNoticeAndIsAskedAgainLater)
{
    UnansweredRenderer renderer;
    renderer.SetRetryDelay(60000);
    QImage canvas = MakeCanvas();
    PaintInto(canvas, renderer, QRectF(0, 0, 100, 100), false);
    ASSERT_TRUE(WaitForJob(renderer));
    EXPECT_EQ(renderer.m_renders.load(), 1);
    canvas = MakeCanvas();
    PaintInto(canvas, renderer, QRectF(0, 0, 100, 100), false);
    EXPECT_FALSE(renderer.IsRendering()) << "a repaint within the delay asks nothing";
    EXPECT_EQ(renderer.m_renders.load(), 1);
    EXPECT_EQ(canvas.pixelColor(12, 12), QColor(255, 255, 225)) << "the notice shows";

    PaintInto(canvas, renderer, QRectF(0, 0, 60, 60), false);
    ASSERT_TRUE(WaitForJob(renderer));
    EXPECT_EQ(renderer.m_renders.load(), 2) << "another view is asked at once";

    // Shortened before the 50 x 50 view is first asked, so that its retry comes due soon. The
    // count of 3 is one render for each of the views of 100, 60 and 50.
    renderer.SetRetryDelay(300);
    PaintInto(canvas, renderer, QRectF(0, 0, 50, 50), false);
    ASSERT_TRUE(WaitForJob(renderer));
    const int asked = renderer.m_renders.load();
    EXPECT_EQ(asked, 3);
    std::atomic<bool> repaint {false};
    QObject::connect(&renderer, &AsyncRenderer::RenderFinished, &renderer, [&] { repaint = true; });
    PaintInto(canvas, renderer, QRectF(0, 0, 50, 50), false);
    ASSERT_TRUE(RunEventsUntil([&] { return repaint.load(); })) << "the delay's end asks for a repaint";
    // On a slow machine the delay may have passed before the last paint, which then started
    // another render. It has to end before the server begins to answer.
    ASSERT_TRUE(WaitForJob(renderer));
    renderer.m_answering = true;
    // The next frames ask again once the delay has passed, however late the
    // machine gets to them, and then keep the answer.
    ASSERT_TRUE(RunEventsUntil([&] {
        // A paint during a job could only show a preview, so the loop waits for the job first.
        // Each pass uses a fresh canvas, so green can only come from the paint just made.
        if (renderer.IsRendering()) {
            return false;
        }
        canvas = MakeCanvas();
        PaintInto(canvas, renderer, QRectF(0, 0, 50, 50), false);
        return canvas.pixelColor(10, 10) == QColor(Qt::green);
    })) << "the answer is kept";
    // Not an exact count, since the number of retries depends on how fast the machine runs.
    EXPECT_GT(renderer.m_renders.load(), asked);

    renderer.m_answering = false;
    const int beforePrint = renderer.m_renders.load();
    QImage printed = MakeCanvas();
    // A view of 80 x 80 was not asked before, so the waiting paint has to render. Exactly one more
    // render shows that it settles for the notice instead of retrying.
    PaintInto(printed, renderer, QRectF(0, 0, 80, 80), true);
    EXPECT_EQ(renderer.m_renders.load(), beforePrint + 1);
    EXPECT_EQ(printed.pixelColor(12, 12), QColor(255, 255, 225));
}

TEST_F(AsyncRendererTest, RenderedStateIsDrawnFromTheCacheWithoutAJob)
{
    ColorRenderer renderer(10);
    QImage canvas = MakeCanvas();
    PaintInto(canvas, renderer, QRectF(10, 10, 40, 30), true);
    EXPECT_EQ(canvas.pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(60, 60), QColor(Qt::white));
    ASSERT_EQ(renderer.GetSizes(), (std::vector<QSize> {QSize(40, 30)}));

    // The new colour would give away a second render; the pixel staying blue shows that the
    // picture came from the cache.
    renderer.SetColor(Qt::red);
    QImage again = MakeCanvas();
    PaintInto(again, renderer, QRectF(10, 10, 40, 30), false);
    EXPECT_FALSE(renderer.IsRendering());
    EXPECT_EQ(renderer.GetSizes().size(), 1U);
    EXPECT_EQ(again.pixelColor(20, 20), QColor(Qt::blue));
}

TEST_F(AsyncRendererTest, PaintDuringAJobDrawsPreviewsAndTheRepaintShowsTheResult)
{
    ColorRenderer renderer(10);
    QImage canvas = MakeCanvas();
    PaintInto(canvas, renderer, QRectF(0, 0, 50, 50), true);

    // Closed only after the first picture is cached; the next job then stays running for as long
    // as the test needs it.
    renderer.Close();
    int finished = 0;
    QObject::connect(&renderer, &AsyncRenderer::RenderFinished, &renderer, [&] { ++finished; });
    // A shift alone is the same state: the picture is kept per device pixel.
    QImage moved = MakeCanvas();
    PaintInto(moved, renderer, QRectF(0, 0, 60, 60), false, 1.0, QPointF(10, 10));
    EXPECT_TRUE(renderer.IsRendering());
    // The old picture, where it was rendered under the new view.
    EXPECT_EQ(moved.pixelColor(30, 30), QColor(Qt::blue));
    EXPECT_EQ(moved.pixelColor(5, 5), QColor(Qt::white));

    // The held job will pick up green, which sets its result apart from the blue preview of the
    // earlier picture.
    renderer.SetColor(Qt::green);
    QImage during = MakeCanvas();
    // A third view painted while the job is held starts no job of its own; its 70 x 70 size is
    // missing from the list below.
    PaintInto(during, renderer, QRectF(0, 0, 70, 70), false, 1.0, QPointF(20, 20));

    renderer.Open();
    ASSERT_TRUE(RunEventsUntil([&] { return finished == 1; }));
    // Only the job of the moved view ran.
    EXPECT_EQ(renderer.GetSizes(), (std::vector<QSize> {QSize(50, 50), QSize(60, 60)}));
    QImage after = MakeCanvas();
    PaintInto(after, renderer, QRectF(0, 0, 60, 60), false, 1.0, QPointF(10, 10));
    EXPECT_FALSE(renderer.IsRendering());
    EXPECT_EQ(after.pixelColor(30, 30), QColor(Qt::green));
}

TEST_F(AsyncRendererTest, WaitingPaintWaitsForTheRunningJobAndDrawsItsOwnState)
{
    ColorRenderer renderer(10);
    renderer.Close();
    QImage screen = MakeCanvas();
    PaintInto(screen, renderer, QRectF(0, 0, 30, 30), false);
    ASSERT_TRUE(renderer.IsRendering());
    // The waiting paint blocks this thread, so another one has to open the gate. The pause gives
    // the paint time to begin waiting on the held job.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        renderer.Open();
    });
    QImage printed = MakeCanvas();
    PaintInto(printed, renderer, QRectF(0, 0, 80, 80), true);
    opener.join();
    // This pixel lies outside the 30 x 30 job, so blue here can only come from the 80 x 80 view's
    // own render. The sizes below show that it ran after the held job.
    EXPECT_EQ(printed.pixelColor(70, 70), QColor(Qt::blue));
    EXPECT_EQ(renderer.GetSizes(), (std::vector<QSize> {QSize(30, 30), QSize(80, 80)}));
}

TEST_F(AsyncRendererTest, ScaleRendersMorePixelsDrawnIntoTheSameArea)
{
    ColorRenderer renderer(10);
    QImage canvas = MakeCanvas();
    PaintInto(canvas, renderer, QRectF(0, 0, 40, 20), true, 2.0);
    // Twice the pixels each way, 40 x 20 becoming 80 x 40, yet the picture still fills only the 40
    // x 20 clip: pixel 39, 19 is painted and 41, 21 is not.
    EXPECT_EQ(renderer.GetSizes(), (std::vector<QSize> {QSize(80, 40)}));
    EXPECT_EQ(canvas.pixelColor(39, 19), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(41, 21), QColor(Qt::white));
}

TEST_F(AsyncRendererTest, GrayscalePaintDrawsGrey)
{
    // The channels differ in the source colour, so equal channels on the canvas can only come from
    // the conversion to grey.
    ColorRenderer renderer(10, QColor(200, 40, 40));
    QImage canvas = MakeCanvas();
    PaintInto(canvas, renderer, QRectF(0, 0, 40, 20), true, 1.0, {}, true);
    const QColor color = canvas.pixelColor(5, 5);
    EXPECT_EQ(color.red(), color.green());
    EXPECT_EQ(color.green(), color.blue());
}

TEST_F(AsyncRendererTest, ZeroAreaCachesANullPictureWithoutRendering)
{
    ColorRenderer renderer(10);
    QImage canvas = MakeCanvas();
    PaintInto(canvas, renderer, QRectF(10, 10, 0, 20), false);
    ASSERT_TRUE(WaitForJob(renderer));
    // The second paint starts no job because the null result of the first counts as cached. Render
    // itself is never called, as the empty size list shows.
    PaintInto(canvas, renderer, QRectF(10, 10, 0, 20), false);
    EXPECT_FALSE(renderer.IsRendering());
    EXPECT_TRUE(renderer.GetSizes().empty());
}

TEST_F(AsyncRendererTest, SmallCapacityKeepsOnlyTheNewestState)
{
    // A capacity of 0 has to behave like 1: the newest picture is kept even then.
    for (const unsigned capacity : {0U, 1U}) {
        SCOPED_TRACE(capacity);
        ColorRenderer renderer(capacity);
        QImage canvas = MakeCanvas();
        PaintInto(canvas, renderer, QRectF(0, 0, 20, 20), true);
        EXPECT_EQ(canvas.pixelColor(10, 10), QColor(Qt::blue));
        renderer.SetColor(Qt::green);
        PaintInto(canvas, renderer, QRectF(50, 50, 20, 20), true);
        // The first state is gone: painting it renders again, and the only
        // preview meanwhile is the newest picture.
        renderer.Close();
        QImage preview = MakeCanvas();
        // This clip covers both earlier rectangles, so it shows which pictures are left to
        // preview: white at 10, 10 means the first is gone, green at 60, 60 that the second stays.
        PaintInto(preview, renderer, QRectF(0, 0, 100, 100), false);
        EXPECT_EQ(preview.pixelColor(10, 10), QColor(Qt::white));
        EXPECT_EQ(preview.pixelColor(60, 60), QColor(Qt::green));
        renderer.Open();
        ASSERT_TRUE(WaitForJob(renderer));
        EXPECT_EQ(renderer.GetSizes().size(), 3U);
    }
}

TEST_F(AsyncRendererTest, RendererDestroyedAfterWaitingCountsItsJobOffOnce)
{
    // Outlives the renderer, so it also sees what the destructor reports. The destructor waits a
    // second time after the explicit wait, and the job must still be counted off only once.
    CountingProgressListener listener;
    {
        ColorRenderer renderer(10);
        QImage canvas = MakeCanvas();
        PaintInto(canvas, renderer, QRectF(0, 0, 20, 20), false);
        renderer.WaitForFinished();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.started, 1);
    EXPECT_EQ(listener.finished, 1);
}

TEST_F(AsyncRendererTest, IntermediatePictureShowsOverPreviewsUntilTheJobEnds)
{
    class PartialRenderer : public ColorRenderer {
    public:
        using ColorRenderer::ColorRenderer;
        QImage Render(const QRectF& rect, const QTransform& transform) const override
        {
            QImage partial(transform.mapRect(rect).toRect().size(), QImage::Format_ARGB32);
            partial.fill(Qt::yellow);
            // Hands over the yellow picture under the same rectangle and transform as the job,
            // before the call below stops at the gate.
            OnRendered({rect, transform}, partial);
            return ColorRenderer::Render(rect, transform);
        }
    };
    PartialRenderer renderer(10);
    renderer.Close();
    QImage canvas = MakeCanvas();
    PaintInto(canvas, renderer, QRectF(0, 0, 20, 20), false);
    // The size is noted after the yellow picture was handed over, so once it is listed the next
    // paint can rely on the intermediate picture being there.
    ASSERT_TRUE(RunEventsUntil([&] { return renderer.GetSizes().size() == 1; }));
    QImage partial = MakeCanvas();
    PaintInto(partial, renderer, QRectF(0, 0, 20, 20), false);
    EXPECT_EQ(partial.pixelColor(10, 10), QColor(Qt::yellow));
    renderer.Open();
    ASSERT_TRUE(WaitForJob(renderer));
    QImage final = MakeCanvas();
    PaintInto(final, renderer, QRectF(0, 0, 20, 20), false);
    EXPECT_EQ(final.pixelColor(10, 10), QColor(Qt::blue));
}

} // namespace
} // namespace hl::gui::test
