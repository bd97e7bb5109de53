// The finishing step of an import and the check of external files, beside
// the rest of the exchange document in IEData.cpp.

#include "ieObjects/IEData.h"

#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IEBimData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEDatum.h"
#include "ieObjects/IEExternalDataFile.h"
#include "ieObjects/IEGeoid.h"
#include "ieObjects/IEGrid.h"
#include "ieObjects/IELocalization.h"
#include "ieObjects/IEObjects.h"
#include "ieObjects/IEPhotoNotes.h"
#include "ieObjects/IERawData.h"
#include "ieObjects/IERoadTemplate.h"
#include "ieObjects/IEScanningSession.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IETSRawData.h"
#include "ieUtils/IEEventCollector.h"
#include "ieUtils/IEGeometryUtils.h"
#include "ieUtils/IEResultCodes.h"

#include "fs/jov_file_system.h"
#include "triangul/TriangulMessages.h"

#include <algorithm>
#include <string>

namespace jov::ie {

namespace {

bool CheckPhotoNotes(const DexPhotoNotes* notes)
{
    bool ok = true;
    if (!notes)
        return ok;
    for (int i = 0; i < notes->GetPhotoNoteCount(); ++i) {
        // The check stands left of && so that it runs even after a failure; the other way round,
        // the first missing file would hide the warnings for all later ones.
        if (const DexPhotoNote* note = notes->GetPhotoNote(i))
            ok = CheckExternalFile(*note) && ok;
    }
    return ok;
}

// Passes when there is no datum. Otherwise both files of each custom transformation are checked,
// the second also when the first is missing.
bool CheckDatum(const cs_utils::DexDatum* datum)
{
    bool ok = true;
    if (!datum)
        return ok;
    for (int i = 0; i < datum->GetTransformationCount(); ++i) {
        const auto transformation = datum->GetTransformation(i);
        // Only grid-based transformations read files.
        if (!transformation || transformation->GetParameterKind() != cs_utils::DexDatumTransformation::pkCustom)
            continue;
        ok = CheckExternalFile(transformation->GetCustom().DataFile) && ok;
        ok = CheckExternalFile(transformation->GetCustom().ParameterDataFile) && ok;
    }
    return ok;
}

bool CheckCoordinateSystem(const cs_utils::DexCoordinateSystemInfo& system)
{
    bool ok = true;
    if (system.HasGrid()) {
        const auto grid = system.GetGrid();
        ok = CheckExternalFile(grid->GetProjection().GetTable().DataFile) && ok;
        ok = CheckExternalFile(grid->GetProjection().GetTable().ParameterDataFile) && ok;
    }
    if (system.HasDatum())
        ok = CheckDatum(system.GetDatum().get()) && ok;
    // A localization can carry a datum of its own, which is checked in addition to the system's;
    // neither replaces the other.
    if (const auto localization = system.GetLocalization(); localization && localization->HasDatum())
        ok = CheckDatum(localization->GetDatum().get()) && ok;
    if (system.HasGeoid()) {
        const auto geoid = system.GetGeoid();
        // The regional file is read only for the plain geoid kind.
        if (geoid->GetGeoidKind() == 0)
            ok = CheckExternalFile(geoid->GetRegionalGeoid()) && ok;
    }
    return ok;
}

// Covers what hangs on one dataset: photo notes of its objects and GNSS records, coordinate system
// files, images and scan orientations. The result is false if one file is missing, but the walk
// still goes through to the end so that each missing file is found in one run.
bool CheckDataset(const DexDataset& dataset)
{
    bool ok = true;
    for (int i = 0; i < dataset.GetObjectCount(); ++i) {
        if (const DexObject* object = dataset.GetObject(i))
            ok = CheckPhotoNotes(object->GetPhotoNotes()) && ok;
    }
    if (const DexRawData* rawData = dataset.GetRawData()) {
        for (int i = 0; i < rawData->GetRawDataCount(); ++i) {
            const IDexRawDataInterface* record = rawData->GetRawData(i);
            if (!record || record->GetRawDataKind() != IDexRawDataInterface::KindGnss)
                continue;
            // Photo notes are reached through DexObject, not through the raw-data interface, so a
            // record that is no DexObject is passed over.
            if (const auto* object = dynamic_cast<const DexObject*>(record))
                ok = CheckPhotoNotes(object->GetPhotoNotes()) && ok;
        }
    }
    ok = CheckCoordinateSystem(dataset.GetCoordinateSystem()) && ok;
    for (int i = 0; i < dataset.GetImageCount(); ++i) {
        const auto image = dataset.GetImage(i);
        if (!image)
            continue;
        ok = CheckExternalFile(image->GetImageFile()) && ok;
        // The world file matters only to an image placed by it; without that placement its absence
        // is no failure.
        if (image->HasWorldPlacement())
            ok = CheckExternalFile(image->GetWorldFile()) && ok;
    }
    // The image a scan was oriented on is named by a plain path, without an
    // external-file record: a missing one fails the check without a message.
    for (int i = 0; i < dataset.GetScanningSessionCount(); ++i) {
        const DexScanningSession* session = dataset.GetScanningSession(i);
        const DexImageOrientation* orientation = session ? session->GetImageOrientation() : nullptr;
        if (!orientation || orientation->GetSourcePath().IsEmpty())
            continue;
        if (!jov::fs::isFileExists(orientation->GetSourcePath()))
            ok = false;
    }
    return ok;
}

} // namespace

// True means nothing is missing, which includes a record that is not valid or not enabled: its
// name is not even looked up. A missing file sends one warning per call, so a file named by two
// records is reported for each.
bool CheckExternalFile(const DexExternalDataFile& file)
{
    if (!file.IsValid() || !file.IsEnabled())
        return true;
    const jov_text::CJovStringW name = file.GetFileName();
    if (jov::fs::isFileExists(name))
        return true;
    DexEventCollector::Instance()->NotifyMessage(DexEventCollector::SeverityWarning,
                                                 jov_text::Format(u"External file %ls is missing", name.GetString()));
    return false;
}

bool DexData::CheckExternalFiles()
{
    bool ok = true;
    for (const auto& dataset : m_datasets)
        ok = CheckDataset(*dataset) && ok;
    const DexBimProjectDictionary& projects = GetBimProjects();
    for (int i = 0; i < projects.GetProjectCount(); ++i) {
        const auto project = projects.GetProject(i);
        // The project is tested in the loop condition, so a null one simply gives no rounds; the
        // point cloud sets below are handled the same way.
        for (int m = 0; project && m < project->GetModelCount(); ++m) {
            if (const auto model = project->GetModel(m))
                ok = CheckExternalFile(*model) && ok;
        }
    }
    const DexPointCloudDictionary& clouds = GetPointClouds();
    for (int i = 0; i < clouds.GetPointCloudSetCount(); ++i) {
        const auto set = clouds.GetPointCloudSet(i);
        for (int c = 0; set && c < set->GetPointCloudCount(); ++c) {
            if (const auto cloud = set->GetPointCloud(c)) {
                // Each cloud is asked for two file records, 0 and 1, and each is judged on its
                // own.
                ok = CheckExternalFile(cloud->GetFile(0)) && ok;
                ok = CheckExternalFile(cloud->GetFile(1)) && ok;
            }
        }
    }
    return ok;
}

// Runs the steps in a fixed order and returns one code, that of the earliest failure. With a
// surface that cannot be triangulated and a missing external file, the result is
// TriangulationFailed, and the file shows up only as a warning.
int DexData::FinishImport(bool updateRoadTemplates, bool triangulateSurfaces, bool rebuildAlignmentParts)
{
    int code = result_code::Success;
    if (triangulateSurfaces) {
        bool failed = false;
        for (const auto& dataset : m_datasets) {
            for (int i = 0; i < dataset->GetSurfaceCount(); ++i) {
                DexSurface* surface = dataset->GetSurface(i);
                // A surface that came with triangles keeps them; only one with a count of 0 is
                // triangulated.
                if (!surface || surface->GetTriangleCount() != 0)
                    continue;
                // The result is dropped on purpose: this empties the collected messages, so that a
                // reason read below belongs to this surface and not to an earlier one.
                jov_math::TakeTriangulMessages();
                if (!TriangulateSurface(*surface)) {
                    // One failure is enough to set the code, but the loop goes on, so the
                    // remaining surfaces still get their triangles.
                    failed = true;
                    // The triangulator's reason, on one line.
                    std::string reason = jov_math::TakeTriangulMessages();
                    // Line breaks become blanks and trailing blanks go: "a\nb\n" turns into "a b "
                    // and then "a b". A reason of line breaks alone ends up empty and adds no
                    // colon to the warning.
                    std::replace(reason.begin(), reason.end(), '\n', ' ');
                    while (!reason.empty() && reason.back() == ' ')
                        reason.pop_back();
                    const jov_text::CJovStringW name =
                        surface->GetName().IsEmpty() ? jov_text::CJovStringW(u"without name") : surface->GetName();
                    jov_text::CJovStringW text =
                        jov_text::Format(u"Surface %s could not be triangulated", name.GetString());
                    if (!reason.empty()) {
                        text += u": ";
                        text += jov_text::CJovStringW(reason.c_str(), jov::text_traits::cpUtf8);
                    }
                    DexEventCollector::Instance()->NotifyMessage(DexEventCollector::SeverityWarning, text);
                }
            }
        }
        if (!m_datasets.empty())
            code = failed ? result_code::TriangulationFailed : result_code::Success;
    }
    if (updateRoadTemplates && m_roadTemplates)
        m_roadTemplates->ForEach([](DexRoadTemplate& entry) { entry.ConvertLastSegmentToSlope(); });

    // This runs whatever the flags say, and a failure ends the import here: alignment parts are
    // not rebuilt, hidden triangles not dropped and external files not checked. A triangulation
    // failure found earlier keeps its code; otherwise the result is DoneWithErrors.
    if (m_alignmentParts && !m_alignmentParts->ComputeElementGeometry())
        return code == result_code::Success ? result_code::DoneWithErrors : code;
    if (rebuildAlignmentParts && m_alignmentParts) {
        m_alignmentParts->ExpandIntersectionPoints();
        m_alignmentParts->CompletePIs();
        m_alignmentParts->ComputeLengths();
        // The datasets come after all three steps on the parts, so start stations are updated
        // against parts that are already expanded, completed and measured.
        for (const auto& dataset : m_datasets)
            dataset->UpdateAlignmentStartStations();
    }
    // Done with or without a rebuild, and after it, so lengths computed above are covered too.
    if (m_alignmentParts)
        m_alignmentParts->MakeCurveLengthsPositive();

    // Applies to imported triangles as well as those made above. It comes after triangulation, so
    // a surface left without triangles here is not triangulated again in this call.
    if (!m_settings.SkipSurfaceCleanUpAfterImport) {
        for (const auto& dataset : m_datasets) {
            for (int i = 0; i < dataset->GetSurfaceCount(); ++i) {
                if (DexSurface* surface = dataset->GetSurface(i))
                    surface->DropHiddenTriangles();
            }
        }
    }
    // The check must stay the left operand: it then runs, and sends its warnings, even when an
    // earlier step has already set the code.
    if (!CheckExternalFiles() && code == result_code::Success)
        code = result_code::ExternalFileMissing;
    return code;
}

} // namespace jov::ie
