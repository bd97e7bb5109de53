// Orientation jobs and scanning sessions read from crafted documents.

#include "OstrelCsReading.h"

#include "ieUtils/IEResultCodes.h"

#include "fs/jov_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelCsReader;
using test::Utf8;

// The tag may carry attributes after a space. The closing tag takes only the part before the first
// space, and without a space find gives npos and substr keeps the whole tag. Numbers are written
// by std::to_string with six decimals, so 0.25 becomes 0.250000. An empty name leaves out the
// jov:Name element.
std::string OstrelXyXml(const std::string& tag, double x, double y, const std::string& name = "")
{
    return "<" + tag + "><jov:XY><jov:X>" + std::to_string(x) + "</jov:X><jov:Y>" + std::to_string(y) +
           "</jov:Y></jov:XY>" + (name.empty() ? "" : "<jov:Name>" + name + "</jov:Name>") + "</" +
           tag.substr(0, tag.find(' ')) + ">";
}

// Omega is 10 so that the test in gons can expect 9 degrees.
std::string OstrelExternalOriXml()
{
    return "<jov:ExternalOri><jov:X>1</jov:X><jov:Y>2</jov:Y><jov:Z>3</jov:Z><jov:Omega>10</jov:Omega>"
           "<jov:Phi>20</jov:Phi><jov:Kappa>30</jov:Kappa></jov:ExternalOri>";
}

// Holds the children that both kinds of calibration share, without the enclosing tag: scanning
// sessions use them alone, and OstrelTsCalibrationXml adds more. The tag jov:DistiortionParam must
// keep this spelling, since the reader finds both parameters under it.
std::string OstrelCalibrationChildren()
{
    return "<jov:Name>Cam</jov:Name><jov:FocalLength>10</jov:FocalLength><jov:DistortionModel>2"
           "</jov:DistortionModel><jov:DistiortionParam>0.5</jov:DistiortionParam>"
           "<jov:DistiortionParam>-1.25</jov:DistiortionParam>" +
           OstrelXyXml("jov:FiducialMark", 1, 1, "F1") + OstrelXyXml("jov:RadialDistortion", 10, 0) +
           OstrelXyXml("jov:PrincipalPosition", 0.5, 0.25) + OstrelXyXml("jov:ResolutionPosition", 100, 200);
}

// Extends the shared children with an external orientation and four CCD values, which the scanning
// session's calibration does not get.
std::string OstrelTsCalibrationXml()
{
    return "<jov:CameraCalibration>" + OstrelCalibrationChildren() + OstrelExternalOriXml() +
           "<jov:CCD1X>1</jov:CCD1X><jov:CCD1Y>2</jov:CCD1Y><jov:CCD2X>3</jov:CCD2X><jov:CCD2Y>4</jov:CCD2Y>"
           "</jov:CameraCalibration>";
}

// The same three stations serve both owners, but the element's name differs: jov:TSSettingInfo in
// an orientation session and jov:TSSettings in a scanning session.
std::string OstrelSettingsXml(const std::string& tag)
{
    return "<" + tag + "><jov:Instrument>" + test::OstrelStationBody("I", 1, 2) + "</jov:Instrument><jov:BackSight>" +
           test::OstrelStationBody("B", 3, 4) + "</jov:BackSight><jov:MH>" + test::OstrelStationBody("M", 5, 6) +
           "</jov:MH></" + tag + ">";
}

// Gives children only, because orientation points and scanning points start with the same ones
// under different parent tags.
std::string OstrelScanningPointChildren(const std::string& name)
{
    return "<jov:Name>" + name + "</jov:Name><jov:Position><jov:X>1</jov:X><jov:Y>2</jov:Y><jov:Z>3</jov:Z>"
           "</jov:Position><jov:WideImageName>w</jov:WideImageName><jov:TeleImageName>t</jov:TeleImageName>"
           "<jov:LayerName>l</jov:LayerName><jov:CodeName>c</jov:CodeName>";
}

// Passing false leaves out just the settings, so a test can make a session that lacks one required
// child.
std::string OstrelOriSessionXml(bool withSettings)
{
    return "<jov:OriSession><jov:Name>S</jov:Name>" + OstrelTsCalibrationXml() +
           (withSettings ? OstrelSettingsXml("jov:TSSettingInfo") : "") + "<jov:OriPoint>" +
           OstrelScanningPointChildren("P") +
           "<jov:Time>2024-01-02T03:04:05Z</jov:Time><jov:VertAngle>90</jov:VertAngle>"
           "<jov:HorizAngle>45</jov:HorizAngle></jov:OriPoint></jov:OriSession>";
}

std::string OstrelJobXml(const std::string& children)
{
    return "<jov:OrientationJobs><jov:OrientationJob id=\"ORJ1\"><jov:Name>Job</jov:Name>" + children +
           "</jov:OrientationJob></jov:OrientationJobs>";
}

