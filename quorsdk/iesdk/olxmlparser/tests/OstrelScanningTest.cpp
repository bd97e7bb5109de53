/*
 * Fills scanning sessions, image orientations and orientation jobs in memory, writes them with the
 * XML writer and compares the text and the warnings exactly. The helpers come in pairs, one
 * building an object and one giving the text expected for it, so a change to one needs the same
 * change to the other. The writer's methods put out the children of an element, and the enclosing
 * tag is left to the caller, which is why the expected texts start with jov:Name. The image tests
 * also check the disk, since writing an image orientation to a plain file copies the picture into
 * a folder beside the output.
 */
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IECoords.h"
#include "ieObjects/IEOrientationJob.h"
#include "ieObjects/IEScanningSession.h"

#include "fs/UnzipArchive.h"
#include "fs/ZipArchive.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;
using test::WriteOstrelTextAfterUnits;

// Y and Z are fixed at 2 and 3, and only two of the four texts are set. The other two show that an
// unset text is still written, as an empty element.
std::unique_ptr<DexScanningPoint> ScanningTestPoint(const char* name, double x)
{
    auto point = std::make_unique<DexScanningPoint>();
    point->SetName(Wide(name));
    point->SetPosition(DexPosition3D(x, 2, 3));
    point->SetText(DexScanningPoint::WideImageName, Wide("w.jpg"));
    point->SetText(DexScanningPoint::CodeName, Wide("TREE"));
    return point;
}

// X comes as text, already with its nine decimals, so that the expected string does not rely on
// number formatting in the test itself.
std::string ScanningTestPointText(const char* name, const char* x)
{
    return std::string("<jov:Name>") + name + "</jov:Name><jov:Position><jov:X>" + x +
        "</jov:X><jov:Y>2.000000000</jov:Y><jov:Z>3.000000000</jov:Z></jov:Position>"
        "<jov:WideImageName>w.jpg</jov:WideImageName><jov:TeleImageName></jov:TeleImageName>"
        "<jov:LayerName></jov:LayerName><jov:CodeName>TREE</jov:CodeName>";
}

// This is what default settings give: three stations that are all present though nothing was set,
// each with an empty position and unknown flags.
const char* const kScanningEmptyStations =
    "<jov:Instrument><jov:Position></jov:Position><jov:PointFlags>unknown</jov:PointFlags></jov:Instrument>"
    "<jov:BackSight><jov:Position></jov:Position><jov:PointFlags>unknown</jov:PointFlags></jov:BackSight>"
    "<jov:MH><jov:Position></jov:Position><jov:PointFlags>unknown</jov:PointFlags></jov:MH>";

