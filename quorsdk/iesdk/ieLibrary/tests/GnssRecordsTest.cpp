/*
 * Exercises GNSS positions, base stations, offsets and localization points as values that are
 * filled, copied and cloned. Much of it turns on the second argument of CopyFrom: with null,
 * references to equipment, antenna settings and linked records are shared as plain pointers, while
 * with a cloner they are mapped into the target document. Parts a record owns, such as its plane
 * station or measurement, are duplicated either way. What happens to a part the source lacks
 * differs from part to part, and the tests fix this case by case.
 */
#include "ieObjects/IEData.h"
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IEGpsOffset.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IELocalization.h"

#include "TestCloner.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Returns a unique_ptr because the coordinate setters take ownership of what they are given.
std::unique_ptr<DexPosition3D> Position(double x, double y, double z)
{
    return std::make_unique<DexPosition3D>(x, y, z);
}

TEST(GnssRecordsTest, NewPositionDefaults)
{
    DexGpsPosition position;
    EXPECT_EQ(position.GetRawDataKind(), IDexRawDataInterface::KindGnss);
    EXPECT_EQ(position.GetGpsRecordKind(), IDexGpsRawDataInterface::KindPosition);
    EXPECT_EQ(position.GetObjectType(), otGnssPoint);
    EXPECT_TRUE(position.IsPointObject());
    // Satellite counts and the observation duration start at -1, which keeps "not recorded" apart
    // from a real count of zero. The number of epochs starts at 0 instead.
    for (int system = 0; system < DexGpsPosition::SystemCount; ++system)
        EXPECT_EQ(position.GetSatelliteCount(system), -1) << system;
    EXPECT_EQ(position.GetObservationDuration(), -1);
    EXPECT_EQ(position.GetNumberOfEpochs(), 0);
    EXPECT_EQ(position.GetTypeSolution(), 0);
    EXPECT_FALSE(position.HasTilt());
    EXPECT_EQ(position.GetCV().XX, 0);
    EXPECT_EQ(position.GetDop().HDop, 0);
    // Coordinates, ephemeris and plane station are optional and null until set, so readers have to
    // test the pointer first.
    EXPECT_EQ(position.GetXYZCoords(), nullptr);
    EXPECT_EQ(position.GetWACCoords(), nullptr);
    EXPECT_EQ(position.GetDXYZCoords(), nullptr);
    EXPECT_EQ(position.GetEphemeris(), nullptr);
    EXPECT_EQ(position.GetPlaneStation(), nullptr);
    EXPECT_EQ(position.GetAntennaHeight(), 0);
    EXPECT_EQ(position.GetKind(), 4);
    EXPECT_EQ(position.GetState(), IDexStateInterface::StateExisting);

    // A position reported as total-station data says so.
    position.SetTypeRawData(0);
    // The raw data kind is a value of the record, not fixed by its class: the same object reported
    // KindGnss above.
    EXPECT_EQ(position.GetRawDataKind(), IDexRawDataInterface::KindTotalStation);

    DexGpsBaseStation base;
    EXPECT_EQ(base.GetRawDataKind(), IDexRawDataInterface::KindGnss);
    EXPECT_EQ(base.GetGpsRecordKind(), IDexGpsRawDataInterface::KindBaseStation);
    EXPECT_EQ(base.GetVirtualStationId(), 0);
    EXPECT_EQ(base.GetNtripMountpointInfo(), nullptr);
    EXPECT_EQ(base.GetCoordinates(), nullptr);
}

TEST(GnssRecordsTest, SetTimeClearsTheQualifierAndTheTimeRecordKeepsIt)
{
    DexGpsPosition position;
    // The qualifier belongs to one particular time. SetTimeRecord stores both together, whereas
    // SetTime replaces the time and resets the qualifier to 0, so 7 does not stay attached to
    // CTime(200).
    position.SetTimeRecord({CTime(100), 7});
    EXPECT_EQ(position.GetTimeRecord().TimeQualifier, 7);
    position.SetTime(CTime(200));
    EXPECT_EQ(position.GetTimeRecord().TimeQualifier, 0);
    EXPECT_EQ(position.GetTime(), CTime(200));

    // The job history's time is the record's time.
    DexJobHistoryInterface& history = position;
    position.SetTimeRecord({CTime(300), 9});
    history.SetTime(CTime(400));
    EXPECT_EQ(position.GetTimeRecord().Time, CTime(400));
    EXPECT_EQ(position.GetTimeRecord().TimeQualifier, 0);
    // The cast picks the interface the time is read through. A second stored time behind one of
    // the bases would show up here as 300 instead of 400.
    EXPECT_EQ(static_cast<IDexRawDataInterface&>(position).GetTime(), CTime(400));
}

