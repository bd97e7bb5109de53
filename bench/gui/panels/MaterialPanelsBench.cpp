// The material and resource panels at the sizes users reach: refilling the
// suitabilities of a material with n destinations, filling the resource
// selection of a resource graph over n resources, and gathering the
// materials a dependency may not name in a chain of n materials, then
// testing each of them.
//
//   gui_bench --benchmark_filter=Panel --benchmark_repetitions=3

#include "GuiBenchApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/MaterialDependencyWidget.h"
#include "gui/panels/MaterialWidget.h"
#include "gui/panels/ResourceSelectionWidget.h"

#include "date/TimeDuration.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A fresh document, current while the benchmark runs, filled in one step.
class PanelBenchDocument {
public:
    // Calls fill before returning, inside the open transaction, so locals that the callback
    // captures by reference are set once the constructor is done. The document has to be current
    // before GetProject() and StartTransaction(), as neither is told which document to use.
    explicit PanelBenchDocument(const std::function<void(hl::domain::Project&)>& fill)
        : m_document(std::make_unique<hl::gui::Document>(QString(), false))
    {
        hl::gui::SetCurrentDocument(m_document.get());
        const auto transaction = hl::gui::StartTransaction();
        fill(*hl::gui::GetProject());
        transaction->Commit(QStringLiteral("Fill"));
    }
    // Runs before m_document is destroyed, so there is no moment at which the current document is
    // a deleted one.
    ~PanelBenchDocument() { hl::gui::SetCurrentDocument(nullptr); }

private:
    std::unique_ptr<hl::gui::Document> m_document;
};

// Creates objects in the project, so it is called from within a fill callback, where the
// transaction is open. The returned pointer is not the caller's to delete.
hl::domain::Material* MakeMaterial(hl::domain::Project& project, const std::string& name)
{
    auto* material = hl::serialization::Create<hl::domain::Material>(static_cast<hl::domain::Object*>(&project));
    material->SetName(name);
    material->SetUnit("m3");
    return material;
}

void BM_PanelMaterialRefill(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    hl::gui::RegisterCustomTypes();
    // Null until the callback below assigns it, which happens during the construction of the
    // document.
    hl::domain::Material* cut = nullptr;
    PanelBenchDocument document([&](hl::domain::Project& project) {
        cut = MakeMaterial(project, "Cut");
        // For n = 500 this creates "Fill 0" to "Fill 499" and links each to the cut with the same
        // factor of 1.0, so the project gains 501 materials, the cut included.
        for (int index = 0; index < state.range(0); ++index) {
            cut->AddOrUpdateDestination(*MakeMaterial(project, "Fill " + std::to_string(index)), 1.0);
        }
    });
    // Declared after the document, so the panel goes first and never outlives the material it
    // shows.
    hl::gui::MaterialWidget panel(*cut, nullptr);
    panel.resize(600, 400);
    panel.show();
    for (auto _ : state) {
        panel.Update();
    }
    // Counts one destination as one item: ten refills at n = 500 are reported as 5,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PanelMaterialRefill)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_PanelResourceSelectionFill(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    hl::presentation::ResourceGraphViewSettings* settings = nullptr;
    PanelBenchDocument document([&](hl::domain::Project& project) {
        settings = hl::serialization::Create<hl::presentation::ResourceGraphViewSettings>(
            static_cast<hl::domain::Object*>(&project));
        for (int index = 0; index < state.range(0); ++index) {
            auto* resource = hl::serialization::Create<hl::domain::Resource>(&project);
            resource->SetName("Resource " + std::to_string(index));
            // Even indices are selected and odd ones are not, so of 2,000 resources 1,000 are in
            // the settings and the fill has to deal with both states in turn.
            if (index % 2 == 0) {
                settings->AddResource(resource);
            }
        }
    });
    hl::gui::ResourceSelectionWidget panel(*settings, nullptr);
    panel.resize(400, 600);
    panel.show();
    for (auto _ : state) {
        panel.Fill();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PanelResourceSelectionFill)->Arg(2000)->Unit(benchmark::kMillisecond);

// Each material follows the one before; the first one's predecessor
// editor tests every other material, all of which follow it.
void BM_PanelDependencyCycleCheck(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    // Filled in creation order, so front() is the start of the chain and the element before back()
    // is its predecessor.
    std::vector<hl::domain::Material*> chain;
    PanelBenchDocument document([&](hl::domain::Project& project) {
        for (int index = 0; index < state.range(0); ++index) {
            chain.push_back(MakeMaterial(project, "Material " + std::to_string(index)));
            if (index > 0) {
                // After the push_back the size is index + 1, so size() - 2 is index - 1: material
                // 1 gets chain[0]. The check on index keeps the first material out, for which the
                // unsigned subtraction would wrap around.
                chain.back()->SetPredecessor(*chain[chain.size() - 2], hl::date::TimeDuration::FromHours(0));
            }
        }
    });
    for (auto _ : state) {
        // Gathered once per round, outside the inner loop, so that testing a candidate is a lookup
        // in the set instead of another walk along the chain.
        const auto refused = hl::gui::GetRefusedDependencyCandidates(*chain.front(), true);
        int offered = 0;
        for (const hl::domain::Material* candidate : chain) {
            offered += refused.contains(candidate) ? 0 : 1;
        }
        // Uses the count, so that the compiler cannot drop the loop of lookups as having no
        // effect.
        benchmark::DoNotOptimize(offered);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PanelDependencyCycleCheck)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
