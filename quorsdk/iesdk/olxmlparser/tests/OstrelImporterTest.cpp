/*
 * Imports small exchange documents into a DexData and checks the result code, the logged messages
 * and the data that arrived. Most tests write a file into a temporary folder and run a whole
 * import; a few call the importer's callbacks directly to pin down ownership and unit handling.
 * Coordinate systems create the datasets, and points and raw records are then sorted into them by
 * id. The round trip test joins the XML writer to the importer, so a change to one side that the
 * other does not follow shows up here.
 */
#include "OstrelReaderTestSupport.h"

#include "importer/OstrelXmlImporter.h"
#include "importer/OstrelXmlSettingsImporter.h"

#include "ieObjects/IECoordinateSystem.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IERawData.h"
#include "ieObjects/IERawNote.h"
#include "ieUtils/IECancelFlag.h"
#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelMessageTexts;
using test::OstrelTestLogger;
using test::Wide;

// An exchange document in a temporary folder, imported into a new DexData.
class OstrelImportRun {
public:
    // The document is written at construction, so a run is ready for Import at once. The body goes
    // inside the root element and must not bring its own.
    explicit OstrelImportRun(const std::string& body) : m_path(m_folder.Path() / "import.oxl")
    {
        jov::test::WriteAll(m_path, "<jov:OLXML>" + body + "</jov:OLXML>");
    }

    // The importer lives only for this call. What it read stays in data, which the tests inspect
    // afterwards.
    int Import()
    {
        OstrelXmlImporter importer(&data, m_folder.Wide("import.oxl"), nullptr);
        return importer.Import();
    }

    DexData data;

private:
    // Must stay declared before m_path, which is built from it: members are initialised in the
    // order of their declaration.
    jov::test::TempFolder m_folder;
    std::filesystem::path m_path;
};

// The smallest body that yields a dataset: one grid system, COS1, which becomes dataset 0.
const char* const kOstrelOneDataset =
    "<jov:CoordSystems><jov:CoordSystemInfo id=\"COS1\"><jov:TypeCS>grid</jov:TypeCS></jov:CoordSystemInfo>"
    "</jov:CoordSystems>";

// A dataset that received no raw records may have no raw data object, which counts as 0. The
// dataset itself is not checked, so callers first assert that it exists.
int OstrelRawCount(const DexData& data, int dataset)
{
    const DexRawData* raw = data.GetDataset(dataset)->GetRawData();
    return raw ? raw->GetRawDataCount() : 0;
}

TEST(OstrelImporterTest, CoordinateSystemsMakeTheDatasets)
{
    OstrelImportRun run{std::string(kOstrelOneDataset)};
    EXPECT_EQ(run.Import(), result_code::Success);
    ASSERT_EQ(run.data.GetDatasetCount(), 1);
    EXPECT_EQ(jov::test::Utf8(run.data.GetDataset(0)->GetName()), "COS1");
    EXPECT_EQ(run.data.GetDataset(0)->GetCoordinateSystem().GetTypeCS(), 2);
    // The id loses its letter prefix, COS1 becoming 1, while the dataset name above keeps the full
    // COS1.
    EXPECT_EQ(jov::test::Utf8(run.data.GetDataset(0)->GetCoordinateSystem().GetId()), "1");
}

