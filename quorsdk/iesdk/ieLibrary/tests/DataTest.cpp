/*
 * Exercises DexData as the owner of a document's datasets, dictionaries, settings and job data,
 * through its public calls alone. Objects go in mostly as unique_ptr, and a raw pointer taken
 * beforehand then shows by identity whether lookups return that very object. Much of what is
 * checked is the outcome of a clash: depending on the collection, a second entry under a kept key
 * is handed back, left with the caller, passed over, or put in place of the first. The tests build
 * their own objects and share no fixture. Only the log outlives a test, so log checks compare
 * counts before and after.
 */
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IELocalization.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IERoadTemplate.h"
#include "ieObjects/IEStaEquation.h"
#include "ieObjects/IETSRawData.h"
#include "ieObjects/IEZelvioCalibration.h"

#include "jov_check_log.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Returns an owning pointer because AddDataset takes ownership; the result can be passed straight
// in without std::move.
std::unique_ptr<DexDataset> Dataset(const char16_t* name)
{
    return std::make_unique<DexDataset>(CJovStringW(name));
}

TEST(DataTest, ANewDocumentHasItsFixedDictionariesAndNoneOfTheOthers)
{
    DexData data;
    EXPECT_EQ(data.GetDatasetCount(), 0);
    EXPECT_EQ(data.GetRoadTemplates(), nullptr);
    // The order of the next three checks matters. FindLayers only looks and yields null, while
    // GetLayers creates the dictionary on demand, so after it the same FindLayers call is no
    // longer null. Calling GetLayers first would make the null check fail.
    EXPECT_EQ(data.FindLayers(), nullptr);
    EXPECT_EQ(data.GetLayers().GetLayerCount(), 0);
    EXPECT_NE(data.FindLayers(), nullptr);
    EXPECT_EQ(data.FindCodeLibrary(), nullptr);
    EXPECT_EQ(data.FindAlignmentParts(), nullptr);
    EXPECT_EQ(data.FindStaEquationSets(), nullptr);
    EXPECT_EQ(data.GetManagement().GetTaskCount(), 0);
    EXPECT_EQ(data.GetBlockDefinitions().GetBlockDefinitionCount(), 0);
    EXPECT_EQ(data.GetObsSessionData(), nullptr);
    EXPECT_EQ(data.GetDataset(0), nullptr);
}

TEST(DataTest, TheActiveDatasetOfAnEmptyDocumentIsOneStopgap)
{
    DexData data;
    // Asking for the active dataset of an empty document adds one, so this getter changes the
    // document: the count goes from 0 to 1. A second call returns the same pointer instead of
    // adding another.
    DexDataset* first = data.GetActiveDataset();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), CJovStringW(u"STOPGAP"));
    EXPECT_EQ(data.GetActiveDataset(), first);
    EXPECT_EQ(data.GetDatasetCount(), 1);
    EXPECT_NE(data.FindObservationInfo(first), nullptr);

    // The stopgap keeps index 0 when a real dataset arrives, which puts "second" at index 1.
    data.AddDataset(Dataset(u"second"));
    data.SetActiveDataset(1);
    EXPECT_EQ(data.GetActiveDataset()->GetName(), CJovStringW(u"second"));
    // With two datasets the valid indexes are 0 and 1. The value 2 is the first past the end, and
    // -1 and 100 lie further out; all are ignored and the earlier choice stays active.
    for (int ignored : {2, -1, 100}) {
        data.SetActiveDataset(ignored);
        EXPECT_EQ(data.GetActiveDataset()->GetName(), CJovStringW(u"second")) << ignored;
    }
    EXPECT_EQ(data.FindDataset(u"second"), data.GetDataset(1));
    // Name lookup is case-sensitive.
    EXPECT_EQ(data.FindDataset(u"Second"), nullptr);
}

