// Survey raw data of one dataset: s x 100,000 total-station sideshots under
// one station setup, s x 100,000 GNSS positions on one base station and
// s x 10,000 level sights, written as the exporter writes its observation
// session (item elements with ids) into the null device. The argument is
// the scale s, so the growth from 1 to 2 can be read off.

#include "writer/IdGenerator.h"
#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IETSRawSights.h"
#include "ieObjects/IETSRawStn.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using jov_text::CJovStringW;
using namespace jov::ie;

const CJovStringW kRawBenchNullDevice(u"/dev/null");
// Counts for scale 1. Scale 2 doubles all three, giving 200,000 shots, 200,000 positions and
// 20,000 sights.
constexpr std::int64_t kRawBenchShots = 100'000;
constexpr std::int64_t kRawBenchPositions = 100'000;
constexpr std::int64_t kRawBenchSights = 10'000;

// Owns everything the session refers to. Shots are given plain pointers to the prism and the
// station, and positions one to the base. Members are destroyed in reverse order, so the objects
// pointed to must stay declared ahead of those that point to them.
struct RawBenchDataset {
    DexPrismInfo prism;
    std::unique_ptr<DexTSRawStn> station;
    std::vector<std::unique_ptr<DexTSRawSS>> shots;
    std::unique_ptr<DexGpsBaseStation> base;
    std::vector<std::unique_ptr<DexGpsPosition>> positions;
    std::vector<std::unique_ptr<DexDLRawDataSight>> sights;
};

// Returns the dataset on the heap, which keeps the address of the embedded prism fixed after the
// shots have been given it. Moving the struct itself would leave them pointing at the old place.
std::unique_ptr<RawBenchDataset> MakeRawBenchDataset(std::int64_t scale)
{
    auto dataset = std::make_unique<RawBenchDataset>();
    dataset->prism.SetName(CJovStringW(u"360"));
    dataset->prism.SetConstant(-0.0175);

    dataset->station = std::make_unique<DexTSRawStn>(0);
    dataset->station->SetName(CJovStringW(u"STN1"));
    DexTSSurveyorInfo surveyor;
    surveyor.Name = CJovStringW(u"Surveyor");
    surveyor.Session = CJovStringW(u"S1");
    dataset->station->SetSurveyorInfo(surveyor);
    DexTSSessionPattern pattern;
    pattern.Name = CJovStringW(u"2 sets");
    dataset->station->SetSessionPattern(pattern);

    // One name serves shots, positions and sights alike, so names do not identify records here.
    const CJovStringW shotName(u"P");
    for (std::int64_t i = 0; i < scale * kRawBenchShots; ++i) {
        auto shot = std::make_unique<DexTSRawSS>(0);
        shot->SetName(shotName);
        shot->SetTargetHeight(1.5);
        // Times rise by one per record. The positions below start from the same value.
        shot->SetTime(CTime(1709278200 + i));
        DexTSRawData data(DexTSRawData::ContentSlopeDistance);
        // The first value repeats every 360 shots and the third every 100. Shot 361 gets 1.125 and
        // 86.0, while the second stays at 88.5.
        data.SetValue(0, double(i % 360) + 0.125);
        data.SetValue(1, 88.5);
        data.SetValue(2, 25.0 + double(i % 100));
        // The prism is attached before the data is handed to the shot, so the shot receives a
        // complete reading.
        data.SetPrism(&dataset->prism);
        shot->SetTSData(data);
        shot->SetCoordinates(DexPosition3D(1000.0 + double(i), 2000.0, 100.0));
        shot->SetStation(dataset->station.get());
        dataset->shots.push_back(std::move(shot));
    }

    dataset->base = std::make_unique<DexGpsBaseStation>();
    dataset->base->SetName(CJovStringW(u"BASE"));
    dataset->base->SetCoordinates(std::make_unique<DexPosition3D>(3.9e6, 0.9e6, 5.0e6));
    for (std::int64_t i = 0; i < scale * kRawBenchPositions; ++i) {
        auto position = std::make_unique<DexGpsPosition>();
        position->SetName(shotName);
        position->SetTime(CTime(1709278200 + i));
        position->SetAntennaHeight(2.0);
        position->SetBaseStation(dataset->base.get());
        // Four entries are assigned, and the same matrix is then passed to both setters. The
        // numbers are plain test input; no rotation between frames is worked out.
        DexGpsCoordCovMatrix cv;
        cv.XX = 1.5e-5;
        cv.YY = 2.25e-5;
        cv.ZZ = 4e-5;
        cv.XY = 0.0000123456;
        position->SetCV(cv);
        position->SetCVNeu(cv);
        DexGpsDop dop;
        dop.HDop = 0.8;
        dop.VDop = 1.2;
        dop.TDop = 0.9;
        position->SetDop(dop);
        // Ownership of the coordinates passes to the position, as it does for the base station
        // above.
        position->SetDXYZCoords(std::make_unique<DexPosition3D>(10.0 + double(i), 20.0, 1.5));
        position->SetTypeSolution(DexGpsPosition::SolutionPhaseDiffFixed);
        position->SetSatelliteCount(DexGpsPosition::GPS, 9);
        position->SetSatelliteCount(DexGpsPosition::Galileo, 7);
        position->SetNumberOfEpochs(5);
        dataset->positions.push_back(std::move(position));
    }

    for (std::int64_t i = 0; i < scale * kRawBenchSights; ++i) {
        // The constructor argument cycles through 0, 1 and 2, so all three variants are written in
        // nearly equal numbers.
        auto sight = std::make_unique<DexDLRawDataSight>(int(i % 3));
        sight->SetName(shotName);
        sight->SetBPName(CJovStringW(u"BM1"));
        sight->SetDistance(20.0 + double(i % 50));
        sight->SetHI(1.45);
        sight->SetElevation(100.0 + double(i) * 0.001);
        // The middle reading equals the mean of the outer two, (1.6 + 1.4) / 2 = 1.5, as
        // three-wire levelling expects.
        DexDLRawData reading(DexDLRawData::KindThreeWire);
        reading.SetValue(0, 1.6);
        reading.SetValue(1, 1.5);
        reading.SetValue(2, 1.4);
        sight->SetMeasureData(reading);
        dataset->sights.push_back(std::move(sight));
    }
    return dataset;
}

