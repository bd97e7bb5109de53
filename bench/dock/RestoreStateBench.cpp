/*
 * Times restoring a saved dock layout. The scene builds a mixed layout once and saves it as text;
 * each iteration restores that text over the layout already in place, then carries out the
 * deletions this leaves pending. Both the scene and the loop work on the DockManager singleton, so
 * the scene empties it when it is destroyed.
 */
#include "bench/dock/DockBenchWidgets.h"
#include "dock/CentralDropArea.h"
#include "dock/DockManager.h"
#include "dock/DockWidget.h"
#include "dock/FloatingWindow.h"
#include "dock/Frame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <algorithm>
#include <memory>

namespace {

using namespace hl::dock;

// A shown main window with `dockCount` dock widgets: most docked in the central
// splitter tree (some as tabs), four pinned and two floating windows, and the
// layout text saved from it.
class RestoreStateScene {
public:
    explicit RestoreStateScene(int dockCount)
    {
        m_window = hl::dock::bench::MakeBenchMainWindow(m_central);
        const auto& sides = hl::dock::bench::benchSides;
        const int floating = 2;
        const int pinned = 4;
        // An argument of 30 leaves 24 docked. Below 6 nothing is docked, but the four pinned and
        // two floating ones are still made.
        const int docked = std::max(0, dockCount - floating - pinned);
        for (int i = 0; i < docked; ++i) {
            DockWidget* widget = MakeWidget(QStringLiteral("Panel%1").arg(i));
            // i = 2, 5, 8 and so on join the newest frame as tabs. Widgets 0 and 1 have been
            // docked by then, so back() has a frame to return.
            if (i % 3 == 2) {
                m_central->GetFrames().back()->AddDockWidget(*widget);
            } else {
                // The tabs add no frame of their own here, so the index wraps by the current frame
                // count, not by i.
                QWidget* relative = i < 4 ? nullptr : m_central->GetFrames()[i % m_central->GetFrames().size()];
                m_central->AddDockWidget(*widget, sides[i % 4], relative);
            }
            widget->show();
        }
        for (int i = 0; i < pinned; ++i) {
            DockWidget* widget = MakeWidget(QStringLiteral("Pinned%1").arg(i));
            m_central->AddDockWidget(*widget, sides[i]);
            widget->show();
            // Pinned to the side it was docked at, and only after it is docked and shown.
            widget->Pin(sides[i]);
        }
        for (int i = 0; i < floating; ++i) {
            DockWidget* widget = MakeWidget(QStringLiteral("Floating%1").arg(i));
            widget->show();
            widget->GetFrame()->GetFloatingWindow()->setGeometry(100 + 300 * i, 100, 300, 200);
        }
        // Lets pending layout and show events run first, so the saved text describes the settled
        // windows.
        QCoreApplication::processEvents();
        m_text = DockManager::GetInstance().SaveState();
    }

    ~RestoreStateScene()
    { hl::dock::bench::TearDownBenchWindow(m_window); }

    const QString& GetText() const { return m_text; }

private:
    DockWidget* MakeWidget(const QString& name) { return hl::dock::bench::MakeBenchDockWidget(*m_window, name); }

    std::unique_ptr<QMainWindow> m_window;
    CentralDropArea* m_central = nullptr;
    QString m_text;
};

void BM_RestoreState(benchmark::State& state)
{
    RestoreStateScene scene(static_cast<int>(state.range(0)));
    DockManager& manager = DockManager::GetInstance();
    for (auto _ : state) {
        // Every pass reads the same text, so the amount of work does not drift. The deletions are
        // timed too; no event loop runs between iterations, so without the call below they would
        // pile up.
        manager.RestoreState(scene.GetText());
        // The old floating windows and frames go on the next turn of the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Counts dock widgets, which makes the rates of the three sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_RestoreState)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

} // namespace
