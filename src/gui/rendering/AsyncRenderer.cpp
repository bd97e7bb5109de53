/*
 * Paints pictures that are slow to make without holding up the view. Paint looks for the picture
 * in the cache and on a miss starts RunJob on the thread pool, which calls the subclass's Render,
 * stores the result and emits RenderFinished, so that the next paint finds it under the same key.
 * The cache, the latest picture and the retry data are shared by the painting thread and the job
 * under the render cache mutex, while cancellation and the unanswered mark are atomics. An
 * unanswered picture stays out of the cache and holds back new jobs for its key until the retry
 * delay is over.
 */
#include "gui/rendering/AsyncRenderer.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Exception.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/ProcessLocks.h"
#include "gui/framework/ScopedCursor.h"
#include "gui/rendering/RenderProgressWatcher.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <boost/functional/hash.hpp>

#include <algorithm>
#include <mutex>

namespace hl::gui {

std::size_t AsyncRenderer::RenderOptionsHash::operator()(const RenderOptions& options) const
{
    std::size_t rect = 0;
    boost::hash_combine(rect, options.rect.left());
    boost::hash_combine(rect, options.rect.top());
    boost::hash_combine(rect, options.rect.right());
    boost::hash_combine(rect, options.rect.bottom());
    const QTransform& t = options.transform;
    std::size_t transform = 0;
    for (const double value : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33(),
             t.dx(), t.dy()}) {
        boost::hash_combine(transform, value);
    }
    std::size_t seed = 0;
    boost::hash_combine(seed, rect);
    boost::hash_combine(seed, transform);
    return seed;
}

AsyncRenderer::AsyncRenderer(unsigned capacity)
    : m_cache(std::max(1U, capacity))
    , m_retryTimer(new QTimer(this))
{
    // When the delay is over the view repaints, which asks again.
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, [this] { Q_EMIT RenderFinished(); });
}

AsyncRenderer::~AsyncRenderer()
{
    // The job captures this and writes to the members until it ends, so it must have ended before
    // they go.
    HL_ASSERT(!m_future.isRunning());
    m_watcher.reset();
}

void AsyncRenderer::Paint(QPainter& painter, bool grayscale, double scale, bool wait)
{
    const QRectF area = painter.clipBoundingRect();
    const QTransform world = painter.worldTransform();
    const QRectF device = world.mapRect(area);
    // Moves the mapped area to the origin, as the picture starts at pixel (0, 0). A clip of (10,
    // 10) sized 100 x 50 under a world scale of 2 gives device (20, 20) sized 200 x 100 and a
    // picture of 200 x 100 pixels; a scale of 3 makes that 600 x 300.
    QTransform transform = world * QTransform::fromTranslate(-device.left(), -device.top());
    if (scale > 0) {
        transform *= QTransform::fromScale(scale, scale);
    }
    const RenderOptions key {area, transform};
    {
        const std::lock_guard lock(GetRenderCacheMutex());
        if (m_cache.Contains(key)) {
            painter.save();
            // The target is already in device pixels, so the world transform must not act again.
            // Drawing into a rectangle also shrinks a picture rendered with a scale above 0 back
            // to its device size.
            painter.resetTransform();
            painter.drawImage(device.toRect(), m_cache.Get(key));
            painter.restore();
            return;
        }
        if (!wait) {
            // The inverse takes picture pixels back to item coordinates and the world transform
            // takes those to the present view. The most recent picture comes last and so lies on
            // top. A waiting paint skips these, as the final picture follows.
            m_cache.ForEachLeastRecentFirst([&](const RenderOptions& options, const QImage& image) {
                painter.save();
                painter.setTransform(options.transform.inverted() * world);
                painter.drawImage(QPointF(0, 0), image);
                painter.restore();
            });
        }
        if (!m_latestImage.isNull()) {
            painter.save();
            painter.setTransform(m_latestTransform.inverted() * world);
            painter.drawImage(QPointF(0, 0), m_latestImage);
            painter.restore();
        }
    }
    if (!wait) {
        const std::lock_guard lock(GetRenderCacheMutex());
        // The same view during its retry delay starts no job; the timer brings the next paint.
        // Another view falls through and is rendered now.
        if (m_retryOptions && *m_retryOptions == key) {
            const auto now = std::chrono::steady_clock::now();
            if (now < m_retryAt) {
                const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(m_retryAt - now);
                if (!m_retryTimer->isActive() || m_retryTimer->remainingTime() > remaining.count() + 1) {
                    // The cast cuts off the fraction of a millisecond, so one is added: 2500.7 ms
                    // left starts the timer with 2501, which does not fire before m_retryAt. A
                    // timer that is already due in time is left running.
                    m_retryTimer->start(static_cast<int>(remaining.count()) + 1);
                }
                return;
            }
        }
    }
    if (m_future.isRunning()) {
        if (!wait) {
            return;
        }
        // The job may be of another view state: its end frees the renderer
        // for this one.
        WaitForFinished();
    }
    // No job runs here, so the flags can be cleared; a mark left by the last job would otherwise
    // call off the new one or keep its picture out of the cache.
    m_cancelled->store(false);
    m_unanswered->store(false);
    m_jobEnd = std::make_shared<JobEnd>();
    m_jobEnd->done = false;
    // The job holds its own reference to the JobEnd, which keeps the mutex and the condition alive
    // through notify_all.
    m_future = QtConcurrent::run(QThreadPool::globalInstance(), [this, key, grayscale, end = m_jobEnd] {
        RunJob(key, grayscale);
        {
            // Set under the mutex, so that a waiter between its check of done and its sleep cannot
            // miss the notification.
            const std::lock_guard lock(end->mutex);
            end->done = true;
        }
        end->ended.notify_all();
    });
    m_watcher = std::make_unique<RenderProgressWatcher>(m_future);
    if (wait) {
        WaitForFinished();
        {
            // A server that did not answer gives its notice, once.
            const std::lock_guard lock(GetRenderCacheMutex());
            if (!m_cache.Contains(key)) {
                if (!m_latestImage.isNull()) {
                    painter.save();
                    painter.setTransform(m_latestTransform.inverted() * world);
                    painter.drawImage(QPointF(0, 0), m_latestImage);
                    painter.restore();
                }
                // Without this return an unanswered view would start one job after another through
                // the call below. With the key in the cache, that call draws the picture and
                // returns at once.
                return;
            }
        }
        Paint(painter, grayscale, scale, wait);
    }
}

