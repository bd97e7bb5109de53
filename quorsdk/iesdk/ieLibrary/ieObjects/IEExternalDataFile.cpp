#include "ieObjects/IEExternalDataFile.h"

#include "ieObjects/IEExternalFilePlacements.h"
#include "ieUtils/IEEventCollector.h"

#include "fs/ZipArchive.h"
#include "fs/jov_file_system.h"
#include "fs/jov_path.h"
#include "fs/zip_entry_path.h"
#include "jovsys/jov_logging.h"

#include <vector>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char16_t kDataFolder[] = u".extdata";

// The plain files of the folder the given file lies in, except that file.
std::vector<CJovStringW> OtherFilesBeside(const CJovStringW& path)
{
    const CJovStringW folder = jov::fs::getFolder(path);
    std::vector<jov::fs::FindData> found;
    jov::fs::findFiles(jov::fs::findPlainFiles, folder, u"*.*", found);
    std::vector<CJovStringW> names;
    for (const auto& entry : found)
        if (folder + entry.name != path)
            names.push_back(entry.name);
    return names;
}

} // namespace

DexExternalDataFile::DexExternalDataFile(const CJovStringW& subFolder)
    : m_dataFolder(kDataFolder)
{
    if (!subFolder.IsEmpty())
        m_dataFolder = jov::fs::includeTrailingBackslash(m_dataFolder) + subFolder;
}

DexExternalDataFile::~DexExternalDataFile() = default;

CJovStringW DexExternalDataFile::GetFileName() const
{
    return jov::fs::normalizePath(m_givenPath);
}

bool DexExternalDataFile::operator==(const DexExternalDataFile& other) const
{
    return m_storedPath == other.m_storedPath && m_givenPath == other.m_givenPath &&
           m_dataFolder == other.m_dataFolder && m_placed == other.m_placed &&
           m_wholeFolder == other.m_wholeFolder && m_enabled == other.m_enabled;
}

void DexExternalDataFile::Reset()
{
    m_storedPath.Empty();
    m_givenPath.Empty();
    m_placed = false;
    m_wholeFolder = false;
    m_enabled = true;
}

bool DexExternalDataFile::SetFileFromPath(const CJovStringW& documentPath, const CJovStringW& relativeName)
{
    // The name comes from the document; it must not make the writer copy
    // or zip a file from outside the document's folder later on.
    if (!IsSafeEntryPath(relativeName.GetString())) {
        JOV_DBGCHK("");
        return false;
    }
    m_givenPath = jov::fs::getFolder(documentPath) + relativeName;
    return true;
}

bool DexExternalDataFile::IsValid() const
{
    return !m_enabled || !m_givenPath.IsEmpty();
}

bool DexExternalDataFile::CanUseFolder(const CJovStringW& folder) const
{
    return jov::fs::isFolderExists(folder) || m_placed || jov::fs::createFolders(folder);
}

bool DexExternalDataFile::GetResolvedPath(const CJovStringW& documentPath, CJovStringW& storedPath)
{
    if (!m_storedPath.IsEmpty() && m_storedFor == documentPath) {
        storedPath = m_storedPath;
        return true;
    }
    // Another document (a second export of the same records) places the
    // file anew beside itself.
    m_storedPath.Empty();
    m_storedFor.Empty();
    if (m_givenPath.IsEmpty())
        return false;

    CJovStringW name;
    const bool placed = Place(documentPath, name);
    // A mark that the file is taken care of holds for one document.
    m_placed = false;
    if (!placed) {
        JOV_DBGCHK("");
        // The document is written on without the file: the export's
        // messages must say which file it lacks.
        DexEventCollector::Instance()->NotifyMessage(
            DexEventCollector::SeverityWarning,
            jov_text::Format(u"External file %s could not be placed beside the document", GetFileName().GetString()));
        return false;
    }
    m_storedPath = jov::fs::includeTrailingBackslash(jov::fs::getFileName(documentPath) + m_dataFolder) + name;
    m_storedFor = documentPath;
    storedPath = m_storedPath;
    return true;
}

bool DexExternalDataFile::Place(const CJovStringW& documentPath, CJovStringW& name) const
{
    const CJovStringW folder = documentPath + m_dataFolder;
    const CJovStringW fileName = jov::fs::getFileName(m_givenPath);
    if (fileName.IsEmpty() || !CanUseFolder(folder))
        return false;

    // Within one document a source file is placed once, and a name taken by
    // another source is not taken again: that file would be overwritten.
    DexExternalFilePlacements* placements = DexExternalFilePlacements::Current();
    const CJovStringW source = GetFileName();
    if (placements != nullptr && placements->Find(folder, source, name))
        return true;
    name = placements != nullptr ? placements->FreeName(folder, fileName) : fileName;
    if (!m_placed) {
        const CJovStringW target = jov::fs::includeTrailingBackslash(folder) + name;
        if (!jov::fs::copyFile(source, jov::fs::normalizePath(target), true) || !CopyWholeFolder(folder))
            return false;
    }
    if (placements != nullptr)
        placements->Add(folder, source, name);
    return true;
}

bool DexExternalDataFile::CopyWholeFolder(const CJovStringW& targetFolder) const
{
    if (!m_wholeFolder)
        return true;
    const CJovStringW sourceFolder = jov::fs::getFolder(m_givenPath);
    const CJovStringW target = jov::fs::includeTrailingBackslash(targetFolder);
    for (const CJovStringW& name : OtherFilesBeside(m_givenPath))
        if (!jov::fs::copyFile(sourceFolder + name, target + name, true))
            return false;
    return true;
}

bool DexExternalDataFile::GetDataFolder(const CJovStringW& documentPath, bool create, CJovStringW& folder) const
{
    folder = documentPath + m_dataFolder;
    if (!jov::fs::isFolderExists(folder) && create && !m_placed)
        return jov::fs::createFolders(folder);
    return true;
}

bool DexExternalDataFile::AddToArchive(CZipArchive& archive) const
{
    // Without a stored name the entry would have no name at all.
    if (m_storedPath.IsEmpty()) {
        JOV_DBGCHK("");
        return false;
    }
    if (!archive.AddFile(GetFileName().GetString(), m_storedPath.GetString(), -1, nullptr, false))
        return false;
    if (!m_wholeFolder)
        return true;
    const CJovStringW sourceFolder = jov::fs::getFolder(m_givenPath);
    const CJovStringW entryFolder = jov::fs::getFolder(m_storedPath);
    for (const CJovStringW& name : OtherFilesBeside(m_givenPath))
        if (!archive.AddFile((sourceFolder + name).GetString(), (entryFolder + name).GetString(), -1, nullptr, false))
            return false;
    return true;
}

} // namespace jov::ie