TEST(DataTest, DatasetsComeWithObservationInfoAndTheGivenLocalization)
{
    DexData data;
    auto localization = boost::make_shared<DexLocalization>();
    data.AddDatasetWithInfo(Dataset(u"A"), localization);
    data.AddDataset(Dataset(u"B"));
    // A null dataset is dropped without taking an index, so the count below is 2 and not 3.
    data.AddDataset(nullptr);
    ASSERT_EQ(data.GetDatasetCount(), 2);
    // Compares shared pointers, so the dataset must refer to the same localization object and not
    // to an equal copy.
    EXPECT_EQ(data.GetDataset(0)->GetCoordinateSystem().GetLocalization(), localization);
    EXPECT_FALSE(data.GetDataset(1)->GetCoordinateSystem().GetLocalization());

    DexObservationInfo* info = data.FindObservationInfo(data.GetDataset(0));
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info, data.FindObservationInfo(data.GetDataset(1)));
    // A dataset that was never added has no observation info, and the lookup returns null instead
    // of creating one.
    DexDataset stranger;
    EXPECT_EQ(data.FindObservationInfo(&stranger), nullptr);
    auto replaced = boost::make_shared<DexObservationInfo>();
    data.SetObservationInfo(data.GetDataset(0), replaced);
    EXPECT_EQ(data.FindObservationInfo(data.GetDataset(0)), replaced.get());
}

TEST(DataTest, ThingsAreFoundInTheFirstDatasetHoldingThem)
{
    DexData data;
    data.AddDataset(Dataset(u"A"));
    data.AddDataset(Dataset(u"B"));
    auto point = std::make_unique<DexDesignPoint>();
    point->SetName(u"P1");
    // Taken before the move, since point is null once ownership has passed to the dataset.
    DexObject* held = point.get();
    data.GetDataset(1)->AddObject(std::unique_ptr<DexObject>(std::move(point)));

    DexObject* found = nullptr;
    // A type of -1 matches whatever the object's type is. The return value is the dataset holding
    // the object, here the second, and the object itself comes back through the out parameter.
    // With otCircle the same name finds nothing, because the point has another type.
    EXPECT_EQ(data.FindObject(u"P1", -1, &found), data.GetDataset(1));
    EXPECT_EQ(found, held);
    EXPECT_EQ(data.FindObject(u"P1", otCircle), nullptr);
    EXPECT_EQ(data.FindAlignment(u"P1"), nullptr);
    EXPECT_EQ(data.FindRegionDataset(u"P1"), nullptr);
}

TEST(DataTest, UnitsFollowTheJobWhileTheSettingsLeaveThemUnset)
{
    DexData data;
    // The three values differ from the job defaults of 27, 6 and 27, so a getter that ignored the
    // job would be caught.
    data.GetJobInfo().DistanceUnits = 3;
    data.GetJobInfo().AngleUnits = 1;
    data.GetJobInfo().VolumeUnits = 5;
    EXPECT_EQ(data.GetDistanceUnits(), 3);
    EXPECT_EQ(data.GetAngleUnits(), 1);
    EXPECT_EQ(data.GetVolumeUnits(), 5);

    DexSettings settings;
    // Zero is a real override, not a mark for "unset"; the unset marks are the defaults 27 and 6.
    // A test for non-zero in the getter would wrongly fall back to the job's 3 here.
    settings.DistanceUnitsOverride = 0;
    settings.AngleUnitsOverride = 2;
    settings.VolumeUnitsOverride = 9;
    DexData overridden(settings);
    // The job values are copied in so that both sources are set and the settings must win:
    // distance gives 0 over 3, angle 2 over 1, volume 9 over 5.
    overridden.CopyJobInfo(data.GetJobInfo());
    EXPECT_EQ(overridden.GetDistanceUnits(), 0);
    EXPECT_EQ(overridden.GetAngleUnits(), 2);
    EXPECT_EQ(overridden.GetVolumeUnits(), 9);
}

TEST(DataTest, DefaultsOfSettingsAndJob)
{
    DexSettings settings;
    // These defaults carry meaning: while an override holds 27 (distance, volume) or 6 (angle),
    // the document's unit getters answer from the job.
    EXPECT_EQ(settings.DistanceUnitsOverride, 27);
    EXPECT_EQ(settings.AngleUnitsOverride, 6);
    EXPECT_EQ(settings.VolumeUnitsOverride, 27);
    EXPECT_EQ(settings.CustomSymbolSize, 1.0);
    EXPECT_EQ(settings.ProposedScale, 1.0);
    EXPECT_FALSE(settings.ExplodeBlockInserts);
    EXPECT_EQ(settings.GetProgressReceiver(), nullptr);
    DexJobInfo job;
    EXPECT_EQ(job.DistanceUnits, 27);
    EXPECT_EQ(job.AngleUnits, 6);
    EXPECT_EQ(job.PressureUnits, 2);
    EXPECT_EQ(job.TemperatureUnits, 4);
    EXPECT_EQ(job.VolumeUnits, 27);
    EXPECT_EQ(job.DisplayCoordSystem.GetDisplayType(), 3);
    EXPECT_EQ(CJovStringW(job.DisplayCoordSystem.GetPlaneOrderText()), CJovStringW(u"NEH"));
    EXPECT_EQ(CJovStringW(DexDisplayCoordSystem(3, 1).GetPlaneOrderText()), CJovStringW(u"ENH"));
}