TEST(OstrelImporterTest, PlanObjectsNeedTheirDataset)
{
    // The callbacks are called by hand and Import is not run, so the file name is never read here.
    DexData data;
    OstrelXmlImporter importer(&data, Wide("unused.oxl"), nullptr);
    std::unique_ptr<DexObject> point = std::make_unique<DexDesignPoint>();
    EXPECT_FALSE(importer.OnPointObject(point, Wide("COS1")));
    // The pointer is passed by reference and is emptied only when the importer takes the object.
    // After a refusal the caller still owns the point and can offer it again, as happens below.
    EXPECT_TRUE(point);
    std::unique_ptr<DexObject> none;
    EXPECT_FALSE(importer.OnPointObject(none, Wide("COS1")));
    cs_utils::DexCoordinateSystemInfo system;
    EXPECT_NE(importer.OnCoordSystemInfo(Wide("COS1"), system), nullptr);
    EXPECT_NE(importer.OnCoordSystemInfo(Wide("COS2"), system), nullptr);
    // The same point is accepted now that COS1 exists. It goes to the dataset it names, although
    // COS2 was added later.
    EXPECT_TRUE(importer.OnPointObject(point, Wide("COS1")));
    EXPECT_FALSE(point);
    EXPECT_EQ(data.GetDataset(0)->GetOwnObjectCount(), 1);
    // The dataset named last is the active one.
    EXPECT_EQ(data.GetActiveDataset(), data.GetDataset(0));
}

// A raw record names a session in measIdRef and the session names a dataset in csIdRef, so RTS1
// leads through MSS1 to COS1, which is dataset 0. A raw note has no reference of its own and goes
// along with the record before it. Sessions may come before or after the records, so records have
// to be held until the chain can be resolved.
TEST(OstrelImporterTest, RawDataReachesTheDatasetsOfItsSessions)
{
    const struct {
        const char* what;
        std::string body;
        int result;
        // Compared as a whole, so the order and the number of repeated messages count too.
        std::vector<std::string> messages;
        // Raw entries expected in dataset 0, notes included: one record with one note makes 2.
        int attached;
    } cases[] = {
        {"sessions after the records",
         std::string(kOstrelOneDataset) +
             "<jov:ObservationSession><jov:TSRawBS id=\"RTS1\" measIdRef=\"MSS1\"><jov:Name>A</jov:Name></jov:TSRawBS><jov:RawNote id=\"RNT1\"><jov:Text>t</jov:Text></jov:RawNote>"
             "</jov:ObservationSession><jov:MeasurementSessions>"
             "<jov:MeasurementSession id=\"MSS1\" csIdRef=\"COS1\"/></jov:MeasurementSessions>",
         result_code::Success, {}, 2},
        {"a note before any record",
         std::string(kOstrelOneDataset) +
             "<jov:ObservationSession><jov:RawNote id=\"RNT1\"><jov:Text>t</jov:Text></jov:RawNote></jov:ObservationSession>"
             "<jov:MeasurementSessions><jov:MeasurementSession id=\"MSS1\" csIdRef=\"COS1\"/>"
             "</jov:MeasurementSessions>",
         result_code::DoneWithErrors, {"Dataset not found: the raw record is left out"}, 0},
        {"an unknown session",
         std::string(kOstrelOneDataset) +
             "<jov:ObservationSession><jov:TSRawBS id=\"RTS1\" measIdRef=\"MSS7\"><jov:Name>A</jov:Name></jov:TSRawBS></jov:ObservationSession>"
             "<jov:MeasurementSessions><jov:MeasurementSession id=\"MSS1\" csIdRef=\"COS1\"/>"
             "</jov:MeasurementSessions>",
         result_code::DoneWithErrors, {"Measurement session MSS7 not found: the raw record is left out"}, 0},
        {"a session without its dataset",
         std::string(kOstrelOneDataset) +
             "<jov:ObservationSession><jov:TSRawBS id=\"RTS1\" measIdRef=\"MSS1\"><jov:Name>A</jov:Name></jov:TSRawBS></jov:ObservationSession>"
             "<jov:MeasurementSessions><jov:MeasurementSession id=\"MSS1\" csIdRef=\"COS5\"/>"
             "</jov:MeasurementSessions>",
         result_code::DoneWithErrors, {"Dataset not found for Measurement session MSS1: the raw record is left out"},
         0},
        // Records read after the sessions are attached when the document ends.
        {"records after the sessions",
         std::string(kOstrelOneDataset) +
             "<jov:MeasurementSessions><jov:MeasurementSession id=\"MSS1\" csIdRef=\"COS1\"/>"
             "</jov:MeasurementSessions><jov:ObservationSession><jov:GPSPosition id=\"RGP1\" measIdRef=\"MSS1\"><jov:Station><jov:Name>G</jov:Name>"
             "<jov:Position><jov:NEH><jov:North>1</jov:North><jov:East>2</jov:East></jov:NEH></jov:Position>"
             "<jov:PointFlags>manual</jov:PointFlags>"
             "</jov:Station><jov:AntennaHeight>1.8</jov:AntennaHeight><jov:Depth>0</jov:Depth></jov:GPSPosition>"
             "<jov:RawNote id=\"RNT1\"><jov:Text>t</jov:Text></jov:RawNote></jov:ObservationSession>",
         result_code::Success, {}, 2},
        // Without sessions they cannot be: each is reported.
        {"no sessions at all",
         std::string(kOstrelOneDataset) +
             "<jov:ObservationSession><jov:TSRawBS id=\"RTS1\" measIdRef=\"MSS1\"><jov:Name>A</jov:Name></jov:TSRawBS>"
             "<jov:TSRawBS id=\"RTS2\" measIdRef=\"MSS1\"><jov:Name>A</jov:Name></jov:TSRawBS></jov:ObservationSession>",
         result_code::DoneWithErrors,
         {"Measurement session MSS1 not found", "Measurement session MSS1 not found"}, 0},
    };
    for (const auto& entry : cases) {
        OstrelImportRun run(entry.body);
        // Nothing hands the logger to the importer, so it has to exist before Import runs in order
        // to collect messages. A new one for each case keeps their messages apart.
        OstrelTestLogger logger;
        EXPECT_EQ(run.Import(), entry.result) << entry.what;
        EXPECT_EQ(OstrelMessageTexts(logger), entry.messages) << entry.what;
        // Records that are left out do not cost the dataset, which comes from the coordinate
        // system alone.
        ASSERT_EQ(run.data.GetDatasetCount(), 1) << entry.what;
        EXPECT_EQ(OstrelRawCount(run.data, 0), entry.attached) << entry.what;
    }
}

