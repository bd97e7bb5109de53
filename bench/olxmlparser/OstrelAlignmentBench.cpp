// A horizontal alignment of n elements (lines, curves and spirals in turn)
// in feet; the time should grow linearly with n. Output goes to the null
// device.

#include "writer/IdGenerator.h"
#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using jov::ie::DexCurve;
using jov::ie::DexHorizontalAlignment;
using jov::ie::DexLine2D;
using jov::ie::DexPosition2D;
using jov::ie::DexSpiral;

// Builds the elements by position alone, with no state carried between them, and hands each one
// over to the alignment by move.
std::unique_ptr<DexHorizontalAlignment> MakeBenchHorizontalAlignment(std::int64_t count)
{
    auto alignment = std::make_unique<DexHorizontalAlignment>();
    alignment->SetName(jov_text::CJovStringW(u"CL"));
    for (std::int64_t i = 0; i < count; ++i) {
        const double x = double(i) * 25.0;
        // Element i starts at x = 25 * i and ends 25 further on: element 2, a spiral, runs from
        // (50, 1000) to (75, 1000.5).
        const DexPosition2D start(x, 1000.0), end(x + 25.0, 1000.5);
        switch (i % 3) {
        case 0: {
            auto line = std::make_unique<DexLine2D>();
            line->SetStartPoint(start);
            line->SetEndPoint(end);
            line->SetValue(DexLine2D::StartStation, x);
            line->SetValue(DexLine2D::Length, 25.0);
            line->SetValue(DexLine2D::Direction, 88.5);
            alignment->AddElement(std::move(line));
            break;
        }
        case 1: {
            auto curve = std::make_unique<DexCurve>();
            curve->SetStartPoint(start);
            curve->SetPoint(DexCurve::PointCenter, DexPosition2D(x + 12.5, 1200.0));
            curve->SetEndPoint(end);
            curve->SetValue(DexCurve::Radius, 200.0);
            curve->SetValue(DexCurve::Length, 25.0);
            alignment->AddElement(std::move(curve));
            break;
        }
        default: {
            auto spiral = std::make_unique<DexSpiral>();
            spiral->SetStartPoint(start);
            spiral->SetEndPoint(end);
            spiral->SetValue(DexSpiral::Length, 25.0);
            spiral->SetValue(DexSpiral::RadiusEnd, 200.0);
            alignment->AddElement(std::move(spiral));
            break;
        }
        }
    }
    return alignment;
}

void BM_OstrelHorizontalAlignment(benchmark::State& state)
{
    // The alignment is made once, outside the loop, so only the writing is timed.
    const auto alignment = MakeBenchHorizontalAlignment(state.range(0));
    for (auto _ : state) {
        // New ids for each pass keep the passes alike, with nothing remembered from the one
        // before. The writer holds a pointer to the generator, so it is declared first and
        // destroyed last.
        jov::ie::IdGenerator_Exporter ids;
        jov::ie::OstrelXmlElemWriter writer(jov_text::CJovStringW(u"/dev/null"), 0, &ids, nullptr);
        writer.Open();
        // Units are set after opening and before the alignment, so that they are in place when its
        // values are written.
        writer.SetLinearUnits(2);
        writer.WriteHorizontalAlignment(*alignment);
        writer.Close();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// If the time is linear, the items per second come out about the same for both sizes.
BENCHMARK(BM_OstrelHorizontalAlignment)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

} // namespace
