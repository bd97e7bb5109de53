// A document of every family (coordinate systems with localization, grid,
// datum transformations, tables and geoid files, BIM, a scanning session
// with its image, an orientation job, and survey raw data) is written, read
// back and written again, plain and packed: both documents are the same
// text, and every external file comes back byte-equal.

#include "OstrelReaderTestSupport.h"

#include "exporter/OstrelXmlExporter.h"
#include "exporter/OstrelXmlZipExporter.h"
#include "ieDefinitions/IEFormatsData.h"
#include "importer/OstrelXmlImporter.h"
#include "importer/OstrelXmlZipImporter.h"

#include "TempFolder.h"
#include "ieObjects/IEBimData.h"
#include "ieObjects/IECoordinateSystem.h"
#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IELocalization.h"
#include "ieObjects/IEOrientationJob.h"
#include "ieObjects/IERawData.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IERawNote.h"
#include "ieObjects/IEScanningSession.h"
#include "ieObjects/IETSRawSights.h"
#include "ieObjects/IETSRawStn.h"
#include "ieUtils/IEExporter.h"
#include "ieUtils/IEImporter.h"
#include "ieUtils/IEResultCodes.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace jov::ie {
namespace {

using jov::test::ReadAll;
using jov::test::TempFolder;
using jov::test::WriteAll;
using test::Wide;

// The plain and the packed format differ in this id alone: the test passes 178 for the document
// and 179 for the package. Extension, names and feature set are the same for both, and both go to
// the same exporter and importer factories.
DexFormat OstrelFamiliesFormat(int id)
{
    return DexFormat(id, Wide("OXL"), Wide("Exchange"), 0, {}, {}, {}, Wide("oxl"), {}, 0, 0, 0, 0,
                     DexFormat::FeatureSet(), 0);
}

// The external files and their contents.
const std::map<std::string, std::string>& OstrelFamilyFiles()
{
    // The names serve as keys when the files are looked for after a trip, so they must stay unique
    // whatever folder they end up in. The contents differ from one another, so two files swapped
    // on the way fail the byte comparison. They are plain text, not valid tables, grids or images.
    static const std::map<std::string, std::string> files = {
        {"zone.tbl", "projection table"}, {"shift.gsb", "grid shifts"}, {"geoid.gff", "geoid model"},
        {"house.ifc", "ISO-10303-21;"},   {"scan.jpg", "jpeg bytes"},
    };
    return files;
}

// The number of values must fit the passport. The area spans one degree each way, and with a step
// of 0.5 that gives 1 / 0.5 + 1 = 3 nodes per axis, so 3 * 3 nodes of one value each make the 9
// values. Changing the area, a step or the dimension means changing both nines and the loop bound.
cs_utils::CorrectionTable OstrelFamilyTable()
{
    cs_utils::CorrectionTable table(cs_utils::ckGeographic);
    table.Passport.Area = {50.0, 10.0, 51.0, 11.0, cs_utils::ckGeographic};
    table.Passport.LatNorthingStep = 0.5;
    table.Passport.LonEastingStep = 0.5;
    table.Passport.DataDimension = 1;
    boost::shared_array<double> values(new double[9]);
    for (int i = 0; i < 9; ++i) {
        // The values run from 0 to 2.0 in quarters, which binary doubles hold exactly. No two are
        // equal, so a changed order of nodes alters the written text.
        values[i] = 0.25 * i;
    }
    table.SetValues(values, 9);
    table.HorizontalInterpolation = 2;
    return table;
}

// Fills datasets 0, 1 and 2, which must already exist. Each gets a different kind of system, so
// one document covers the local, the grid and the geographic branch. The external files are named
// by their full path below the sources folder.
void FillOstrelFamilySystems(DexData& data, const std::filesystem::path& sources)
{
    // A localized system.
    auto& local = *data.GetDataset(0);
    auto localization = boost::make_shared<DexLocalization>();
    localization->SetName(Wide("Site fit"));
    localization->SetParameter(DexLocalization::lpPlacementIndex, -3);
    localization->SetParameter(DexLocalization::lpCalculationMode, 2);
    // The second document has to print numbers such as 1.0002 just as the first one did. Such a
    // value has no exact binary form, so this also tests that writing and reading a number settle
    // on one text.
    localization->SetKeepScale1(true, 1.0002);
    cs_utils::DexDatum localDatum;
    localDatum.SetName(Wide("ETRS89"));
    localization->SetDatum(localDatum);
    auto point = std::make_unique<DexLocalizationPoint>();
    auto position = std::make_unique<DexGpsPosition>();
    position->SetName(Wide("CP1"));
    position->SetAntennaHeight(1.5);
    // Ownership moves step by step: the position into the point here, the point into the
    // localization below. Neither local pointer may be used after its move, so every setter has to
    // run before it.
    point->SetPositionData(std::move(position));
    point->SetResiduals(std::make_unique<DexPosition3D>(0.01, -0.02, 0.005));
    point->SetFlags(false, true, false);
    localization->AddPoint(std::move(point));
    local.GetCoordinateSystem().SetTypeCS(cs_utils::DexCoordinateSystemInfo::csLocal);
    local.GetCoordinateSystem().SetLocalization(localization);

    // A grid system: a table projection with its file, a datum with a
    // transformation of its own file, a regional geoid file and a
    // grid-to-ground correction.
    auto& gridded = *data.GetDataset(1);
    auto grid = boost::make_shared<cs_utils::DexGrid>(Wide("Zone 33"));
    cs_utils::ProjectionTable projection;
    projection.DllName = Wide("zone.dll");
    projection.DataFile.SetFileName(Wide((sources / "zone.tbl").string().c_str()));
    grid->GetProjection().SetTable(projection);
    grid->GetProjection().SetDefinition(cs_utils::DexProjection::pdByTable);
    auto datum = boost::make_shared<cs_utils::DexDatum>();
    datum->SetName(Wide("Local datum"));
    // The transformation is a shared object that is filled first, then hung on the datum, which in
    // turn goes into the system's definition together with the grid. Its file is a second external
    // file, apart from the one of the projection.
    auto custom = boost::make_shared<cs_utils::DexDatumTransformation>();
    custom->SetName(Wide("Shift"));
    cs_utils::CustomTransformation parameters;
    parameters.DllName = Wide("shift.dll");
    parameters.DataFile.SetFileName(Wide((sources / "shift.gsb").string().c_str()));
    custom->SetCustom(parameters);
    datum->AddTransformation(custom);
    gridded.GetCoordinateSystem().SetDefinition(cs_utils::DexCoordinateSystemInfo::csGrid, datum, grid);
    auto geoid = boost::make_shared<cs_utils::DexGeoid>();
    geoid->SetName(Wide("Model"));
    cs_utils::DexRegionalGeoid file;
    file.SetFileName(Wide((sources / "geoid.gff").string().c_str()));
    geoid->SetRegionalGeoid(file, Wide("GeoidGFF"));
    gridded.GetCoordinateSystem().SetGeoid(geoid);
    cs_utils::DexGrid2Ground grid2Ground;
    grid2Ground.SetScaleFactor(1.0005);
    grid2Ground.SetRotation(0.25);
    gridded.GetCoordinateSystem().SetGrid2Ground(grid2Ground);

    // A geographic system: Helmert parameters with a correction table.
    auto& geographic = *data.GetDataset(2);
    auto wgs = boost::make_shared<cs_utils::DexDatum>();
    wgs->SetName(Wide("Old datum"));
    auto helmert = boost::make_shared<cs_utils::DexDatumTransformation>();
    helmert->SetName(Wide("7 parameters"));
    cs_utils::HelmertParameters seven;
    seven.DX = 1.5;
    seven.DY = -2.25;
    seven.DZ = 3;
    // 0.5 / 3600 is 0.000138888..., a fraction that never ends in decimal or binary. It is the
    // hardest number here to bring back as the same text.
    seven.RX = 0.5 / 3600.0;
    seven.Scale = 2.5e-6;
    helmert->SetHelmert(seven);
    // The table is added to the transformation that already carries the seven parameters, so both
    // have to come back on one object.
    helmert->AddCorrectionTable(OstrelFamilyTable());
    wgs->AddTransformation(helmert);
    // A geographic system has no projection, hence the null grid.
    geographic.GetCoordinateSystem().SetDefinition(cs_utils::DexCoordinateSystemInfo::csDatumLbh, wgs, nullptr);
}

// The project is built from shared objects that refer to each other, while the session, the image
// and the job are uniquely owned and moved into their dataset. The session goes to dataset 1 and
// the job to dataset 0, so a record read into the wrong dataset shows up in the text.
void FillOstrelFamilyRecords(DexData& data, const std::filesystem::path& sources)
{
    // BIM: a model file, a layer and an element on both.
    auto project = boost::make_shared<DexBimProject>();
    project->SetName(Wide("House"));
    // The model takes the project's name at this point, so the project must be named before its
    // models are made.
    auto model = boost::make_shared<DexBimModel>(project->GetName());
    model->SetFileName(Wide((sources / "house.ifc").string().c_str()));
    project->AddModel(model);
    auto layer = boost::make_shared<DexBimLayer>();
    layer->SetName(Wide("Walls"));
    project->AddLayer(layer);
    auto element = boost::make_shared<DexBimElement>();
    element->SetName(Wide("Wall"));
    element->SetIfcId(Wide("2O2Fr$t4X7Zf8NOew3FLOH"));
    // The element points at the same model and layer objects that the project lists. The links
    // have to survive the trip as references, not only as separate entries.
    element->SetModel(model);
    element->AddLayer(layer);
    project->AddElement(element);
    // The root is the element added just above, so the project holds one element in two roles.
    project->SetRootElement(element);
    data.GetBimProjects().AddProject(project);

    // A scanning session with its image, and an orientation job.
    auto session = std::make_unique<DexScanningSession>();
    session->SetName(Wide("Scan"));
    auto image = std::make_unique<DexImageOrientation>();
    image->SetName(Wide("scan.jpg"));
    // Unlike the BIM model, the image keeps its folder and its file name apart: scan.jpg as the
    // name and the sources folder as the path. Together they must lead to the file written there.
    image->SetSourcePath(Wide(sources.string().c_str()));
    // The size is given by hand, as the file holds only the text "jpeg bytes" and no picture it
    // could be read from.
    image->SetSize(640, 480);
    session->SetImageOrientation(std::move(image));
    auto scanned = std::make_unique<DexScanningPoint>();
    scanned->SetName(Wide("S1"));
    scanned->SetPosition(DexPosition3D(1, 2, 3));
    session->AddScanningPoint(std::move(scanned));
    data.GetDataset(1)->AddScanningSession(std::move(session));
    auto job = std::make_unique<DexOrientationJob>();
    job->SetName(Wide("Photos"));
    auto pair = std::make_unique<DexStereoPair>();
    for (int i = 0; i < DexStereoPair::TextCount; ++i) {
        // Each slot gets its own text, t0, t1 and so on up to TextCount - 1, so a lost or swapped
        // slot changes the document.
        pair->SetText(i, Wide(("t" + std::to_string(i)).c_str()));
    }
    job->AddStereoPair(std::move(pair));
    data.GetDataset(0)->AddOrientationJob(std::move(job));
}

// Equipment, a station setup with a sideshot, GNSS positions on a base
// station and a level sight, in two datasets.
void FillOstrelFamilyRawData(DexData& data)
{
    data.AddRawDataEquipment(1, std::make_unique<DexGnssRawDataEquipment>());
    data.AddRawDataEquipment(2, std::make_unique<DexControllerRawDataEquipment>());
    data.AddRawDataEquipment(3, std::make_unique<DexOpticalRawDataEquipment>(false));
    DexPrismInfo prism;
    prism.SetName(Wide("360"));
    prism.SetConstant(-0.0175);
    // The measurement below must refer to the prism kept by the data, not to the local one, which
    // ends with this function.
    DexPrismInfo* shared = data.FindOrAddPrismInfo(prism);

    auto raw = std::make_unique<DexRawData>();
    auto station = std::make_unique<DexTSRawStn>(0);
    station->SetName(Wide("STN1"));
    // The plain pointer is taken before the move, since the unique pointer is null afterwards. The
    // raw data owns the station, and the shot only refers to it. The base station below is handled
    // the same way.
    DexTSRawStn* setup = station.get();
    raw->AddRawData(std::move(station));
    auto shot = std::make_unique<DexTSRawSS>(0);
    shot->SetName(Wide("P1"));
    shot->SetTargetHeight(1.5);
    DexTSRawData measured(DexTSRawData::ContentSlopeDistance);
    measured.SetValue(0, 45.125);
    measured.SetValue(1, 88.5);
    measured.SetValue(2, 25.5);
    measured.SetPrism(shared);
    shot->SetTSData(measured);
    shot->SetStation(setup);
    raw->AddRawData(std::move(shot));
    auto note = std::make_unique<DexRawNote>();
    note->SetName(Wide("check"));
    raw->AddRawData(std::move(note));
    // Total station records go to dataset 0 and the GNSS and level records to dataset 2, while
    // dataset 1 stays without raw data.
    data.GetDataset(0)->SetRawData(std::move(raw));

    auto gnss = std::make_unique<DexRawData>();
    auto base = std::make_unique<DexGpsBaseStation>();
    base->SetName(Wide("BASE"));
    base->SetCoordinates(std::make_unique<DexPosition3D>(3.9e6, 0.9e6, 5.0e6));
    DexGpsBaseStation* baseStation = base.get();
    gnss->AddRawData(std::move(base));
    auto position = std::make_unique<DexGpsPosition>();
    position->SetName(Wide("G1"));
    position->SetAntennaHeight(2.0);
    position->SetBaseStation(baseStation);
    position->SetDXYZCoords(std::make_unique<DexPosition3D>(10.5, 20.25, 1.5));
    position->SetTypeSolution(DexGpsPosition::SolutionPhaseDiffFixed);
    gnss->AddRawData(std::move(position));
    auto sight = std::make_unique<DexDLRawDataSight>(1);
    sight->SetName(Wide("L1"));
    sight->SetBPName(Wide("BM1"));
    sight->SetDistance(20.5);
    DexDLRawData reading(DexDLRawData::KindThreeWire);
    // The middle reading is the mean of the outer two, (1.625 + 1.375) / 2 = 1.5, so the three
    // form a consistent sight. Each has its own value, which makes a change of order visible.
    reading.SetValue(0, 1.625);
    reading.SetValue(1, 1.5);
    reading.SetValue(2, 1.375);
    sight->SetMeasureData(reading);
    gnss->AddRawData(std::move(sight));
    data.GetDataset(2)->SetRawData(std::move(gnss));
}

// The order matters. The files are written first, so the paths set later lead to something an
// export can copy, and the datasets are added before the fill functions ask for them by index.
void FillOstrelFamilyDocument(DexData& data, const std::filesystem::path& sources, std::int32_t distanceUnits)
{
    for (const auto& [name, content] : OstrelFamilyFiles()) {
        WriteAll(sources / name, content);
    }
    data.GetJobInfo().DistanceUnits = distanceUnits;
    // The order of the names fixes the indexes the fill functions rely on: local is 0, grid is 1
    // and geographic is 2.
    for (const char* name : {"local", "grid", "geographic"}) {
        data.AddDataset(std::make_unique<DexDataset>(Wide(name)));
    }
    FillOstrelFamilySystems(data, sources);
    FillOstrelFamilyRecords(data, sources);
    FillOstrelFamilyRawData(data);
}

// The document from the end of its project information on: the job's
// units are the reader's to take.
std::string OstrelAfterProjectInfo(const std::string& text)
{
    // The result begins with the closing tag itself: "<a/></jov:ProjectInfo><b/>" gives
    // "</jov:ProjectInfo><b/>". A text without the tag is returned whole, so nothing is dropped
    // from the comparison unnoticed.
    const std::size_t end = text.find("</jov:ProjectInfo>");
    return end == std::string::npos ? text : text.substr(end);
}

// Every family file stands below the folder with its original bytes.
void ExpectOstrelFamilyFilesBelow(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> found;
    // Iterating a folder that doesn't exist would throw. With this check the map stays empty and
    // the first missing name is reported instead.
    if (std::filesystem::exists(folder)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                found[entry.path().filename().string()] = ReadAll(entry.path());
            }
        }
    }
    for (const auto& [name, content] : OstrelFamilyFiles()) {
        ASSERT_EQ(found.count(name), 1u) << name;
        EXPECT_EQ(found.at(name), content) << name;
    }
}

