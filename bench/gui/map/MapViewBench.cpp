// The plan map of a large network over a tile background: a full rebuild of
// its items and one panned frame painted from the renderer's cache.
//
//   gui_bench --benchmark_filter='MapView' --benchmark_repetitions=3
//
// Targets: rebuild of 5,000 locations and 2,000 intersections with a tile
// layer 300 ms, a panned frame 16 ms.

#include "GraphicalViewBenchLoops.h"
#include "GuiBenchApplication.h"
#include "LoopbackFeedServer.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/map/MapView.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Project.h"
#include "geometry/CoordinateSystemManager.h"
#include "presentation/MapViewSettings.h"
#include "presentation/Settings.h"
#include "presentation/TileMap.h"
#include "serialization/ObjectFactory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

QByteArray MakeTile()
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(QColor(120, 170, 120));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct MapBenchSetup {
    MapBenchSetup(int locations, int intersections)
        : server([tile = MakeTile()](const QString&) {
            return hl::gui::test::LoopbackFeedServer::Answer {200, "image/png", tile, false};
        })
    {
        hl::gui::bench::EnsureGuiBenchApplication();
        hl::geometry::CoordinateSystemManager::SetDataFilePath(
            hl::gui::GetDataPath(QStringLiteral("proj.db")).toStdString());
        document = std::make_unique<hl::gui::Document>(QString(), false);
        hl::gui::SetCurrentDocument(document.get());
        {
            const auto transaction = hl::gui::StartTransaction();
            hl::domain::Project& project = *hl::gui::GetProject();
            project.SetProperty("coordinateSystem", std::string("EPSG:3067"));
            // Short roads on a grid around Helsinki, 100 to a row.
            std::vector<hl::domain::Location*> made;
            for (int index = 0; index < locations; ++index) {
                const double x = 380000.0 + (index % 100) * 300.0;
                const double y = 6670000.0 + (index / 100) * 300.0;
                auto* location = hl::serialization::Create<hl::domain::Location>(project);
                location->SetProperty("width", 20.0);
                location->SetProperty("centerline",
                    hl::domain::Location::Centerline {{0.0, hl::geometry::Point(x, y)}, {200.0, hl::geometry::Point(x + 200.0, y + 50.0)}});
                made.push_back(location);
            }
            for (int index = 0; index < intersections && index + 1 < locations; ++index) {
                hl::serialization::Create<hl::domain::Intersection>(
                    *made[index], 200.0, *made[index + 1], 0.0, 100.0, index % 2 == 0);
            }
            auto* tiles = hl::serialization::Create<hl::presentation::TileMap>(
                *hl::gui::GetSettings()->mapViewSettings());
            tiles->SetProperty("url", (server.GetBaseAddress() + QStringLiteral("{z}/{x}/{y}.png")).toStdString());
            tiles->SetProperty("maxZoom", static_cast<std::int32_t>(18));
            transaction->Commit(QStringLiteral("Bench map"));
        }
        manager = std::make_unique<hl::gui::DocumentViewManager>();
        view = std::make_unique<hl::gui::MapView>(*manager);
        view->resize(1200, 800);
        view->show();
        QCoreApplication::processEvents();
        view->Update();
        view->GetSceneWidget()->SetViewRect(QRectF(380000.0, 6670000.0, 6000.0, 4000.0));
        view->GetScene().items(QPointF(0.0, 0.0));
    }
    // Paints a frame that waits for every tile of the view.
    void FetchTiles()
    {
        hl::gui::SceneWidget& sceneWidget = *view->GetSceneWidget();
        QImage frame(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
        sceneWidget.SetPrinting(true, 1.0);
        sceneWidget.RenderTo(&frame);
        sceneWidget.SetPrinting(false, 1.0);
    }

    ~MapBenchSetup()
    {
        view.reset();
        manager.reset();
        hl::gui::SetCurrentDocument(nullptr);
    }

    hl::gui::test::LoopbackFeedServer server;
    std::unique_ptr<hl::gui::Document> document;
    std::unique_ptr<hl::gui::DocumentViewManager> manager;
    std::unique_ptr<hl::gui::MapView> view;
};

void BM_MapViewRebuild(benchmark::State& state)
{
    MapBenchSetup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    hl::gui::bench::MeasureRebuild(state, *setup.view);
}
BENCHMARK(BM_MapViewRebuild)->Args({5000, 2000})->Unit(benchmark::kMillisecond);

// A frame painted without moving, from the cached tiles: the pan step less
// the items' geometry update that every change of the view brings.
void BM_MapViewPaint(benchmark::State& state)
{
    MapBenchSetup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    setup.FetchTiles();
    hl::gui::bench::MeasurePaint(state, *setup.view);
}
BENCHMARK(BM_MapViewPaint)->Args({5000, 2000})->Unit(benchmark::kMillisecond);

// One pan step of 20 pixels, the new frame painted; the tiles of the area
// are fetched before the timing starts.
void BM_MapViewPan(benchmark::State& state)
{
    MapBenchSetup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    setup.FetchTiles();
    hl::gui::SceneWidget& sceneWidget = *setup.view->GetSceneWidget();
    QImage frame(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
    const QPointF step = sceneWidget.MapToScene(QPoint(20, 0)) - sceneWidget.MapToScene(QPoint(0, 0));
    int index = 0;
    for (auto _ : state) {
        sceneWidget.Scroll(index % 2 == 0 ? step : -step);
        sceneWidget.RenderTo(&frame);
        ++index;
    }
    state.counters["requests"] = static_cast<double>(setup.server.GetRequestedPaths().size());
}
BENCHMARK(BM_MapViewPan)->Args({5000, 2000})->Unit(benchmark::kMillisecond);

} // namespace
