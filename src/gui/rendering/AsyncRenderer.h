#pragma once

#include "utils/LruCache.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QTransform>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QEventLoop;
class QPainter;
class QTimer;

namespace hl::gui {

class RenderProgressWatcher;

// A picture source painted behind a view. A paint draws the cached picture of
// the view state, or at once whatever earlier pictures it holds scaled to the
// view, and renders the missing picture on the global thread pool, one job
// at a time; RenderFinished asks for the repaint that shows it.
class AsyncRenderer : public QObject {
    Q_OBJECT

public:
    struct RenderOptions {
        // The area in the painting item's coordinates.
        QRectF rect;
        // From item coordinates to the pixels of the picture.
        QTransform transform;

        bool operator==(const RenderOptions& other) const
        {
            return rect == other.rect && transform == other.transform;
        }
    };
    struct RenderOptionsHash {
        std::size_t operator()(const RenderOptions& options) const;
    };

    // A capacity of 0 keeps one picture: a waiting paint must find its result.
    explicit AsyncRenderer(unsigned capacity);
    // Fails "!m_future.isRunning()": owners wait for the job first.
    ~AsyncRenderer() override;

    // GUI thread only; the painter's clip is the part to paint. A scale above
    // 0 renders that many picture pixels per device pixel. With wait, the
    // final picture is drawn (printing), after any running job.
    void Paint(QPainter& painter, bool grayscale, double scale, bool wait);
    // Blocks with the busy cursor until the current job has ended.
    void WaitForFinished();
    // Asks a running job to give up soon; a renderer about to be discarded
    // calls it before waiting.
    void Cancel();
    bool IsRendering() const { return m_future.isRunning(); }
    // How long a view whose server did not answer in time waits before it is
    // asked again; another view is asked at once.
    void SetRetryDelay(int milliseconds) { m_retryDelayMs = milliseconds; }

    // Pure: the picture of the area under the transform, sized to the mapped
    // area in whole pixels. Runs on a worker thread.
    virtual QImage Render(const QRectF& rect, const QTransform& transform) const = 0;
    // Takes a partial picture while Render still works; any thread.
    virtual void OnRendered(const RenderOptions& options, const QImage& image) const;

Q_SIGNALS:
    // Emitted on the rendering thread when a result or a partial picture is stored.
    void RenderFinished() const;

protected:
    // Whether the running job was called off; long renders look at it.
    bool IsCancelled() const { return m_cancelled->load(); }
    // Runs the loop, user input excluded, until done holds, the map request
    // limit has passed or the job is called off; whoever makes done true
    // quits the loop. Failures thrown by reply handlers are logged. Returns
    // done. Never on the GUI thread.
    bool WaitForReplies(QEventLoop& loop, const std::function<bool()>& done) const;
    // Called by Render when the server did not answer in time: the picture
    // is shown but not kept, and the view is asked again later.
    void MarkUnanswered() const { m_unanswered->store(true); }
    // Writes the short notice of a server that did not answer in time at the
    // picture's upper left corner.
    static void DrawUnansweredNotice(QImage& image);

private:
    void RunJob(const RenderOptions& options, bool grayscale);

    // Guarded by the process-wide render cache mutex.
    utils::LruCache<RenderOptions, QImage, RenderOptionsHash> m_cache;
    mutable QImage m_latestImage;
    mutable QTransform m_latestTransform;

    // Set by the job at its end. Waiting on it and not on the future keeps
    // Qt from running a job that has not started on the waiting GUI thread.
    struct JobEnd {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = true;
    };
    std::shared_ptr<JobEnd> m_jobEnd = std::make_shared<JobEnd>();
    QFuture<void> m_future;
    std::unique_ptr<RenderProgressWatcher> m_watcher;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_unanswered = std::make_shared<std::atomic<bool>>(false);
    // The view whose server did not answer, and when it is asked again;
    // guarded by the render cache mutex.
    std::optional<RenderOptions> m_retryOptions;
    std::chrono::steady_clock::time_point m_retryAt;
    int m_retryDelayMs = 10000;
    QTimer* m_retryTimer = nullptr;
};

} // namespace hl::gui
