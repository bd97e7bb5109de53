// The conversion driver of the Haulora reader: the new project, the dispatch
// of archived records by class number, the lookups by which conversions find
// or make the objects that records refer to, and the finishing passes.

#include "importexport/HauloraInputArchive.h"

#include "domain/Calendar.h"
#include "domain/HaulResource.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "presentation/Settings.h"
#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "utils/Exception.h"
#include "utils/ProgressScope.h"

namespace hl::importexport {

namespace {

// The archived classes this reader converts.
enum HauloraClass : int {
    HauloraProjectClass = 29,
    HauloraLocationClass = 23,
    HauloraLocationBaseClass = 148,
    HauloraCalendarClass = 100,
    HauloraNoteClass = 132,
};

constexpr int HauloraConvertedClasses[] = {
    HauloraProjectClass,
    HauloraLocationClass,
    HauloraLocationBaseClass,
    HauloraCalendarClass,
    HauloraNoteClass,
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
    utils::ProgressScope progress(3);
    Open(m_path);
    progress.Advance(1);
    m_stateManager = &stateManager;
    m_snapshot = ReadSnapshot(0);
    progress.Advance(1);

    m_classNumbers.clear();
    for (const int number : HauloraConvertedClasses) {
        m_classNumbers.emplace(MakeClassId(number), number);
    }

    m_project = serialization::Create<domain::Project>(stateManager);
    m_notesGroup = MakeGroupTask(*m_project, "Notes");
    m_imagesGroup = MakeGroupTask(*m_project, "Images");
    m_intersectionsGroup = MakeGroupTask(*m_project, "Intersections");
    m_milestonesGroup = MakeGroupTask(*m_project, "Milestones");
    m_usageBreaksGroup = MakeGroupTask(*m_project, "Usage breaks");
    m_settings = serialization::Create<presentation::Settings>(static_cast<domain::Object*>(m_project));

    {
        utils::ProgressScope objects(m_snapshot->GetObjects().size());
        std::vector<boost::uuids::uuid> ids;
        ids.reserve(m_snapshot->GetObjects().size());
        for (const auto& entry : m_snapshot->GetObjects()) {
            ids.push_back(entry.first);
        }
        for (const boost::uuids::uuid& id : ids) {
            if (cancel != nullptr && cancel->load()) {
                HL_THROW(utils::UserCancelledException());
            }
            RestoreByClass(*MakeMemento(id));
            objects.Advance(1);
        }
    }
    RunFinishingPasses();
}

int HauloraInputArchive::FindClassNumber(const boost::uuids::uuid& classId) const
{
    const auto found = m_classNumbers.find(classId);
    return found != m_classNumbers.end() ? found->second : -1;
}

void HauloraInputArchive::RestoreByClass(const serialization::Memento& memento)
{
    switch (FindClassNumber(memento.GetSnapshotObject().GetClassId())) {
    case HauloraProjectClass: RestoreProject(memento); break;
    case HauloraLocationClass: RestoreLocation(memento); break;
    case HauloraLocationBaseClass:
        RestoreLocationBase(
            GetOrRestore<domain::Location>(memento.GetSnapshotObject().GetObjectId()), memento);
        break;
    case HauloraCalendarClass: RestoreCalendar(memento); break;
    case HauloraNoteClass: RestoreNote(memento); break;
    default: break; // a class without a counterpart here
    }
}

void HauloraInputArchive::RunFinishingPasses()
{
    // The rows need every task made; the groups are dropped last, once
    // nothing can move into them any more. Passes of record kinds converted
    // later (milestones, actuals, draw orders, work-site times) go before
    // the rows, deferred actions after the groups.
    RestoreGanttRows();
    DestroyEmptyGroups();
}

void HauloraInputArchive::DestroyEmptyGroups()
{
    for (domain::Task** group :
        {&m_notesGroup, &m_imagesGroup, &m_intersectionsGroup, &m_milestonesGroup, &m_usageBreaksGroup}) {
        if (*group != nullptr && (*group)->children().empty()) {
            (*group)->Destroy();
            *group = nullptr;
        }
    }
}

std::unique_ptr<serialization::Memento> HauloraInputArchive::MakeMemento(const boost::uuids::uuid& objectId)
{
    if (objectId.is_nil()) {
        HL_THROW_MESSAGE("!objectId.is_nil()");
    }
    return m_snapshot->MakeMemento(m_snapshot->GetObject(objectId));
}

std::unique_ptr<serialization::Memento> HauloraInputArchive::MakeReferencedMemento(
    const serialization::Memento& memento, const std::string& fieldId)
{
    return MakeMemento(memento.Get<boost::uuids::uuid>(fieldId));
}

domain::Object* HauloraInputArchive::GetObject(const boost::uuids::uuid& objectId) const
{
    if (objectId.is_nil() || m_stateManager == nullptr) {
        return nullptr;
    }
    return dynamic_cast<domain::Object*>(m_stateManager->GetObjectManager().GetObject(objectId));
}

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

template <class T>
T* HauloraInputArchive::GetOrRestore(const boost::uuids::uuid& objectId)
{
    if (objectId.is_nil()) {
        return nullptr;
    }
    if (auto* existing = dynamic_cast<T*>(GetObject(objectId))) {
        return existing;
    }
    // The record must exist before anything is made for it.
    const std::unique_ptr<serialization::Memento> memento = MakeMemento(objectId);
    T* object = MakeObject<T>();
    // An object of another class under the id refuses the duplicate.
    object->SetObjectId(objectId);
    RestoreObject(*memento);
    return object;
}

template <class T>
T* HauloraInputArchive::GetOrRestore(const serialization::Memento& memento, const std::string& fieldId)
{
    return GetOrRestore<T>(memento.Get<boost::uuids::uuid>(fieldId));
}

template domain::Calendar* HauloraInputArchive::GetOrRestore<domain::Calendar>(const boost::uuids::uuid&);
template domain::Location* HauloraInputArchive::GetOrRestore<domain::Location>(const boost::uuids::uuid&);
template domain::Task* HauloraInputArchive::GetOrRestore<domain::Task>(const boost::uuids::uuid&);
template domain::Material* HauloraInputArchive::GetOrRestore<domain::Material>(const boost::uuids::uuid&);
template domain::Resource* HauloraInputArchive::GetOrRestore<domain::Resource>(const boost::uuids::uuid&);
template domain::HaulResource* HauloraInputArchive::GetOrRestore<domain::HaulResource>(const boost::uuids::uuid&);
template domain::Location* HauloraInputArchive::GetOrRestore<domain::Location>(
    const serialization::Memento&, const std::string&);
template domain::Task* HauloraInputArchive::GetOrRestore<domain::Task>(
    const serialization::Memento&, const std::string&);
template domain::Material* HauloraInputArchive::GetOrRestore<domain::Material>(
    const serialization::Memento&, const std::string&);

void HauloraInputArchive::RestoreObject(const serialization::Memento& memento)
{
    domain::Object* object = GetObject(memento.GetSnapshotObject().GetObjectId());
    HL_ASSERT(object != nullptr);
    const auto name = memento.Get<std::string>("100");
    const auto description = memento.Get<std::string>("101");
    object->SetAutoname(false);
    object->SetName(name);
    if (!description.empty()) {
        object->SetProperty<std::string>("custom/Description", description);
    }
}

} // namespace hl::importexport
