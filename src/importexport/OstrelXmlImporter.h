#pragma once

// Reads exchange documents, plain XML (".oxl") or zipped packages
// (".oxlzip"), into a project, normally the import workspace: materials,
// locations with outline and centerline, intersections, tasks with their
// amounts by station interval, times and constraints, the task tree,
// dependencies, background images of the map view and the cloud site of the
// truck-haul import. Objects are matched by the uuid their record carries,
// else by a name-derived id; the importer opens no transaction.

#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace jov::ie {
class DexData;
} // namespace jov::ie

namespace hl::domain {
class Project;
} // namespace hl::domain

namespace hl::importexport {

class OstrelXmlImporter {
public:
    // Reads every file once for its distance unit; read errors propagate.
    explicit OstrelXmlImporter(const std::unordered_set<std::string>& files);

    // Reads every file anew, each in a fresh temporary folder, and imports
    // it with the project's length unit name.
    void Run(domain::Project& project, const std::string& lengthUnit) const;
    // Imports one document. Background images are read only from inside the
    // folder of the source file (when given) and the document's package
    // extraction folder.
    void Import(domain::Project& project, const jov::ie::DexData& data, const std::string& lengthUnit,
        const std::filesystem::path& sourceFile = {}) const;

    // The unit name of each file's distance unit, "N/A" when it sets none;
    // the import wizard reads it.
    std::unordered_map<std::string, std::string> m_fileUnits;

    // What the exchange reader said of the files it read (records left out,
    // values it could not take), "Error: ..." or "Warning: ..." each.
    const std::vector<std::string>& GetMessages() const { return m_messages; }

private:
    std::unordered_set<std::string> m_files;
    std::vector<std::string> m_messages;
};

} // namespace hl::importexport
