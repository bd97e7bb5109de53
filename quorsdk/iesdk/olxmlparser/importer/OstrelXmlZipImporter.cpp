/*
 * Reads an exchange document out of a zip package and then brings the package's other files to
 * disk. Import opens the archive, selects the document entry and lets the base importer fill
 * m_document from it; only then can the extraction walk the read records, because they name the
 * files to fetch. Records that hold an external file go through FindEntryOf to get an entry name,
 * while ExtractEntry does the checks and the writing for all of them. The entry names gathered in
 * Import and the extraction folder taken at construction are shared by these steps. A factory at
 * the end picks the importer by format id.
 */
#include "importer/OstrelXmlZipImporter.h"

#include "exporter/OstrelXmlZipExporter.h"
#include "importer/OstrelXmlSettingsImporter.h"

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
#include "ieUtils/IECancelFlag.h"
#include "ieUtils/IEResultCodes.h"
#include "ieUtils/IEXmlLoggers.h"

#include "fs/jov_file_system.h"
#include "fs/jov_path.h"
#include "fs/native_path.h"
#include "fs/zip_entry_path.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

constexpr int kZipPlainFormatId = 178;
constexpr int kZipPackageFormatId = 179;
constexpr int kZipSettingsFormatId = 195;

// Unix file kinds in the high half of an entry's external attributes.
constexpr unsigned long kZipUnixKindMask = 0170000;
// Compared after masking, so permission bits do not matter: a mode of 0120777 masks to 0120000 and
// is a link, 0100644 masks to 0100000 and is not.
constexpr unsigned long kZipUnixSymlink = 0120000;

bool IsZipSeparator(char16_t ch)
{
    return ch == u'/' || ch == u'\\';
}

// The form in which entry names and paths are compared, since either separator may occur:
// "img\a.jpg" and "img/a.jpg" both become "img/a.jpg".
std::u16string ZipSlashed(std::u16string_view text)
{
    std::u16string slashed(text);
    std::replace(slashed.begin(), slashed.end(), u'\\', u'/');
    return slashed;
}

std::u16string ZipBackslashed(std::u16string_view text)
{
    std::u16string result(text);
    std::replace(result.begin(), result.end(), u'/', u'\\');
    return result;
}

// The text after the last separator.
std::u16string_view ZipLastComponent(std::u16string_view path)
{
    // A path that ends in a separator gives an empty component, so callers that want a folder's
    // own name must strip the separator first.
    const std::size_t separator = path.find_last_of(u"/\\");
    return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

// The folder part of an entry name, without its last separator.
std::u16string_view ZipEntryFolder(std::u16string_view name)
{
    const std::size_t separator = name.find_last_of(u"/\\");
    return separator == std::u16string_view::npos ? std::u16string_view() : name.substr(0, separator);
}

// A single file name that cannot lead anywhere but into the folder it is
// joined to.
bool IsPlainZipFileName(std::u16string_view name)
{
    // The colon is refused as well, because on Windows it can introduce a drive or a named stream
    // instead of being part of a file name.
    return !name.empty() && name != u"." && name != u".." &&
           std::none_of(name.begin(), name.end(), [](char16_t ch) { return IsZipSeparator(ch) || ch == u':'; });
}

void LogZipImportError(const CJovStringW& message)
{
    DexXmlImportLogger::LogErrorCopy(DexXmlImportLogger::LevelError, 0, message);
}

// True when the target, with every symbolic link on its way followed, lies
// inside the folder (itself with its links followed).
bool LiesInsideFolder(const std::u16string& target, const CJovStringW& folder)
{
    boost::system::error_code error;
    // weakly_canonical resolves the part of the path that exists and normalizes the rest, so the
    // target need not have been created yet.
    const boost::filesystem::path base =
        boost::filesystem::weakly_canonical(jov::fs::toNativePath(folder.GetString()), error);
    // A path that cannot be resolved counts as outside, so a file system error leads to a refusal
    // and not to a write.
    if (error) {
        return false;
    }
    const boost::filesystem::path resolved =
        boost::filesystem::weakly_canonical(jov::fs::toNativePath(target.c_str()), error);
    if (error) {
        return false;
    }
    auto part = resolved.begin();
    for (auto basePart = base.begin(); basePart != base.end(); ++basePart, ++part) {
        if (basePart->empty() || *basePart == ".") {
            // The trailing separator of the folder.
            continue;
        }
        // Whole path parts are compared, not characters: "/out/data2/a" starts with the text
        // "/out/data" but its part "data2" differs from "data".
        if (part == resolved.end() || *part != *basePart) {
            return false;
        }
    }
    // At least one part has to remain below the folder; the folder itself is no valid target.
    return part != resolved.end();
}

bool ExistsAt(const std::u16string& target)
{
    boost::system::error_code error;
    // symlink_status looks at the link and not at what it points to, so a link with a missing
    // target exists too. Any status other than "not found", including an error, counts as
    // existing.
    return boost::filesystem::symlink_status(jov::fs::toNativePath(target.c_str()), error).type() !=
           boost::filesystem::file_not_found;
}

} // namespace

