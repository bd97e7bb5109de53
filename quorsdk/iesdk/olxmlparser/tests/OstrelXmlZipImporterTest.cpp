/*
 * Drives the package import end to end: the tests build a zip file in a temporary folder, import
 * it through ImportData with the factory CreateOstrelXmlImporter, and check the result code, the
 * imported location and the extracted files. ZipImportRun holds that setup, and its helpers put
 * records naming package files straight into the data. Records must be added before Import, since
 * it extracts what they name and rewrites their paths. The first test needs no package and looks
 * at which importer a format id selects.
 */
#include "OstrelWriterTestSupport.h"

#include "importer/OstrelXmlSettingsImporter.h"
#include "importer/OstrelXmlZipImporter.h"

#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEPhotoNotes.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEScanningSession.h"
#include "ieUtils/IEResultCodes.h"

#include "fs/ZipArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace jov::ie::test {
namespace {

using jov_text::CJovStringW;
using jov::test::ReadAll;
using jov::test::TempFolder;
using jov::test::Utf8;

const char* const kZipImportDocument = "<jov:OLXML><jov:Management><jov:Locations>"
                                       "<jov:Location id=\"TLO1\"><jov:Name>%s</jov:Name></jov:Location>"
                                       "</jov:Locations></jov:Management></jov:OLXML>";

// Replaces the two characters %s by the name as it is, without XML escaping, so the name must not
// hold characters such as an ampersand. With A the document has a single location named A.
std::string ZipImportDocumentNaming(const std::string& location)
{
    std::string text(kZipImportDocument);
    text.replace(text.find("%s"), 2, location);
    return text;
}

DexFormat ZipImportFormat(int id)
{
    return DexFormat(id, CJovStringW(u"OXL"), CJovStringW(u"Exchange"), 0, {}, {}, {}, CJovStringW(u"oxl"), {}, 0,
                     0, 0, 0, DexFormat::FeatureSet(), 0);
}

// A package in a temporary folder with the given entries, and a document
// whose extraction folder lies beside it.
class ZipImportRun {
public:
    // An empty list is allowed and gives an archive without entries. Close comes last, so that the
    // archive is complete on disk before Import opens it.
    explicit ZipImportRun(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        std::filesystem::create_directories(folder.Path() / "in");
        std::filesystem::create_directories(folder.Path() / "out");
        CZipArchive zip;
        EXPECT_TRUE(zip.Open(folder.Wide("in/job.oxlzip").GetString(), 0));
        for (const auto& [name, bytes] : entries) {
            EXPECT_TRUE(zip.OpenNewFile(name.c_str()));
            EXPECT_TRUE(zip.WriteInFile(bytes.data(), std::uint32_t(bytes.size())));
        }
        EXPECT_TRUE(zip.Close());
        data.GetSettings().PackageFilesFolder = folder.Wide("out") + u'/';
    }

    // Passes only this run's folder and data, so the concurrency test can call it with one run per
    // thread.
    int Import()
    {
        const DexFormat format = ZipImportFormat(179);
        return ImportData(&data, folder.Wide("in/job.oxlzip"), &format, nullptr, &CreateOstrelXmlImporter);
    }

    // A record naming a file of the package's data folder, as the readers
    // name them: the document's folder and the stored name.
    CJovStringW Stored(const std::string& name) const { return folder.Wide("in/" + name); }

    DexDataset& Dataset()
    {
        if (data.GetDatasetCount() == 0)
            data.AddDataset(std::make_unique<DexDataset>(CJovStringW(u"one")));
        return *data.GetDataset(0);
    }

    // The reference is taken before the note's pointer is moved. The moves pass on ownership
    // without relocating the note, so the caller can read through it the path that Import has
    // changed.
    DexPhotoNote& AddPhotoNote(const std::string& storedName)
    {
        auto point = std::make_unique<DexDesignPoint>();
        point->SetName(CJovStringW(u"P"));
        auto notes = std::make_unique<DexPhotoNotes>();
        auto note = std::make_unique<DexPhotoNote>();
        DexPhotoNote& added = *note;
        note->SetFileName(Stored(storedName));
        notes->AddPhotoNote(std::move(note));
        point->SetPhotoNotes(std::move(notes));
        EXPECT_TRUE(Dataset().AddObject(std::move(point)));
        return added;
    }

    // Unlike a photo note, an image keeps its folder and its file name apart. The name is passed
    // on as given, so a test can hand in parent folders or an empty name.
    DexImageOrientation& AddScanImage(const std::string& folderName, const std::string& imageName)
    {
        auto session = std::make_unique<DexScanningSession>();
        auto image = std::make_unique<DexImageOrientation>();
        image->SetSourcePath(Stored(folderName));
        image->SetName(CJovStringW(imageName.c_str(), jov::text_traits::cpUtf8));
        DexImageOrientation& added = *image;
        session->SetImageOrientation(std::move(image));
        Dataset().AddScanningSession(std::move(session));
        return added;
    }