// A job may be empty, but one faulty session drops the whole job: in the last case the first
// session is complete and still no job reaches the listener.
TEST(OstrelScanningReadTest, OrientationJobs)
{
    // Point2 names Q, although the session holds only P. The pair is expected without a message,
    // so its names are kept as text and not looked up.
    const std::string pair = "<jov:StereoPair><jov:Session1>S</jov:Session1><jov:Point1>P</jov:Point1>"
                             "<jov:Session2>S</jov:Session2><jov:Point2>Q</jov:Point2></jov:StereoPair>";
    const struct {
        const char* what;
        std::string children;
        int jobs;
        int sessions;
        int pairs;
        std::vector<std::string> messages;
    } cases[] = {
        {"a name alone", "", 1, 0, 0, {}},
        {"a session and a pair", OstrelOriSessionXml(true) + pair, 1, 1, 1, {}},
        {"a session without its settings", OstrelOriSessionXml(true) + OstrelOriSessionXml(false), 0, 0, 0,
         {"Required child jov:TSSettingInfo not found for element jov:OriSession"}},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        read.Read(OstrelJobXml(entry.children));
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        ASSERT_EQ(read.listener.jobs.size(), std::size_t(entry.jobs)) << entry.what;
        // A dropped job leaves nothing to index, so only the message and the count are checked for
        // it.
        if (entry.jobs == 0) {
            continue;
        }
        const DexOrientationJob& job = *read.listener.jobs[0];
        EXPECT_EQ(Utf8(job.GetName()), "Job") << entry.what;
        EXPECT_EQ(job.GetOriSessionCount(), entry.sessions) << entry.what;
        EXPECT_EQ(job.GetStereoPairCount(), entry.pairs) << entry.what;
        // The 1 after the colon is the number at the end of the id ORJ1. The id has to be linked
        // once, even for a job with nothing but a name.
        EXPECT_EQ(read.listener.linked, std::vector<std::string>{"33:1"}) << entry.what;
    }
}

// Angles follow the document's angle unit, lengths its distance unit;
// distortion parameters stay as written.
TEST(OstrelScanningReadTest, OrientationValuesInDocumentUnits)
{
    OstrelCsReader read(2, 1); // international feet, gons
    read.Read(OstrelJobXml(OstrelOriSessionXml(true)));
    ASSERT_EQ(read.listener.jobs.size(), 1u);
    const DexOrientationSession* session = read.listener.jobs[0]->GetOriSession(0);
    const DexTSCameraCalibration* calibration = session->GetCameraCalibration();
    // Ten international feet of 0.3048 metres are 3.048 metres. The radial distortion's X, also
    // 10, is converted in the same way.
    EXPECT_NEAR(calibration->GetFocalLength(), 3.048, 1e-12);
    ASSERT_EQ(calibration->GetDistortionParamCount(), 2);
    EXPECT_DOUBLE_EQ(calibration->GetDistortionParam(1), -1.25);
    EXPECT_NEAR(calibration->GetRadialDistortion(0).X, 3.048, 1e-12);
    // A gon is 0.9 degrees, so 10 gons are 9 degrees, and below 90 gons become 81 and 45 become
    // 40.5.
    EXPECT_NEAR(calibration->GetValue(DexExternalOrientation::Omega), 9.0, 1e-12);
    // The CCD values are not converted either: the 4 in the document stays 4 although the unit is
    // feet.
    EXPECT_DOUBLE_EQ(calibration->GetCCDValue(DexTSCameraCalibration::CCD2Y), 4.0);
    const DexOrientationPoint* point = session->GetOriPoint(0);
    EXPECT_NEAR(point->GetAngle(DexOrientationPoint::VertAngle), 81.0, 1e-12);
    EXPECT_NEAR(point->GetAngle(DexOrientationPoint::HorizAngle), 40.5, 1e-12);
    EXPECT_EQ(Utf8(session->GetTSSettingInfo()->GetStation(DexTSSettingInformation::MH).GetName()), "M");
}

// The attributes are set directly behind the id, so a text passed here must begin with its own
// space, as " csIdRef" does.
std::string OstrelScanningXml(const std::string& attributes, const std::string& children)
{
    return "<jov:ScanningSessions><jov:ScanningSession id=\"SCS2\"" + attributes + ">" + children +
           "</jov:ScanningSession></jov:ScanningSessions>";
}

