// The property registry at the rates its readers ask: display data of
// property names as grids and the property editor label rows and columns,
// and the property list of a class whose objects carry custom properties.

#include "GuiBenchApplication.h"
#include "SampleProject.h"
#include "gui/framework/PropertyManager.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "serialization/ObjectFactory.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// n property names: registered ones, their "_u" companions, dotted paths,
// custom names and unknown names, shuffled.
std::vector<QString> MakeMixedPropertyNames(int n)
{
    const auto& properties = hl::gui::PropertyManager::GetInstance().GetProperties();
    std::vector<QString> registered;
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        registered.push_back(it.key());
    }
    std::vector<QString> names;
    names.reserve(static_cast<std::size_t>(n));
    std::mt19937 random(7);
    for (int i = 0; i < n; ++i) {
        const QString& base = registered[random() % registered.size()];
        switch (i % 5) {
        case 0:
            names.push_back(base);
            break;
        case 1:
            names.push_back(base + QStringLiteral("_u"));
            break;
        case 2:
            names.push_back(QStringLiteral("task.location.") + base);
            break;
        case 3:
            names.push_back(QStringLiteral("custom/cost %1").arg(i % 100));
            break;
        default:
            names.push_back(QStringLiteral("unknownName%1").arg(i % 1000));
            break;
        }
    }
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

void BM_FindProperty(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const std::vector<QString> names = MakeMixedPropertyNames(static_cast<int>(state.range(0)));
    const hl::gui::PropertyManager& registry = hl::gui::PropertyManager::GetInstance();
    for (auto _ : state) {
        int found = 0;
        for (const QString& name : names) {
            found += registry.FindProperty(name) != nullptr ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindProperty)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

// A project with n materials, each with three custom properties (two names
// shared by all, one of ten).
struct CustomPropertyPlan {
    std::unique_ptr<hl::domain::test::Document> document;

    explicit CustomPropertyPlan(int n)
    {
        hl::gui::bench::EnsureGuiBenchApplication();
        document = std::make_unique<hl::domain::test::Document>();
        hl::domain::Project& project = document->GetProject();
        document->Edit("Materials", [&] {
            for (int i = 0; i < n; ++i) {
                auto* material
                    = hl::serialization::Create<hl::domain::Material>(static_cast<hl::domain::Object*>(&project));
                material->SetProperty("custom/cost", 1.0 * i);
                material->SetProperty("custom/supplier", std::string("Supplier"));
                material->SetProperty("custom/group " + std::to_string(i % 10), i);
            }
        });
    }
};

// Asked again and again between commits, as the property editor does for
// each selection.
void BM_GetPropertyNamesKept(benchmark::State& state)
{
    const CustomPropertyPlan plan(static_cast<int>(state.range(0)));
    const hl::gui::PropertyManager& registry = hl::gui::PropertyManager::GetInstance();
    const auto* manager = &plan.document->GetManager();
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry.GetPropertyNames(hl::domain::Material::ClassId(), manager, 3));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetPropertyNamesKept)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();

// The first request after each commit, which walks every object.
void BM_GetPropertyNamesAfterCommit(benchmark::State& state)
{
    const CustomPropertyPlan plan(static_cast<int>(state.range(0)));
    const hl::gui::PropertyManager& registry = hl::gui::PropertyManager::GetInstance();
    const auto* manager = &plan.document->GetManager();
    auto* first = plan.document->GetProject().GetMaterials().back();
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plan.document->Edit("Change", [&] { first->SetName("Changed " + std::to_string(++step)); });
        state.ResumeTiming();
        benchmark::DoNotOptimize(registry.GetPropertyNames(hl::domain::Material::ClassId(), manager, 3));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetPropertyNamesAfterCommit)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
