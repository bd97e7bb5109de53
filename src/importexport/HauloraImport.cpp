// The conversion driver of the Haulora reader: the new project, the dispatch
// of archived records by class number, the lookups by which conversions find
// or make the objects that records refer to, and the finishing passes.

#include "importexport/HauloraInputArchive.h"

#include "domain/Calendar.h"
#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/NextObjectId.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "importexport/Exception.h"
#include "importexport/HauloraRecordStore.h"
#include "presentation/Settings.h"
#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/PropertyTableSizeHint.h"
#include "serialization/Snapshot.h"
#include "serialization/SnapshotObject.h"
#include "serialization/StateManager.h"
#include "utils/Exception.h"
#include "utils/ProgressScope.h"

#include <filesystem>
#include <type_traits>
#include <typeindex>

namespace hl::importexport {

namespace {

// The archived classes this reader converts.
enum HauloraClass : int {
    // The values are the class numbers the archive itself uses, so they must not be renumbered. A
    // new class needs its number here, an entry in HauloraConvertedClasses and a case in
    // RestoreByClass.
    HauloraProjectClass = 29,
    HauloraLocationClass = 23,
    HauloraLocationBaseClass = 148,
    HauloraPolygonClass = 150,
    HauloraCalendarClass = 100,
    HauloraUsageBreakClass = 25,
    HauloraMaterialClass = 48,
    HauloraBasicMaterialClass = 46,
    HauloraOtherBasicMaterialClass = 52,
    HauloraIntersectionClass = 26,
    HauloraOtherIntersectionClass = 89,
    HauloraCutWorkSiteClass = 5,
    HauloraFillWorkSiteClass = 2,
    HauloraDepositWorkSiteClass = 3,
    HauloraBorrowWorkSiteClass = 4,
    HauloraCutFillWorkSiteClass = 14,
    HauloraOtherWorkSiteClass = 7,
    HauloraPlacingWorkSiteClass = 8,
    HauloraDestinationWorkSiteClass = 10,
    HauloraTaskGroupClass = 9,
    HauloraDependencyClass = 28,
    HauloraImageClass = 147,
    HauloraMilestoneClass = 93,
    HauloraNoteClass = 132,
    HauloraResourceGroupClass = 44,
    HauloraFilterClass = 82,
    HauloraMaterialDependencyClass = 50,
    HauloraLocationLayoutClass = 141,
    HauloraMaterialActualClass = 86,
    HauloraTaskActualClass = 135,
    HauloraHaulResourceClass = 41,
    HauloraMassCurveClass = 145,
    HauloraResourceClass = 38,
    // Known only to be left out where resources are listed.
    HauloraResourceWithoutCounterpartClass = 124,
};

// Convert passes over the records of a class that is not in this list, even if RestoreByClass has
// a case for it. The last entry works the other way round: it is recognised by number, but
// RestoreByClass does nothing for it.
constexpr int HauloraConvertedClasses[] = {
    HauloraProjectClass,
    HauloraLocationClass,
    HauloraLocationBaseClass,
    HauloraPolygonClass,
    HauloraCalendarClass,
    HauloraUsageBreakClass,
    HauloraMaterialClass,
    HauloraBasicMaterialClass,
    HauloraOtherBasicMaterialClass,
    HauloraIntersectionClass,
    HauloraOtherIntersectionClass,
    HauloraCutWorkSiteClass,
    HauloraFillWorkSiteClass,
    HauloraDepositWorkSiteClass,
    HauloraBorrowWorkSiteClass,
    HauloraCutFillWorkSiteClass,
    HauloraOtherWorkSiteClass,
    HauloraPlacingWorkSiteClass,
    HauloraDestinationWorkSiteClass,
    HauloraTaskGroupClass,
    HauloraDependencyClass,
    HauloraImageClass,
    HauloraMilestoneClass,
    HauloraNoteClass,
    HauloraResourceGroupClass,
    HauloraFilterClass,
    HauloraMaterialDependencyClass,
    HauloraLocationLayoutClass,
    HauloraMaterialActualClass,
    HauloraTaskActualClass,
    HauloraHaulResourceClass,
    HauloraMassCurveClass,
    HauloraResourceClass,
    HauloraResourceWithoutCounterpartClass,
};

domain::Task* MakeGroupTask(domain::Project& project, const char* name)
{
    auto* task = serialization::Create<domain::Task>(project);
    task->SetName(name);
    return task;
}

} // namespace

void HauloraInputArchive::Import(serialization::StateManager& stateManager, std::atomic<bool>* cancel)
{
    // Zero means that no record is being converted, so a failure while the archive is opened or
    // read is not blamed on a record.
    m_recordNumber = 0;
    try {
        Convert(stateManager, cancel);
    } catch (const utils::UserCancelledException&) {
        throw;
    } catch (const Exception&) {
        throw; // an outdated archive, which the caller words itself
    } catch (const std::bad_alloc&) {
        // Lack of memory says nothing about the archive, so it keeps its type; the handler below
        // would word it as a conversion failure.
        throw;
    } catch (const std::exception& e) {
        std::string what = e.what();
        // What a stored record lacks fails as a bare assertion of the record's reader.
        if (what == "false") {
            what = "a value the record must hold is missing";
        }
        // Messages of MakeMemento already begin with "record " and get no second prefix. A bare
        // "false" raised while record 12 is converted ends up as "record 12: a value the record
        // must hold is missing".
        if (m_recordNumber != 0 && !what.starts_with("record ")) {
            what = "record " + std::to_string(m_recordNumber) + ": " + what;
        }
        // The path is held as UTF-8 and the message has to be UTF-8 too, whatever encoding the
        // platform uses for paths. The bytes are copied one by one because a std::u8string does
        // not convert to a std::string.
        const std::u8string file = std::filesystem::u8path(m_path).filename().u8string();
        const std::string name(file.begin(), file.end());
        HL_THROW_MESSAGE("The archive \"" + name + "\" cannot be converted: " + what);
    }
}

// Works in three stages: the archive is read into the record store, the records are converted in
// their stored order, and the finishing passes run over the result. Since reading is complete
// before the first conversion, a record may refer to one that comes later; MakeMemento finds it in
// the store.
void HauloraInputArchive::Convert(serialization::StateManager& stateManager, std::atomic<bool>* cancel)
{
    utils::ProgressScope progress(3);
    Open(m_path);
    progress.Advance(1);
    m_stateManager = &stateManager;
    ReadRecords();
    progress.Advance(1);

    // Nothing of an earlier conversion may reach this one: m_lastMadeIds, for instance, names
    // objects that were made then.
    m_classNumbers.clear();
    m_fonts.clear();
    m_locationStyles.clear();
    m_lastMadeIds.clear();
    for (const int number : HauloraConvertedClasses) {
        // A stored object tells its class as a uuid, so the map is keyed by that and
        // FindClassNumber leads back to the number used in the switch.
        m_classNumbers.emplace(MakeClassId(number), number);
    }

    // The project has to exist before the first record is converted, because the MakeObject
    // functions create their objects in it.
    m_project = serialization::Create<domain::Project>(stateManager);
    // The groups are made up front so that conversions can rely on them; those still without
    // children are removed in the finishing passes.
    m_notesGroup = MakeGroupTask(*m_project, "Notes");
    m_imagesGroup = MakeGroupTask(*m_project, "Images");
    m_intersectionsGroup = MakeGroupTask(*m_project, "Intersections");
    m_milestonesGroup = MakeGroupTask(*m_project, "Milestones");
    m_usageBreaksGroup = MakeGroupTask(*m_project, "Usage breaks");
    m_settings = serialization::Create<presentation::Settings>(static_cast<domain::Object*>(m_project));

    {
        // This is a reference into the store, so no conversion may add records to it while the
        // loop runs.
        const std::vector<HauloraRecord>& records = m_records->GetRecords();
        utils::ProgressScope objects(records.size());
        for (const HauloraRecord& record : records) {
            // The flag may be null. It is looked at between records, so a record that has been
            // started is finished, together with whatever it pulls in, before a cancellation takes
            // effect.
            if (cancel != nullptr && cancel->load()) {
                HL_THROW(utils::UserCancelledException());
            }
            // A record of a class without counterpart is not even made a
            // stored object; one that others refer to is made when they ask.
            m_recordNumber = record.objectNumber;
            if (FindClassNumber(GetClassId(record.classNumber)) >= 0) {
                RestoreByClass(*MakeMemento(record.objectId));
                // The memento of the statement above is a temporary and already gone here, so
                // trimming does not meet a reader of this record that is still in use.
                TrimConvertedObjects();
            }
            objects.Advance(1);
        }
    }
    // A failure in the finishing passes does not belong to the record converted last, so its
    // number must not get into the message.
    m_recordNumber = 0;
    RunFinishingPasses();
}

// Returns -1 for a class outside HauloraConvertedClasses. Convert tests for a negative number, and
// in RestoreByClass it falls through to the default case.
int HauloraInputArchive::FindClassNumber(const boost::uuids::uuid& classId) const
{
    const auto found = m_classNumbers.find(classId);
    return found != m_classNumbers.end() ? found->second : -1;
}

// The record's header is enough to tell the class, which spares building a stored object. Only an
// id without a record goes through MakeMemento, which throws if the id is nil or the snapshot does
// not hold it either.
int HauloraInputArchive::FindClassNumberOf(const boost::uuids::uuid& objectId)
{
    if (const HauloraRecord* record = m_records != nullptr ? m_records->Find(objectId) : nullptr) {
        return FindClassNumber(GetClassId(record->classNumber));
    }
    return FindClassNumber(MakeMemento(objectId)->GetSnapshotObject().GetClassId());
}

// Asks the numbers noted for references first and the records second. 0 means that neither knows
// the id, which MakeMemento words as "(unknown)".
std::uint64_t HauloraInputArchive::ReferencedNumber(const boost::uuids::uuid& objectId) const
{
    const auto found = m_referencedNumbers.find(objectId);
    return found != m_referencedNumbers.end() ? found->second : FindObjectNumber(objectId);
}

// Also returns 0 while there is no record store yet.
std::uint64_t HauloraInputArchive::FindObjectNumber(const boost::uuids::uuid& objectId) const
{
    const HauloraRecord* record = m_records != nullptr ? m_records->Find(objectId) : nullptr;
    return record != nullptr ? record->objectNumber : 0;
}

// The class is taken from the stored object, not from a record, so any memento can be passed in. A
// class number without a case leaves the project unchanged.
void HauloraInputArchive::RestoreByClass(const serialization::Memento& memento)
{
    const int classNumber = FindClassNumber(memento.GetSnapshotObject().GetClassId());
    switch (classNumber) {
    case HauloraProjectClass: RestoreProject(memento); break;
    case HauloraLocationClass: RestoreLocation(memento); break;
    case HauloraLocationBaseClass:
        // An earlier reference may already have made this location. GetOrRestore then returns that
        // one, otherwise it makes it, so the base fields land in one and the same object either
        // way.
        RestoreLocationBase(
            GetOrRestore<domain::Location>(memento.GetSnapshotObject().GetObjectId()), memento);
        break;
    case HauloraPolygonClass: RestorePolygon(memento); break;
    case HauloraCalendarClass: RestoreCalendar(memento); break;
    case HauloraUsageBreakClass: RestoreUsageBreak(memento); break;
    case HauloraMaterialClass: RestoreMaterial(memento); break;
    case HauloraBasicMaterialClass:
    case HauloraOtherBasicMaterialClass: RestoreBasicMaterial(memento); break;
    case HauloraIntersectionClass:
    case HauloraOtherIntersectionClass: RestoreIntersection(memento); break;
    case HauloraCutWorkSiteClass:
    case HauloraFillWorkSiteClass:
    case HauloraDepositWorkSiteClass:
    case HauloraBorrowWorkSiteClass:
    case HauloraCutFillWorkSiteClass:
    case HauloraOtherWorkSiteClass:
    // These seven classes share one conversion, which is given the number to tell them apart.
    case HauloraPlacingWorkSiteClass: RestoreWorkSiteOfClass(memento, classNumber); break;
    case HauloraDestinationWorkSiteClass: RestoreDestinationWorkSite(memento); break;
    case HauloraTaskGroupClass: RestoreTaskGroup(memento); break;
    case HauloraDependencyClass: RestoreDependency(memento); break;
    case HauloraImageClass: RestoreImage(memento); break;
    case HauloraMilestoneClass: RestoreMilestone(memento); break;
    case HauloraNoteClass: RestoreNote(memento); break;
    case HauloraResourceGroupClass: RestoreResourceGroup(memento); break;
    case HauloraFilterClass: RestoreFilter(memento); break;
    case HauloraMaterialDependencyClass: RestoreMaterialDependency(memento); break;
    case HauloraLocationLayoutClass: RestoreLocationLayout(memento); break;
    case HauloraMaterialActualClass: RestoreMaterialActual(memento); break;
    case HauloraTaskActualClass: RestoreTaskActual(memento); break;
    case HauloraHaulResourceClass: RestoreHaulResource(memento); break;
    case HauloraMassCurveClass: RestoreMassCurve(memento); break;
    case HauloraResourceClass: RestoreResource(memento); break;
    default: break; // a class without a counterpart here
    }
}

// Called after the last record, so the passes can count on the objects of all records being there.
// The order is part of the result: a pass that moves tasks into the groups must come before
// DestroyEmptyGroups, and one that changes dates must come before the deferred actions.
void HauloraInputArchive::RunFinishingPasses()
{
    CreateMilestoneTasks();
    SetMaterialDrawOrder();
    ApplyActuals();
    RestoreHaulCapacities();
    SetMapViewDrawOrder();
    ApplyWorkSiteTimes();
    // The rows need every task made; the groups are dropped once nothing can
    // move into them any more.
    RestoreGanttRows();
    DestroyEmptyGroups();
    SetMassCurveFactors();
    // Stockpile times and work-day delays need the calendars complete; the
    // timing tasks copy the dates that everything before has left.
    ApplyStockPiles();
    ApplyWorkDayDelays();
    // The actions run in the order of the container. None may queue another one, since growing the
    // container during this loop could invalidate its iterators.
    for (const std::function<void()>& action : m_deferredActions) {
        action();
    }
}

void HauloraInputArchive::DestroyEmptyGroups()
{
    // The loop goes over the addresses of the members, so that the member itself becomes null when
    // its group is destroyed and no later step follows a dangling pointer. A second call is
    // harmless for the same reason.
    for (domain::Task** group :
        {&m_notesGroup, &m_imagesGroup, &m_intersectionsGroup, &m_milestonesGroup, &m_usageBreaksGroup}) {
        if (*group != nullptr && (*group)->children().empty()) {
            (*group)->Destroy();
            *group = nullptr;
        }
    }
}

// Returns a reader for the stored object of this id. An object the snapshot has is used as it is;
// otherwise its record is turned into a stored object on the spot, which is how references reach
// records further on in the archive. Throws for a nil id and for one that neither the snapshot nor
// the records know.
std::unique_ptr<serialization::Memento> HauloraInputArchive::MakeMemento(const boost::uuids::uuid& objectId)
{
    if (objectId.is_nil()) {
        HL_THROW_MESSAGE("!objectId.is_nil()");
    }
    if (m_snapshot == nullptr) {
        m_snapshot = CreateSnapshot(1);
    }
    if (!m_snapshot->HasObject(objectId)) {
        if (const HauloraRecord* record = m_records != nullptr ? m_records->Find(objectId) : nullptr) {
            return m_snapshot->MakeMemento(AddRecordObject(*m_snapshot, *record));
        }
    }
    if (!m_snapshot->HasObject(objectId)) {
        const std::uint64_t number = ReferencedNumber(objectId);
        HL_THROW_MESSAGE("record " + std::to_string(m_recordNumber) + " refers to object "
            + (number != 0 ? std::to_string(number) : std::string("(unknown)")) + ", which the archive does not hold");
    }
    return m_snapshot->MakeMemento(m_snapshot->GetObject(objectId));
}

// For references a record must have: a nil id in the field throws here, whereas GetOrRestore
// answers it with null.
std::unique_ptr<serialization::Memento> HauloraInputArchive::MakeReferencedMemento(
    const serialization::Memento& memento, const std::string& fieldId)
{
    return MakeMemento(memento.Get<boost::uuids::uuid>(fieldId));
}

// Null can mean a nil id, a state manager not set yet, no such object, or an object that is not a
// domain::Object. It therefore does not prove that the id is free, and GetOrRestore asks the
// object manager directly for that.
domain::Object* HauloraInputArchive::GetObject(const boost::uuids::uuid& objectId) const
{
    if (objectId.is_nil() || m_stateManager == nullptr) {
        return nullptr;
    }
    return dynamic_cast<domain::Object*>(m_stateManager->GetObjectManager().GetObject(objectId));
}

// These specialisations only create a bare object in the project; its id and first fields are the
// business of GetOrRestore. They stand before that template because a specialisation must be
// declared before the use that would instantiate it.
template <>
domain::Calendar* HauloraInputArchive::MakeObject<domain::Calendar>()
{
    return serialization::Create<domain::Calendar>(static_cast<domain::Object*>(m_project));
}

template <>
domain::Location* HauloraInputArchive::MakeObject<domain::Location>()
{
    return serialization::Create<domain::Location>(*m_project);
}

template <>
domain::Intersection* HauloraInputArchive::MakeObject<domain::Intersection>()
{
    return serialization::Create<domain::Intersection>(*m_project);
}

template <>
domain::Task* HauloraInputArchive::MakeObject<domain::Task>()
{
    return serialization::Create<domain::Task>(*m_project);
}

template <>
domain::Material* HauloraInputArchive::MakeObject<domain::Material>()
{
    return serialization::Create<domain::Material>(static_cast<domain::Object*>(m_project));
}

template <>
domain::Resource* HauloraInputArchive::MakeObject<domain::Resource>()
{
    return serialization::Create<domain::Resource>(static_cast<domain::Object*>(m_project));
}

template <>
domain::HaulResource* HauloraInputArchive::MakeObject<domain::HaulResource>()
{
    return serialization::Create<domain::HaulResource>(static_cast<domain::Object*>(m_project));
}

// Returns the object of this id, making it if needed, and null for a nil id. A new object gets
// only its name and description here; the rest is left to the conversion of its class. Two records
// that refer to each other therefore do not restore one another without end.
template <class T>
T* HauloraInputArchive::GetOrRestore(const boost::uuids::uuid& objectId)
{
    if (objectId.is_nil()) {
        return nullptr;
    }
    // The cast fails for an object of another type, say a location whose id is asked for as a
    // task, and such an id then ends in the duplicate check below.
    if (auto* existing = dynamic_cast<T*>(GetObject(objectId))) {
        return existing;
    }
    // The record must exist before anything is made for it.
    const std::unique_ptr<serialization::Memento> memento = MakeMemento(objectId);
    // An object of another class under the id refuses the duplicate.
    if (m_stateManager->GetObjectManager().GetObject(objectId) != nullptr) {
        HL_THROW_MESSAGE("object cannot have duplicate uuid");
    }
    // Room in its property list for as many properties as the last object
    // of its class ended with once converted.
    const serialization::PropertyTableSizeHint sizeHint(TakePropertyCountHint(typeid(T), objectId));
    T* object = nullptr;
    if constexpr (std::is_same_v<T, domain::Intersection>) {
        // Making one may make a location first, which would take the id:
        // renamed once it is made.
        object = MakeObject<T>();
        object->SetObjectId(objectId);
    } else {
        {
            // Made under its id at once, not renamed afterwards.
            const domain::NextObjectId id(objectId);
            // The inner braces end the life of the id holder right after the object is made, so
            // the id is not still on offer while the record is restored.
            object = MakeObject<T>();
        }
        // Stamped as a renamed object is: modified when it was made.
        object->UpdateModificationTime();
    }
    // RestoreObject looks the object up by the memento's id, and so does the next GetOrRestore for
    // it, so both branches must end with the archive's id in place.
    HL_ASSERT(object->GetObjectId() == objectId);
    RestoreObject(*memento);
    return object;
}

// A nil reference in the field gives null, not an error, so callers with an optional reference
// have to check the result.
template <class T>
T* HauloraInputArchive::GetOrRestore(const serialization::Memento& memento, const std::string& fieldId)
{
    return GetOrRestore<T>(memento.Get<boost::uuids::uuid>(fieldId));
}

// The template's body is in this source file, so other files can link only to the types
// instantiated here. Another type needs a MakeObject specialisation above and a line here.
template domain::Calendar* HauloraInputArchive::GetOrRestore<domain::Calendar>(const boost::uuids::uuid&);
template domain::Location* HauloraInputArchive::GetOrRestore<domain::Location>(const boost::uuids::uuid&);
template domain::Task* HauloraInputArchive::GetOrRestore<domain::Task>(const boost::uuids::uuid&);
template domain::Intersection* HauloraInputArchive::GetOrRestore<domain::Intersection>(const boost::uuids::uuid&);
template domain::Material* HauloraInputArchive::GetOrRestore<domain::Material>(const boost::uuids::uuid&);
template domain::Resource* HauloraInputArchive::GetOrRestore<domain::Resource>(const boost::uuids::uuid&);
template domain::HaulResource* HauloraInputArchive::GetOrRestore<domain::HaulResource>(const boost::uuids::uuid&);
template domain::Location* HauloraInputArchive::GetOrRestore<domain::Location>(
    const serialization::Memento&, const std::string&);
template domain::Task* HauloraInputArchive::GetOrRestore<domain::Task>(
    const serialization::Memento&, const std::string&);
template domain::Material* HauloraInputArchive::GetOrRestore<domain::Material>(
    const serialization::Memento&, const std::string&);

// Expects a new object to have about as many properties as the previous one of its type: if the
// last location now has 14, the next one gets the hint 14. The count is taken only now, when the
// conversion of that object may have added to it. An id is remembered instead of a pointer, so an
// object destroyed meanwhile gives 0.
std::size_t HauloraInputArchive::TakePropertyCountHint(const std::type_index& type, const boost::uuids::uuid& objectId)
{
    // A type met for the first time gets a nil id here, which GetObject answers with null, so the
    // hint is 0.
    boost::uuids::uuid& last = m_lastMadeIds[type];
    const domain::Object* previous = GetObject(last);
    // This overwrites the map entry through the reference, so the previous object has to be looked
    // up before it.
    last = objectId;
    return previous != nullptr ? previous->GetProperties().size() : 0;
}

// Fills in what the archived classes have in common, the name in field "100" and the description
// in "101". The object must already have been made under the memento's id.
void HauloraInputArchive::RestoreObject(const serialization::Memento& memento)
{
    domain::Object* object = GetObject(memento.GetSnapshotObject().GetObjectId());
    HL_ASSERT(object != nullptr);
    const auto name = memento.Get<std::string>("100");
    const auto description = memento.Get<std::string>("101");
    object->SetAutoname(false);
    object->SetName(name);
    // An empty description adds no property, which also keeps it out of the count that serves as
    // the hint for the next object of the type.
    if (!description.empty()) {
        object->SetProperty<std::string>("custom/Description", description);
    }
}

} // namespace hl::importexport