// Runs on a pool thread and takes the mutex only after the rendering, so paints can go on
// meanwhile. A null picture is also put into the cache, which keeps an empty area from being
// rendered at every paint.
void AsyncRenderer::RunJob(const RenderOptions& options, bool grayscale)
{
    QImage image;
    // Catches areas that round to no pixels, such as one mapped to (0, 0) with a width of 0.3.
    if (options.rect.width() > 0 && options.rect.height() > 0
        && options.transform.mapRect(options.rect).toRect().isValid()) {
        image = Render(options.rect, options.transform);
    }
    if (!image.isNull() && grayscale) {
        image = MakeGrayscaleImage(image);
    }
    // Kept in the format the screen blits fastest, as a pixmap would be.
    if (!image.isNull()) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const std::lock_guard lock(GetRenderCacheMutex());
    if (m_unanswered->load()) {
        // Shown until the view is asked again, never taken from the cache.
        m_latestImage = std::move(image);
        m_latestTransform = options.transform;
        m_retryOptions = options;
        m_retryAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_retryDelayMs);
    } else {
        m_cache.Put(options, std::move(image));
        // The full picture replaces the partial ones of its job, which would otherwise be painted
        // over later views.
        m_latestImage = QImage();
        m_latestTransform = QTransform();
        m_retryOptions.reset();
    }
    Q_EMIT RenderFinished();
}

void AsyncRenderer::OnRendered(const RenderOptions& options, const QImage& image) const
{
    {
        const std::lock_guard lock(GetRenderCacheMutex());
        // A deep copy, as Render may go on drawing into its own picture.
        m_latestImage = image.copy();
        m_latestTransform = options.transform;
    }
    Q_EMIT RenderFinished();
}

void AsyncRenderer::WaitForFinished()
{
    // A default constructed future counts as finished, so a renderer that never had a job returns
    // here, without the busy cursor.
    if (m_future.isFinished()) {
        return;
    }
    const WaitCursor cursor;
    {
        std::unique_lock lock(m_jobEnd->mutex);
        m_jobEnd->ended.wait(lock, [this] { return m_jobEnd->done; });
    }
    // The job has run; only its last steps remain.
    m_future.waitForFinished();
}

bool AsyncRenderer::WaitForReplies(QEventLoop& loop, const std::function<bool()>& done) const
{
    HL_ASSERT(!IsGuiThread());
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(GetApplicationSettings().mapRequestLimitMs);
    // A discarded renderer's job ends soon instead of waiting out the limit.
    QTimer watch;
    // The flag wakes no event loop by itself, so it is polled every 10 ms.
    QObject::connect(&watch, &QTimer::timeout, &loop, [this, &loop] {
        if (IsCancelled()) {
            loop.quit();
        }
    });
    watch.start(10);
    // Checked before each run, because a quit before exec has no effect. After an exception the
    // loop is entered again with the same limit timer, so failures do not lengthen the wait.
    while (!done() && limit.isActive() && !IsCancelled()) {
        try {
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        } catch (const Exception& exception) {
            HL_LOG(warning) << "hl::gui::Exception: " << exception.GetMessage().toStdString();
        }
    }
    return done();
}

void AsyncRenderer::DrawUnansweredNotice(QImage& image)
{
    if (image.isNull()) {
        return;
    }
    const QString text = QCoreApplication::translate("hl::gui::AsyncRenderer", "The map server did not answer in time");
    QPainter painter(&image);
    const QFontMetrics metrics(painter.font());
    // A text 200 pixels wide and 16 high gets a box of 212 x 24 at (8, 8), cut off at the
    // picture's edges.
    const QRect box = QRect(QPoint(8, 8), QSize(metrics.horizontalAdvance(text) + 12, metrics.height() + 8))
                          .intersected(image.rect());
    painter.fillRect(box, QColor(255, 255, 225));
    painter.setPen(Qt::black);
    // A one pixel pen draws the right and bottom lines just outside the rectangle, hence the
    // smaller one.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, text);
}

void AsyncRenderer::Cancel()
{
    // Only sets the flag: the job ends early if its Render looks at IsCancelled, and the next job
    // clears it.
    m_cancelled->store(true);
}

} // namespace hl::gui