// Each case starts from a session named S, fills it and compares the whole text, so element order
// and empty elements count too. Optional parts that were not set leave no trace, as the first case
// shows.
TEST(OstrelScanningTest, Sessions)
{
    const struct {
        const char* what;
        std::function<void(DexScanningSession&)> fill;
        std::string expected;
        std::vector<std::string> warnings;
    } cases[] = {
        {"name only", [](DexScanningSession&) {}, "<jov:Name>S</jov:Name>", {}},
        {"control and scanning points in list order, settings",
         [](DexScanningSession& s) {
             // The station has no coordinates, so its position is written empty. This brings no
             // warning, unlike the scanning point with an unset coordinate in the next case.
             DexStation control(DexStation::DefaultPointFlags, 2);
             control.SetName(Wide("C2"));
             s.AddOrientationControlPoint(control);
             // The same object is renamed and added again, and the text must still show C2 before
             // C1. The session therefore has to keep a copy of what it was given, and the names
             // run against the alphabet to show that nothing is sorted.
             control.SetName(Wide("C1"));
             s.AddOrientationControlPoint(control);
             // P2 goes in before P1 for the same reason: the output follows the order of adding.
             s.AddScanningPoint(ScanningTestPoint("P2", 1));
             s.AddScanningPoint(ScanningTestPoint("P1", 5));
             s.SetTSSettings(std::make_unique<DexTSSettingInformation>());
         },
         "<jov:Name>S</jov:Name>"
         "<jov:OrientationControlPoint><jov:Name>C2</jov:Name><jov:Position></jov:Position>"
         "<jov:PointFlags>unknown</jov:PointFlags></jov:OrientationControlPoint>"
         "<jov:OrientationControlPoint><jov:Name>C1</jov:Name><jov:Position></jov:Position>"
         "<jov:PointFlags>unknown</jov:PointFlags></jov:OrientationControlPoint><jov:TSSettings>" +
             std::string(kScanningEmptyStations) + "</jov:TSSettings><jov:ScanningPoint>" +
             ScanningTestPointText("P2", "1.000000000") + "</jov:ScanningPoint><jov:ScanningPoint>" +
             ScanningTestPointText("P1", "5.000000000") + "</jov:ScanningPoint>",
         {}},
        {"a point of unset coordinate",
         [](DexScanningSession& s) {
             auto point = ScanningTestPoint("Q", 1);
             // DBL_MAX marks a coordinate as unset. One such value is enough to leave the whole
             // position empty, although X and Z are known, and the warning names the point.
             point->SetPosition(DexPosition3D(1, DBL_MAX, 3));
             s.AddScanningPoint(std::move(point));
         },
         "<jov:Name>S</jov:Name><jov:ScanningPoint><jov:Name>Q</jov:Name><jov:Position></jov:Position>"
         "<jov:WideImageName>w.jpg</jov:WideImageName><jov:TeleImageName></jov:TeleImageName>"
         "<jov:LayerName></jov:LayerName><jov:CodeName>TREE</jov:CodeName></jov:ScanningPoint>",
         {"Undefined position for Scanning point Q"}},
        {"results and calibration",
         [](DexScanningSession& s) {
             // Only the maximum error is set. The standard deviation is still written, with empty
             // X and Y instead of zeros, so a reader can tell unknown from none.
             auto results = std::make_unique<DexOrientationCalculationResults>();
             results->SetValue(DexOrientationCalculationResults::MaxError, DexPosition2D(0.5, 0.25));
             DexNamedPosition2D discrepancy;
             discrepancy.X = 1;
             discrepancy.Y = 2;
             discrepancy.SetName(Wide("D"));
             results->AddDiscrepancy(discrepancy);
             s.SetOrientationResults(std::move(results));
             auto calibration = std::make_unique<DexCameraCalibration>();
             calibration->SetName(Wide("Cam"));
             // Both positions are set to zero explicitly, so the text has to show 0.000000000 for
             // them. The focal length is not set and comes out as 0.000000, while lists without
             // entries, such as the distortion parameters, write nothing.
             calibration->SetPlanePosition(DexCameraCalibration::PrincipalPosition, DexPosition2D(0, 0));
             calibration->SetPlanePosition(DexCameraCalibration::ResolutionPosition, DexPosition2D(0, 0));
             s.SetCameraCalibration(std::move(calibration));
         },
         "<jov:Name>S</jov:Name><jov:OrientationResults><jov:MaxError><jov:XY><jov:X>0.500000000</jov:X>"
         "<jov:Y>0.250000000</jov:Y></jov:XY></jov:MaxError><jov:StandardDeviation><jov:XY><jov:X></jov:X>"
         "<jov:Y></jov:Y></jov:XY></jov:StandardDeviation><jov:Discrepancies><jov:XY><jov:X>1.000000000</jov:X>"
         "<jov:Y>2.000000000</jov:Y></jov:XY><jov:Name>D</jov:Name></jov:Discrepancies></jov:OrientationResults>"
         "<jov:CameraCalibration><jov:Name>Cam</jov:Name><jov:FocalLength>0.000000</jov:FocalLength>"
         "<jov:DistortionModel>0</jov:DistortionModel><jov:PrincipalPosition><jov:XY><jov:X>0.000000000</jov:X>"
         "<jov:Y>0.000000000</jov:Y></jov:XY></jov:PrincipalPosition><jov:ResolutionPosition><jov:XY>"
         "<jov:X>0.000000000</jov:X><jov:Y>0.000000000</jov:Y></jov:XY></jov:ResolutionPosition>"
         "</jov:CameraCalibration>",
         {}},
    };
    for (const auto& c : cases) {
        DexScanningSession session;
        session.SetName(Wide("S"));
        c.fill(session);
        test::ExpectOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteScanningSession(session); },
                                         c.expected, c.warnings, c.what);
    }
}