// The extraction folder is copied here, so the document's settings must hold it before the
// importer is created. A null document is tolerated at this point and gives an empty folder;
// Import then refuses it.
OstrelXmlZipImporter::OstrelXmlZipImporter(DexData* document, const CJovStringW& packagePath, const DexFormat* format)
    : OstrelXmlImporter(document, OstrelXmlZipExporter::XmlPathOf(packagePath), format), m_packagePath(packagePath),
      m_extractionFolder(document ? document->GetSettings().PackageFilesFolder : CJovStringW())
{
}

OstrelXmlZipImporter::~OstrelXmlZipImporter() = default;

// Returns the result of the read when every file was extracted, otherwise the result of the
// extraction: a clean read followed by one missing photo ends as DoneWithErrors.
int OstrelXmlZipImporter::Import()
{
    if (m_document == nullptr) {
        return result_code::Failure;
    }
    CUnZipArchive& archive = GetArchive();
    if (!archive.Open(m_packagePath.GetString()) || !archive.ReadEntries(false)) {
        LogZipImportError(jov_text::Format(u"The package %s cannot be read", m_packagePath.GetString()));
        return result_code::Failure;
    }
    const auto& entries = archive.GetEntries();
    if (entries.empty()) {
        return result_code::Failure;
    }
    // The entry count serves as "none found", being one past the last valid index.
    std::size_t candidate = entries.size();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        m_entryNames.insert(entries[index].name);
        if (jov::fs::getExtension(CJovStringW(entries[index].name)).Compare(u"oxl") == 0) {
            // The loop goes on after a match because it also fills m_entryNames, so the last
            // matching entry wins: with matches at 0 and 3, candidate ends as 3.
            candidate = index;
        }
    }
    if (candidate == entries.size()) {
        LogZipImportError(jov_text::Format(u"The package %s holds no exchange document", m_packagePath.GetString()));
        return result_code::Failure;
    }
    // The entry has to be open before the base import runs, as that import reads the document from
    // it.
    if (!archive.OpenEntry(candidate)) {
        return result_code::Failure;
    }
    // A document read with errors still brings the records it read, and
    // they bring their files.
    const int result = OstrelXmlImporter::Import();
    // After any other result, such as a cancel or a failure, no file is extracted.
    if (result != result_code::Success && result != result_code::DoneWithErrors) {
        return result;
    }
    const int extracted = ExtractExternalFiles();
    if (extracted == result_code::Success) {
        return result;
    }
    return extracted;
}

