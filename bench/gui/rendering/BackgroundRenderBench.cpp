// Background rendering: a paint from the cache, tiles composed from the tile
// cache, a large PDF page, and discarding a renderer whose server stalls.

#include "GuiBenchApplication.h"
#include "LoopbackFeedServer.h"

#include "domain/Project.h"
#include "geometry/CoordinateSystemManager.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Document.h"
#include "gui/framework/Transaction.h"
#include "gui/rendering/AsyncRenderer.h"
#include "gui/rendering/PdfDocument.h"
#include "gui/rendering/TileMapProvider.h"
#include "gui/rendering/WmsProvider.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace hl::gui;

// Does next to no work of its own, so that a paint measured with it shows the cost of the caching
// around Render().
class FilledRenderer : public AsyncRenderer {
public:
    FilledRenderer()
        : AsyncRenderer(10)
    {
    }
    // Sizes the picture to the area after the transform, in device pixels, and works on a local
    // image without touching any member.
    QImage Render(const QRectF& rect, const QTransform& transform) const override
    {
        QImage image(transform.mapRect(rect).toRect().size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::darkCyan);
        return image;
    }
};

void BM_CachedPaint(benchmark::State& state)
{
    bench::EnsureGuiBenchApplication();
    FilledRenderer renderer;
    QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // A new painter per call, as for a real paint event; it ends with the lambda, before the next
    // one opens on the same image.
    auto paint = [&](bool wait) {
        QPainter painter(&screen);
        painter.setClipRect(0, 0, 1920, 1080);
        renderer.Paint(painter, false, 1.0, wait);
    };
    // Waits for the first rendering to finish, so that the loop finds the picture in the cache and
    // does not measure its creation.
    paint(true);
    for (auto _ : state) {
        paint(false);
    }
    // Lets any work still under way end before the renderer and the screen are destroyed.
    renderer.WaitForFinished();
}
BENCHMARK(BM_CachedPaint)->Unit(benchmark::kMillisecond);

// Answers every tile at once with a plain picture.
class LocalTiles : public TileMapClientBase {
public:
    // Calls back before returning, so no network delay enters the figure. The counter goes up
    // first and lets the benchmark see whether a tile was asked for again.
    void RequestTile(int x, int y, int, const QObject&, TileCallback callback) override
    {
        QImage tile(256, 256, QImage::Format_ARGB32_Premultiplied);
        // Gives neighbouring tiles different hues: tile (28, 30) gets (1036 + 330) % 360 = 286.
        tile.fill(QColor::fromHsv((x * 37 + y * 11) % 360, 80, 240));
        ++requests;
        callback(tile);
    }
    int GetTileWidth() const override { return 256; }
    int GetTileHeight() const override { return 256; }
    int GetMinZoom() const override { return 0; }
    int GetMaxZoom() const override { return 18; }
    int requests = 0;
};

// An open document whose project is in Web Mercator.
class MercatorDocument {
public:
    // The database path is set before the project is given its coordinate system, so that the code
    // can be looked up when the change takes effect.
    MercatorDocument()
        : m_document(QString(), false)
    {
        hl::geometry::CoordinateSystemManager::SetDataFilePath(GetDataPath(QStringLiteral("proj.db")).toStdString());
        SetCurrentDocument(&m_document);
        const auto transaction = StartTransaction();
        m_document.GetProject()->SetProperty("coordinateSystem", std::string("EPSG:3857"));
        transaction->Commit(QStringLiteral("System"));
    }
    ~MercatorDocument() { SetCurrentDocument(nullptr); }

private:
    Document m_document;
};