TEST(OstrelImporterTest, RawNotesTakeTheirNumberAsId)
{
    // The note needs the record before it and the session after it; without them it would be left
    // out and there would be no id to check.
    OstrelImportRun run(std::string(kOstrelOneDataset) +
                        "<jov:ObservationSession><jov:TSRawBS id=\"RTS4\" measIdRef=\"MSS1\"><jov:Name>A</jov:Name></jov:TSRawBS>"
                        "<jov:RawNote id=\"RNT12\"><jov:Text>t</jov:Text></jov:RawNote></jov:ObservationSession><jov:MeasurementSessions>"
                        "<jov:MeasurementSession id=\"MSS1\" csIdRef=\"COS1\"/></jov:MeasurementSessions>");
    EXPECT_EQ(run.Import(), result_code::Success);
    const DexRawData* raw = run.data.GetDataset(0)->GetRawData();
    ASSERT_TRUE(raw);
    ASSERT_EQ(raw->GetRawDataCount(), 2);
    // Entries keep the document's order: the record RTS4 is at 0 and the note at 1. The cast gives
    // null for another type, which the next check catches.
    const auto* note = dynamic_cast<const DexRawNote*>(raw->GetRawData(1));
    ASSERT_TRUE(note);
    // Only the number of RNT12 is kept as the id.
    EXPECT_EQ(jov::test::Utf8(note->GetId()), "12");
}

TEST(OstrelImporterTest, ACancelRequestWins)
{
    OstrelImportRun run{std::string(kOstrelOneDataset)};
    // The flag is static and outlives this test, so it is cleared straight after the import and
    // before the result is checked. Left set, it would cancel the imports of later tests.
    DexCancelFlag::Set(true);
    const int result = run.Import();
    DexCancelFlag::Set(false);
    // The document is valid and would otherwise give Success, as in the first test.
    EXPECT_EQ(result, result_code::Cancelled);
}

