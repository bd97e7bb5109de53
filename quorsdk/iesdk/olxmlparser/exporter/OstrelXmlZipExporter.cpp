/*
 * Runs the exchange export into a ZIP package by wrapping the stepwise run of the base exporter.
 * Step -2 opens the package with the XML as its first entry and gathers the external files the
 * document refers to, marking them so that the XML names them by their place in the package. The
 * steps between are the base exporter's own. Step 28 ends the XML, stores the gathered files and
 * closes the archive. The gathered list holds plain pointers, so the document has to outlive the
 * run.
 */
#include "exporter/OstrelXmlZipExporter.h"

#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IEBimData.h"
#include "ieObjects/IECoordinateSystem.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEExternalDataFile.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IEObjects.h"
#include "ieObjects/IEPhotoNotes.h"
#include "ieObjects/IERawData.h"
#include "ieObjects/IEScanningSession.h"
#include "ieUtils/IEEventCollector.h"
#include "ieUtils/IEResultCodes.h"

#include "fs/jov_file_system.h"
#include "fs/jov_path.h"

#include <set>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

constexpr int kPlainFormatId = 178;
constexpr int kPackageFormatId = 179;

} // namespace

// The extra 1 taken off is the dot: "out/job.zip" has 11 characters and its extension 3, so
// Left(7) gives "out/job" and the result is "out/job.oxl". A name without an extension just gains
// the new one.
CJovStringW OstrelXmlZipExporter::XmlPathOf(const CJovStringW& packagePath)
{
    const CJovStringW extension = jov::fs::getExtension(packagePath);
    const CJovStringW fileName = jov::fs::getFileName(packagePath);
    CJovStringW stem = packagePath;
    // Only an extension of the file name itself is replaced.
    if (!extension.IsEmpty() && extension.GetLength() < fileName.GetLength()) {
        stem = packagePath.Left(packagePath.GetLength() - extension.GetLength() - 1);
    }
    return stem + CJovStringW(u".oxl");
}

bool OstrelXmlZipExporter::VisitCoordSystemFiles(
    cs_utils::DexCoordinateSystemInfo& system, const std::function<bool(DexExternalDataFile& file, bool required)>& visit)
{
    if (system.HasGrid()) {
        cs_utils::ProjectionTable& table = system.GetGrid()->GetProjection().GetTable();
        if (!visit(table.DataFile, true) || !visit(table.ParameterDataFile, true)) {
            return false;
        }
    }
    // The order of this list gives the order of the visits. Both datums may lead to the same file,
    // which is then visited twice; PackExternalFiles drops the repeat by its resolved name.
    std::vector<boost::shared_ptr<cs_utils::DexDatum>> datums;
    if (system.HasDatum()) {
        datums.push_back(system.GetDatum());
    }
    if (const auto localization = system.GetLocalization(); localization && localization->HasDatum()) {
        datums.push_back(localization->GetDatum());
    }
    for (const auto& datum : datums) {
        for (int t = 0; t < datum->GetTransformationCount(); ++t) {
            const auto transformation = datum->GetTransformation(t);
            if (!transformation || transformation->GetParameterKind() != cs_utils::DexDatumTransformation::pkCustom) {
                continue;
            }
            cs_utils::CustomTransformation& custom = transformation->GetCustom();
            if (!visit(custom.DataFile, true) || !visit(custom.ParameterDataFile, true)) {
                return false;
            }
        }
    }
    // The visit's answer is passed through here too, so declining even the optional model makes
    // the whole walk answer false.
    if (system.HasGeoid() && system.GetGeoid()->GetGeoidKind() == cs_utils::DexGeoid::gkModelFile) {
        return visit(system.GetGeoid()->GetRegionalGeoid(), false);
    }
    return true;
}

OstrelXmlZipExporter::OstrelXmlZipExporter(DexData* document, const CJovStringW& packagePath, const DexFormat* format)
    : OstrelXmlExporter(document, XmlPathOf(packagePath), format), m_packagePath(packagePath)
{
}

OstrelXmlZipExporter::~OstrelXmlZipExporter() = default;

bool OstrelXmlZipExporter::DoStep()
{
    // The order matters: the entry has to be open before the base step runs, and the files have to
    // be marked before elements naming them are written.
    if (m_step == -2) {
        if (!OpenPackage()) {
            // Whatever the archive created is no package.
            GetZipArchive().Close();
            jov::fs::removeFile(m_packagePath, false);
            DexEventCollector::Instance()->NotifyMessage(
                DexEventCollector::SeverityError,
                jov_text::Format(u"The package %s cannot be created", m_packagePath.GetString()));
            return false;
        }
        CollectExternalFiles();
        return OstrelXmlExporter::DoStep();
    }
    if (m_step == 28) {
        // Raised before the step runs, so that a further call no longer enters this branch and
        // packs the files twice.
        ++m_step;
        // The last step ends the run whatever happens; it fails the run
        // itself when the root end tag cannot be written.
        RunStep(28);
        if (m_result == result_code::Failure) {
            return false;
        }
        // The files come after the root end tag because the XML entry has to be complete before
        // another entry starts. Closing counts towards success since a ZIP archive gets its
        // central directory at the end; without it the package cannot be opened normally.
        if (!PackExternalFiles() || !GetZipArchive().Close()) {
            FailRun();
        }
        return false;
    }
    return OstrelXmlExporter::DoStep();
}

void OstrelXmlZipExporter::RemovePartialOutput()
{
    OstrelXmlExporter::RemovePartialOutput();
    // Closing comes before the removal so that the archive no longer holds the file being deleted.
    GetZipArchive().Close();
    jov::fs::removeFile(m_packagePath, false);
}

