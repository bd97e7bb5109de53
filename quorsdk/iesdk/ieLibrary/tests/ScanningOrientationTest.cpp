/*
 * Checks the records for scanning and orientation work: points, sessions, calibrations, stereo
 * pairs and the job that collects them. Much of it pins down what a bad index does, which differs
 * by method: some ignore it, some return a default or null with a report, and some throw. Checks()
 * counts the reports, so the tests read it before and after a call. The copy tests separate lists
 * that are replaced from parts that are kept when the source has none.
 */
#include "ieObjects/IEOrientationJob.h"
#include "ieObjects/IEScanningSession.h"

#include "jov_check_log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

TEST(ScanningSessionTest, ScanningPointTexts)
{
    DexScanningPoint point;
    EXPECT_FALSE(point.GetPosition().IsValid());
    point.SetText(DexScanningPoint::WideImageName, u"wide.jpg");
    point.SetText(DexScanningPoint::CodeName, u"TREE");
    const int before = Checks();
    // A bad index reads the wide image name instead of an empty text, and each such read adds one
    // report, hence two.
    EXPECT_EQ(point.GetText(4), CJovStringW(u"wide.jpg"));
    EXPECT_EQ(point.GetText(-1), CJovStringW(u"wide.jpg"));
    EXPECT_EQ(Checks(), before + 2);
    // Writing differs from reading: a bad index is dropped and does not fall back to the wide
    // image name.
    point.SetText(4, u"other");
    EXPECT_EQ(point.GetText(DexScanningPoint::WideImageName), CJovStringW(u"wide.jpg"));

    DexScanningPoint copy;
    point.SetName(u"S1");
    point.SetPosition(DexPosition3D(1, 2, 3));
    copy.CopyFrom(point);
    EXPECT_EQ(copy.GetName(), CJovStringW(u"S1"));
    EXPECT_EQ(copy.GetPosition().Z, 3);
    EXPECT_EQ(copy.GetText(DexScanningPoint::CodeName), CJovStringW(u"TREE"));
}

TEST(ScanningSessionTest, SessionOwnsOneCalibrationAndItsPoints)
{
    DexScanningSession session;
    session.SetCameraCalibration(std::make_unique<DexCameraCalibration>());
    auto second = std::make_unique<DexCameraCalibration>();
    second->SetName(u"second");
    // A session holds one calibration, so the second call replaces the first instead of adding to
    // it.
    session.SetCameraCalibration(std::move(second));
    EXPECT_EQ(session.GetCameraCalibration()->GetName(), CJovStringW(u"second"));

    session.AddScanningPoint(std::make_unique<DexScanningPoint>());
    // Null is ignored, so the count stays 1 and index 1 below is just past the end.
    session.AddScanningPoint(nullptr);
    EXPECT_EQ(session.GetScanningPointCount(), 1);
    const int before = Checks();
    EXPECT_EQ(session.GetScanningPoint(1), nullptr);
    EXPECT_EQ(Checks(), before + 1);
    // This getter throws where GetScanningPoint returns null, so callers cannot treat the two
    // lists alike.
    EXPECT_THROW(session.GetOrientationControlPoint(0), std::out_of_range);
}

TEST(ScanningSessionTest, CalibrationCopyReplacesItsLists)
{
    DexCameraCalibration source;
    source.SetName(u"C");
    source.SetFocalLength(0.035);
    source.SetDistortionModel(2);
    source.AddDistortionParam(0.1);
    source.AddFiducialMark(DexNamedPosition2D());
    source.SetPlanePosition(DexCameraCalibration::PrincipalPosition, DexPosition2D(1, 2));

    DexCameraCalibration target;
    // Preloaded so that the copy has something to remove: the two parameters give way to the
    // single 0.1, and the radial list becomes empty like the source's.
    target.AddDistortionParam(5);
    target.AddDistortionParam(6);
    target.AddRadialDistortion(DexPosition2D(0, 0));
    EXPECT_FALSE(target.GetPlanePosition(DexCameraCalibration::ResolutionPosition).IsValid());
    target.CopyFrom(source);
    EXPECT_EQ(target.GetName(), CJovStringW(u"C"));
    EXPECT_EQ(target.GetFocalLength(), 0.035);
    EXPECT_EQ(target.GetDistortionModel(), 2);
    ASSERT_EQ(target.GetDistortionParamCount(), 1);
    EXPECT_EQ(target.GetDistortionParam(0), 0.1);
    // Past the end, a distortion parameter reads as 0.0, while the radial list below throws.
    EXPECT_EQ(target.GetDistortionParam(3), 0.0);
    EXPECT_EQ(target.GetFiducialMarkCount(), 1);
    EXPECT_EQ(target.GetRadialDistortionCount(), 0);
    EXPECT_EQ(target.GetPlanePosition(DexCameraCalibration::PrincipalPosition).Y, 2);
    EXPECT_THROW(target.GetRadialDistortion(0), std::out_of_range);
}