TEST(GnssRecordsTest, OneNameThroughEveryInterface)
{
    DexGpsPosition position;
    // The record has several bases with a name of their own, and the station inside it has one
    // too. Setting it through either base must reach the others, or callers would see different
    // names depending on the pointer they hold.
    static_cast<IDexRawDataInterface&>(position).SetName(u"G1");
    EXPECT_EQ(static_cast<DexObject&>(position).GetName(), CJovStringW(u"G1"));
    EXPECT_EQ(position.GetStation().GetName(), CJovStringW(u"G1"));
    static_cast<DexObject&>(position).SetName(u"G2");
    EXPECT_EQ(static_cast<IDexRawDataInterface&>(position).GetName(), CJovStringW(u"G2"));
}

TEST(GnssRecordsTest, SetTiltOfZerosStillMarksTheTilt)
{
    DexGpsPosition position;
    // The flag is set by the call itself, not worked out from the values, so a measured tilt of
    // zero stays distinct from no tilt at all.
    position.SetTilt(DexGpsTilt());
    EXPECT_TRUE(position.HasTilt());
    DexGpsTilt tilt;
    tilt.Heading = 12;
    tilt.Magnitude = 0.5;
    position.SetTilt(tilt);
    EXPECT_EQ(position.GetTilt().Heading, 12);
    EXPECT_EQ(position.GetTilt().Magnitude, 0.5);
}

// Gives a position values that differ from the defaults, so that a field forgotten by CopyFrom
// shows up as a default in the copy. Equipment, antenna settings, base station and the WAC and
// DXYZ coordinates are left unset, as are the satellite counts other than Galileo.
void Fill(DexGpsPosition& position)
{
    position.SetName(u"P");
    position.SetId(u"id");
    position.GetStation().Set(1, 2, 3);
    position.SetTimeRecord({CTime(50), 3});
    position.SetAntennaHeight(1.8);
    position.SetDepth(0.2);
    position.SetPlaneStation(std::make_unique<DexStation>(2, 5));
    // Only XX and YZ are set, and the same matrix goes into both covariance slots.
    DexGpsCoordCovMatrix cv;
    cv.XX = 0.1;
    cv.YZ = 0.6;
    position.SetCV(cv);
    position.SetCVNeu(cv);
    DexGpsDop dop;
    dop.VDop = 1.5;
    position.SetDop(dop);
    DexGpsTilt tilt;
    tilt.TiltX = 2;
    position.SetTilt(tilt);
    position.SetTypeSolution(4);
    position.SetSatelliteCount(DexGpsPosition::Galileo, 9);
    position.SetObservationDuration(30);
    position.SetNumberOfEpochs(5);
    position.SetRTKReset(true);
    position.SetIsPPVector(true);
    position.SetXYZCoords(Position(10, 20, 30));
    auto ephemeris = std::make_unique<DexEphemeris>();
    ephemeris->Value = 4;
    position.SetEphemeris(std::move(ephemeris));
}