TEST(OstrelImporterTest, AFailedReadKeepsTheJobInformation)
{
    jov::test::TempFolder folder;
    // The text breaks off inside jov:Units, after a complete jov:ProjectInfo. The name New has
    // therefore been parsed by the time the read fails.
    jov::test::WriteAll(folder.Path() / "cut.oxl",
                        "<jov:OLXML><jov:ProjectInfo><jov:Name>New</jov:Name></jov:ProjectInfo><jov:Units>");
    DexData data;
    DexJobInfo job;
    job.JobName = Wide("Before");
    data.CopyJobInfo(job);
    OstrelXmlImporter importer(&data, folder.Wide("cut.oxl"), nullptr);
    EXPECT_EQ(importer.Import(), result_code::FatalDocumentError);
    // Job information reaches the data only from a read that succeeds, so the name set beforehand
    // is still there.
    EXPECT_EQ(jov::test::Utf8(data.GetJobInfo().JobName), "Before");

    // Without a DexData the answer is Failure, not the FatalDocumentError that the same cut
    // document gave above.
    OstrelXmlImporter missing(nullptr, folder.Wide("cut.oxl"), nullptr);
    EXPECT_EQ(missing.Import(), result_code::Failure);
}

TEST(OstrelImporterTest, TheSettingsImportStopsAfterTheFirstCoordinateSystem)
{
    jov::test::TempFolder folder;
    // The project information stands before the coordinate systems, so it has been read by the
    // time the import stops.
    jov::test::WriteAll(folder.Path() / "two.oxl",
                        "<jov:OLXML><jov:ProjectInfo><jov:Name>Job</jov:Name></jov:ProjectInfo><jov:CoordSystems>"
                        "<jov:CoordSystemInfo id=\"COS1\"><jov:TypeCS>grid</jov:TypeCS></jov:CoordSystemInfo>"
                        "<jov:CoordSystemInfo id=\"COS2\"><jov:TypeCS>grid</jov:TypeCS></jov:CoordSystemInfo>"
                        "</jov:CoordSystems>"
                        "</jov:OLXML>");
    DexData data;
    OstrelXmlSettingsImporter importer(&data, folder.Wide("two.oxl"), nullptr);
    // Stopping early on purpose counts as success and not as a cancelled or broken read.
    EXPECT_EQ(importer.Import(), result_code::Success);
    // Two systems would make two datasets in a full import; the single one shows that COS2 was not
    // taken.
    EXPECT_EQ(data.GetDatasetCount(), 1);
    EXPECT_EQ(jov::test::Utf8(data.GetJobInfo().JobName), "Job");
}