TEST(ScanningSessionTest, SettingStationsAndResults)
{
    DexTSSettingInformation settings;
    DexStation station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    station.SetName(u"MH");
    settings.SetStation(DexTSSettingInformation::MH, station);
    // Index 3 is outside the stations and must be ignored; the untouched instrument station shows
    // that nothing spilled over.
    settings.SetStation(3, station);
    EXPECT_EQ(settings.GetStation(DexTSSettingInformation::MH).GetName(), CJovStringW(u"MH"));
    EXPECT_TRUE(settings.GetStation(DexTSSettingInformation::Instrument).GetName().IsEmpty());

    DexOrientationCalculationResults results;
    results.SetValue(DexOrientationCalculationResults::StandardDeviation, DexPosition2D(0.1, 0.2));
    // Index 1 is the standard deviation. Index 0 was not set and reads as an invalid position
    // instead of zeros.
    EXPECT_EQ(results.GetValue(1).X, 0.1);
    EXPECT_FALSE(results.GetValue(0).IsValid());

    DexImageOrientation image;
    image.SetSize(640, 480);
    // Start at 0, so the checks show that GetSize filled both through its reference parameters.
    std::int32_t width = 0, height = 0;
    image.GetSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

TEST(OrientationJobTest, ExteriorOrientationValues)
{
    DexExternalOrientation orientation;
    for (int i = 0; i < DexExternalOrientation::ValueCount; ++i)
        EXPECT_EQ(orientation.GetValue(i), 0.0);
    orientation.SetValue(DexExternalOrientation::Kappa, 12);
    // One past the last value, since Kappa sits at index 5; the write must be dropped.
    orientation.SetValue(6, 99);
    EXPECT_EQ(orientation.GetValue(DexExternalOrientation::Kappa), 12);
    DexExternalOrientation copy;
    // A result of 0 is what a successful copy returns here.
    EXPECT_EQ(copy.CopyFrom(orientation), 0);
    EXPECT_EQ(copy.GetValue(5), 12);
}

TEST(OrientationJobTest, PointCopyTakesTheOthersOrientationOrKeepsItsOwn)
{
    DexOrientationPoint source;
    source.SetName(u"O1");
    source.SetAngle(DexOrientationPoint::VertAngle, 88);
    source.SetTime(CTime(500));

    DexOrientationPoint target;
    // Set beforehand because the source has no orientation yet. The first copy must keep this one
    // while still replacing angle, time and name.
    auto own = std::make_unique<DexExternalOrientation>();
    own->SetValue(0, 3);
    target.SetExternalOrientation(std::move(own));
    target.CopyFrom(source);
    ASSERT_NE(target.GetExternalOrientation(), nullptr);
    EXPECT_EQ(target.GetExternalOrientation()->GetValue(0), 3);
    EXPECT_EQ(target.GetAngle(DexOrientationPoint::VertAngle), 88);
    EXPECT_EQ(target.GetTime(), CTime(500));
    EXPECT_EQ(target.GetName(), CJovStringW(u"O1"));

    auto sourceOrientation = std::make_unique<DexExternalOrientation>();
    sourceOrientation->SetValue(1, 7);
    source.SetExternalOrientation(std::move(sourceOrientation));
    target.CopyFrom(source);
    // Now that the source has an orientation, the target gets a copy of it. Changing 7 to 8 in the
    // target must leave the source at 7.
    ASSERT_NE(target.GetExternalOrientation(), source.GetExternalOrientation());
    target.GetExternalOrientation()->SetValue(1, 8);
    EXPECT_EQ(source.GetExternalOrientation()->GetValue(1), 7);
}

TEST(OrientationJobTest, CalibrationCopyTakesOrientationAndSensorValues)
{
    DexTSCameraCalibration source;
    source.SetName(u"TS");
    source.SetValue(DexExternalOrientation::Z, 2.5);
    source.SetCCDValue(DexTSCameraCalibration::CCD2Y, 4);
    DexTSCameraCalibration target;
    // The cast hides the real type, so the copy has to find out at run time that the source also
    // carries orientation and sensor values. Taking just the base fields would leave 2.5 and 4
    // behind.
    target.CopyFrom(static_cast<const DexCameraCalibration&>(source));
    EXPECT_EQ(target.GetName(), CJovStringW(u"TS"));
    EXPECT_EQ(target.GetValue(DexExternalOrientation::Z), 2.5);
    // Reads by number what was set by name: CCD2Y is index 3.
    EXPECT_EQ(target.GetCCDValue(3), 4);
}

TEST(OrientationJobTest, ListsAndStereoPairs)
{
    DexOrientationJob job;
    auto session = std::make_unique<DexOrientationSession>();
    session->AddOriPoint(std::make_unique<DexOrientationPoint>());
    session->SetCameraCalibration(std::make_unique<DexTSCameraCalibration>());
    const int before = Checks();
    // The two bad indices end differently: one past the end gives null and a report, while a
    // negative one throws.
    EXPECT_EQ(session->GetOriPoint(1), nullptr);
    EXPECT_EQ(Checks(), before + 1);
    EXPECT_THROW(session->GetOriPoint(-1), std::out_of_range);
    // The checks on the session come before this line because the move leaves the local pointer
    // null.
    job.AddOriSession(std::move(session));
    auto pair = std::make_unique<DexStereoPair>();
    pair->SetText(DexStereoPair::Point2, u"P7");
    job.AddStereoPair(std::move(pair));
    EXPECT_EQ(job.GetOriSessionCount(), 1);
    EXPECT_EQ(job.GetStereoPair(0)->GetText(DexStereoPair::Point2), CJovStringW(u"P7"));
    EXPECT_EQ(job.GetStereoPair(1), nullptr);
}

} // namespace