// An image orientation of "p1.jpg" in the folder "img" of the sources.
std::unique_ptr<DexImageOrientation> ScanningTestImage(const jov::test::TempFolder& sources)
{
    // The source path is the folder alone, and the file name comes from the object's name. The
    // helper does not create the file, so each test decides whether there is anything to copy.
    auto image = std::make_unique<DexImageOrientation>();
    image->SetName(Wide("p1.jpg"));
    image->SetSourcePath(sources.Wide("img"));
    image->SetSize(640, 480);
    DexNamedPosition2D corner;
    corner.X = 10;
    corner.Y = 20;
    corner.SetName(Wide("K"));
    image->AddCoordinate(corner);
    return image;
}

// The path is the one part that varies: size, name and corner must be written even when the
// picture could not be copied.
std::string ScanningTestImageText(const std::string& path)
{
    return "<jov:Name>p1.jpg</jov:Name><jov:SourcePath>" + path +
        "</jov:SourcePath><jov:Width>640</jov:Width><jov:Height>480</jov:Height><jov:Coordinates><jov:XY>"
        "<jov:X>10.000000000</jov:X><jov:Y>20.000000000</jov:Y></jov:XY><jov:Name>K</jov:Name></jov:Coordinates>";
}

// The picture ends up in a folder named after the output file plus .extdata, and the document
// stores the path relative to itself, with a backslash on every platform.
TEST(OstrelScanningTest, ImagesAreCopiedBesideAPlainFile)
{
    jov::test::TempFolder sources;
    std::filesystem::create_directories(sources.Path() / "img");
    jov::test::WriteAll(sources.Path() / "img" / "p1.jpg", "image");
    // A file of the same name is already beside the output: it is kept.
    OstrelTestDocument document(OstrelXmlWriter::DocumentExchange, nullptr, "out/job.oxl");
    const std::filesystem::path data = document.Path().parent_path() / "job.oxl.extdata";
    std::filesystem::create_directories(data);
    document.OpenWithUnits();
    const auto image = ScanningTestImage(sources);
    // Made only after the document is open, so the texts checked below belong to the image writes.
    OstrelTestLogger logger;
    // The image is written twice on purpose. The second time its copy already lies in the data
    // folder, and this must bring no warning and no new name: both elements carry the same path.
    document.Writer().WriteImageOrientation(*image);
    document.Writer().WriteImageOrientation(*image);
    EXPECT_EQ(logger.Texts(), std::vector<std::string>{});
    EXPECT_EQ(document.CompactAfterUnits(),
              ScanningTestImageText("job.oxl.extdata\\p1.jpg") + ScanningTestImageText("job.oxl.extdata\\p1.jpg"));
    EXPECT_EQ(jov::test::ReadAll(data / "p1.jpg"), "image");
}

// A failed copy does not stop the writing. The element stays complete except for its path, and a
// single warning names the picture.
TEST(OstrelScanningTest, AnImageThatCannotBeCopiedLeavesThePathEmpty)
{
    // The folder stays empty: there is no img in it, so the source named by the image does not
    // exist.
    jov::test::TempFolder sources;
    OstrelTestDocument document(OstrelXmlWriter::DocumentExchange, nullptr, "out/job.oxl");
    document.OpenWithUnits();
    const auto image = ScanningTestImage(sources);
    OstrelTestLogger logger;
    document.Writer().WriteImageOrientation(*image);
    // Taken before the document's text is collected, so that only messages from writing the image
    // are counted.
    const std::vector<std::string> warnings = logger.Texts();
    EXPECT_EQ(document.CompactAfterUnits(), ScanningTestImageText(""));
    // Fatal, because the next line reads the first warning. Only the file name is looked for,
    // which leaves the wording of the message free.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("p1.jpg"), std::string::npos) << warnings[0];
}

