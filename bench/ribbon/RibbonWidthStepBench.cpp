#include "../WidgetBenchMain.h"

#include "ribbon/Ribbon.h"
#include "ribbon/RibbonGroup.h"
#include "ribbon/RibbonTab.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace hl::ribbon;

QIcon MakeBenchIcon(bool large)
{
    QIcon icon;
    for (int side : large ? std::vector<int>{16, 32} : std::vector<int>{16}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::darkBlue);
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A shown ribbon whose one tab holds `groupCount` groups of two large
// buttons, four small ones and two labelled combo boxes, every fourth group
// compact.
class RibbonBenchScene {
public:
    RibbonBenchScene(int groupCount, bool paint)
    {
        m_window = std::make_unique<QWidget>();
        m_ribbon = new Ribbon(m_window.get());
        m_ribbon->AddMenuButton(QStringLiteral("File"));
        RibbonTab* tab = m_ribbon->AddTab(QStringLiteral("HomeTab"), QStringLiteral("Home"));
        const QIcon large = MakeBenchIcon(true);
        const QIcon small = MakeBenchIcon(false);
        for (int group = 0; group < groupCount; ++group) {
            const bool compact = group % 4 == 3;
            RibbonGroup* ribbonGroup =
                tab->AddGroup(QStringLiteral("Group%1").arg(group), QStringLiteral("Group %1").arg(group), compact);
            for (int button = 0; button < 6; ++button) {
                const QString text = QStringLiteral("Command %1").arg(button);
                auto* action = new QAction(button % 3 == 0 ? large : small, text, ribbonGroup);
                ribbonGroup->AddAction(action, compact ? button % 2 : -1);
            }
            for (int widget = 0; widget < 2; ++widget) {
                auto* combo = new QComboBox;
                combo->addItem(QStringLiteral("Choice %1").arg(widget));
                if (compact) {
                    ribbonGroup->AddWidget(combo, widget);
                } else {
                    ribbonGroup->AddLabeledWidget(small, QStringLiteral("Field %1:").arg(widget), combo, -1);
                }
            }
        }
        m_fullWidth = m_ribbon->sizeHint().width();
        m_height = m_ribbon->sizeHint().height();
        m_window->resize(m_fullWidth + 100, m_height);
        m_window->show();
        m_window->setUpdatesEnabled(paint);
        SetWidth(m_fullWidth);
    }

    int GetFullWidth() const { return m_fullWidth; }

    // One step of a window resize: the new width and the layout passes it causes.
    void SetWidth(int width)
    {
        m_ribbon->setGeometry(0, 0, width, m_height);
        QCoreApplication::processEvents();
    }

private:
    std::unique_ptr<QWidget> m_window;
    Ribbon* m_ribbon = nullptr;
    int m_fullWidth = 0;
    int m_height = 0;
};

// Sweeps the width as a user drags the window's edge, from the full ribbon
// (at most a 1920-pixel screen) down to 300 pixels and back, in steps of
// state.range(1) pixels; every step is timed, with the repaint it causes
// unless state.range(2) is 0.
void BM_RibbonWidthStep(benchmark::State& state)
{
    RibbonBenchScene scene(static_cast<int>(state.range(0)), state.range(2) != 0);
    const int step = static_cast<int>(state.range(1));
    const int widest = std::min(scene.GetFullWidth(), 1920);
    const int narrowest = 300;
    std::vector<int> widths;
    for (int width = widest; width > narrowest; width -= step) {
        widths.push_back(width);
    }
    for (int width = narrowest; width < widest; width += step) {
        widths.push_back(width);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        scene.SetWidth(widths[next++ % widths.size()]);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["fullWidth"] = scene.GetFullWidth();
}

BENCHMARK(BM_RibbonWidthStep)
    ->Args({4, 8, 1})
    ->Args({8, 8, 1})
    ->Args({16, 8, 1})
    ->Args({8, 1, 1})
    ->Args({8, 64, 1})
    ->Args({8, 8, 0})
    ->Args({16, 8, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunHeadlessWidgetBenchmarks(argc, argv);
}