    // Gives the name only when there is exactly one location, so the empty text stands for none as
    // well as for more than one.
    std::string LocationName() const
    {
        const DexManagement& management = data.GetManagement();
        return management.GetLocationCount() == 1 ? Utf8(management.GetLocation(0)->GetName()) : std::string();
    }

    TempFolder folder;
    DexData data;
};

// Ids 178, 179 and 195 give the plain, package and settings importers; id 3 and a null format give
// none.
TEST(OstrelXmlZipImporterTest, FactoryServesThePlainThePackageAndTheSettingsForms)
{
    DexData document;
    const CJovStringW path(u"job.oxl");
    const DexFormat plain = ZipImportFormat(178);
    const DexFormat package = ZipImportFormat(179);
    const DexFormat settings = ZipImportFormat(195);
    const DexFormat other = ZipImportFormat(3);
    const auto plainImporter = CreateOstrelXmlImporter(&document, path, &plain);
    ASSERT_NE(plainImporter, nullptr);
    EXPECT_EQ(dynamic_cast<OstrelXmlZipImporter*>(plainImporter.get()), nullptr);
    EXPECT_EQ(dynamic_cast<OstrelXmlSettingsImporter*>(plainImporter.get()), nullptr);
    EXPECT_NE(dynamic_cast<OstrelXmlZipImporter*>(CreateOstrelXmlImporter(&document, path, &package).get()), nullptr);
    EXPECT_NE(dynamic_cast<OstrelXmlSettingsImporter*>(CreateOstrelXmlImporter(&document, path, &settings).get()),
              nullptr);
    EXPECT_EQ(CreateOstrelXmlImporter(&document, path, &other), nullptr);
    EXPECT_EQ(CreateOstrelXmlImporter(&document, path, nullptr), nullptr);
    // ImportData reports a factory that gives no importer as NoFormatOrDriver rather than as a
    // general failure.
    EXPECT_EQ(ImportData(&document, path, &other, nullptr, &CreateOstrelXmlImporter), result_code::NoFormatOrDriver);
}

// The match on the extension is case-sensitive, so job.OXL counts as no document and the import
// fails. With a.oxl and b.oxl the later entry wins, and B is then the only location.
TEST(OstrelXmlZipImporterTest, FindsTheLastLowerCaseXmlEntry)
{
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        int result;
        std::string location;
    } cases[] = {
        {"one entry", {{"job.oxl", ZipImportDocumentNaming("A")}}, 42, "A"},
        {"extension in capitals", {{"job.OXL", ZipImportDocumentNaming("A")}}, result_code::Failure, ""},
        {"two entries", {{"a.oxl", ZipImportDocumentNaming("A")}, {"b.oxl", ZipImportDocumentNaming("B")}}, 42, "B"},
        {"no document", {{"notes.txt", "text"}}, result_code::Failure, ""},
    };
    for (const auto& entry : cases) {
        ZipImportRun run(entry.entries);
        EXPECT_EQ(run.Import(), entry.result) << entry.what;
        EXPECT_EQ(run.LocationName(), entry.location) << entry.what;
    }
}

TEST(OstrelXmlZipImporterTest, RefusesWhatIsNoPackageOrHasNoExtractionFolder)
{
    ZipImportRun run({{"job.oxl", ZipImportDocumentNaming("A")}});
    run.data.GetSettings().PackageFilesFolder = CJovStringW();
    EXPECT_EQ(run.Import(), result_code::Failure);

    ZipImportRun broken({});
    jov::test::WriteAll(broken.folder.Path() / "in" / "job.oxlzip", "not a zip archive");
    EXPECT_EQ(broken.Import(), result_code::Failure);
}