TEST(GnssRecordsTest, PositionCopyTakesEveryValue)
{
    DexGpsPosition source;
    Fill(source);
    DexGpsPosition copy;
    // The null cloner selects the plain copy, in which owned parts are duplicated.
    copy.CopyFrom(source, nullptr);
    EXPECT_EQ(copy.GetName(), CJovStringW(u"P"));
    EXPECT_EQ(copy.GetId(), CJovStringW(u"id"));
    EXPECT_EQ(copy.GetStation().Z, 3);
    EXPECT_EQ(copy.GetTimeRecord().TimeQualifier, 3);
    EXPECT_EQ(copy.GetAntennaHeight(), 1.8);
    EXPECT_EQ(copy.GetDepth(), 0.2);
    ASSERT_NE(copy.GetPlaneStation(), nullptr);
    // Equal pointers would mean two records owning one station, so the copy needs an object of its
    // own.
    EXPECT_NE(copy.GetPlaneStation(), source.GetPlaneStation());
    EXPECT_EQ(copy.GetCV().YZ, 0.6);
    EXPECT_EQ(copy.GetCVNeu().XX, 0.1);
    EXPECT_EQ(copy.GetDop().VDop, 1.5);
    EXPECT_EQ(copy.GetTilt().TiltX, 2);
    EXPECT_TRUE(copy.HasTilt());
    EXPECT_EQ(copy.GetTypeSolution(), 4);
    EXPECT_EQ(copy.GetSatelliteCount(DexGpsPosition::Galileo), 9);
    // Counts are copied per system: Galileo arrives as 9, and GPS keeps the source's -1.
    EXPECT_EQ(copy.GetSatelliteCount(DexGpsPosition::GPS), -1);
    EXPECT_EQ(copy.GetObservationDuration(), 30);
    EXPECT_EQ(copy.GetNumberOfEpochs(), 5);
    EXPECT_TRUE(copy.IsRTKReset());
    EXPECT_TRUE(copy.IsPPVector());
    // Asserted before the values are read, since a missing copy would otherwise be dereferenced as
    // null.
    ASSERT_NE(copy.GetXYZCoords(), nullptr);
    EXPECT_EQ(copy.GetXYZCoords()->Y, 20);
    ASSERT_NE(copy.GetEphemeris(), nullptr);
    EXPECT_EQ(copy.GetEphemeris()->Value, 4);

    // The clone is a position too.
    auto clone = source.Clone();
    ASSERT_TRUE(clone);
    // Clone returns a base type, so the cast checks that the object really is a position and not a
    // sliced or more general record.
    auto* position = dynamic_cast<DexGpsPosition*>(clone.get());
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->GetTypeSolution(), 4);
}

TEST(GnssRecordsTest, PositionCopyKeepsOptionalPartsTheSourceLacks)
{
    DexGpsPosition target;
    Fill(target);
    DexGpsPosition bare;
    // The bare source carries only defaults. Plain values overwrite the target, so the solution
    // type falls from 4 to 0, while coordinates and ephemeris are replaced only when the source
    // has them.
    target.CopyFrom(bare, nullptr);
    ASSERT_NE(target.GetXYZCoords(), nullptr);
    EXPECT_EQ(target.GetXYZCoords()->X, 10);
    EXPECT_NE(target.GetEphemeris(), nullptr);
    // ...but the plane station follows the source, also when it has none.
    EXPECT_EQ(target.GetPlaneStation(), nullptr);
    EXPECT_FALSE(target.HasTilt());
    EXPECT_EQ(target.GetTypeSolution(), 0);
}

