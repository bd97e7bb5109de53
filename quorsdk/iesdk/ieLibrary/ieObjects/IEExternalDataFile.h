#pragma once

// A file that travels with an exchange document without being part of its
// XML: images, world files, photo notes, BIM models, grid and geoid files.
// Writing a document places the file in a data folder beside it (the
// document's file name followed by ".extdata" and an optional sub-folder)
// or into its zipped package, and stores the name relative to the
// document's folder; reading turns that name back into a path beside the
// document.

#include "jovtext/JovString.h"

class CZipArchive;

namespace jov::ie {

class DexExternalDataFile {
public:
    explicit DexExternalDataFile(const jov_text::CJovStringW& subFolder = jov_text::CJovStringW());
    DexExternalDataFile(const DexExternalDataFile&) = default;
    DexExternalDataFile& operator=(const DexExternalDataFile&) = default;
    virtual ~DexExternalDataFile();

    virtual void SetFileName(const jov_text::CJovStringW& path) { m_givenPath = path; }
    // The given path with "/" as "\".
    jov_text::CJovStringW GetFileName() const;

    bool operator==(const DexExternalDataFile& other) const;

    // Forgets both paths and the placed and whole-folder flags; enabled again.
    void Reset();

    // The given path becomes the document's folder followed by the name
    // found in the document. A name that could lead out of that folder (a
    // leading separator, a drive or a ".." part) is refused with a failed
    // check and leaves the record as it was.
    bool SetFileFromPath(const jov_text::CJovStringW& documentPath, const jov_text::CJovStringW& relativeName);

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    void SetWholeFolder(bool wholeFolder) { m_wholeFolder = wholeFolder; }
    bool IsWholeFolder() const { return m_wholeFolder; }
    // The file is already taken care of: placing it for the next document
    // copies nothing.
    void MarkWritten() { m_placed = true; }
    bool IsWritten() const { return m_placed; }

    // A disabled record is always valid, an enabled one needs a given path.
    bool IsValid() const;

    // The name under which the file is stored for the document being
    // written at documentPath; places the file on the first call. While a
    // DexExternalFilePlacements is current, a source already placed in the
    // same data folder is not copied again and keeps its name, and another
    // source of a taken file name gets a free one ("p_2.jpg"). False, with a
    // failed check and a warning naming the file, when it cannot be placed.
    bool GetResolvedPath(const jov_text::CJovStringW& documentPath, jov_text::CJovStringW& storedPath);
    const jov_text::CJovStringW& GetStoredPath() const { return m_storedPath; }
    const jov_text::CJovStringW& GetDataFolderSuffix() const { return m_dataFolder; }

    // The data folder beside the document; created when asked for and the
    // file is not placed.
    bool GetDataFolder(const jov_text::CJovStringW& documentPath, bool create, jov_text::CJovStringW& folder) const;

    // Adds the file (and with the whole-folder flag its folder's other
    // files) to a package under the stored name.
    bool AddToArchive(CZipArchive& archive) const;

private:
    bool CanUseFolder(const jov_text::CJovStringW& folder) const;
    // Copies the file (unless placed) into the data folder under a name of
    // its own, given back.
    bool Place(const jov_text::CJovStringW& documentPath, jov_text::CJovStringW& name) const;
    bool CopyWholeFolder(const jov_text::CJovStringW& targetFolder) const;

    jov_text::CJovStringW m_storedPath;
    // The document the stored path was placed for.
    jov_text::CJovStringW m_storedFor;
    jov_text::CJovStringW m_givenPath;
    bool m_placed = false;
    bool m_wholeFolder = false;
    bool m_enabled = true;
    jov_text::CJovStringW m_dataFolder;
};

} // namespace jov::ie