// Smallest receiver that can be cloned. Clone goes through the copy constructor, so a clone starts
// with the m_last of its source and then changes on its own.
class CountingReceiver : public IDexProgressReceiver {
public:
    std::unique_ptr<IDexProgressReceiver> Clone() const override { return std::make_unique<CountingReceiver>(*this); }
    void Progress(int, std::int64_t value, std::int64_t) override { m_last = value; }
    std::int64_t m_last = -1;
};

TEST(DataTest, SettingsCopiesCloneTheProgressReceiver)
{
    DexSettings settings;
    settings.SetProgressReceiver(std::make_unique<CountingReceiver>());
    settings.StakeReportTitle = u"Stakes";
    DexData data(settings);
    ASSERT_NE(data.GetSettings().GetProgressReceiver(), nullptr);
    // Settings own their receiver, so copying them into the document must make a second object; a
    // shared pointer value would leave two owners of one receiver.
    EXPECT_NE(data.GetSettings().GetProgressReceiver(), settings.GetProgressReceiver());
    EXPECT_EQ(data.GetSettings().StakeReportTitle, CJovStringW(u"Stakes"));
    DexSettings cleared(settings);
    // Resets a copy, so the receiver and title it inherited from settings have to be cleared and
    // not merely left at their initial state.
    cleared.SetDefaults();
    EXPECT_EQ(cleared.GetProgressReceiver(), nullptr);
    EXPECT_TRUE(cleared.StakeReportTitle.IsEmpty());
}

TEST(DataTest, ACodeIsEnteredOnceAndASecondEntryIsHandedBack)
{
    DexData data;
    // Null means the entry was taken. A refused entry comes back to the caller as the same object,
    // so nothing is lost on a duplicate.
    EXPECT_EQ(data.AddCodeDescription(std::make_unique<DexCodeDescription>(CJovStringW(u"TREE"))), nullptr);
    auto second = std::make_unique<DexCodeDescription>(CJovStringW(u"TREE"));
    DexCodeDescription* raw = second.get();
    auto back = data.AddCodeDescription(std::move(second));
    EXPECT_EQ(back.get(), raw);
    EXPECT_EQ(data.GetCodeLibrary().GetEntryCount(), 1);
    EXPECT_NE(data.GetCodeLibrary().FindEntry(u"TREE"), raw);
    // Null input also returns null, so a null result alone does not prove that something was
    // stored.
    EXPECT_EQ(data.AddCodeDescription(nullptr), nullptr);
}

TEST(DataTest, RoadTemplatesAreKeptByIdTakenFromTheNameWhenMissing)
{
    DexData data;
    auto first = std::make_unique<DexRoadTemplate>();
    // No id is set, so the template is filed under its name. The next one carries that text as its
    // id and therefore clashes, although it has no name.
    first->SetName(u"Two lanes");
    EXPECT_EQ(data.AddRoadTemplate(std::move(first)), nullptr);
    ASSERT_NE(data.GetRoadTemplates(), nullptr);
    ASSERT_NE(data.GetRoadTemplates()->FindEntry(u"Two lanes"), nullptr);
    auto same = std::make_unique<DexRoadTemplate>();
    same->SetId(u"Two lanes");
    EXPECT_NE(data.AddRoadTemplate(std::move(same)), nullptr);
    EXPECT_EQ(data.GetRoadTemplates()->GetCount(), 1);
}