// The header as the writer writes it comes back equal, in a job whose
// lengths are international feet.
TEST(OstrelImporterTest, TheHeaderRoundTrips)
{
    // The creation time goes through text and back, so the zone is pinned to keep the result
    // independent of the machine. Its offset of 14 hours from UTC would make a missed conversion
    // plain.
    test::OstrelZonePin zone("Pacific/Kiritimati");
    DexJobInfo job;
    job.Application = Wide("Planner");
    job.SerialNumber = Wide("S-1");
    job.Description = Wide("Roads");
    job.Version = Wide("2.1");
    job.JobName = Wide("Cut & fill");
    job.Comment = Wide("first");
    job.Surveyor = Wide("Ann");
    job.CreationTimeSet = true;
    // Unix seconds moved to the FILETIME epoch and counted in ticks of 100 nanoseconds:
    // (1709278200 + 11644473600) * 10000000 gives 133537518000000000. A whole number of seconds
    // loses nothing in a text without fractions.
    job.CreationTime = (1709278200LL + 11644473600LL) * 10000000LL;
    job.DisplayCoordSystemSet = true;
    job.DisplayCoordSystem = DexDisplayCoordSystem(2, 1);
    job.DisplayCoordSystem.SetGridName(Wide("Zone 3"));
    job.DisplayCoordSystem.SetDatumName(Wide("D1"));
    // Distances are in international feet, so the lengths below are converted on writing and again
    // on reading.
    job.DistanceUnits = 2;
    job.AngleUnits = 0;
    job.TemperatureUnits = 0;
    job.PressureUnits = 0;
    job.VolumeUnits = 2;
    DexSettings settings;
    settings.CustomSymbolSize = 2.5;
    settings.ProposedScale = 500.0;
    settings.ReportSettingsPresent = true;
    settings.StakeReportTitle = Wide("Stakes");
    settings.FieldReportTitle = Wide("Field");

    test::OstrelTestDocument document;
    document.Open();
    ASSERT_TRUE(document.Writer().WriteRootAttributes());
    ASSERT_TRUE(document.Writer().WriteApplicationInfo(job));
    ASSERT_TRUE(document.Writer().WriteProjectInfo(job, settings));
    // The units are written ahead of the lengths, so the reader knows them by the time it meets
    // the first jov:Length.
    ASSERT_TRUE(document.Writer().WriteUnits(settings, job));
    // Lengths in metres; the first is exactly one international foot. The others have many digits
    // or a large value, to bring out rounding.
    const double lengths[] = {0.3048, 12.345678901234, 123456.789};
    for (double length : lengths)
        document.Writer().WriteMeasure(Wide("jov:Length"), length, OstrelXmlWriter::MeasureLinear, 15);
    document.Finish();

    DexData data;
    OstrelXmlImporter importer(&data, document.Folder().Wide("document.oxl"), nullptr);
    std::vector<double> read;
    // Registered before Import, so that the importer's own reader, with the units it took from
    // this document, converts the lengths. The 2 is the number of element names that follow, the
    // path from the root to jov:Length.
    importer.GetReader().RegisterCallback(
        [&](jov::XmlExpatHybridParser*, jov::XmlElement::Ptr element) {
            read.push_back(importer.GetReader().ReadMeasure(element, OstrelXmlReader::MeasureLength));
        },
        2, u"jov:OLXML", u"jov:Length");
    OstrelTestLogger logger;
    EXPECT_EQ(importer.Import(), result_code::Success);
    EXPECT_TRUE(logger.Texts().empty());

    const DexJobInfo& back = data.GetJobInfo();
    EXPECT_EQ(jov::test::Utf8(back.Application), "Planner");
    EXPECT_EQ(jov::test::Utf8(back.SerialNumber), "S-1");
    EXPECT_EQ(jov::test::Utf8(back.Description), "Roads");
    EXPECT_EQ(jov::test::Utf8(back.Version), "2.1");
    EXPECT_EQ(jov::test::Utf8(back.JobName), "Cut & fill");
    EXPECT_EQ(jov::test::Utf8(back.Comment), "first");
    EXPECT_EQ(jov::test::Utf8(back.Surveyor), "Ann");
    EXPECT_TRUE(back.CreationTimeSet);
    EXPECT_EQ(back.CreationTime, job.CreationTime);
    EXPECT_TRUE(back.DisplayCoordSystemSet);
    EXPECT_EQ(back.DisplayCoordSystem.GetDisplayType(), 2);
    EXPECT_EQ(back.DisplayCoordSystem.GetPlaneOrder(), 1);
    EXPECT_EQ(jov::test::Utf8(back.DisplayCoordSystem.GetGridName()), "Zone 3");
    EXPECT_EQ(jov::test::Utf8(back.DisplayCoordSystem.GetDatumName()), "D1");
    EXPECT_EQ(back.DistanceUnits, 2);
    EXPECT_EQ(back.AngleUnits, 0);
    EXPECT_EQ(back.TemperatureUnits, 0);
    EXPECT_EQ(back.PressureUnits, 0);
    EXPECT_EQ(back.VolumeUnits, 2);
    // Exact comparison works because 2.5 and 500 have exact binary forms.
    EXPECT_EQ(data.GetSettings().CustomSymbolSize, 2.5);
    EXPECT_EQ(data.GetSettings().ProposedScale, 500.0);
    EXPECT_EQ(jov::test::Utf8(data.GetSettings().StakeReportTitle), "Stakes");
    EXPECT_EQ(jov::test::Utf8(data.GetSettings().FieldReportTitle), "Field");
    // The loop below indexes lengths by the size of read, so a different count must end the test
    // here.
    ASSERT_EQ(read.size(), std::size(lengths));
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_NEAR(read[i], lengths[i], 1e-9) << i;

    // Written again, the job gives the same header.
    test::OstrelTestDocument again;
    // One header is written from the imported job and one from the original, and their texts are
    // compared. This also covers written fields that have no check of their own above.
    again.Open();
    ASSERT_TRUE(again.Writer().WriteApplicationInfo(back));
    ASSERT_TRUE(again.Writer().WriteProjectInfo(back, data.GetSettings()));
    test::OstrelTestDocument first;
    first.Open();
    ASSERT_TRUE(first.Writer().WriteApplicationInfo(job));
    ASSERT_TRUE(first.Writer().WriteProjectInfo(job, settings));
    EXPECT_EQ(again.Compact(), first.Compact());
}

