#pragma once

// The zipped package form of the exchange export: the XML is written
// straight into the package's first entry, and the external files the
// document refers to follow it in the package instead of being copied
// beside the XML.

#include "exporter/OstrelXmlExporter.h"

#include <functional>
#include <memory>
#include <vector>

namespace jov::ie {

class DexExternalDataFile;
class DexObject;
namespace cs_utils {
class DexCoordinateSystemInfo;
} // namespace cs_utils

class OstrelXmlZipExporter : public OstrelXmlExporter {
public:
    // The XML path is the package path with the extension "oxl".
    OstrelXmlZipExporter(DexData* document, const jov_text::CJovStringW& packagePath, const DexFormat* format);
    ~OstrelXmlZipExporter() override;

    bool DoStep() override;

    static jov_text::CJovStringW XmlPathOf(const jov_text::CJovStringW& packagePath);
    // Visits the data files of a coordinate system in package order: the
    // projection's table files, the files of the grid-based transformations
    // of its datum and then of its localization's own datum, the regional
    // geoid model. `required` is false for the geoid model, whose absence
    // leaves the system usable. Stops, answering false, when the visit does.
    static bool VisitCoordSystemFiles(cs_utils::DexCoordinateSystemInfo& system,
                                      const std::function<bool(DexExternalDataFile& file, bool required)>& visit);

protected:
    jov_text::CJovStringW RecordedOutputPath() const override { return m_packagePath; }
    void RemovePartialOutput() override;

private:
    bool OpenPackage();
    void CollectExternalFiles();
    void CollectAttachedFiles(const DexObject& object);
    void AddExternalFile(DexExternalDataFile& file);
    // False when the archive refused a file.
    bool PackExternalFiles();

    jov_text::CJovStringW m_packagePath;
    // The document's records, in the order they were collected.
    std::vector<DexExternalDataFile*> m_packList;
    // Records made for files the document names without a record of their
    // own (scanning-session images).
    std::vector<std::unique_ptr<DexExternalDataFile>> m_madeRecords;
};

// The exporter of exchange format 178 (plain) or 179 (package); null for a
// null format or any other id.
std::unique_ptr<IDexExporter> CreateOstrelXmlExporter(DexData* document, const jov_text::CJovStringW& outputPath,
                                                      const DexFormat* format);

} // namespace jov::ie