TEST(GnssRecordsTest, ReferencesAreSharedWithoutClonerAndMappedWithOne)
{
    // These addresses belong to no object and serve only as identities to compare. The copy
    // without a cloner may therefore pass the pointers on but must never dereference them.
    auto* equipment = reinterpret_cast<DexRawDataEquipment*>(0x40);
    auto* antenna = reinterpret_cast<DexGpsAntennaSettings*>(0x50);
    DexGpsBaseStation baseRecord;
    DexGpsPosition source;
    source.SetFirstEquipment(equipment);
    source.SetAntennaSettings(antenna);
    source.SetBaseStation(&baseRecord);

    DexGpsPosition shared;
    shared.CopyFrom(source, nullptr);
    EXPECT_EQ(shared.GetFirstEquipment(), equipment);
    EXPECT_EQ(shared.GetSecondEquipment(), nullptr);
    EXPECT_EQ(shared.GetAntennaSettings(), antenna);
    EXPECT_EQ(shared.GetBaseStation(), &baseRecord);

    // With a cloner the equipment goes over under the key the source
    // document keeps it by, the antenna settings are copied into the
    // target, and a null reference of the source leaves the target's alone.
    test::TestCloner cloner;
    // The source document owns the equipment and files it under key 7; the returned pointer is
    // only borrowed. The key is what lets the cloner find or create the counterpart in the target
    // document.
    DexRawDataEquipment* kept =
        cloner.Source().AddRawDataEquipment(7, std::make_unique<DexGnssRawDataEquipment>());
    // A real object is needed this time, because the cloner reads the settings to copy them.
    DexGpsAntennaSettings realAntenna;
    DexGpsPosition mapped;
    mapped.SetFirstEquipment(kept);
    mapped.SetAntennaSettings(&realAntenna);
    mapped.SetBaseStation(&baseRecord);
    DexGpsPosition target;
    // Another stand-alone address, set on the target only. The mapped source has no second
    // equipment, so this one must come through the copy untouched.
    auto* ownEquipment = reinterpret_cast<DexRawDataEquipment*>(0x60);
    target.SetSecondEquipment(ownEquipment);
    target.CopyFrom(mapped, &cloner.Get());
    ASSERT_NE(cloner.Target().FindRawDataEquipment(7), nullptr);
    EXPECT_EQ(target.GetFirstEquipment(), cloner.Target().FindRawDataEquipment(7));
    // Handing over the source's own pointer would tie the target to equipment owned by another
    // document.
    EXPECT_NE(target.GetFirstEquipment(), kept);
    // The target document gains one settings object, and the position must refer to that one
    // rather than to realAntenna.
    ASSERT_EQ(cloner.Target().GetGpsAntennaSettingsCount(), 1);
    EXPECT_EQ(target.GetAntennaSettings(), cloner.Target().GetGpsAntennaSettings(0));
    EXPECT_EQ(target.GetSecondEquipment(), ownEquipment);
    // The base station pointer of the source must not leak into the target when a cloner is used.
    EXPECT_NE(target.GetBaseStation(), &baseRecord);
}

TEST(GnssRecordsTest, BaseStationCopy)
{
    DexGpsBaseStation source;
    source.SetName(u"B");
    source.SetStationIds(3, 4);
    source.SetCoordinates(Position(1, 2, 3));
    source.SetNtripMountpointInfo(u"host", 2101, u"MOUNT");
    DexGpsPosition linked;
    // Linked records are held by address and not owned: this one lives on the stack and has to
    // outlive the base stations that refer to it.
    source.AddLinkedRawData(&linked);

    DexGpsBaseStation copy;
    // The copy gets a mount point of its own first. That way the check below can tell "left alone"
    // from "overwritten with host and 2101" or "reset to null".
    copy.SetNtripMountpointInfo(u"own", 1, u"OWN");
    copy.CopyFrom(source, nullptr);
    EXPECT_EQ(copy.GetName(), CJovStringW(u"B"));
    EXPECT_EQ(copy.GetVirtualStationId(), 3);
    EXPECT_EQ(copy.GetPhysicalStationId(), 4);
    ASSERT_NE(copy.GetCoordinates(), nullptr);
    EXPECT_EQ(copy.GetCoordinates()->Z, 3);
    ASSERT_EQ(copy.GetLinkedRawDataCount(), 1);
    // Without a cloner the link is the very same pointer as in the source. The index after the
    // last link gives null.
    EXPECT_EQ(copy.GetLinkedRawData(0), &linked);
    EXPECT_EQ(copy.GetLinkedRawData(1), nullptr);
    // The mount point is not copied.
    EXPECT_EQ(copy.GetNtripMountpointInfo()->Name, CJovStringW(u"OWN"));
    EXPECT_EQ(copy.GetNtripMountpointInfo()->Port, 1);

    // Through a cloner the linked records are appended, those it cannot
    // copy left out.
    DexGpsBaseStation target;
    DexGpsPosition own;
    target.AddLinkedRawData(&own);
    test::TestCloner cloner;
    // The source's link cannot be copied by this cloner, so nothing is appended and the count
    // stays at 1. It also shows that the target's own link is not cleared by the copy.
    target.CopyFrom(source, &cloner.Get());
    EXPECT_EQ(target.GetLinkedRawDataCount(), 1);
    EXPECT_EQ(target.GetLinkedRawData(0), &own);
}