// In a package the writer only names the picture's place. Putting the file into the archive is not
// its task, so no message is logged and nothing appears on disk either.
TEST(OstrelScanningTest, AnImageInAPackageIsNamedButNotCopied)
{
    jov::test::TempFolder sources;
    std::filesystem::create_directories(sources.Path() / "img");
    // The source exists here, so a missing copy cannot be put down to a failed one.
    jov::test::WriteAll(sources.Path() / "img" / "p1.jpg", "image");
    jov::test::TempFolder out;
    const auto image = ScanningTestImage(sources);
    {
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(out.Wide("job.oxlzip").GetString(), 0));
        // The entry has to be open before the writer starts, since the writer puts its text into
        // the archive's current entry.
        ASSERT_TRUE(zip.OpenNewFile("job.oxl"));
        IdGenerator_Exporter ids;
        // No file is made at this path. It gives the writer the document's name, from which the
        // folder job.oxl.extdata in the stored path comes.
        OstrelXmlElemWriter writer(out.Wide("job.oxl"), OstrelXmlWriter::DocumentExchange, &ids, nullptr);
        ASSERT_TRUE(writer.OpenInZip(&zip));
        EXPECT_TRUE(writer.IsWritingPackage());
        OstrelTestLogger logger;
        writer.WriteStartTag(Wide("jov:ImageOrientation"));
        writer.WriteImageOrientation(*image);
        writer.WriteEndTag(Wide("jov:ImageOrientation"));
        EXPECT_EQ(logger.Texts(), std::vector<std::string>{});
        // The order matters: the writer must finish its text while the entry is still open.
        // Closing the archive then writes its directory, without which it could not be opened for
        // reading below.
        writer.Close();
        ASSERT_TRUE(zip.Close());
    }
    EXPECT_FALSE(std::filesystem::exists(out.Path() / "job.oxl.extdata" / "p1.jpg"));
    CUnZipArchive reader;
    ASSERT_TRUE(reader.Open(out.Wide("job.oxlzip").GetString()));
    // The list of entries must be read before a file can be extracted by its name.
    ASSERT_TRUE(reader.ReadEntries(false));
    ASSERT_TRUE(reader.ExtractFile(u"job.oxl", out.Wide("entry.xml").GetString(), true, false, nullptr));
    const std::string entry = jov::test::ReadAll(out.Path() / "entry.xml");
    // The path has the same form as beside a plain file, so a document reads alike whether or not
    // it came from a package.
    EXPECT_NE(entry.find("<jov:SourcePath>job.oxl.extdata\\p1.jpg</jov:SourcePath>"), std::string::npos) << entry;
}

// Both sessions hold the same settings type, but the element is called jov:TSSettings in one and
// jov:TSSettingInfo in the other. Neither session has a name, which shows that an empty jov:Name
// is written and not left out.
TEST(OstrelScanningTest, SettingsAreNamedByTheirOwner)
{
    DexScanningSession scanning;
    scanning.SetTSSettings(std::make_unique<DexTSSettingInformation>());
    DexOrientationSession orientation;
    orientation.SetTSSettingInfo(std::make_unique<DexTSSettingInformation>());
    EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteScanningSession(scanning); }),
              std::string("<jov:Name></jov:Name><jov:TSSettings>") + kScanningEmptyStations + "</jov:TSSettings>");
    EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteOrientationSession(orientation); }),
              std::string("<jov:Name></jov:Name><jov:TSSettingInfo>") + kScanningEmptyStations +
                  "</jov:TSSettingInfo>");
}