// Walks the datasets first, then the BIM models and the point clouds of the whole document. Only a
// missing folder or a cancel ends the walk early; a failed file merely turns the final result into
// DoneWithErrors.
int OstrelXmlZipImporter::ExtractExternalFiles()
{
    if (m_extractionFolder.IsEmpty()) {
        LogZipImportError(CJovStringW(u"No folder is given for the files of the package"));
        return result_code::Failure;
    }
    // Each step extracts one record's files; a cancel between two of them
    // ends the import. A file that cannot be extracted was named where it
    // failed and costs that file only.
    bool complete = true;
    // The argument is evaluated before the call, so the extraction has already run when the cancel
    // flag is looked at. The lambda returns Cancelled or Success only; a failed file is remembered
    // in complete, which never goes back to true.
    const auto step = [&complete](bool extracted) {
        if (DexCancelFlag::IsSet()) {
            return result_code::Cancelled;
        }
        complete = complete && extracted;
        return result_code::Success;
    };
    for (int d = 0; d < m_document->GetDatasetCount(); ++d) {
        DexDataset& dataset = *m_document->GetDataset(d);
        for (int i = 0; i < dataset.GetObjectCount(); ++i) {
            if (const int result = step(ExtractAttachedFiles(*dataset.GetObject(i))); result != result_code::Success) {
                return result;
            }
        }
        if (const DexRawData* raw = dataset.GetRawData()) {
            for (int i = 0; i < raw->GetRawDataCount(); ++i) {
                const IDexRawDataInterface* record = raw->GetRawData(i);
                if (record->GetRawDataKind() != IDexRawDataInterface::KindGnss) {
                    continue;
                }
                // The kind check above is what makes this cast valid; it must stay in front of it.
                const auto& gnss = static_cast<const IDexGpsRawDataInterface&>(*record);
                if (const int result = step(ExtractAttachedFiles(gnss)); result != result_code::Success) {
                    return result;
                }
            }
        }
        // A return inside the callback leaves only the callback, so a cancel is carried out of the
        // visit in this variable and acted on afterwards.
        int systemResult = result_code::Success;
        OstrelXmlZipExporter::VisitCoordSystemFiles(
            dataset.GetCoordinateSystem(), [&](DexExternalDataFile& file, bool required) {
                if (!file.IsEnabled() || file.GetFileName().IsEmpty()) {
                    return true;
                }
                const bool extracted = ExtractExternalFile(file, false);
                // A missing geoid model leaves the system without it.
                systemResult = step(extracted || !required);
                return systemResult == result_code::Success;
            });
        if (systemResult != result_code::Success) {
            return systemResult;
        }
        for (int i = 0; i < dataset.GetImageCount(); ++i) {
            const auto image = dataset.GetImage(i);
            if (const int result = step(ExtractExternalFile(image->GetImageFile(), false));
                result != result_code::Success) {
                return result;
            }
            // The world file is optional: without a placement or a file name it is left out and
            // does not count as missing.
            if (image->HasWorldPlacement() && image->GetWorldFile().IsValid() &&
                !image->GetWorldFile().GetFileName().IsEmpty()) {
                if (const int result = step(ExtractExternalFile(image->GetWorldFile(), false));
                    result != result_code::Success) {
                    return result;
                }
            }
        }
        for (int i = 0; i < dataset.GetScanningSessionCount(); ++i) {
            DexImageOrientation* image = dataset.GetScanningSession(i)->GetImageOrientation();
            if (image == nullptr) {
                continue;
            }
            // The name comes from the document: only its last part is used.
            const std::u16string imageName(ZipLastComponent(image->GetName().View()));
            if (!IsPlainZipFileName(imageName)) {
                LogZipImportError(jov_text::Format(u"Scanning session image name not valid (%s)",
                                                   image->GetName().GetString()));
                complete = false;
                continue;
            }
            std::u16string folder(image->GetSourcePath().View());
            // Without this the last component of "C:\scan\S1\" would be empty; stripped, it is
            // "S1".
            while (!folder.empty() && IsZipSeparator(folder.back())) {
                folder.pop_back();
            }
            // For the source path "C:\scan\S1\" and the name "a.jpg" the entry is "S1\a.jpg". The
            // target has no "S1" folder: the image lands directly in the extraction folder, which
            // then becomes its source path.
            const std::u16string entry = std::u16string(ZipLastComponent(folder)) + u"\\" + imageName;
            const std::u16string target = std::u16string(m_extractionFolder.View()) + imageName;
            if (const int result = step(ExtractEntry(entry, target, false)); result != result_code::Success) {
                return result;
            }
            image->SetSourcePath(m_extractionFolder);
        }
    }
    const DexBimProjectDictionary& projects = m_document->GetBimProjects();
    for (int p = 0; p < projects.GetProjectCount(); ++p) {
        const auto project = projects.GetProject(p);
        for (int m = 0; m < project->GetModelCount(); ++m) {
            if (const auto model = project->GetModel(m)) {
                // A model is taken together with the other files of its entry folder, hence the
                // true.
                if (const int result = step(ExtractExternalFile(*model, true)); result != result_code::Success) {
                    return result;
                }
            }
        }
    }
    const DexPointCloudDictionary& clouds = m_document->GetPointClouds();
    for (int s = 0; s < clouds.GetPointCloudSetCount(); ++s) {
        const auto set = clouds.GetPointCloudSet(s);
        for (int c = 0; c < set->GetPointCloudCount(); ++c) {
            const auto cloud = set->GetPointCloud(c);
            // Point clouds may travel without their files.
            for (int f = 0; f < 2; ++f) {
                DexExternalDataFile& file = cloud->GetFile(f);
                if (file.IsValid() && !file.GetFileName().IsEmpty()) {
                    // The result is dropped on purpose, so a point cloud file that is not in the
                    // package leaves complete as it is.
                    ExtractExternalFile(file, false);
                }
            }
        }
    }
    // The point cloud loop does not go through step, so a cancel during it is noticed here.
    if (DexCancelFlag::IsSet()) {
        return result_code::Cancelled;
    }
    return complete ? result_code::Success : result_code::DoneWithErrors;
}