TEST(DataTest, AlignmentPartsAndEquationSetsAreUniqueByName)
{
    DexData data;
    auto part = std::make_unique<DexHorizontalAlignment>();
    part->SetName(u"H1");
    EXPECT_EQ(data.AddAlignmentPart(std::move(part)), nullptr);
    auto twin = std::make_unique<DexHorizontalAlignment>();
    twin->SetName(u"H1");
    EXPECT_NE(data.AddAlignmentPart(std::move(twin)), nullptr);
    // Names are unique per kind only: a vertical part may share "H1" with the horizontal one,
    // giving one part of each kind.
    auto vertical = std::make_unique<DexVerticalAlignment>();
    vertical->SetName(u"H1");
    EXPECT_EQ(data.AddAlignmentPart(std::move(vertical)), nullptr);
    EXPECT_EQ(data.GetAlignmentParts().GetPartCount(IDexAlignmentPart::KindHorizontal), 1);
    EXPECT_EQ(data.GetAlignmentParts().GetPartCount(IDexAlignmentPart::KindVertical), 1);

    DexStaEquation equation;
    equation.SetValue(DexStaEquation::Internal, 100);
    equation.SetValue(DexStaEquation::Ahead, 1000);
    auto set = std::make_unique<DexStaEquationSet>();
    set->SetName(u"E");
    set->AddEquation(&equation);
    // The pointer is passed by reference and success is reported as a bool. On refusal the set
    // stays with the caller, which is why again is still non-null below.
    EXPECT_TRUE(data.AddStaEquationSet(set));
    auto again = std::make_unique<DexStaEquationSet>();
    again->SetName(u"E");
    again->AddEquation(&equation);
    EXPECT_FALSE(data.AddStaEquationSet(again));
    EXPECT_TRUE(again);
    EXPECT_EQ(data.GetStaEquationSets().GetCount(), 1);
}

TEST(DataTest, EquipmentUnderAKeptKeyStaysTheFirst)
{
    DexData data;
    auto first = std::make_unique<DexGnssRawDataEquipment>();
    DexRawDataEquipment* kept = first.get();
    EXPECT_EQ(data.AddRawDataEquipment(2, std::move(first)), kept);
    // The key alone decides, even when the newcomer is of another class. The return value is the
    // equipment kept under the key, so callers must go on with that pointer and not with the one
    // they offered.
    EXPECT_EQ(data.AddRawDataEquipment(2, std::make_unique<DexControllerRawDataEquipment>()), kept);
    data.AddRawDataEquipment(1, std::make_unique<DexControllerRawDataEquipment>());
    EXPECT_EQ(data.FindRawDataEquipment(2), kept);
    EXPECT_EQ(data.FindRawDataEquipment(3), nullptr);
    std::vector<int> keys;
    // Key 2 was added before key 1, yet iteration runs in ascending key order.
    for (auto it = data.EquipmentBegin(); it != data.EquipmentEnd(); ++it)
        keys.push_back(it->first);
    EXPECT_EQ(keys, (std::vector<int>{1, 2}));
}

TEST(DataTest, ALevellingRunOfAKeptNameReplacesItWhileTheOldOneLivesOn)
{
    DexData data;
    auto first = std::make_unique<DexDLRun>();
    first->SetName(u"Run 1");
    first->SetNotes(u"old");
    // Kept to read the notes after the replacement, which works only if the document keeps the
    // replaced run alive.
    DexDLRun* old = first.get();
    data.AddDlRun(std::move(first));
    auto second = std::make_unique<DexDLRun>();
    second->SetName(u"Run 1");
    DexDLRun* replacement = second.get();
    // The baseline is taken just before the clash. Replacing a run logs one line and adding null
    // logs none, hence the rise of exactly one. A negative baseline skips the comparison.
    const int before = CountLogLines("IEData:831");
    data.AddDlRun(std::move(second));
    data.AddDlRun(nullptr);
    if (before >= 0)
        EXPECT_EQ(CountLogLines("IEData:831"), before + 1);
    EXPECT_EQ(data.FindDlRun(u"Run 1"), replacement);
    EXPECT_EQ(std::distance(data.DlRunsBegin(), data.DlRunsEnd()), 1);
    // Sights read before may still point at the replaced run.
    EXPECT_EQ(old->GetNotes(), CJovStringW(u"old"));
}

