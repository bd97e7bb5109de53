// Road data in feet: a cross-section set of n sections, each referring to
// two of a hundred road templates, and a road template of n segments. The
// time should grow linearly with n. Output goes to the null device.

#include "writer/IdGenerator.h"
#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IERoadTemplate.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using jov::ie::DexCrossSection;
using jov::ie::DexCrossSectionSet;
using jov::ie::DexRoadTemplate;
using jov::ie::DexTemplateSegment;
using jov::ie::OstrelXmlElemWriter;

// Offsets grow without repeating, while heights cycle every 7 segments and modes every 4. Segment
// 8 gets offset 6.0, height 0.02 and mode 0.
std::unique_ptr<DexRoadTemplate> MakeBenchRoadTemplate(std::int64_t segments)
{
    auto roadTemplate = std::make_unique<DexRoadTemplate>();
    roadTemplate->SetName(jov_text::CJovStringW(u"Lane"));
    roadTemplate->SetSlope(DexRoadTemplate::Cut, 1.5);
    roadTemplate->SetSlope(DexRoadTemplate::Fill, 2.0);
    for (std::int64_t i = 0; i < segments; ++i) {
        auto segment = std::make_unique<DexTemplateSegment>();
        segment->SetName(jov_text::CJovStringW(u"S"));
        segment->SetPosition(DexTemplateSegment::Offset, double(i) * 0.75);
        segment->SetPosition(DexTemplateSegment::Height, double(i % 7) * 0.02);
        segment->SetUserMode(int(i % 4));
        roadTemplate->AddSegment(std::move(segment));
    }
    return roadTemplate;
}

// Writes in feet into the null device with a fresh id generator.
void WriteBenchRoad(const std::function<void(OstrelXmlElemWriter&)>& write)
{
    // Declared before the writer that is given its address, so it outlives it. A new one per call
    // keeps ids from carrying over between iterations.
    jov::ie::IdGenerator_Exporter ids;
    OstrelXmlElemWriter writer(jov_text::CJovStringW(u"/dev/null"), 0, &ids, nullptr);
    writer.Open();
    writer.SetLinearUnits(2);
    // The callback runs once per document, between Open and Close with the unit already set, so it
    // must write content only.
    write(writer);
    writer.Close();
}

void BM_OstrelCrossSectionSet(benchmark::State& state)
{
    // Owns the templates. Sections receive plain pointers to them, so this vector has to be
    // declared before the set and stay unchanged while the set is in use.
    std::vector<std::unique_ptr<DexRoadTemplate>> templates;
    for (int i = 0; i < 100; ++i)
        templates.push_back(MakeBenchRoadTemplate(4));
    DexCrossSectionSet set(false);
    set.SetName(jov_text::CJovStringW(u"Sections"));
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        // Neighbouring sections share a template: section 98 uses 98 and 99, section 99 uses 99
        // and wraps to 0. With 100,000 sections each template is referred to 2000 times.
        auto section = std::make_unique<DexCrossSection>(templates[std::size_t(i % 100)].get());
        section->AddRoadTemplate(templates[std::size_t((i + 1) % 100)].get());
        section->SetStation(double(i) * 10.0);
        section->SetSide(i % 2 == 0);
        // The section is handed over last, because the local pointer is null after the move.
        set.AddCrossSection(std::move(section));
    }
    for (auto _ : state)
        WriteBenchRoad([&set](OstrelXmlElemWriter& writer) { writer.WriteCrossSectionSet(set); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OstrelCrossSectionSet)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

void BM_OstrelRoadTemplate(benchmark::State& state)
{
    // A single template holds all n segments, so items here are segments, not templates.
    const auto roadTemplate = MakeBenchRoadTemplate(state.range(0));
    for (auto _ : state)
        WriteBenchRoad([&roadTemplate](OstrelXmlElemWriter& writer) { writer.WriteRoadTemplate(*roadTemplate); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OstrelRoadTemplate)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

} // namespace
