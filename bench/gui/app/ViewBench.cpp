// The view framework's own work: one update cycle of document views over a
// project of n objects (re-finding selected and copied objects by id, the
// edit command states), and the command states of the active view over a
// selection of n locations.
//
//   gui_bench --benchmark_filter=View --benchmark_repetitions=3

#include "GuiBenchApplication.h"
#include "ProjectFiller.h"

#include "gui/app/DocumentCommands.h"
#include "gui/app/MainWindow.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/framework/Registrations.h"
#include "gui/framework/Transaction.h"

#include "dock/DockWidget.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "utils/Logging.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A document view that rebuilds nothing of its own: its update is the
// framework's work alone.
class BareBenchView : public hl::gui::PlaceholderDocumentView {
public:
    using PlaceholderDocumentView::PlaceholderDocumentView;

protected:
    void UpdateContents() override { View::UpdateContents(); }
};

// Ten views of distinct ids over a project of n objects, each with a
// selection and copied objects of a hundred of them.
void BM_ViewUpdatePerView(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const int objects = static_cast<int>(state.range(0));
    const int views = static_cast<int>(state.range(1));
    auto document = std::make_unique<hl::gui::Document>(QString(), false);
    hl::gui::SetCurrentDocument(document.get());
    hl::gui::test::AddMaterials(*document, objects);
    std::vector<hl::domain::Object*> materials;
    for (const auto& entry : document->GetStateManager().GetObjectManager().GetObjects()) {
        if (auto* material = dynamic_cast<hl::domain::Material*>(entry.second); material && !material->IsInvisible()) {
            materials.push_back(material);
        }
    }
    hl::gui::ObjectSet chosen(materials.begin(), materials.begin() + std::min<std::size_t>(100, materials.size()));

    const auto& gridIds = hl::presentation::Settings::GetObjectGridClassIds();
    std::vector<boost::uuids::uuid> ids(gridIds.begin(), gridIds.end());
    for (const boost::uuids::uuid& id :
         {hl::presentation::GanttViewSettings::ClassId(), hl::presentation::MassHaulViewSettings::ClassId(),
          hl::presentation::TimeLocationViewSettings::ClassId(), hl::presentation::MapViewSettings::ClassId()}) {
        ids.push_back(id);
    }
    {
        hl::gui::DocumentViewManager manager;
        std::vector<std::unique_ptr<BareBenchView>> open;
        for (int i = 0; i < views && i < static_cast<int>(ids.size()); ++i) {
            open.push_back(std::make_unique<BareBenchView>(manager, ids[static_cast<std::size_t>(i)]));
            open.back()->Select(chosen);
            open.back()->Copy();
        }
        for (auto _ : state) {
            for (auto& view : open) {
                view->Update();
            }
        }
        // items_per_second counts view updates: its inverse is the time of one.
        state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(open.size()));
        state.counters["views"] = static_cast<double>(open.size());
    }
    hl::gui::SetCurrentDocument(nullptr);
}
BENCHMARK(BM_ViewUpdatePerView)->Args({2000, 10})->Args({20000, 10})->Unit(benchmark::kMillisecond);

// The command states and the summary of the active view over n selected
// locations.
void BM_ViewUpdateActions(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    hl::gui::StartupOptions options;
    options.nodialog = true;
    options.noupdate = true;
    options.noserver = true;
    auto window = std::make_unique<hl::gui::MainWindow>(options);
    window->GetDocumentCommands()->NewDocument();
    hl::domain::Project* project = hl::gui::GetProject();
    hl::gui::ObjectSet locations;
    {
        const auto transaction = hl::gui::StartTransaction();
        for (int i = 0; i < state.range(0); ++i) {
            locations.insert(hl::serialization::Create<hl::domain::Location>(
                static_cast<hl::domain::Object*>(project->rootLocation())));
        }
        transaction->Commit(QStringLiteral("Locations"));
    }
    auto* view = qobject_cast<hl::gui::View*>(
        window->OpenView(hl::presentation::GanttViewSettings::ClassId())->GetWidget());
    view->Select(locations);
    for (auto _ : state) {
        view->UpdateActions();
    }
    window.reset();
}
BENCHMARK(BM_ViewUpdateActions)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