void BM_OstrelRawDataSession(benchmark::State& state)
{
    // Built once and only read inside the loop, so building it is not timed and all iterations
    // write the same input.
    const std::unique_ptr<RawBenchDataset> dataset = MakeRawBenchDataset(state.range(0));
    const CJovStringW session(u"jov:ObservationSession"), sightElement(u"jov:DLRawDataSight");
    for (auto _ : state) {
        IdGenerator_Exporter ids;
        OstrelXmlElemWriter writer(kRawBenchNullDevice, 0, &ids, nullptr);
        writer.Open();
        // US survey feet and gons: every value is converted.
        writer.SetLinearUnits(1);
        writer.SetAngleUnits(1);
        writer.WriteStartTag(session);
        // The setup is written before its shots, and the base before its positions, so each
        // precedes the records that refer to it.
        writer.WriteTsRawData(*dataset->station, false);
        for (const auto& shot : dataset->shots)
            writer.WriteTsRawData(*shot, false);
        writer.WriteGnssRawData(*dataset->base, false);
        for (const auto& position : dataset->positions)
            writer.WriteGnssRawData(*position, false);
        for (const auto& sight : dataset->sights) {
            // Sights need their element opened and closed here, whereas the other records take one
            // call each. The cast selects the interface part of the object, whose address can
            // differ from that of the whole object when a class has several bases.
            writer.WriteStartTagWithId(sightElement, static_cast<const IDexRawDataInterface*>(sight.get()),
                                       object_code::LevelRawData, false, nullptr);
            writer.WriteDlRawData(*sight);
            writer.WriteEndTag(sightElement);
        }
        writer.WriteEndTag(session);
        writer.Close();
    }
    // The station and the base are left out of the count: scale 1 gives 210,000 records and scale
    // 2 gives 420,000.
    const std::int64_t records = state.range(0) * (kRawBenchShots + kRawBenchPositions + kRawBenchSights);
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_OstrelRawDataSession)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