TEST(DataTest, PrismsAreFoundOrAddedOnce)
{
    DexData data;
    DexPrismInfo prism;
    prism.SetName(u"Round");
    prism.SetConstant(-0.0344);
    EXPECT_EQ(data.FindPrismInfo(prism), nullptr);
    DexPrismInfo* stored = data.FindOrAddPrismInfo(prism);
    // The document stores its own copy, so the local prism can be changed or go away without
    // touching it.
    EXPECT_NE(stored, &prism);
    EXPECT_EQ(data.FindOrAddPrismInfo(prism), stored);
    DexPrismInfo other = prism;
    // The name stays "Round" and only the constant differs, which is enough for a separate entry:
    // matching does not go by name alone.
    other.SetConstant(0);
    EXPECT_NE(data.FindOrAddPrismInfo(other), stored);
    EXPECT_EQ(data.FindOrAddPrismInfo(prism), stored);
    EXPECT_EQ(data.GetPrismInfoCount(), 2);
    data.AddPrismInfo(nullptr);
    // AddPrismInfo does not look for an equal entry, unlike FindOrAddPrismInfo. The clone equals
    // the first prism and still raises the count from 2 to 3, leaving index 3 just past the end.
    data.AddPrismInfo(prism.Clone());
    EXPECT_EQ(data.GetPrismInfoCount(), 3);
    EXPECT_EQ(data.GetPrismInfo(3), nullptr);
}

TEST(DataTest, AntennasAreFoundByModelAndSerialNumber)
{
    DexData data;
    auto antenna = std::make_unique<DexGpsAntennaSettings>();
    antenna->SetModel(u"M");
    antenna->SetSerialNumber(u"42");
    DexGpsAntennaSettings* held = antenna.get();
    data.AddGpsAntennaSettings(std::move(antenna));
    data.AddGpsAntennaSettings(nullptr);
    EXPECT_EQ(data.GetGpsAntennaSettingsCount(), 1);
    EXPECT_EQ(data.FindGpsAntennaSettings(u"M", u"42"), held);
    // Model and serial number must both match; the right model with another serial number finds
    // nothing.
    EXPECT_EQ(data.FindGpsAntennaSettings(u"M", u"43"), nullptr);
    EXPECT_EQ(data.GetGpsAntennaSettings(1), nullptr);
}

TEST(DataTest, OutputFilesAreListedOnceAndLaserRecordsReportBadIndexes)
{
    DexData data;
    data.AddOutputFile(u"/tmp/a.xml");
    data.AddOutputFile(u"/tmp/b.xml");
    data.AddOutputFile(u"/tmp/a.xml");
    EXPECT_EQ(data.GetOutputFiles().size(), 2u);

    data.AddZelvioCalibration(boost::make_shared<DexZelvioCalibration>(false));
    EXPECT_TRUE(data.GetZelvioCalibration(0));
    // One text is counted for all three getters below. Each bad index (1 with one calibration
    // held, 0 in an empty list, and -1) returns an empty result and logs one line, so the total
    // rises by three.
    const int before = CountLogLines("IEData:13");
    EXPECT_FALSE(data.GetZelvioCalibration(1));
    EXPECT_FALSE(data.GetTransmitterData(0));
    EXPECT_FALSE(data.GetTransmitterInfo(-1));
    if (before >= 0)
        EXPECT_EQ(CountLogLines("IEData:13"), before + 3);
}

TEST(DataTest, ExportPreparationRunsOverEveryDataset)
{
    DexData data;
    for (const char16_t* name : {u"A", u"B"}) {
        auto dataset = Dataset(name);
        auto line = std::make_unique<DexPolyLine>(false);
        DexStation station(DexStation::DefaultPointFlags, 4);
        for (int i = 0; i < 4; ++i) {
            station.Set(i, 0, 0);
            // Only the second of the four vertices, at i = 1, gets the flag. Each dataset starts
            // with this single line and must hold two objects after the passes below.
            line->AddVertex(station, i == 1);
        }
        dataset->AddObject(std::unique_ptr<DexObject>(std::move(line)));
        data.AddDataset(std::move(dataset));
    }
    data.PrepareAlignmentParts();
    data.FinalizeAlignmentParts();
    data.SplitDatasetLines();
    data.ForEachDatasetUpdate(true);
    // Both datasets are checked, so a pass that stopped after the first or handled only the active
    // one would fail. After the passes the datasets no longer accept objects, so anything to be
    // exported has to be added before them.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(data.GetDataset(i)->GetObjectCount(), 2) << i;
        EXPECT_FALSE(data.GetDataset(i)->AcceptsObjects()) << i;
    }
}

} // namespace
