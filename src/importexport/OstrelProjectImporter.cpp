/*
 * Brings the objects of one or more source projects into a target project. Construction registers
 * the visible sources of supported classes and pairs each with a target object, or with null when
 * one must be created; changes to the pairs and excluded classes count when made before Run. Run
 * then imports each object after the objects it depends on, copies properties, links the tasks
 * and, under the other task policies, applies quantities or actuals. m_mapping holds the plan,
 * while m_imported and m_importOrder hold what was really done, and the later stages read those
 * two.
 */
#include "importexport/OstrelProjectImporter.h"
#include "importexport/ImportedAmounts.h"

#include "importexport/ActualsUpdater.h"
#include "importexport/AmountUpdater.h"
#include "importexport/CartivoImportSettings.h"

#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "presentation/Chart.h"
#include "presentation/Filter.h"
#include "presentation/Image.h"
#include "presentation/MassCurve.h"
#include "presentation/Report.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "utils/Exception.h"
#include "utils/ProgressScope.h"

#include <boost/uuid/random_generator.hpp>

#include <algorithm>
#include <array>
#include <map>

namespace hl::importexport {
namespace {

// The ids are held by address, so each ClassId() must refer to an object that outlives this table.
// A class added here also needs a branch in Create, which otherwise ends at its task assertion.
const std::array<const boost::uuids::uuid*, 12>& ImporterSupportedClassIds()
{
    static const std::array<const boost::uuids::uuid*, 12> classIds {&domain::Location::ClassId(),
        &domain::Material::ClassId(), &domain::Intersection::ClassId(), &presentation::Image::ClassId(),
        &domain::Calendar::ClassId(), &domain::HaulResource::ClassId(), &domain::Resource::ClassId(),
        &presentation::Report::ClassId(), &domain::Task::ClassId(), &presentation::Filter::ClassId(),
        &presentation::MassCurve::ClassId(), &presentation::Chart::ClassId()};
    return classIds;
}

// A reference made from a null pointer is a caller's fault the importer
// reports like its other assertions.
bool IsGivenObject(const void* address)
{
    return address != nullptr;
}

// Gives null for a null pointer as well as for a state object that is no domain object, so one
// test of the result covers both.
const domain::Object* AsImportableObject(const serialization::StateObject* object)
{
    return dynamic_cast<const domain::Object*>(object);
}

} // namespace

// Compares the object's own class id by value: a class whose id is not in the table is refused
// even when it derives from one that is.
bool IsSupportedType(const domain::Object& object)
{
    const boost::uuids::uuid classId = object.GetClassId();
    const auto& supported = ImporterSupportedClassIds();
    return std::any_of(supported.begin(), supported.end(), [&](const auto* id) { return *id == classId; });
}

OstrelProjectImporter::OstrelProjectImporter(domain::Project& target, const domain::Object& source)
    : OstrelProjectImporter(target, std::vector<const domain::Object*> {&source})
{
}

// Each source stands for everything its object manager holds, not just for itself. Plain pointers
// to those objects are kept, so the source projects must outlive the importer.
OstrelProjectImporter::OstrelProjectImporter(
    domain::Project& target, const std::vector<const domain::Object*>& sources)
    : m_project(target)
{
    for (const domain::Object* source : sources) {
        for (const auto& entry : source->GetStateManager().GetObjectManager().GetObjects()) {
            const domain::Object* object = AsImportableObject(entry.second);
            // An invisible object gets no mapping entry, and Import refuses whatever has none.
            if (object != nullptr && IsSupportedType(*object) && !object->IsInvisible()) {
                Register(*object);
            }
        }
    }
    // Several sources could name different accounts, so the ids are taken from a lone source. Run
    // writes them to the target at its end.
    if (sources.size() == 1) {
        if (const CartivoImportSettings* settings = CartivoImportSettings::Find(*sources.front())) {
            m_accountId = settings->accountId();
            m_siteId = settings->siteId();
        }
    }
    // Matching walks m_objects, so it has to follow the registration of every source.
    MatchObjects();
}

void OstrelProjectImporter::Register(const domain::Object& obj)
{
    HL_ASSERT(IsSupportedType(obj));
    // The insertion comes first because SetMapping asserts that the object is registered. The null
    // target means "create anew" until MatchObjects finds a counterpart.
    m_objects.insert(&obj);
    SetMapping(obj, nullptr);
}

// Pairs each registered source by object id first, then by name and class together. A source
// material "Clay" with an id unknown to the target thus finds the target's material "Clay", but
// not a location of that name.
void OstrelProjectImporter::MatchObjects()
{
    // The standard library has no hash for a pair, so both halves are combined here; equal names
    // in different classes remain different keys.
    struct NameKeyHash {
        std::size_t operator()(const std::pair<std::string, boost::uuids::uuid>& key) const
        {
            std::size_t seed = std::hash<std::string>()(key.first);
            boost::hash_combine(seed, boost::hash<boost::uuids::uuid>()(key.second));
            return seed;
        }
    };
    const serialization::ObjectManager& targets = m_project.GetStateManager().GetObjectManager();
    std::unordered_map<std::pair<std::string, boost::uuids::uuid>, domain::Object*, NameKeyHash> byName;
    for (const auto& entry : targets.GetObjects()) {
        auto* object = const_cast<domain::Object*>(AsImportableObject(entry.second));
        if (object != nullptr && IsSupportedType(*object) && !object->autoname() && !object->name().empty()) {
            // Where target objects share both name and class, the last one visited takes the
            // entry.
            byName[{object->name(), object->GetClassId()}] = object;
        }
    }
    for (const domain::Object* source : m_objects) {
        serialization::StateObject* sameId = targets.GetObject(source->GetObjectId());
        if (sameId != nullptr) {
            // An object of another class that happens to hold the id is no
            // match: the source is created anew under a fresh id.
            auto* object = const_cast<domain::Object*>(AsImportableObject(sameId));
            // Once the id is found in the target the name is not tried, whether or not the classes
            // agree.
            SetMapping(*source,
                object != nullptr && object->GetClassId() == source->GetClassId() ? object : nullptr);
            continue;
        }
        domain::Object* target = nullptr;
        // Tasks are paired by id alone, so a task that merely shares its name with a target task
        // is created separately. Automatic and empty names identify nothing and are passed over
        // for the other classes too.
        if (!source->autoname() && !source->IsKindOf(domain::Task::ClassId()) && !source->name().empty()) {
            if (const auto found = byName.find({source->name(), source->GetClassId()}); found != byName.end()) {
                target = found->second;
            }
        }
        SetMapping(*source, target);
    }
}

// Three answers are possible: no value when the object will not be imported, a null pointer when
// it will be created, and otherwise the target object that stands in for it.
std::optional<domain::Object*> OstrelProjectImporter::GetMapping(const domain::Object& a) const
{
    const auto found = m_mapping.find(&a);
    if (found == m_mapping.end()) {
        return std::nullopt;
    }
    return found->second;
}

// The source must be registered, and a target given must have exactly its class, since TargetOf
// later hands that target out in the source's place. A null target asks for a new object.
void OstrelProjectImporter::SetMapping(const domain::Object& a, domain::Object* b)
{
    if (!IsGivenObject(&a)) {
        HL_THROW_MESSAGE("&a");
    }
    HL_ASSERT(!b || a.GetClassId() == b->GetClassId());
    HL_ASSERT(m_objects.find(&a) != m_objects.end());
    m_mapping[&a] = b;
}

// The object stays registered, so Run still visits it, but Import refuses it and with it
// everything that depends on it. SetMapping can put the pair back.
void OstrelProjectImporter::RemoveMapping(const domain::Object& a)
{
    if (!IsGivenObject(&a)) {
        HL_THROW_MESSAGE("&a");
    }
    HL_ASSERT(m_objects.find(&a) != m_objects.end());
    m_mapping.erase(&a);
}

// The set lists exclusions, so an id that was never mentioned counts as imported.
bool OstrelProjectImporter::IsClassImported(const boost::uuids::uuid& classId) const
{
    return !m_excludedClasses.contains(classId);
}

void OstrelProjectImporter::SetClassImported(const boost::uuids::uuid& classId, bool imported)
{
    if (imported) {
        m_excludedClasses.erase(classId);
    } else {
        m_excludedClasses.insert(classId);
    }
}

void OstrelProjectImporter::ImportAllClasses()
{
    m_excludedClasses.clear();
}

// Lists what must be in the target before the object itself, for CanImport to test and Import to
// bring in. A task's invisible location, material or parent is left out, so the task is still
// imported, without that reference.
std::vector<const domain::Object*> OstrelProjectImporter::GetDependencies(const domain::Object& object)
{
    std::vector<const domain::Object*> dependencies;
    const auto addVisible = [&dependencies](const domain::Object* dependency) {
        if (dependency != nullptr && !dependency->IsInvisible()) {
            dependencies.push_back(dependency);
        }
    };
    if (object.IsKindOf(domain::Task::ClassId())) {
        const auto& task = static_cast<const domain::Task&>(object);
        addVisible(task.location());
        addVisible(task.material());
        addVisible(task.GetTaskParent());
    } else if (object.IsKindOf(domain::Intersection::ClassId())) {
        const auto& intersection = static_cast<const domain::Intersection&>(object);
        // Ends at invisible locations count too: they have no mapping entry,
        // so such an intersection is not imported.
        if (intersection.locationFrom() != nullptr) {
            dependencies.push_back(intersection.locationFrom());
        }
        if (intersection.locationTo() != nullptr) {
            dependencies.push_back(intersection.locationTo());
        }
    }
    return dependencies;
}

// Tests the whole chain without creating anything. If materials are excluded, a task with a
// material fails, and so does a child task without one, because its parent is checked in turn.
bool OstrelProjectImporter::CanImport(const domain::Object& a) const
{
    if (!IsClassImported(a.GetClassId())) {
        return false;
    }
    for (const domain::Object* dependency : GetDependencies(a)) {
        if (!m_mapping.contains(dependency) || !CanImport(*dependency)) {
            return false;
        }
    }
    return true;
}

domain::Object* OstrelProjectImporter::GetImported(const domain::Object& source) const
{
    const auto found = m_imported.find(&source);
    return found == m_imported.end() ? nullptr : found->second;
}

// Gives null for a null source, one not imported, or one whose target is of another kind, so
// optional references can be passed straight in. Under the update policies a task may yield
// itself. The body is visible in this source alone, so a type used elsewhere needs an
// instantiation below.
template <class T>
T* OstrelProjectImporter::TargetOf(const domain::Object* source) const
{
    if (source == nullptr) {
        return nullptr;
    }
    domain::Object* target = GetImported(*source);
    return target != nullptr && target->IsKindOf(T::ClassId()) ? static_cast<T*>(target) : nullptr;
}

// The property copy, in a source of its own, asks for these.
template domain::Calendar* OstrelProjectImporter::TargetOf<domain::Calendar>(const domain::Object*) const;
template domain::HaulResource* OstrelProjectImporter::TargetOf<domain::HaulResource>(const domain::Object*) const;
template domain::Location* OstrelProjectImporter::TargetOf<domain::Location>(const domain::Object*) const;
template domain::Material* OstrelProjectImporter::TargetOf<domain::Material>(const domain::Object*) const;
template domain::Resource* OstrelProjectImporter::TargetOf<domain::Resource>(const domain::Object*) const;
template domain::Task* OstrelProjectImporter::TargetOf<domain::Task>(const domain::Object*) const;
template presentation::Filter* OstrelProjectImporter::TargetOf<presentation::Filter>(const domain::Object*) const;

// Returns the object's counterpart, importing it on the first call and repeating the stored answer
// afterwards, so it makes no difference whether the main loop or a dependent gets here first. The
// refusals come before anything is created for the object.
domain::Object& OstrelProjectImporter::Import(const domain::Object& a)
{
    if (domain::Object* done = GetImported(a)) {
        return *done;
    }
    if (!IsClassImported(a.GetClassId())) {
        HL_THROW(NotImportedException());
    }
    // This iterator is used again after the recursion below, so nothing on that path may alter
    // m_mapping.
    const auto mapping = m_mapping.find(&a);
    if (mapping == m_mapping.end()) {
        HL_THROW(NotImportedException());
    }
    // A workbook's statement of zero amounts only means something to a quantity update.
    if (m_taskImportPolicy != UPDATE_QUANTITIES && StatesOnlyZeroAmounts(a)) {
        HL_THROW(NotImportedException());
    }
    // Create looks up the targets of these objects, so they go first. If one is refused, the
    // exception leaves this call too and the dependent object is skipped; dependencies already
    // imported stay.
    for (const domain::Object* dependency : GetDependencies(a)) {
        Import(*dependency);
    }
    domain::Object* result = mapping->second;
    if (result == nullptr) {
        result = &Create(a);
        // A task that stands for itself belongs to the source project, and its id and name must
        // not be touched.
        if (result != &a) {
            const serialization::ObjectManager& targets = m_project.GetStateManager().GetObjectManager();
            // Keeping the source's id lets a later import match by id. If the target already holds
            // it, for instance because two sources contain the same object, the new object gets a
            // random one.
            if (targets.GetObject(a.GetObjectId()) != nullptr) {
                result->SetObjectId(boost::uuids::random_generator()());
            } else {
                result->SetObjectId(a.GetObjectId());
            }
            if (!a.autoname()) {
                result->SetName(a.name());
            }
        }
    }
    HL_ASSERT(result);
    // Recorded after the dependencies, so m_importOrder lists each object behind those it needs.
    m_imported.emplace(&a, result);
    m_importOrder.push_back(&a);
    return *result;
}

// Looked up on first need: creation asks for the settings just for images, reports, filters, mass
// curves and charts, and the assertion fails if the project has none by then.
presentation::Settings& OstrelProjectImporter::GetSettings()
{
    if (m_settings == nullptr) {
        m_settings = presentation::FindSettings(m_project);
    }
    presentation::Settings* settings = m_settings;
    HL_ASSERT(settings);
    return *settings;
}

// Makes the bare counterpart in the target project. Import then sets id and name, and Run copies
// the remaining properties once all objects have been through Import.
domain::Object& OstrelProjectImporter::Create(const domain::Object& a)
{
    using serialization::Create;
    // Held as a plain domain::Object pointer so that the conditional below can choose between it
    // and the root location.
    domain::Object* project = &m_project;
    const boost::uuids::uuid classId = a.GetClassId();
    if (classId == domain::Location::ClassId()) {
        domain::Object* parent = m_project.rootLocation() != nullptr ? m_project.rootLocation() : project;
        return *Create<domain::Location>(parent);
    }
    if (classId == domain::Material::ClassId()) {
        return *Create<domain::Material>(project);
    }
    if (classId == domain::Intersection::ClassId()) {
        const auto& source = static_cast<const domain::Intersection&>(a);
        auto* from = TargetOf<domain::Location>(source.locationFrom());
        auto* to = TargetOf<domain::Location>(source.locationTo());
        // Import has already handled both ends, because GetDependencies lists each end that is
        // set.
        HL_ASSERT(from && to);
        return *Create<domain::Intersection>(
            *from, source.stationFrom(), *to, source.stationTo(), 0.0, source.twoWay());
    }
    if (classId == presentation::Image::ClassId()) {
        const auto& data = static_cast<const presentation::Image&>(a).data();
        return *Create<presentation::Image>(data.data(), data.size(), *GetSettings().mapViewSettings());
    }
    if (classId == domain::Calendar::ClassId()) {
        // A new calendar works around the clock on all seven days.
        return *Create<domain::Calendar>(project);
    }
    if (classId == domain::HaulResource::ClassId()) {
        return *Create<domain::HaulResource>(project);
    }
    if (classId == domain::Resource::ClassId()) {
        return *Create<domain::Resource>(project);
    }
    if (classId == presentation::Report::ClassId()) {
        return *Create<presentation::Report>(static_cast<domain::Object*>(&GetSettings()));
    }
    if (classId == presentation::Filter::ClassId()) {
        return *Create<presentation::Filter>(static_cast<domain::Object*>(&GetSettings()));
    }
    if (classId == presentation::MassCurve::ClassId()) {
        return *Create<presentation::MassCurve>(static_cast<domain::Object*>(&GetSettings()));
    }
    if (classId == presentation::Chart::ClassId()) {
        return *Create<presentation::Chart>(static_cast<domain::Object*>(&GetSettings()));
    }
    // Reached when no branch above matched, so this guards the agreement between the branches and
    // the table of supported classes.
    HL_ASSERT(classId == domain::Task::ClassId());
    return CreateTask(static_cast<const domain::Task&>(a));
}

domain::Object& OstrelProjectImporter::CreateTask(const domain::Task& source)
{
    // Under the other policies no task is added to the project. Import and CollectImportedAmounts
    // recognise such a task by its address being equal to its source's.
    if (m_taskImportPolicy != NORMAL) {
        // The source task stands for its quantities; it maps onto itself.
        return const_cast<domain::Task&>(source);
    }
    domain::Task* parent = TargetOf<domain::Task>(source.GetTaskParent());
    // A task without a parent, or whose parent was invisible and so not imported, goes directly
    // under the root task.
    if (parent == nullptr) {
        parent = m_project.rootTask();
    }
    return *serialization::Create<domain::Task>(*parent, TargetOf<domain::Material>(source.material()),
        TargetOf<domain::Location>(source.location()), source.intervals());
}

// The stages depend on their order: creation fills m_importOrder, the property copy may refer to
// any object created, links need both tasks, and the amounts need the targets of locations and
// materials.
void OstrelProjectImporter::Run()
{
    utils::ProgressScope outer(2);
    std::vector<const domain::Object*> ordered(m_objects.begin(), m_objects.end());
    // Sorting settles the order of creation independently of how the set of pointers is arranged,
    // apart from ties. Import still moves dependencies ahead of their dependents.
    std::stable_sort(ordered.begin(), ordered.end(), domain::Object::Less());
    {
        utils::ProgressScope importing(ordered.size());
        for (const domain::Object* object : ordered) {
            // A refused object is skipped and the rest go on; any other exception ends the run.
            try {
                Import(*object);
            } catch (const NotImportedException&) {
            }
            importing.Advance(1);
        }
    }
    outer.Advance(1);
    // Under the update policies the existing locations, materials and other targets keep their
    // properties.
    if (m_taskImportPolicy == NORMAL) {
        utils::ProgressScope copying(ordered.size());
        // By index: the order only grows while properties are copied.
        for (std::size_t i = 0; i < m_importOrder.size(); ++i) {
            copying.Advance(1);
            // The pointer is taken by value, so it stays good when the list grows during the copy.
            const domain::Object* source = m_importOrder[i];
            CopyProperties(*source, *m_imported.at(source));
        }
    }
    CopyDependencies();
    if (m_taskImportPolicy == UPDATE_QUANTITIES) {
        UpdateQuantities();
    } else if (m_taskImportPolicy == IMPORT_ACTUALS) {
        ImportActuals();
    }
    const CartivoImportSettings* existing = CartivoImportSettings::Find(m_project);
    // An account id already in the target wins, and the site id is then left alone as well.
    // Otherwise just the ids that are not empty are written, so an empty one does not blank an
    // existing value.
    if (existing == nullptr || existing->accountId().empty()) {
        if (!m_accountId.empty() || !m_siteId.empty()) {
            CartivoImportSettings& settings = CartivoImportSettings::Get(m_project);
            if (!m_accountId.empty()) {
                settings.SetAccountId(m_accountId);
            }
            if (!m_siteId.empty()) {
                settings.SetSiteId(m_siteId);
            }
        }
    }
}

// Recreates the links between imported tasks, walking successors so that each link is met once,
// from its predecessor. It runs after all tasks are created because a successor may come later in
// the order than its predecessor.
void OstrelProjectImporter::CopyDependencies()
{
    for (const domain::Object* source : m_importOrder) {
        if (!source->IsKindOf(domain::Task::ClassId())) {
            continue;
        }
        const auto& sourceTask = static_cast<const domain::Task&>(*source);
        domain::Task* predecessor = TargetOf<domain::Task>(source);
        // A task standing for itself is still in the source project, where no link may be added;
        // the successor is tested the same way below.
        if (predecessor == nullptr || predecessor == source) {
            continue;
        }
        for (const domain::Dependency* dependency : sourceTask.successors()) {
            domain::Task* successor = TargetOf<domain::Task>(dependency->successor());
            if (successor == nullptr || successor == dependency->successor()) {
                continue;
            }
            // A second import of the same pair finds the link in place.
            const auto& existing = predecessor->successors();
            // Successor and type decide. A link that agrees in both but has another delay stays as
            // it is.
            const bool linked = std::any_of(existing.begin(), existing.end(), [&](const domain::Dependency* link) {
                return link->successor() == successor && link->type() == dependency->type();
            });
            if (linked) {
                continue;
            }
            try {
                auto* created = serialization::Create<domain::Dependency>(*predecessor, *successor,
                    dependency->type(), dependency->delay(), dependency->min(), dependency->hard());
                // If the link's calendar was not imported, the new link keeps the one it was
                // created with.
                if (const auto* calendar = TargetOf<domain::Calendar>(dependency->GetCalendar())) {
                    created->SetCalendar(calendar);
                }
            } catch (const std::exception&) {
                // A link the target cannot take (a loop, say) is left out.
            }
        }
    }
}

// Gathers the segments of the tasks that stand for themselves, keyed by target location and
// material. Two source tasks for the same location and material add their segments to one entry.
template <class Amounts>
Amounts OstrelProjectImporter::CollectImportedAmounts() const
{
    Amounts amounts;
    for (const domain::Object* source : m_importOrder) {
        // A task paired with a target task is passed over here, as its counterpart is not itself.
        if (!source->IsKindOf(domain::Task::ClassId()) || GetImported(*source) != source) {
            continue;
        }
        const auto& task = static_cast<const domain::Task&>(*source);
        auto* location = TargetOf<domain::Location>(task.location());
        auto* material = TargetOf<domain::Material>(task.material());
        // An amount without both halves of the key cannot be placed, so the task is left out.
        if (location == nullptr || material == nullptr) {
            continue;
        }
        // The entry is made before the loop, so a task without segments still leaves its key with
        // empty intervals.
        domain::Task::Intervals& intervals = amounts[AmountKey(location, material)];
        for (const auto& segment : task.intervals()) {
            intervals.add(segment);
        }
    }
    return amounts;
}

// The keys are already objects of the target project, so the update needs no mapping of its own.
void OstrelProjectImporter::UpdateQuantities()
{
    UpdateAmounts(m_project, CollectImportedAmounts<ImportedAmounts>());
}

void OstrelProjectImporter::ImportActuals()
{
    // The amounts are collected as for a quantity update, but go in as actuals together with the
    // start and finish times, which are read here, near the end of Run.
    UpdateActuals(m_project, CollectImportedAmounts<ImportedAmounts>(), m_actualsStartTime, m_actualsFinishTime);
}

} // namespace hl::importexport