TEST(OstrelFamiliesRoundTripTest, EveryFamilyReadsBackFromTheFileAndThePackage)
{
    for (const std::int32_t units : {0, 1}) {
        SCOPED_TRACE(units == 0 ? "metres" : "US survey feet");
        // The folders are new for each unit, so files left from the metre run can't satisfy the
        // checks of the second one. They have to outlive the second export, which still needs the
        // external files behind the data read back.
        TempFolder sources, first, packed, fromPlain, fromPackage;
        const DexFormat plain = OstrelFamiliesFormat(178);
        const DexFormat package = OstrelFamiliesFormat(179);
        DexData original;
        FillOstrelFamilyDocument(original, sources.Path(), units);
        // The logger is handed to none of the calls, so it has to exist before the first export to
        // collect what they report.
        test::OstrelTestLogger logger;
        ASSERT_EQ(ExportData(&original, first.Wide("job.oxl"), &plain, nullptr, &CreateOstrelXmlExporter),
                  result_code::Success);
        ASSERT_EQ(ExportData(&original, packed.Wide("job.oxlzip"), &package, nullptr, &CreateOstrelXmlExporter),
                  result_code::Success);

        DexData backFromPlain;
        ASSERT_EQ(ImportData(&backFromPlain, first.Wide("job.oxl"), &plain, nullptr, &CreateOstrelXmlImporter),
                  result_code::Success);
        DexData backFromPackage;
        // The target folder for the packed files must be set before the import, as they are
        // extracted while it runs. The path ends with a slash.
        backFromPackage.GetSettings().PackageFilesFolder = packed.Wide("files") + u'/';
        ASSERT_EQ(ImportData(&backFromPackage, packed.Wide("job.oxlzip"), &package, nullptr,
                             &CreateOstrelXmlImporter),
                  result_code::Success);
        EXPECT_EQ(test::OstrelMessageTexts(logger), std::vector<std::string>{});

        // Every external file is extracted from the package byte-equal.
        ExpectOstrelFamilyFilesBelow(packed.Path() / "files");

        ASSERT_EQ(ExportData(&backFromPlain, fromPlain.Wide("job.oxl"), &plain, nullptr, &CreateOstrelXmlExporter),
                  result_code::Success);
        // The data from the package is written as a plain document too, so that the two ways can
        // be compared as text.
        ASSERT_EQ(
            ExportData(&backFromPackage, fromPackage.Wide("job.oxl"), &plain, nullptr, &CreateOstrelXmlExporter),
            result_code::Success);
        const std::string written = ReadAll(first.Path() / "job.oxl");
        // Without this check, a family dropped by the first export would be missing from both
        // documents, and they would still compare equal.
        for (const char* family : {"<jov:Localization>", "<jov:TableProjection>", "<jov:CustomTransformation>",
                                   "<jov:RegionalGeoid>", "<jov:CorrectionTable>", "<jov:BIMProject ",
                                   "<jov:ScanningSession ", "<jov:OrientationJob ", "<jov:TSRawSS",
                                   "<jov:GPSPosition", "<jov:DLRawDataSight", "<jov:RawNote"}) {
            EXPECT_NE(written.find(family), std::string::npos) << family;
        }
        EXPECT_EQ(OstrelAfterProjectInfo(ReadAll(fromPlain.Path() / "job.oxl")), OstrelAfterProjectInfo(written));
        // Both documents come from data that was read back, so their project information must
        // agree as well and nothing is cut off here.
        EXPECT_EQ(ReadAll(fromPackage.Path() / "job.oxl"), ReadAll(fromPlain.Path() / "job.oxl"));
        // The files written again beside the document are the originals.
        ExpectOstrelFamilyFilesBelow(fromPlain.Path() / "job.oxl.extdata");
    }
}

} // namespace
} // namespace jov::ie