// An object without photo notes has nothing to extract and succeeds. The object is const, but its
// notes are handed out as modifiable, and their file names are changed to the extracted files.
bool OstrelXmlZipImporter::ExtractAttachedFiles(const DexObject& object)
{
    const DexPhotoNotes* notes = object.GetPhotoNotes();
    if (notes == nullptr) {
        return true;
    }
    for (int i = 0; i < notes->GetPhotoNoteCount(); ++i) {
        DexPhotoNote* note = notes->GetPhotoNote(i);
        if (note != nullptr && !ExtractExternalFile(*note, false)) {
            return false;
        }
    }
    return true;
}

std::u16string OstrelXmlZipImporter::FindEntryOf(const DexExternalDataFile& file) const
{
    const std::u16string path = ZipSlashed(file.GetFileName().View());
    const std::u16string folder = ZipSlashed(jov::fs::getFolder(m_inputPath).View());
    // The folder is cut off without touching a separator, so it has to end with one. With the
    // package in "C:\jobs\", the record "C:\jobs\site\a.jpg" leaves "site/a.jpg", which matches
    // the entry "site\a.jpg".
    if (!folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0) {
        // A file of the package's data folders: the entry of that very name.
        const std::u16string relative = path.substr(folder.size());
        for (const std::u16string& name : m_entryNames) {
            if (ZipSlashed(name) == relative) {
                return name;
            }
        }
        // There is no fallback to the bare file name here; it could pick a file of the same name
        // from another data folder.
        return {};
    }
    // A file named from elsewhere: the first entry of its file name.
    const std::u16string_view wanted = ZipLastComponent(path);
    // The set is sorted, so the choice does not depend on the order in the package: of "B/x.jpg"
    // and "A/x.jpg" the latter is taken. The comparison is case-sensitive.
    for (const std::u16string& name : m_entryNames) {
        if (!wanted.empty() && ZipLastComponent(name) == wanted) {
            return name;
        }
    }
    return {};
}

// The record is pointed at the extracted file only after success; on failure it keeps the name it
// was read with.
bool OstrelXmlZipImporter::ExtractExternalFile(DexExternalDataFile& file, bool withSiblings)
{
    const std::u16string entry = FindEntryOf(file);
    if (entry.empty()) {
        LogZipImportError(
            jov_text::Format(u"External file %s not found in the package", file.GetFileName().GetString()));
        return false;
    }
    // Each entry keeps its data folder below the extraction folder, so that
    // files of one name from different folders stay apart.
    const std::u16string target = std::u16string(m_extractionFolder.View()) + ZipBackslashed(entry);
    if (!ExtractEntry(entry, target, withSiblings)) {
        return false;
    }
    file.SetFileName(CJovStringW(target));
    return true;
}

