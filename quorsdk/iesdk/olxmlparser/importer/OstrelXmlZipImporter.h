#pragma once

// The zipped package form of the exchange import: the XML entry of the
// package is read by the plain importer, then the external files that the
// read records name are extracted into the folder the document's settings
// give, and the records are pointed there.
//
// Nothing is ever written outside that folder: entry names and names read
// from the document are checked before they are joined to it, and a target
// that a symbolic link would carry elsewhere is refused.

#include "importer/OstrelXmlImporter.h"

#include <memory>
#include <set>
#include <string>

namespace jov::ie {

class DexExternalDataFile;
class DexObject;

class OstrelXmlZipImporter : public OstrelXmlImporter {
public:
    // The XML path is the package path with the extension "oxl".
    OstrelXmlZipImporter(DexData* document, const jov_text::CJovStringW& packagePath, const DexFormat* format);
    ~OstrelXmlZipImporter() override;

    int Import() override;

private:
    // 42, -9996 when cancelled between two files, -10000 at the first
    // required file that could not be extracted.
    int ExtractExternalFiles();
    bool ExtractAttachedFiles(const DexObject& object);
    bool ExtractExternalFile(DexExternalDataFile& file, bool withSiblings);
    // Extracts the entry to the target, a path inside the extraction folder;
    // an existing target is kept and counts as extracted.
    bool ExtractEntry(const std::u16string& entryName, const std::u16string& target, bool withSiblings);
    // The entry that holds the record's file: the one of its full name when
    // the record names a file of this package's data folders, else the first
    // entry of the same file name. Empty when there is none.
    std::u16string FindEntryOf(const DexExternalDataFile& file) const;
    bool ExtractSiblings(const std::u16string& entryName, const std::u16string& target);

    jov_text::CJovStringW m_packagePath;
    // With a trailing separator.
    jov_text::CJovStringW m_extractionFolder;
    // Every entry name of the package, in code-unit order.
    std::set<std::u16string> m_entryNames;
};

// The importer of exchange format 178 (plain), 179 (package) or 195 (the
// settings of a document); null for a null format or any other id.
std::unique_ptr<IDexImporter> CreateOstrelXmlImporter(DexData* document, const jov_text::CJovStringW& inputPath,
                                                      const DexFormat* format);

} // namespace jov::ie