TEST(GnssRecordsTest, EmptyRecordsByKind)
{
    const DexGpsPosition position;
    const DexGpsBaseStation base;
    const DexAzimuthDistanceGpsOffset azimuth;
    const DexPtlGpsOffset ptl;
    const DexTwoDistGpsOffset twoDist;
    // All five are passed through the common interface, so the factories have to work out the
    // concrete class from the record itself.
    const IDexGpsRawDataInterface* models[] = {&position, &base, &azimuth, &ptl, &twoDist};
    for (const auto* model : models) {
        auto record = CreateEmptyGpsRawData(*model);
        ASSERT_TRUE(record);
        // typeid on a dereferenced polymorphic pointer gives the dynamic type, so a record of a
        // related class would not pass.
        EXPECT_EQ(typeid(*record), typeid(*model));
        auto object = CreateEmptyObject(*model);
        ASSERT_TRUE(object);
        EXPECT_EQ(typeid(*object), typeid(*model));
    }

    // An offset whose kind, 7, lies outside the known 0 to 2. The factory must return an empty
    // pointer instead of falling back to some other offset class. The member m_empty exists so
    // that GetReferencePoint has something lasting to return by reference.
    struct OddOffset : DexGpsOffset {
        int GetOffsetKind() const override { return 7; }
        void SetReferencePoint(const CJovStringW&) override {}
        const CJovStringW& GetReferencePoint() const override { return m_empty; }
        CJovStringW m_empty;
    } odd;
    EXPECT_FALSE(CreateEmptyGpsRawData(odd));
}

TEST(GnssRecordsTest, SolutionTypeTexts)
{
    EXPECT_EQ(GetSolutionTypeText(4), CJovStringW(u"phase_diff_fixed"));
    EXPECT_EQ(GetSolutionTypeText(132), CJovStringW(u"phase_diff_fixed_zelvio"));
    // A code without a text gives an empty string, so the result can be used without a separate
    // check.
    EXPECT_TRUE(GetSolutionTypeText(5).IsEmpty());
}

TEST(GnssOffsetTest, NewOffsetsAreEmpty)
{
    DexAzimuthDistanceGpsOffset azimuth;
    DexPtlGpsOffset ptl;
    DexTwoDistGpsOffset twoDist;
    // The order matters: the loop index is also the expected offset kind, 0 for azimuth and
    // distance, 1 for ptl and 2 for two distances.
    const DexGpsOffset* offsets[] = {&azimuth, &ptl, &twoDist};
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(offsets[kind]->GetOffsetKind(), kind);
        EXPECT_EQ(offsets[kind]->GetGpsRecordKind(), IDexGpsRawDataInterface::KindOffset);
        EXPECT_EQ(offsets[kind]->GetRawDataKind(), IDexRawDataInterface::KindGnss);
        EXPECT_TRUE(offsets[kind]->GetReferencePoint().IsEmpty());
        EXPECT_EQ(offsets[kind]->GetTSData(), nullptr);
    }
    EXPECT_TRUE(ptl.GetReferencePoint2().IsEmpty());
    EXPECT_TRUE(twoDist.GetReferencePoint2().IsEmpty());
    EXPECT_FALSE(twoDist.GetIsRight());
}

TEST(GnssOffsetTest, SetTSDataAssignsIntoTheOneMeasurement)
{
    DexTwoDistGpsOffset offset;
    DexTSRawData first(DexTSRawData::ContentSlopeDistance);
    first.SetValue(0, 12);
    offset.SetTSData(first);
    // The offset keeps its own measurement, created by the first call, so the local variable may
    // go away afterwards.
    DexTSRawData* held = offset.GetTSData();
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &first);

    DexTSRawData second(DexTSRawData::ContentAngles);
    second.SetValue(0, 34);
    offset.SetTSData(second);
    // The second call writes into the existing object, so a pointer obtained earlier stays valid
    // and now reads 34 instead of 12. The content type changes along with the values.
    EXPECT_EQ(offset.GetTSData(), held);
    EXPECT_EQ(held->GetValue(0), 34);
    EXPECT_EQ(held->GetContentType(), DexTSRawData::ContentAngles);
}