TEST(OstrelXmlZipImporterTest, ExtractsFilesUnderTheirDataFolders)
{
    // Both photo entries are called p.jpg, so extraction into one flat folder would let one
    // replace or hide the other; the folders a and b keep them apart.
    ZipImportRun run({{"job.oxl", ZipImportDocumentNaming("A")},
                      {"job.oxl.extdata/a/p.jpg", "first"},
                      {"job.oxl.extdata/b/p.jpg", "second"}});
    DexPhotoNote& first = run.AddPhotoNote("job.oxl.extdata/a/p.jpg");
    DexPhotoNote& second = run.AddPhotoNote("job.oxl.extdata/b/p.jpg");
    ASSERT_EQ(run.Import(), 42);
    EXPECT_EQ(run.LocationName(), "A");
    // Two files of one name keep their own bytes.
    const auto out = run.folder.Path() / "out" / "job.oxl.extdata";
    EXPECT_EQ(ReadAll(out / "a" / "p.jpg"), "first");
    EXPECT_EQ(ReadAll(out / "b" / "p.jpg"), "second");
    // The notes named files under in before the import; afterwards they name the extracted copies
    // under out, written with backslashes although the folder setting ends in a forward slash.
    EXPECT_NE(Utf8(first.GetFileName()).find("out\\job.oxl.extdata\\a\\p.jpg"), std::string::npos);
    EXPECT_NE(Utf8(second.GetFileName()).find("out\\job.oxl.extdata\\b\\p.jpg"), std::string::npos);
}

TEST(OstrelXmlZipImporterTest, KeepsAFileAlreadyExtracted)
{
    // The packed and the existing file differ in content, so the bytes read back tell which one
    // survived. Keeping the existing one is no error: the result is still 42.
    ZipImportRun run({{"job.oxl", ZipImportDocumentNaming("A")}, {"job.oxl.extdata/p.jpg", "packed"}});
    std::filesystem::create_directories(run.folder.Path() / "out" / "job.oxl.extdata");
    jov::test::WriteAll(run.folder.Path() / "out" / "job.oxl.extdata" / "p.jpg", "already there");
    run.AddPhotoNote("job.oxl.extdata/p.jpg");
    ASSERT_EQ(run.Import(), 42);
    EXPECT_EQ(ReadAll(run.folder.Path() / "out" / "job.oxl.extdata" / "p.jpg"), "already there");
}

// A file the package lacks costs that file: it is named, the others are
// extracted, and the import is done with errors.
TEST(OstrelXmlZipImporterTest, AMissingFileIsNamedAndTheOthersAreExtracted)
{
    // The package holds q.jpg but not p.jpg, and the note for the missing one is added first, so
    // q.jpg shows that one missing file does not stop the rest.
    ZipImportRun run({{"job.oxl", ZipImportDocumentNaming("A")}, {"job.oxl.extdata/q.jpg", "kept"}});
    run.AddPhotoNote("job.oxl.extdata/p.jpg");
    DexPhotoNote& kept = run.AddPhotoNote("job.oxl.extdata/q.jpg");
    OstrelTestLogger logger;
    EXPECT_EQ(run.Import(), result_code::DoneWithErrors);
    EXPECT_EQ(run.LocationName(), "A");
    // The extraction names it, and the import's finishing step again.
    ASSERT_EQ(logger.Texts().size(), 2u);
    EXPECT_NE(logger.Texts()[0].find("External file "), std::string::npos) << logger.Texts()[0];
    EXPECT_NE(logger.Texts()[0].find("p.jpg not found in the package"), std::string::npos) << logger.Texts()[0];
    EXPECT_EQ(ReadAll(run.folder.Path() / "out" / "job.oxl.extdata" / "q.jpg"), "kept");
    EXPECT_NE(Utf8(kept.GetFileName()).find("out\\job.oxl.extdata\\q.jpg"), std::string::npos);
}

// A document that reads with errors still brings the files of what it read.
TEST(OstrelXmlZipImporterTest, ADocumentReadWithErrorsBringsItsFiles)
{
    // The photo is in the package, so the errors can only come from the layer, which has an id and
    // nothing else. The location stands after it, so finding A shows that reading goes on.
    const std::string document = "<jov:OLXML><jov:Layers><jov:Layer id=\"LAY1\"></jov:Layer></jov:Layers>"
                                 "<jov:Management><jov:Locations><jov:Location id=\"TLO1\"><jov:Name>A</jov:Name>"
                                 "</jov:Location></jov:Locations></jov:Management></jov:OLXML>";
    ZipImportRun run({{"job.oxl", document}, {"job.oxl.extdata/p.jpg", "photo"}});
    run.AddPhotoNote("job.oxl.extdata/p.jpg");
    OstrelTestLogger logger;
    EXPECT_EQ(run.Import(), result_code::DoneWithErrors);
    EXPECT_FALSE(logger.Texts().empty());
    EXPECT_EQ(run.LocationName(), "A");
    EXPECT_EQ(ReadAll(run.folder.Path() / "out" / "job.oxl.extdata" / "p.jpg"), "photo");
}