bool OstrelXmlZipExporter::OpenPackage()
{
    CZipArchive& zip = GetZipArchive();
    if (!zip.Open(m_packagePath.GetString(), 0)) {
        return false;
    }
    // The entry takes the file name alone, without folders: a package "out/job.zip" starts with
    // the entry "job.oxl".
    const jov_text::CJovStringUtf8 entry(jov::fs::getFileName(m_outputPath));
    return zip.OpenNewFile(entry.GetString());
}

void OstrelXmlZipExporter::CollectAttachedFiles(const DexObject& object)
{
    const DexPhotoNotes* notes = object.GetPhotoNotes();
    if (!notes) {
        return;
    }
    for (int i = 0; i < notes->GetPhotoNoteCount(); ++i) {
        if (DexPhotoNote* note = notes->GetPhotoNote(i)) {
            AddExternalFile(*note);
        }
    }
}

void OstrelXmlZipExporter::CollectExternalFiles()
{
    if (!m_document) {
        return;
    }
    for (int d = 0; d < m_document->GetDatasetCount(); ++d) {
        DexDataset& dataset = *m_document->GetDataset(d);
        for (int i = 0; i < dataset.GetObjectCount(); ++i) {
            CollectAttachedFiles(*dataset.GetObject(i));
        }
        if (const DexRawData* raw = dataset.GetRawData()) {
            for (int i = 0; i < raw->GetRawDataCount(); ++i) {
                const IDexRawDataInterface* record = raw->GetRawData(i);
                // The kind check is what permits the static_cast below; nothing verifies the type
                // at run time, so a record reporting KindGnss has to be an
                // IDexGpsRawDataInterface.
                if (record->GetRawDataKind() == IDexRawDataInterface::KindGnss) {
                    CollectAttachedFiles(static_cast<const IDexGpsRawDataInterface&>(*record));
                }
            }
        }
        // Answers true for each file, so the walk reaches all of them whether required or not.
        VisitCoordSystemFiles(dataset.GetCoordinateSystem(), [this](DexExternalDataFile& file, bool) {
            AddExternalFile(file);
            return true;
        });
        for (int i = 0; i < dataset.GetImageCount(); ++i) {
            const auto image = dataset.GetImage(i);
            AddExternalFile(image->GetImageFile());
            if (image->HasWorldPlacement()) {
                AddExternalFile(image->GetWorldFile());
            }
        }
        for (int i = 0; i < dataset.GetScanningSessionCount(); ++i) {
            const DexImageOrientation* image = dataset.GetScanningSession(i)->GetImageOrientation();
            // Without a name the joined path would be just the folder, so such a session adds no
            // file.
            if (image == nullptr || image->GetName().IsEmpty()) {
                continue;
            }
            // The writer names the image by the same path, so both find one
            // place for it in the package.
            auto record = std::make_unique<DexExternalDataFile>();
            record->SetFileName(jov::fs::includeTrailingBackslash(image->GetSourcePath()) + image->GetName());
            AddExternalFile(*record);
            // Moving the unique_ptr leaves the record at its address, so the pointer already in
            // m_packList stays good. Keeping the record here holds it alive until the files are
            // packed in the last step.
            m_madeRecords.push_back(std::move(record));
        }
    }
    const DexBimProjectDictionary& projects = m_document->GetBimProjects();
    for (int p = 0; p < projects.GetProjectCount(); ++p) {
        const auto project = projects.GetProject(p);
        for (int m = 0; m < project->GetModelCount(); ++m) {
            if (const auto model = project->GetModel(m)) {
                AddExternalFile(*model);
            }
        }
    }
}

void OstrelXmlZipExporter::AddExternalFile(DexExternalDataFile& file)
{
    // An invalid record is neither marked nor listed.
    if (!file.IsValid()) {
        return;
    }
    // Marked before any element is written: the writer then names the
    // file by its place in the package and copies nothing.
    file.MarkWritten();
    m_packList.push_back(&file);
}

// Runs after the XML is finished, in the order of collection, and asks again whether each record
// is valid and enabled. The names come from m_outputPath, the XML path, although that file lives
// inside the package.
bool OstrelXmlZipExporter::PackExternalFiles()
{
    std::set<CJovStringW> packed;
    bool allPacked = true;
    for (DexExternalDataFile* file : m_packList) {
        if (!file->IsValid() || !file->IsEnabled()) {
            continue;
        }
        CJovStringW name;
        // The insert stands last, so only a resolved, non-empty name is remembered. When two photo
        // notes resolve to one name, the second insert reports false and the file is stored once.
        if (!file->GetResolvedPath(m_outputPath, name) || name.IsEmpty() || !packed.insert(name).second) {
            continue;
        }
        // A source that cannot be read leaves the package without it (the
        // archive keeps the reason); a source that is there but could not
        // be stored means the archive itself failed.
        if (!file->AddToArchive(GetZipArchive()) && jov::fs::isFileExists(file->GetFileName())) {
            // The loop goes on, so later files are still tried, but the run will fail.
            allPacked = false;
        }
    }
    return allPacked;
}

std::unique_ptr<IDexExporter> CreateOstrelXmlExporter(DexData* document, const CJovStringW& outputPath,
                                                      const DexFormat* format)
{
    if (!format) {
        return nullptr;
    }
    // The plain id is asked first, so a format answering to both ids gets the plain exporter.
    if (format->HasId(kPlainFormatId)) {
        return std::make_unique<OstrelXmlExporter>(document, outputPath, format);
    }
    if (format->HasId(kPackageFormatId)) {
        return std::make_unique<OstrelXmlZipExporter>(document, outputPath, format);
    }
    return nullptr;
}

} // namespace jov::ie
