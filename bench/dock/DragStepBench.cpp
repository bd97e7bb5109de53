/*
 * Times one step of dragging a floating window over a crowded dock layout. The scene builds the
 * main window, its frames and the floating windows and switches the overlays on before timing; the
 * loop then replays a fixed path of cursor positions, each one a search for a drop area and, on a
 * hit, an overlay update. The layout lives in the DockManager singleton, so each scene clears it
 * on destruction. The program has its own main, which creates the QApplication first.
 */
#include "../WidgetBenchMain.h"

#include "bench/dock/DockBenchWidgets.h"
#include "dock/CentralDropArea.h"
#include "dock/DockManager.h"
#include "dock/DockWidget.h"
#include "dock/DropIndicatorOverlay.h"
#include "dock/FloatingWindow.h"
#include "dock/Frame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <memory>
#include <vector>

namespace {

using namespace hl::dock;

// A shown main window with `frameCount` docked frames and `windowCount`
// floating windows, and one more floating window that is dragged.
class DragStepScene {
public:
    DragStepScene(int frameCount, int windowCount)
    {
        m_window = hl::dock::bench::MakeBenchMainWindow(m_central);
        const auto& sides = hl::dock::bench::benchSides;
        for (int i = 0; i < frameCount; ++i) {
            DockWidget* widget = MakeWidget(QStringLiteral("Panel%1").arg(i));
            // The first four widgets go to the four sides with no neighbour; later ones are placed
            // relative to an existing frame. The modulo keeps the index in range, and by then the
            // list is not empty.
            QWidget* relative = i < 4 ? nullptr : m_central->GetFrames()[i % m_central->GetFrames().size()];
            m_central->AddDockWidget(*widget, sides[i % 4], relative);
            widget->show();
        }
        for (int i = 0; i < windowCount; ++i) {
            DockWidget* widget = MakeWidget(QStringLiteral("Floating%1").arg(i));
            // Shown without being docked; the frame and floating window are read from the widget
            // only after this.
            widget->show();
            widget->GetFrame()->GetFloatingWindow()->setGeometry(100 + 200 * i, 100 + 100 * i, 300, 200);
        }
        DockWidget* dragged = MakeWidget(QStringLiteral("Dragged"));
        dragged->show();
        m_dragged = dragged->GetFrame()->GetFloatingWindow();
        m_dragged->setGeometry(0, 0, 300, 200);
        QCoreApplication::processEvents();
        // Done once here, after the pending events, so that a step pays for updating the
        // indicators and not for showing them.
        for (DropArea* area : DockManager::GetInstance().GetDropAreas()) {
            area->ShowOverlay(true);
        }
    }

    ~DragStepScene()
    { hl::dock::bench::TearDownBenchWindow(m_window); }

    // One step of a drag: find the area under the cursor and update its indicators.
    bool Step(const QPoint& position)
    {
        DropArea* area = DockManager::GetInstance().FindDropArea(position, m_dragged);
        if (area) {
            area->UpdateOverlay(m_dragged, position);
        }
        // A miss costs only the search, so the caller counts hits to tell how much work the
        // average step did.
        return area != nullptr;
    }

private:
    DockWidget* MakeWidget(const QString& name) { return hl::dock::bench::MakeBenchDockWidget(*m_window, name); }

    std::unique_ptr<QMainWindow> m_window;
    CentralDropArea* m_central = nullptr;
    FloatingWindow* m_dragged = nullptr;
};

void BM_DragStep(benchmark::State& state)
{
    DragStepScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<QPoint> path;
    for (int i = 0; i < 64; ++i) {
        // Stays within x 20-1579 and y 20-979, inside the 1600 x 1000 window. For i = 17: x = 20 +
        // 1649 % 1560 = 109 and y = 20 + 901 = 921.
        path.emplace_back(20 + (i * 97) % 1560, 20 + (i * 53) % 960);
    }
    std::size_t step = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        found += scene.Step(path[step++ % path.size()]) ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
    // The share of steps that found a drop area under the cursor.
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// Docked frames, then floating windows; the dragged window comes on top, so {10, 2} makes 13 dock
// widgets.
BENCHMARK(BM_DragStep)->Args({10, 2})->Args({30, 5})->Args({60, 10})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunHeadlessWidgetBenchmarks(argc, argv);
}
