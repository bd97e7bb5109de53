#pragma once

// Writes a whole project as one exchange document, plain XML (".oxl") or a
// zipped package (".oxlzip"): the locations with their outlines and
// centerlines, intersections, materials, tasks with their amounts by station
// interval, and dependencies. The constructor builds the document from the
// project, Export writes it; the project is only read.

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace jov::ie {
class DexData;
class DexManagement;
class DexTask;
class DexTaskLocation;
class DexTaskMaterial;
} // namespace jov::ie

namespace hl::domain {
class Object;
class Project;
} // namespace hl::domain

namespace hl::importexport {

class OstrelXmlExporter {
public:
    // Builds the document; the application text becomes its creating
    // application.
    OstrelXmlExporter(const domain::Project& project, const std::string& application);
    ~OstrelXmlExporter();
    OstrelXmlExporter(const OstrelXmlExporter&) = delete;
    OstrelXmlExporter& operator=(const OstrelXmlExporter&) = delete;

    // Writes the document to the UTF-8 path in the format its extension
    // names: UNKNOWN_FORMAT for no registered extension, EXPORT_ERROR when
    // the writer fails. Gives the warnings of a written file: what was left
    // out, and what the writer reported.
    std::vector<std::string> Export(const std::string& utf8Path) const;

    const jov::ie::DexData& GetData() const { return *m_data; }

private:
    // A new record of type T with the object's name, uuid and (locations and
    // materials) colour, entered under the object.
    template <class T>
    boost::shared_ptr<T> AddObject(const domain::Object& object);
    // The record entered for the object.
    template <class T>
    boost::shared_ptr<T> RequireObject(const domain::Object& object) const;
    // The record for an object a referrer points to; empty, with a note,
    // when the document refused that record.
    template <class T>
    boost::shared_ptr<T> RequireReferred(const domain::Object& object, const domain::Object& referrer) const;

    // Notes an object whose record the document refused.
    void Refuse(const domain::Object& object);
    void AddLocations();
    void AddIntersections();
    void AddMaterials();
    void AddTasks();
    void AddDependencies();

    const domain::Project& m_project;
    std::unique_ptr<jov::ie::DexData> m_data;
    jov::ie::DexManagement* m_management = nullptr;
    // The exchange code of the project's length unit, which the document's
    // file is written in.
    int m_lengthUnit = 0;
    using Record = std::variant<boost::shared_ptr<jov::ie::DexTask>, boost::shared_ptr<jov::ie::DexTaskLocation>,
        boost::shared_ptr<jov::ie::DexTaskMaterial>>;
    std::unordered_map<const domain::Object*, Record> m_map;
    // Objects whose record the document refused (an empty name).
    std::unordered_set<const domain::Object*> m_refused;
    // What the user is told after the export: the records and references left out.
    mutable std::vector<std::string> m_notes;
};

} // namespace hl::importexport