TEST(GnssOffsetTest, CopyTakesReferencePointsAndTheMeasurement)
{
    DexTwoDistGpsOffset source;
    source.SetReferencePoint(u"R1");
    source.SetReferencePoint2(u"R2");
    source.SetIsRight(true);
    DexTSRawData data(DexTSRawData::ContentHorizDistance);
    data.SetValue(1, 5);
    source.SetTSData(data);

    auto clone = source.Clone();
    // The pointer is only borrowed from clone, which must stay alive until the last use of copy at
    // the end of the bare-source checks.
    auto* copy = dynamic_cast<DexTwoDistGpsOffset*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetReferencePoint(), CJovStringW(u"R1"));
    EXPECT_EQ(copy->GetReferencePoint2(), CJovStringW(u"R2"));
    EXPECT_TRUE(copy->GetIsRight());
    ASSERT_NE(copy->GetTSData(), nullptr);
    // Sharing the measurement would let a later SetTSData on one offset change the other.
    EXPECT_NE(copy->GetTSData(), source.GetTSData());
    EXPECT_EQ(copy->GetTSData()->GetValue(1), 5);

    // With a cloner the measurement is the cloner's copy.
    test::TestCloner cloner;
    DexTwoDistGpsOffset target;
    target.CopyFrom(source, &cloner.Get());
    ASSERT_NE(target.GetTSData(), nullptr);
    EXPECT_EQ(target.GetTSData()->GetValue(1), 5);

    // A source without a measurement leaves none.
    DexTwoDistGpsOffset bare;
    // Unlike the coordinates of a position, the measurement follows the source even when it is
    // absent. Both targets held one before, and both the cloner path and the plain path have to
    // drop it.
    target.CopyFrom(bare, &cloner.Get());
    EXPECT_EQ(target.GetTSData(), nullptr);
    copy->CopyFrom(bare, nullptr);
    EXPECT_EQ(copy->GetTSData(), nullptr);

    DexPtlGpsOffset ptl;
    ptl.SetReferencePoint(u"A");
    ptl.SetReferencePoint2(u"B");
    auto ptlClone = ptl.Clone();
    // A cast to a reference throws std::bad_cast on a wrong type, so a clone of another class
    // fails the test without a null check.
    EXPECT_EQ(dynamic_cast<DexPtlGpsOffset&>(*ptlClone).GetReferencePoint2(), CJovStringW(u"B"));
    DexAzimuthDistanceGpsOffset azimuth;
    azimuth.SetReferencePoint(u"C");
    auto azimuthClone = azimuth.Clone();
    EXPECT_EQ(dynamic_cast<DexGpsOffset&>(*azimuthClone).GetReferencePoint(), CJovStringW(u"C"));
}

TEST(LocalizationPointTest, MeasuredPositionIsOwnedSetOnceAndCopied)
{
    auto point = std::make_unique<DexLocalizationPoint>();
    EXPECT_EQ(point->GetPositionData(), nullptr);
    auto position = std::make_unique<DexGpsPosition>();
    position->SetName(u"M1");
    position->SetTypeSolution(4);
    // SetPositionData returns what it did not accept. The first call keeps the position and
    // returns an empty pointer; the second finds the place taken and gives the new position back
    // to the caller, leaving M1 in place.
    EXPECT_FALSE(point->SetPositionData(std::move(position)));
    auto refused = point->SetPositionData(std::make_unique<DexGpsPosition>());
    EXPECT_TRUE(refused);
    EXPECT_EQ(point->GetPositionData()->GetName(), CJovStringW(u"M1"));

    DexLocalization source;
    // The point moves into the localization, so from here it is reached through
    // source.GetPoint(0).
    source.AddPoint(std::move(point));
    DexLocalization target;
    target.CopyFrom(source, nullptr);
    ASSERT_EQ(target.GetPointCount(), 1);
    const DexGpsPosition* copied = target.GetPoint(0)->GetPositionData();
    ASSERT_NE(copied, nullptr);
    // Each localization owns its points and their measured positions, so the copy must hold a
    // separate position with the same values.
    EXPECT_NE(copied, source.GetPoint(0)->GetPositionData());
    EXPECT_EQ(copied->GetName(), CJovStringW(u"M1"));
    EXPECT_EQ(copied->GetTypeSolution(), 4);
}

} // namespace