// Only the last part of an image name counts, with either kind of slash: ../../x.jpg and its
// backslash form both find x.jpg in the data folder and extract it as out/x.jpg. Two dots, one dot
// and the empty name have no usable last part, so they give DoneWithErrors.
TEST(OstrelXmlZipImporterTest, WritesNothingOutsideTheExtractionFolder)
{
    // The image names come from the document.
    const struct {
        const char* what;
        std::string imageName;
        int result;
        const char* extracted;
    } cases[] = {
        {"plain name", "x.jpg", 42, "x.jpg"},
        {"parent folders", "..\\..\\x.jpg", 42, "x.jpg"},
        {"forward parents", "../../x.jpg", 42, "x.jpg"},
        {"dot dot", "..", result_code::DoneWithErrors, nullptr},
        {"dot", ".", result_code::DoneWithErrors, nullptr},
        {"empty", "", result_code::DoneWithErrors, nullptr},
    };
    for (const auto& entry : cases) {
        ZipImportRun run({{"job.oxl", ZipImportDocumentNaming("A")}, {"job.oxl.extdata/x.jpg", "scan"}});
        DexImageOrientation& image = run.AddScanImage("job.oxl.extdata", entry.imageName);
        EXPECT_EQ(run.Import(), entry.result) << entry.what;
        if (entry.extracted != nullptr) {
            EXPECT_EQ(ReadAll(run.folder.Path() / "out" / entry.extracted), "scan") << entry.what;
            // The image's source path becomes the extraction folder itself, not the data folder
            // below it, and keeps the setting's own spelling with its final slash.
            EXPECT_EQ(Utf8(image.GetSourcePath()), Utf8(run.data.GetSettings().PackageFilesFolder)) << entry.what;
        }
        // Nothing beside the extraction folder or above it.
        std::vector<std::string> outside;
        for (const auto& item : std::filesystem::recursive_directory_iterator(run.folder.Path())) {
            const std::string path = item.path().string();
            if (path.find("/out") == std::string::npos && path.find("/in") == std::string::npos)
                outside.push_back(path);
        }
        EXPECT_TRUE(outside.empty()) << entry.what;
    }
}

TEST(OstrelXmlZipImporterTest, RefusesNamesAndLinksThatLeadOut)
{
    {
        // Taken from out, the stored name goes down into job.oxl.extdata and up twice, which ends
        // at evil.jpg beside out. The package does hold an entry evil.jpg, so the last part of the
        // name could be found.
        ZipImportRun run({{"job.oxl", ZipImportDocumentNaming("A")}, {"evil.jpg", "evil"}});
        run.AddPhotoNote("job.oxl.extdata/../../evil.jpg");
        EXPECT_EQ(run.Import(), result_code::DoneWithErrors);
        EXPECT_FALSE(std::filesystem::exists(run.folder.Path() / "evil.jpg"));
    }
    {
        // A data folder that is a link to a folder elsewhere.
        ZipImportRun run({{"job.oxl", ZipImportDocumentNaming("A")}, {"job.oxl.extdata/p.jpg", "photo"}});
        // By its text the target out/job.oxl.extdata/p.jpg lies inside the extraction folder; only
        // following the link shows that the bytes would land in elsewhere. The link must exist
        // before the import.
        std::filesystem::create_directories(run.folder.Path() / "elsewhere");
        std::filesystem::create_directory_symlink(run.folder.Path() / "elsewhere",
                                                  run.folder.Path() / "out" / "job.oxl.extdata");
        run.AddPhotoNote("job.oxl.extdata/p.jpg");
        EXPECT_EQ(run.Import(), result_code::DoneWithErrors);
        EXPECT_TRUE(std::filesystem::is_empty(run.folder.Path() / "elsewhere"));
    }
}

TEST(OstrelXmlZipImporterTest, ConcurrentImportsEachReadTheirOwnPackage)
{
    std::vector<std::unique_ptr<ZipImportRun>> runs;
    for (const char* name : {"A", "B", "C", "D"})
        runs.push_back(std::make_unique<ZipImportRun>(std::vector<std::pair<std::string, std::string>>{
            {"job.oxl", ZipImportDocumentNaming(name)}, {"job.oxl.extdata/p.jpg", name}}));
    for (auto& run : runs)
        run->AddPhotoNote("job.oxl.extdata/p.jpg");
    // Sized before the threads start: each thread writes its own element and none causes a
    // reallocation, so no lock is needed.
    std::vector<int> results(runs.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < runs.size(); ++i)
        threads.emplace_back([&, i] { results[i] = runs[i]->Import(); });
    for (std::thread& thread : threads)
        thread.join();
    const char* names[] = {"A", "B", "C", "D"};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(results[i], 42) << names[i];
        EXPECT_EQ(runs[i]->LocationName(), names[i]);
        EXPECT_EQ(ReadAll(runs[i]->folder.Path() / "out" / "job.oxl.extdata" / "p.jpg"), names[i]);
    }
}

} // namespace
} // namespace jov::ie::test