bool OstrelXmlZipImporter::ExtractEntry(const std::u16string& entryName, const std::u16string& target,
                                        bool withSiblings)
{
    const std::u16string wanted = ZipSlashed(entryName);
    // The part of the target below the extraction folder, which is what the name check judges. The
    // minimum keeps substr from throwing when the target is shorter than the folder.
    const std::u16string safeName = ZipBackslashed(std::u16string_view(target).substr(
        std::min<std::size_t>(std::size_t(m_extractionFolder.GetLength()), target.size())));
    // One check looks at the text of the name, the other at where links on the disk lead. Both
    // must precede the existence test, which returns success without looking at the location.
    if (!IsSafeEntryPath(safeName.c_str()) || !LiesInsideFolder(target, m_extractionFolder)) {
        LogZipImportError(jov_text::Format(u"Package file %s would be extracted outside the folder %s",
                                           entryName.c_str(), m_extractionFolder.GetString()));
        return false;
    }
    if (ExistsAt(target)) {
        // A file already there is never overwritten: it counts as extracted.
        return true;
    }
    CUnZipArchive& archive = GetArchive();
    const auto& entries = archive.GetEntries();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&wanted](const CUnZipArchive::EntryInfo& entry) {
                                        // Both sides are compared with forward slashes, so a name
                                        // built here with a backslash still finds an entry stored
                                        // with "/".
                                        return ZipSlashed(entry.name) == wanted;
                                    });
    if (found == entries.end()) {
        LogZipImportError(jov_text::Format(u"External file %s not found in the package", entryName.c_str()));
        return false;
    }
    // The upper 16 bits of the external attributes hold the Unix mode when the package was made
    // with one.
    if (((found->info.external_fa >> 16) & kZipUnixKindMask) == kZipUnixSymlink) {
        LogZipImportError(jov_text::Format(u"Package entry %s is a link and is not extracted", entryName.c_str()));
        return false;
    }
    const std::size_t index = std::size_t(found - entries.begin());
    if (!archive.GoToEntry(index) ||
        !archive.ExtractToFile(found->name.c_str(), found->info, target.c_str(), false, false, nullptr)) {
        LogZipImportError(jov_text::Format(u"Package file %s could not be extracted: %s", entryName.c_str(),
                                           archive.GetErrorText().c_str()));
        return false;
    }
    // The name as stored in the archive is passed on, because ExtractSiblings leaves out the entry
    // itself by exact comparison.
    return !withSiblings || ExtractSiblings(found->name, target);
}

// Takes the files of the same folder only, not those of its subfolders: for "m/a.bin" it takes
// "m/b.bin" but not "m/sub/c.bin". An entry that stands for a folder, such as "m/", has an empty
// last component and is skipped.
bool OstrelXmlZipImporter::ExtractSiblings(const std::u16string& entryName, const std::u16string& target)
{
    const std::u16string folder = ZipSlashed(ZipEntryFolder(entryName));
    const std::u16string targetFolder(jov::fs::getFolder(CJovStringW(target)).View());
    // The set may change while extracting: take the names first.
    std::vector<std::u16string> siblings;
    for (const std::u16string& name : m_entryNames) {
        if (name != entryName && ZipSlashed(ZipEntryFolder(name)) == folder &&
            IsPlainZipFileName(ZipLastComponent(name))) {
            siblings.push_back(name);
        }
    }
    for (const std::u16string& name : siblings) {
        // Siblings are extracted with false, otherwise each of them would start the same search
        // again.
        if (!ExtractEntry(name, targetFolder + std::u16string(ZipLastComponent(name)), false)) {
            return false;
        }
    }
    return true;
}

// The caller owns the importer. The document is not checked here, so a null one still gives an
// importer.
std::unique_ptr<IDexImporter> CreateOstrelXmlImporter(DexData* document, const CJovStringW& inputPath,
                                                      const DexFormat* format)
{
    if (format == nullptr) {
        return nullptr;
    }
    if (format->HasId(kZipPlainFormatId)) {
        return std::make_unique<OstrelXmlImporter>(document, inputPath, format);
    }
    if (format->HasId(kZipPackageFormatId)) {
        return std::make_unique<OstrelXmlZipImporter>(document, inputPath, format);
    }
    if (format->HasId(kZipSettingsFormatId)) {
        return std::make_unique<OstrelXmlSettingsImporter>(document, inputPath, format);
    }
    return nullptr;
}

} // namespace jov::ie
