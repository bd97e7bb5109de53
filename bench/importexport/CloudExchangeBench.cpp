// Cost of the cloud site exchange beyond the cloud SDK's own calls: turning
// fetched haul tickets into hauls, turning region records into project
// outlines in a projected coordinate system, and re-applying the stored
// account and site on a commit that left them unchanged.

#include "SampleProject.h"

#include "domain/Material.h"
#include "geometry/CoordinateSystemManager.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/VeyraConnection.h"
#include "importexport/VeyraConnectionMock.h"
#include "importexport/Registration.h"
#include "vr2/HaulTicket.h"
#include "vr2/Region.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace hl;

namespace {

std::vector<jov::cloud::vr2::HaulTicket> MakeBenchTickets(std::int64_t count)
{
    std::vector<jov::cloud::vr2::HaulTicket> tickets(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        auto& ticket = tickets[static_cast<std::size_t>(i)];
        ticket.uuid = u"ticket-" + std::u16string(1, char16_t(u'a' + i % 26));
        ticket.wat = i;
        ticket.material = u"Crushed rock";
        ticket.material_uuid = u"0a1b2c3d-0000-4000-8000-00000000000a";
        ticket.quantity = 8.0 + i % 5;
        ticket.unit = static_cast<jov::cloud::vr2::HaulTicketUnit>(i % 6);
        ticket.load = {60.1 + i * 1e-6, 24.9, 1700000000000 + i * 1000, {}, {}};
        ticket.dump = {60.2, 25.0 + i * 1e-6, 1700000600000 + i * 1000, {}, {}};
        ticket.loadedDistance = 1200.0;
    }
    return tickets;
}

// The hauls of a fetch of range(0) tickets (target: 100,000 under 0.5 s).
void BM_HaulsOfTickets(benchmark::State& state)
{
    const auto tickets = MakeBenchTickets(state.range(0));
    for (auto _ : state) {
        std::vector<importexport::CartivoHaul> hauls;
        hauls.reserve(tickets.size());
        for (const auto& ticket : tickets) {
            hauls.push_back(importexport::MakeCartivoHaul(ticket));
        }
        benchmark::DoNotOptimize(hauls.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HaulsOfTickets)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

// range(0) regions of range(1) vertices each into project coordinates of a
// projected system (target: 10,000 of 100 under 1 s).
void BM_LocationsOfRegions(benchmark::State& state)
{
    geometry::CoordinateSystemManager::SetDataFilePath("/usr/share/proj/proj.db");
    std::vector<jov::cloud::vr2::Region> regions(static_cast<std::size_t>(state.range(0)));
    for (std::size_t r = 0; r < regions.size(); ++r) {
        regions[r].name = u"Region";
        for (std::int64_t v = 0; v < state.range(1); ++v) {
            regions[r].vertices.push_back({60.0 + r * 1e-4 + v * 1e-6, 24.0 + v * 1e-5, 0.0});
        }
    }
    for (auto _ : state) {
        std::vector<importexport::VeyraLocation> locations(regions.size());
        for (std::size_t r = 0; r < regions.size(); ++r) {
            importexport::ReadVeyraLocation(regions[r], "EPSG:3067", locations[r]);
        }
        benchmark::DoNotOptimize(locations.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_LocationsOfRegions)->Args({1000, 100})->Args({10000, 100})->Unit(benchmark::kMillisecond);

// One re-application of unchanged stored ids in a project of range(0)
// materials before the settings among its children (target: under 50 µs,
// no request).
void BM_ApplyUnchangedSettings(benchmark::State& state)
{
    domain::test::RegisterClasses();
    importexport::RegisterImportExportClasses();
    auto document = domain::test::MakeSampleDocument();
    document->Edit("bench plan", [&] {
        domain::Project& project = document->GetProject();
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            serialization::Create<domain::Material>(&project);
        }
        auto& settings = importexport::CartivoImportSettings::Get(project);
        settings.SetAccountId("id2");
        settings.SetSiteId("id3");
    });
    importexport::VeyraConnectionMock connection(document->GetProject());
    connection.Login(importexport::VeyraMockAccount::GetDefault().token);
    connection.ApplyImportSettings();
    for (auto _ : state) {
        connection.ApplyImportSettings();
    }
    if (connection.GetSite() != "id3") {
        state.SkipWithError("the stored site was not applied");
    }
}
BENCHMARK(BM_ApplyUnchangedSettings)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
