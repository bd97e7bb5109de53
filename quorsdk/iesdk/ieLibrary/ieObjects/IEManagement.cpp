#include "ieObjects/IEManagement.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEIndexedValues.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IERegion.h"

#include "jovsys/jov_logging.h"

#include <atomic>
#include <cstring>

namespace jov::ie {

namespace {

std::atomic<std::uint64_t> guidChanges{0};

template <class T>
boost::shared_ptr<T> FirstWithGuid(const std::vector<boost::shared_ptr<T>>& list, const GUID& guid)
{
    for (const auto& item : list)
        if (IsEqualGuidBytes(item->GetGuid(), guid))
            return item;
    return {};
}

// The cloner hands out plain pointers to copies it made into shared
// pointers; the shared one comes from the copy itself.
template <class T>
boost::shared_ptr<T> SharedCopy(T* copy)
{
    return copy ? copy->shared_from_this() : boost::shared_ptr<T>();
}

DexStationAmount AmountAt(const std::vector<DexStationAmount>& amounts, int index)
{
    if (index < 0 || std::size_t(index) >= amounts.size()) {
        jov_logging::DbgChk("IEManagement", __LINE__, "");
        return {};
    }
    return amounts[std::size_t(index)];
}

} // namespace

void DexGuidHolder::SetGuid(const GUID& guid)
{
    m_guid = guid;
    if (m_indexed)
        guidChanges.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t DexGuidHolder::GetChangeCount()
{
    return guidChanges.load(std::memory_order_relaxed);
}

// ---- locations

DexTaskLocation::~DexTaskLocation() = default;

void DexTaskLocation::AddArea(DexArea* area)
{
    if (!area) {
        jov_logging::DbgChk("IEManagement", __LINE__, "");
        return;
    }
    m_areas.push_back(area);
}

void DexTaskLocation::AddAlignment(DexAlignment* alignment)
{
    if (!alignment) {
        jov_logging::DbgChk("IEManagement", __LINE__, "");
        return;
    }
    m_alignments.push_back(alignment);
}

void DexTaskLocation::AddRegion(DexRegion* region)
{
    if (!region) {
        jov_logging::DbgChk("IEManagement", __LINE__, "");
        return;
    }
    m_regions.push_back(region);
}

DexArea* DexTaskLocation::GetArea(int index) const { return GetElementAt(m_areas, index); }
DexAlignment* DexTaskLocation::GetAlignment(int index) const { return GetElementAt(m_alignments, index); }
DexRegion* DexTaskLocation::GetRegion(int index) const { return GetElementAt(m_regions, index); }

void DexTaskLocation::CopyFrom(const DexTaskLocation& source, DexDataCloner* cloner)
{
    if (&source == this)
        return;
    SetId(source.GetId());
    SetGuid(source.GetGuid());
    SetName(source.GetName());
    m_color = source.m_color;
    if (!cloner) {
        m_areas = source.m_areas;
        m_alignments = source.m_alignments;
        m_regions = source.m_regions;
        return;
    }
    // Each source is looked up by name, as the cloner finds datasets; a
    // reference whose source dataset cannot be found is dropped.
    m_areas.clear();
    for (DexArea* area : source.m_areas) {
        DexDataset* dataset = cloner->FindSourceDatasetOfObject(area->GetName(), otArea);
        if (!dataset)
            continue;
        if (auto* copy = dynamic_cast<DexArea*>(cloner->CloneObjectInDataset(area, dataset)))
            m_areas.push_back(copy);
    }
    m_alignments.clear();
    for (DexAlignment* alignment : source.m_alignments) {
        DexDataset* dataset = cloner->FindSourceDatasetOfAlignment(alignment->GetName());
        if (!dataset)
            continue;
        if (DexAlignment* copy = cloner->CloneAlignment(alignment, dataset))
            m_alignments.push_back(copy);
    }
    m_regions.clear();
    for (DexRegion* region : source.m_regions) {
        DexDataset* dataset = cloner->FindSourceDatasetOfRegion(region->GetName());
        if (!dataset)
            continue;
        if (DexRegion* copy = cloner->CloneRegion(region, dataset))
            m_regions.push_back(copy);
    }
}

// ---- materials

DexTaskMaterial::~DexTaskMaterial() = default;

void DexTaskMaterial::CopyFrom(const DexTaskMaterial& source, DexDataCloner*)
{
    if (&source == this)
        return;
    SetId(source.GetId());
    SetGuid(source.GetGuid());
    SetName(source.GetName());
    m_unit = source.m_unit;
    m_usage = source.m_usage;
    m_dimensionType = source.m_dimensionType;
    m_distanceUnits = source.m_distanceUnits;
    m_codeDescription = source.m_codeDescription;
    m_color = source.m_color;
    m_cost = source.m_cost;
    m_swell = source.m_swell;
    m_shrink = source.m_shrink;
}

// ---- quantities

DexTaskQuantity::DexTaskQuantity(boost::shared_ptr<DexTaskLocation> location,
                                 boost::shared_ptr<DexTaskMaterial> material)
    : m_location(std::move(location)), m_material(std::move(material))
{
}

DexTaskQuantity::~DexTaskQuantity() = default;

void DexTaskQuantity::CopyFrom(const DexTaskQuantity& source, DexDataCloner* cloner)
{
    if (&source == this)
        return;
    SetId(source.GetId());
    SetGuid(source.GetGuid());
    m_amounts = source.m_amounts;
    if (!cloner) {
        m_location = source.m_location;
        m_material = source.m_material;
        return;
    }
    m_location = source.m_location ? SharedCopy(cloner->CloneLocation(source.m_location.get()))
                                   : boost::shared_ptr<DexTaskLocation>();
    m_material = source.m_material ? SharedCopy(cloner->CloneMaterial(source.m_material.get()))
                                   : boost::shared_ptr<DexTaskMaterial>();
}

void DexTaskQuantity::AddAmount(double startStation, double endStation, double amount)
{
    m_amounts.push_back({startStation, endStation, amount});
}

DexStationAmount DexTaskQuantity::GetAmount(int index) const
{
    return AmountAt(m_amounts, index);
}

// ---- tasks

DexTask::~DexTask() = default;

void DexTask::AddChildTask(const boost::shared_ptr<DexTask>& child)
{
    if (!child) {
        jov_logging::DbgChk("IEManagement", __LINE__, "");
        return;
    }
    m_children.emplace_back(child);
}

boost::weak_ptr<DexTask> DexTask::GetChildTask(int index) const
{
    return GetElementAt(m_children, index);
}

void DexTask::SetConstraint(std::int32_t type, const CTime* date)
{
    m_constraintType = type;
    if (type >= FirstDatedConstraint && date)
        m_constraintDate = *date;
}

bool DexTask::GetConstraintDate(CTime& date) const
{
    if (m_constraintType < FirstDatedConstraint)
        return false;
    date = m_constraintDate;
    return true;
}

void DexTask::AddQuantity(const boost::shared_ptr<DexTaskQuantity>& quantity)
{
    if (!quantity) {
        jov_logging::DbgChk("IEManagement", __LINE__, "");
        return;
    }
    m_quantities.push_back(quantity);
}

boost::shared_ptr<DexTaskQuantity> DexTask::GetQuantity(int index) const
{
    return GetElementAt(m_quantities, index);
}

void DexTask::AddAmount(double startStation, double endStation, double amount)
{
    m_amounts.push_back({startStation, endStation, amount});
}

DexStationAmount DexTask::GetAmount(int index) const
{
    return AmountAt(m_amounts, index);
}

void DexTask::CopyFrom(const DexTask& source, DexDataCloner* cloner)
{
    SetId(source.GetId());
    SetGuid(source.GetGuid());
    SetName(source.GetName());
    m_start = source.m_start;
    m_finish = source.m_finish;
    m_duration = source.m_duration;
    m_constraintType = source.m_constraintType;
    if (source.m_constraintType >= FirstDatedConstraint)
        m_constraintDate = source.m_constraintDate;
    m_status = source.m_status;
    m_surfaceName = source.m_surfaceName;
    m_actualStart = source.m_actualStart;
    m_actualFinish = source.m_actualFinish;
    if (&source == this)
        return;
    m_amounts = source.m_amounts;
    if (!cloner) {
        m_parent = source.m_parent;
        m_children = source.m_children;
        m_quantities = source.m_quantities;
        m_location = source.m_location;
        m_material = source.m_material;
        return;
    }
    m_children.clear();
    for (const auto& weakChild : source.m_children)
        if (auto child = weakChild.lock())
            if (DexTask* copy = cloner->CloneTask(child.get()))
                AddChildTask(copy->shared_from_this());
    m_quantities.clear();
    for (const auto& quantity : source.m_quantities)
        if (DexTaskQuantity* copy = cloner->CloneQuantity(quantity.get()))
            AddQuantity(copy->shared_from_this());
    m_location = source.m_location ? SharedCopy(cloner->CloneLocation(source.m_location.get()))
                                   : boost::shared_ptr<DexTaskLocation>();
    m_material = source.m_material ? SharedCopy(cloner->CloneMaterial(source.m_material.get()))
                                   : boost::shared_ptr<DexTaskMaterial>();
}

// ---- dependencies

DexTaskDependency::DexTaskDependency(boost::shared_ptr<DexTask> predecessor, boost::shared_ptr<DexTask> successor)
    : m_predecessor(std::move(predecessor)), m_successor(std::move(successor))
{
}

DexTaskDependency::~DexTaskDependency() = default;

void DexTaskDependency::CopyFrom(const DexTaskDependency& source, DexDataCloner* cloner)
{
    SetId(source.GetId());
    m_type = source.m_type;
    m_minDelay = source.m_minDelay;
    m_maxDelay = source.m_maxDelay;
    if (!cloner) {
        m_predecessor = source.m_predecessor;
        m_successor = source.m_successor;
        return;
    }
    if (source.m_successor)
        m_successor = SharedCopy(cloner->CloneTask(source.m_successor.get()));
    if (source.m_predecessor)
        m_predecessor = SharedCopy(cloner->CloneTask(source.m_predecessor.get()));
}

// ---- intersections

DexLocationIntersection::DexLocationIntersection(boost::shared_ptr<DexTaskLocation> from,
                                                 boost::shared_ptr<DexTaskLocation> to)
    : m_from(std::move(from)), m_to(std::move(to))
{
}

DexLocationIntersection::~DexLocationIntersection() = default;

void DexLocationIntersection::CopyFrom(const DexLocationIntersection& source, DexDataCloner* cloner)
{
    SetId(source.GetId());
    SetName(source.GetName());
    m_fromStation = source.m_fromStation;
    m_toStation = source.m_toStation;
    m_distance = source.m_distance;
    m_bidirectional = source.m_bidirectional;
    if (!cloner) {
        m_from = source.m_from;
        m_to = source.m_to;
        return;
    }
    if (source.m_from)
        m_from = SharedCopy(cloner->CloneLocation(source.m_from.get()));
    if (source.m_to)
        m_to = SharedCopy(cloner->CloneLocation(source.m_to.get()));
}

// ---- management

DexManagement::~DexManagement()
{
    // Last list first, as the later records hold on to the earlier ones.
    m_intersections.clear();
    m_dependencies.clear();
    m_tasks.m_index.clear();
    m_tasks.m_items.clear();
    m_quantities.clear();
    m_materials.clear();
    m_locations.clear();
}

std::size_t DexManagement::GuidHash::operator()(const GUID& guid) const
{
    std::uint64_t halves[2];
    std::memcpy(halves, &guid, sizeof halves);
    return std::size_t(halves[0] * 0x9E3779B97F4A7C15ull ^ (halves[1] + (halves[0] >> 29)));
}

bool DexManagement::AddLocation(boost::shared_ptr<DexTaskLocation> location)
{
    if (!location || location->GetName().IsEmpty())
        return false;
    m_locations.push_back(std::move(location));
    return true;
}

bool DexManagement::AddMaterial(boost::shared_ptr<DexTaskMaterial> material)
{
    if (!material || material->GetName().IsEmpty())
        return false;
    m_materials.push_back(std::move(material));
    return true;
}

bool DexManagement::AddQuantity(boost::shared_ptr<DexTaskQuantity> quantity)
{
    if (!quantity || !quantity->GetLocation() || !quantity->GetMaterial())
        return false;
    m_quantities.push_back(std::move(quantity));
    return true;
}

bool DexManagement::AddTask(boost::shared_ptr<DexTask> task)
{
    if (!task || task->GetName().IsEmpty())
        return false;
    m_tasks.m_items.push_back(std::move(task));
    return true;
}

bool DexManagement::AddDependency(boost::shared_ptr<DexTaskDependency> dependency)
{
    if (!dependency || !dependency->GetPredecessor() || !dependency->GetSuccessor())
        return false;
    m_dependencies.push_back(std::move(dependency));
    return true;
}

bool DexManagement::AddLocationIntersection(boost::shared_ptr<DexLocationIntersection> intersection)
{
    if (!intersection || intersection->GetName().IsEmpty() || !intersection->GetFromLocation()
        || !intersection->GetToLocation())
        return false;
    m_intersections.push_back(std::move(intersection));
    return true;
}

boost::shared_ptr<DexTaskLocation> DexManagement::GetLocation(int index) const
{
    return GetElementAt(m_locations, index);
}
boost::shared_ptr<DexTaskMaterial> DexManagement::GetMaterial(int index) const
{
    return GetElementAt(m_materials, index);
}
boost::shared_ptr<DexTaskQuantity> DexManagement::GetQuantity(int index) const
{
    return GetElementAt(m_quantities, index);
}
boost::shared_ptr<DexTask> DexManagement::GetTask(int index) const { return GetElementAt(m_tasks.m_items, index); }
boost::shared_ptr<DexTaskDependency> DexManagement::GetDependency(int index) const
{
    return GetElementAt(m_dependencies, index);
}
boost::shared_ptr<DexLocationIntersection> DexManagement::GetLocationIntersection(int index) const
{
    return GetElementAt(m_intersections, index);
}

boost::shared_ptr<DexTaskLocation> DexManagement::FindLocationByGuid(const GUID& guid) const
{
    return FirstWithGuid(m_locations, guid);
}

boost::shared_ptr<DexTaskMaterial> DexManagement::FindMaterialByGuid(const GUID& guid) const
{
    return FirstWithGuid(m_materials, guid);
}

boost::shared_ptr<DexTaskQuantity> DexManagement::FindQuantityByGuid(const GUID& guid) const
{
    return FirstWithGuid(m_quantities, guid);
}

boost::shared_ptr<DexTask> DexManagement::FindTaskByGuid(const GUID& guid) const
{
    const auto& items = m_tasks.m_items;
    auto& index = m_tasks.m_index;
    if (m_tasks.m_indexedChanges != DexGuidHolder::GetChangeCount()) {
        index.clear();
        m_tasks.m_indexedCount = 0;
        m_tasks.m_indexedChanges = DexGuidHolder::GetChangeCount();
    }
    // Tasks added since the last lookup join the index; emplace keeps the
    // first position of a uuid.
    for (; m_tasks.m_indexedCount < items.size(); ++m_tasks.m_indexedCount) {
        const DexTask& task = *items[m_tasks.m_indexedCount];
        task.MarkIndexed();
        index.emplace(task.GetGuid(), m_tasks.m_indexedCount);
    }
    auto found = index.find(guid);
    return found == index.end() ? boost::shared_ptr<DexTask>() : items[found->second];
}

void DexManagement::LinkParents()
{
    for (const auto& task : m_tasks.m_items)
        LinkChildrenOf(task);
}

void DexManagement::LinkChildrenOf(const boost::shared_ptr<DexTask>& task)
{
    for (int i = 0; i < task->GetChildTaskCount(); ++i)
        if (auto child = task->GetChildTask(i).lock())
            child->SetParentTask(task);
}

} // namespace jov::ie
