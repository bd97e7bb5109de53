#pragma once

// Copies the objects of one project (the source, normally the import
// workspace) into another (the target) object by object: each registered
// source object is created anew, merged onto a target object or left out,
// the objects it depends on first; then properties, task dependencies and,
// by the task import policy, the quantity update or the actual progress
// follow. The importer opens no transaction: the caller's transaction makes
// the whole import one undo step.

#include "date/Date.h"

#include <boost/container_hash/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hl::domain {
class Object;
class Project;
class Task;
} // namespace hl::domain

namespace hl::presentation {
class Criterion;
class Filter;
class ObjectFilter;
class Settings;
} // namespace hl::presentation

namespace hl::importexport {

// Import of one source object refused: its class is excluded, it has no
// mapping entry, or an object it depends on is not imported.
class NotImportedException : public std::exception {};

// Locations, materials, intersections, images, calendars, haul resources,
// resources, reports, tasks, filters, mass curves and charts.
bool IsSupportedType(const domain::Object& object);

class OstrelProjectImporter {
public:
    enum TaskImportPolicy : int {
        // Tasks are imported as tasks.
        NORMAL = 0,
        // Their quantities rewrite those of the target's tasks.
        UPDATE_QUANTITIES = 1,
        // Their quantities become actual progress of the target's tasks.
        IMPORT_ACTUALS = 2,
    };

    OstrelProjectImporter(domain::Project& target, const domain::Object& source);
    // Registers every supported, visible object of each source's document;
    // a single source's truck-haul account and site come along.
    OstrelProjectImporter(domain::Project& target, const std::vector<const domain::Object*>& sources);

    OstrelProjectImporter(const OstrelProjectImporter&) = delete;
    OstrelProjectImporter& operator=(const OstrelProjectImporter&) = delete;

    void Register(const domain::Object& obj);
    // The initial mapping: by object id, else (not for tasks) by name and class.
    void MatchObjects();
    // Empty: not imported; null: created anew; else the target merged onto.
    std::optional<domain::Object*> GetMapping(const domain::Object& a) const;
    void SetMapping(const domain::Object& a, domain::Object* b);
    void RemoveMapping(const domain::Object& a);
    bool IsClassImported(const boost::uuids::uuid& classId) const;
    void SetClassImported(const boost::uuids::uuid& classId, bool imported);
    void ImportAllClasses();
    // The class is imported and so is everything the object depends on.
    bool CanImport(const domain::Object& a) const;

    // The target of the source object, importing its dependencies first;
    // NotImportedException when it cannot be imported.
    domain::Object& Import(const domain::Object& a);
    // The new target object of the source (under the update policies a task
    // is not created: the source task itself is answered).
    domain::Object& Create(const domain::Object& a);
    void Run();
    // Recreates the dependencies between imported tasks; a link that already
    // joins the two target tasks with the same type is not made again.
    void CopyDependencies();

    // Property copy of one imported pair, at most once per target.
    void CopyProperties(const domain::Object& source, domain::Object& target);
    // A new object filter under the target filter; null for a null source.
    presentation::ObjectFilter* CopyObjectFilter(
        presentation::Filter& target, const presentation::ObjectFilter* source);
    void CopyCriterion(domain::Object& parent, const presentation::Criterion& source);

    void UpdateQuantities();
    void ImportActuals();

    const std::unordered_set<const domain::Object*>& GetObjects() const { return m_objects; }
    // The target a source object was imported onto; null when it was not.
    domain::Object* GetImported(const domain::Object& source) const;
    // The objects the source needs imported before itself.
    static std::vector<const domain::Object*> GetDependencies(const domain::Object& object);

    TaskImportPolicy m_taskImportPolicy = NORMAL;
    date::Date m_actualsStartTime;
    date::Date m_actualsFinishTime;

private:
    using ObjectMap = std::unordered_map<const domain::Object*, domain::Object*>;

    domain::Object& CreateTask(const domain::Task& source);
    presentation::Settings& GetSettings();
    // The imported target of the source when it is of the class; else null.
    template <class T>
    T* TargetOf(const domain::Object* source) const;
    template <class T>
    void CopyClassProperties(const domain::Object& source, domain::Object& target);
    void CopyGenericProperties(const domain::Object& source, domain::Object& target);
    void CopyTaskProperties(const domain::Task& source, domain::Task& target);
    // The amounts of the tasks left in the source, by target location and material.
    template <class Amounts>
    Amounts CollectImportedAmounts() const;

    domain::Project& m_project;
    ObjectMap m_mapping;
    std::unordered_set<const domain::Object*> m_objects;
    ObjectMap m_imported;
    // The keys of m_imported in import order, which the property copy follows.
    std::vector<const domain::Object*> m_importOrder;
    std::unordered_set<const domain::Object*> m_copied;
    std::unordered_set<boost::uuids::uuid, boost::hash<boost::uuids::uuid>> m_excludedClasses;
    std::string m_accountId;
    std::string m_siteId;
    presentation::Settings* m_settings = nullptr;
};

} // namespace hl::importexport