TEST(OstrelImporterTest, TheLogoLiesBesideTheDocument)
{
    OstrelImportRun run{"<jov:ProjectInfo><jov:Name>J</jov:Name><jov:ReportSettings>"
                        "<jov:StakeReportTitle>S</jov:StakeReportTitle><jov:LogoFilePath>logo.png</jov:LogoFilePath>"
                        "</jov:ReportSettings></jov:ProjectInfo>"};
    // A document without coordinate systems still imports successfully; it only makes no datasets.
    EXPECT_EQ(run.Import(), result_code::Success);
    const std::string logo = jov::test::Utf8(run.data.GetSettings().LogoFile.GetFileName());
    // The tail compared below is 9 characters, a backslash and the 8 of logo.png. On a shorter
    // name the unsigned subtraction would wrap round and substr would throw.
    ASSERT_GE(logo.size(), 9u);
    EXPECT_EQ(logo.substr(logo.size() - 9), "\\logo.png");
    EXPECT_TRUE(run.data.GetSettings().ReportSettingsPresent);

    // Without a logo path the logo stays empty.
    OstrelImportRun titles{"<jov:ProjectInfo><jov:Name>J</jov:Name><jov:ReportSettings>"
                           "<jov:StakeReportTitle>S</jov:StakeReportTitle></jov:ReportSettings></jov:ProjectInfo>"};
    EXPECT_EQ(titles.Import(), result_code::Success);
    EXPECT_TRUE(titles.data.GetSettings().LogoFile.GetFileName().IsEmpty());
}

TEST(OstrelImporterTest, DefaultUnitsStayUnset)
{
    DexData data;
    jov::test::TempFolder folder;
    jov::test::WriteAll(folder.Path() / "empty.oxl", "<jov:OLXML/>");
    // The units are given by hand before Import, and the empty document brings none to replace
    // them. They are checked in the data only after Import.
    OstrelXmlImporter reader(&data, folder.Wide("empty.oxl"), nullptr);
    reader.OnProjectUnits(27, 6, 2, 4, 27);
    // Values passed to OnUnits do not set the job's units. Distance is given as 27, then 0 here,
    // then 2 from the next project units, and ends as 2.
    reader.OnUnits(0, 3, 1, 1, 0);
    reader.OnProjectUnits(2, 6, 2, 4, 27);
    EXPECT_EQ(reader.Import(), result_code::Success);
    const DexJobInfo& job = data.GetJobInfo();
    EXPECT_EQ(job.DistanceUnits, 2);
    // The last call repeats 6, 2, 4 and 27 for the other units, and these come out as the unset
    // constants, so only the distance counts as chosen.
    EXPECT_EQ(job.AngleUnits, UnsetAngleUnits);
    EXPECT_EQ(job.TemperatureUnits, UnsetTemperatureUnits);
    EXPECT_EQ(job.PressureUnits, UnsetPressureUnits);
    EXPECT_EQ(job.VolumeUnits, UnsetLinearUnits);
}

} // namespace
} // namespace jov::ie