// No case expects a warning, so unset names, times and orientations in a job are all ordinary
// input.
TEST(OstrelOrientationJobTest, Jobs)
{
    // Builds an orientation point on top of the scanning point used above, so its text begins with
    // ScanningTestPointText. The temporary that CopyFrom reads lives only until the end of that
    // statement.
    const auto oriPoint = [](bool oriented, std::int64_t time) {
        auto point = std::make_unique<DexOrientationPoint>();
        point->CopyFrom(*ScanningTestPoint("P", 1));
        if (oriented) {
            auto orientation = std::make_unique<DexExternalOrientation>();
            // Only Kappa is set; the other five values are expected as zeros, with six decimals
            // where positions have nine.
            orientation->SetValue(DexExternalOrientation::Kappa, 90);
            point->SetExternalOrientation(std::move(orientation));
        }
        point->SetTime(CTime(time));
        point->SetAngle(DexOrientationPoint::HorizAngle, 12.5);
        return point;
    };
    // The vertical angle is never set and still appears as zero. Both angles come last in a point,
    // after the orientation and the time.
    const std::string angles = "<jov:HorizAngle>12.500000</jov:HorizAngle><jov:VertAngle>0.000000</jov:VertAngle>";
    const struct {
        const char* what;
        std::function<void(DexOrientationJob&)> fill;
        std::string expected;
    } cases[] = {
        {"name only", [](DexOrientationJob&) {}, "<jov:Name>J</jov:Name>"},
        {"points with and without orientation and time",
         [&](DexOrientationJob& j) {
             auto session = std::make_unique<DexOrientationSession>();
             session->SetName(Wide("S1"));
             // Time 0 counts as unset and writes no jov:Time. The second point's 1709278200
             // seconds are 2024-03-01T07:30:00Z, written in UTC whatever the local time zone.
             session->AddOriPoint(oriPoint(false, 0));
             session->AddOriPoint(oriPoint(true, 1709278200));
             j.AddOriSession(std::move(session));
         },
         "<jov:Name>J</jov:Name><jov:OriSession><jov:Name>S1</jov:Name><jov:OriPoint>" +
             ScanningTestPointText("P", "1.000000000") + angles + "</jov:OriPoint><jov:OriPoint>" +
             ScanningTestPointText("P", "1.000000000") +
             "<jov:ExternalOri><jov:X>0.000000</jov:X><jov:Y>0.000000</jov:Y><jov:Z>0.000000</jov:Z>"
             "<jov:Omega>0.000000</jov:Omega><jov:Phi>0.000000</jov:Phi><jov:Kappa>90.000000</jov:Kappa>"
             "</jov:ExternalOri><jov:Time>2024-03-01T07:30:00Z</jov:Time>" +
             angles + "</jov:OriPoint></jov:OriSession>"},
        {"stereo pairs, empty names kept",
         [](DexOrientationJob& j) {
             // A pair with nothing set is kept and written as four empty elements. The second pair
             // names S1 although the job has no session, so the names are written as they are and
             // not checked.
             j.AddStereoPair(std::make_unique<DexStereoPair>());
             auto pair = std::make_unique<DexStereoPair>();
             pair->SetText(DexStereoPair::Session1, Wide("S1"));
             pair->SetText(DexStereoPair::Point2, Wide("P9"));
             j.AddStereoPair(std::move(pair));
         },
         "<jov:Name>J</jov:Name><jov:StereoPair><jov:Session1></jov:Session1><jov:Point1></jov:Point1>"
         "<jov:Session2></jov:Session2><jov:Point2></jov:Point2></jov:StereoPair><jov:StereoPair>"
         "<jov:Session1>S1</jov:Session1><jov:Point1></jov:Point1><jov:Session2></jov:Session2>"
         "<jov:Point2>P9</jov:Point2></jov:StereoPair>"},
    };
    for (const auto& c : cases) {
        DexOrientationJob job;
        job.SetName(Wide("J"));
        c.fill(job);
        test::ExpectOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteOrientationJob(job); },
                                         c.expected, std::vector<std::string>{}, c.what);
    }
}

} // namespace
} // namespace jov::ie