// Scanning sessions are more lenient than orientation jobs. Without its required name a session
// logs a message, yet it still reaches the listener with an empty name and is linked under its id.
TEST(OstrelScanningReadTest, ScanningSessions)
{
    // Holds one of each child, so that the cases using it must read without a message. Only the
    // discrepancy gets a name; the maximum error and the standard deviation are bare positions.
    const std::string full = "<jov:Name>Scan</jov:Name><jov:OrientationControlPoint>" +
                             test::OstrelStationBody("C", 1, 2) + "</jov:OrientationControlPoint>" +
                             "<jov:OrientationResults>" + OstrelXyXml("jov:MaxError", 1, 2) +
                             OstrelXyXml("jov:StandardDeviation", 3, 4) + OstrelXyXml("jov:Discrepancies", 5, 6, "D") +
                             "</jov:OrientationResults><jov:CameraCalibration>" + OstrelCalibrationChildren() +
                             "</jov:CameraCalibration>" + OstrelSettingsXml("jov:TSSettings") + "<jov:ScanningPoint>" +
                             OstrelScanningPointChildren("SP") + "</jov:ScanningPoint>";
    const struct {
        const char* what;
        std::string attributes;
        std::string children;
        std::string system;
        std::string name;
        int points;
        std::vector<std::string> messages;
    } cases[] = {
        {"no system reference", "", full, "", "Scan", 1, {}},
        {"a system reference", " csIdRef=\"COS3\"", full, "COS3", "Scan", 1, {}},
        {"no name stays empty and linked", "", "", "", "", 0,
         {"Required child jov:Name not found for element jov:ScanningSession"}},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        read.Read(OstrelScanningXml(entry.attributes, entry.children));
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        ASSERT_EQ(read.listener.scanningSessions.size(), 1u) << entry.what;
        // The system reference reaches the listener as the text of the attribute. The text built
        // here defines no COS3, and still no message is expected. A session without the attribute
        // reports an empty string.
        EXPECT_EQ(read.listener.sessionSystems, std::vector<std::string>{entry.system}) << entry.what;
        EXPECT_EQ(read.listener.linked, std::vector<std::string>{"32:2"}) << entry.what;
        const DexScanningSession& session = *read.listener.scanningSessions[0];
        EXPECT_EQ(Utf8(session.GetName()), entry.name) << entry.what;
        EXPECT_EQ(session.GetScanningPointCount(), entry.points) << entry.what;
    }
}

// A source path in the document's data folder becomes that folder beside
// the document; one leading out of the folder is not used.
TEST(OstrelScanningReadTest, ImageSourcePaths)
{
    // In the last row the first ".." only leaves the data folder, and the second one leaves the
    // document's own folder, so the path is refused. The path on another drive does not start with
    // the data folder and is kept as it stands, file name included, while the first row loses its
    // file name and keeps the folder.
    const struct {
        const char* what;
        std::string source;
        std::string path;
        std::vector<std::string> messages;
    } cases[] = {
        {"in the data folder", "doc.oxl.extdata\\Images\\a.jpg", "/data/jobs/doc.oxl.extdata\\Images", {}},
        {"elsewhere", "D:\\photos\\a.jpg", "D:\\photos\\a.jpg", {}},
        {"leading out of the folder", "doc.oxl.extdata\\..\\..\\a.jpg", "",
         {"Image file doc.oxl.extdata\\..\\..\\a.jpg is outside the document's folder and is not used"}},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read(0, 3, OstrelXmlElemReader::DocumentExchange, false);
        // The document's path is the text given to a reader of files; it is
        // never opened when the path names nothing.
        const std::string body = OstrelScanningXml(
            "", "<jov:Name>S</jov:Name><jov:ImageOrientation><jov:Name>a.jpg</jov:Name><jov:SourcePath>" +
                    entry.source + "</jov:SourcePath><jov:Width>4</jov:Width><jov:Height>3</jov:Height>" +
                    OstrelXyXml("jov:Coordinates", 1, 2, "K") + "</jov:ImageOrientation>");
        // The cases share this folder, and each one overwrites the document of the case before.
        // The file has to be called doc.oxl, because the data folder in the sources is that name
        // followed by .extdata.
        const std::string folder = ::testing::TempDir() + "ostrel_scan_paths";
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/doc.oxl";
        {
            // The stream has its own scope so that the text is flushed and the file closed before
            // the reader opens it.
            std::ofstream out(path, std::ios::binary);
            out << "<jov:OLXML>" << body << "</jov:OLXML>";
        }
        // Reads from the path instead of from text, since the reader needs the document's place to
        // resolve the data folder. No image file is created here, so the paths are settled without
        // one.
        read.reader.Read(test::Wide(path.c_str()));
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        ASSERT_EQ(read.listener.scanningSessions.size(), 1u) << entry.what;
        const DexImageOrientation* orientation = read.listener.scanningSessions[0]->GetImageOrientation();
        // A refused path does not cost the image: the orientation and its one coordinate are
        // expected in the last case too.
        ASSERT_NE(orientation, nullptr) << entry.what;
        std::string expected = entry.path;
        const std::string prefix = "/data/jobs/";
        // The prefix /data/jobs/ only marks the rows whose path depends on the temporary folder,
        // and it is replaced by the document's real folder. Nothing is put between the two, so
        // getFolder has to end with a separator.
        if (expected.rfind(prefix, 0) == 0) {
            expected = Utf8(jov::fs::getFolder(test::Wide(path.c_str()))) + expected.substr(prefix.size());
        }
        // Both sides are normalized because the joined path mixes the system's separators with the
        // backslashes of the document.
        EXPECT_EQ(Utf8(jov::fs::normalizePath(orientation->GetSourcePath())),
                  Utf8(jov::fs::normalizePath(test::Wide(expected.c_str()))))
            << entry.what;
        EXPECT_EQ(orientation->GetCoordinateCount(), 1) << entry.what;
    }
}

} // namespace
} // namespace jov::ie
