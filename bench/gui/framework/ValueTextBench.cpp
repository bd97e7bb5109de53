// The gui's value texts at list sizes: sorting objects by name with one
// collator, sorting and writing object reference cells, and the text of a
// number cell.

#include "SampleProject.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/framework/VariantText.h"
#include "serialization/ObjectFactory.h"

#include <QLocale>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// A project with n materials named "Material <k>" in a shuffled order.
struct NamedObjectsPlan {
    // Owns the objects that the vector below points to, so those pointers are good only while this
    // plan lives.
    std::unique_ptr<hl::domain::test::Document> document;
    std::vector<const hl::domain::Object*> objects;

    explicit NamedObjectsPlan(int n)
    {
        // Both registrations come before the first object is created and before objects are turned
        // into variants by the benchmarks.
        hl::domain::test::RegisterClasses();
        hl::gui::RegisterCustomTypes();
        document = std::make_unique<hl::domain::test::Document>();
        std::vector<int> numbers(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            numbers[static_cast<std::size_t>(i)] = i;
        }
        // The fixed seed gives each run the same starting order, which keeps timings comparable.
        std::shuffle(numbers.begin(), numbers.end(), std::mt19937(42));
        hl::domain::Project& project = document->GetProject();
        document->Edit("Materials", [&] {
            for (const int number : numbers) {
                auto* material
                    = hl::serialization::Create<hl::domain::Material>(static_cast<hl::domain::Object*>(&project));
                // Numbers are not padded, so names share a nine-character prefix and differ in
                // length; character by character, "Material 10" comes before "Material 9".
                material->SetName("Material " + std::to_string(number));
                objects.push_back(material);
            }
        });
    }
};

void BM_SortObjectsWithOneCollator(benchmark::State& state)
{
    const NamedObjectsPlan plan(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Built inside the timed loop, so its cost counts once per sort, not once per comparison.
        // The plan is const, so each round sorts the same shuffled list.
        const hl::gui::Collator collator;
        benchmark::DoNotOptimize(hl::gui::SortedByName(plan.objects, collator));
    }
    state.SetComplexityN(state.range(0));
}
// Complexity() fits a growth curve to the sizes given through SetComplexityN. For n log n, going
// from 2,000 to 20,000 should cost about 13 times as much, against 10 times for linear work.
BENCHMARK(BM_SortObjectsWithOneCollator)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

std::vector<hl::gui::ObjectItem> MakeObjectItems(const NamedObjectsPlan& plan)
{
    std::vector<hl::gui::ObjectItem> items;
    for (const hl::domain::Object* object : plan.objects) {
        // Takes the same route as a grid cell, through a variant. value() would yield a default
        // item if the variant held an unrelated type, so this relies on what ToQVariant stores.
        items.push_back(hl::gui::ToQVariant(object).value<hl::gui::ObjectItem>());
    }
    return items;
}

// A column of cells sorted as a grid sorts it: each name looked up once.
void BM_SortObjectItemCells(benchmark::State& state)
{
    const NamedObjectsPlan plan(static_cast<int>(state.range(0)));
    const std::vector<hl::gui::ObjectItem> items = MakeObjectItems(plan);
    const hl::domain::Project* project = &plan.document->GetProject();
    for (auto _ : state) {
        benchmark::DoNotOptimize(hl::gui::MakeObjectItemOrder(items, project));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortObjectItemCells)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// The same sort through the pairwise order of two cells, which looks both
// objects up at every comparison.
void BM_SortObjectItemCellsPairwise(benchmark::State& state)
{
    const NamedObjectsPlan plan(static_cast<int>(state.range(0)));
    const std::vector<hl::gui::ObjectItem> items = MakeObjectItems(plan);
    const hl::domain::Project* project = &plan.document->GetProject();
    for (auto _ : state) {
        // Refilled in each round, because sorting in place would hand the next round sorted input.
        // The refill is timed too, but it is linear and copies just pointers, leaving the items
        // where they are.
        std::vector<const hl::gui::ObjectItem*> rows;
        for (const hl::gui::ObjectItem& item : items) {
            rows.push_back(&item);
        }
        // At 20,000 rows n log2 n is about 286,000 comparisons, hence over half a million lookups,
        // where one lookup per name would need 20,000.
        std::sort(rows.begin(), rows.end(), [project](const auto* a, const auto* b) {
            return hl::gui::IsObjectItemBefore(*a, *b, project);
        });
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortObjectItemCellsPairwise)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// The variants are made before the loop, so a round measures writing the texts of the whole
// column, not of a single cell.
void BM_ObjectItemCellTexts(benchmark::State& state)
{
    const NamedObjectsPlan plan(static_cast<int>(state.range(0)));
    std::vector<QVariant> cells;
    for (const hl::domain::Object* object : plan.objects) {
        cells.push_back(hl::gui::ToQVariant(object));
    }
    const hl::domain::Project* project = &plan.document->GetProject();
    const QLocale locale;
    for (auto _ : state) {
        for (const QVariant& cell : cells) {
            benchmark::DoNotOptimize(hl::gui::ToString(cell, locale, {}, project));
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ObjectItemCellTexts)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_NumberCellText(benchmark::State& state)
{
    // No plan is built here, so the registration that its constructor would do has to be done
    // directly.
    hl::gui::RegisterCustomTypes();
    const QVariant cell(1234.5678);
    // A default locale follows the program's settings, so the separators in the text can differ
    // between machines.
    const QLocale locale;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hl::gui::ToString(cell, locale));
    }
}
BENCHMARK(BM_NumberCellText)->Unit(benchmark::kMicrosecond);

} // namespace