void BM_ComposeCachedTiles(benchmark::State& state)
{
    bench::EnsureGuiBenchApplication();
    MercatorDocument document;
    auto source = std::make_unique<LocalTiles>();
    // The provider takes over the source, so this plain pointer is kept for reading the counter
    // and is valid while the provider lives.
    LocalTiles* tiles = source.get();
    TileMapProvider provider(std::move(source));
    // Eight tiles of zoom 6 across, in the middle of the world.
    const double tile = 2 * 20037508.342789244 / 64;
    const QRectF area(-4 * tile, -2.25 * tile, 8 * tile, 4.5 * tile);
    const double scale = 1920 / area.width();
    // Qt applies the left factor first. The largest y is moved to 0 and the negative scale then
    // flips the axis, so north is at the top: y = 2.25 tiles becomes row 0, y = -2.25 tiles
    // becomes row 1080.
    const QTransform transform
        = QTransform::fromTranslate(-area.left(), -area.bottom()) * QTransform::fromScale(scale, -scale);
    // Renders run on a worker thread; a pool job waited for may run on
    // the waiting thread instead.
    QThread worker;
    worker.start();
    QObject context;
    context.moveToThread(&worker);
    auto render = [&] {
        QImage image;
        // Blocks until the worker has run the lambda, which is why it may capture locals by
        // reference. The context must belong to the other thread, as a blocking call to one's own
        // thread would never return.
        QMetaObject::invokeMethod(
            &context, [&] { image = provider.Render(area, transform); }, Qt::BlockingQueuedConnection);
        return image;
    };
    const QImage first = render();
    const int fetched = tiles->requests;
    if (first.isNull() || fetched == 0) {
        // There is no return here: after an error the loop runs no rounds, and the worker thread
        // below is still stopped in order.
        state.SkipWithError("the first render fetched no tiles");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(render());
    }
    state.counters["tiles"] = fetched;
    // Stays at 0 as long as the loop is served from the tile cache alone.
    state.counters["refetched"] = tiles->requests - fetched;
    // A QThread must not be destroyed while running, so it is stopped and waited for before the
    // locals go.
    worker.quit();
    worker.wait();
}
BENCHMARK(BM_ComposeCachedTiles)->Unit(benchmark::kMillisecond);

QByteArray MakeA1Pdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dpi one painter unit is one point, so the A1 page of 594 by 841 mm measures 1684 by
    // 2384 units, the size used below. Resolution, size and margins are set before the painter
    // starts the page.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A1));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const QRectF page(0, 0, 1684, 2384);
    for (int i = 0; i < 400; ++i) {
        painter.setPen(QPen(QColor::fromHsv(i % 360, 200, 180), 1 + i % 4));
        // The remainders wrap positions back onto the page: for i = 46 the line starts at 1702 -
        // 1684 = 18.
        painter.drawLine(QPointF(std::fmod(i * 37.0, page.width()), 0),
            QPointF(std::fmod(i * 91.0, page.width()), page.height()));
        painter.drawText(QPointF(std::fmod(i * 53.0, page.width()), std::fmod(i * 29.0, page.height())),
            QStringLiteral("Station %1").arg(i * 20));
    }
    // Finishes the PDF; until then the bytes do not form a complete document.
    painter.end();
    return bytes;
}

void BM_RenderA1PdfPage(benchmark::State& state)
{
    bench::EnsureGuiBenchApplication();
    const QByteArray bytes = MakeA1Pdf();
    PdfDocument document(bytes.constData(), static_cast<std::size_t>(bytes.size()), 1, QString());
    const QRectF page = document.GetPageRect();
    // The whole page fitted into a full-HD view.
    const double scale = std::min(1920 / page.width(), 1080 / page.height());
    const QTransform transform = QTransform::fromScale(scale, scale);
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.Render(page, transform));
    }
}
BENCHMARK(BM_RenderA1PdfPage)->Unit(benchmark::kMillisecond);

void BM_DiscardStalledRenderer(benchmark::State& state)
{
    bench::EnsureGuiBenchApplication();
    MercatorDocument document;
    hl::gui::test::LoopbackFeedServer server(
        [](const QString&) { return hl::gui::test::LoopbackFeedServer::Answer {200, "image/png", {}, true}; });
    QImage screen(400, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh provider each round, so that its request is a new one and nothing is left over
        // from the round before.
        auto provider = std::make_unique<WmsProvider>(server.GetBaseAddress() + QStringLiteral("wms?layers=a"));
        {
            QPainter painter(&screen);
            painter.setClipRect(0, 0, 400, 300);
            provider->Paint(painter, false, 1.0, false);
        }
        // Long enough for the request to be on its way.
        QThread::msleep(20);
        state.ResumeTiming();
        // Cancelling, waiting and destroying are timed together, as that is the delay felt when a
        // renderer is dropped.
        provider->Cancel();
        provider->WaitForFinished();
        provider.reset();
    }
}
// The count is fixed because the timed part is short: left to choose, the library could run a
// great many rounds, each with 20 ms of untimed sleep.
BENCHMARK(BM_DiscardStalledRenderer)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
