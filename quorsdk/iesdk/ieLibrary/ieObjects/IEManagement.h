#pragma once

// The project-management part of an exchange document: task locations,
// materials, quantities, tasks, dependencies between tasks and
// intersections of locations. The lists of DexManagement own the records
// through shared pointers; a task's parent and children are weak, and a
// location's areas, alignments and regions point into the datasets of the
// same document without owning them.

#include "ieObjects/IEInterfaces.h"

#include "jovsys/jov_guid.h"
#include "jovsys/jov_time.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace jov::ie {

class DexAlignment;
class DexArea;
class DexCodeDescription;
class DexDataCloner;
class DexRegion;

// An amount along a station interval.
struct DexStationAmount {
    double StartStation = 0.0;
    double EndStation = 0.0;
    double Amount = 0.0;
};

// The uuid every matchable record carries: zero until someone sets it.
class DexGuidHolder {
public:
    void SetGuid(const GUID& guid);
    const GUID& GetGuid() const { return m_guid; }
    // Grows whenever the uuid of a record that some index holds changes,
    // so that an index built over uuids knows when it went stale. Records
    // no index has seen yet (a copy being filled) leave it as it is.
    static std::uint64_t GetChangeCount();
    // Called by an index that keys the record by its uuid.
    void MarkIndexed() const { m_indexed = true; }

private:
    GUID m_guid{};
    mutable bool m_indexed = false;
};

class DexTaskLocation : public IDexNameInterface,
                        public IDexIdInterface,
                        public DexGuidHolder,
                        public boost::enable_shared_from_this<DexTaskLocation> {
public:
    DexTaskLocation() = default;
    DexTaskLocation(const DexTaskLocation&) = delete;
    DexTaskLocation& operator=(const DexTaskLocation&) = delete;
    ~DexTaskLocation() override;

    virtual void CopyFrom(const DexTaskLocation& source, DexDataCloner* cloner);

    void SetColor(std::int32_t color) { m_color = color; }
    std::int32_t GetColor() const { return m_color; }

    // A null reference is reported and not added; repeats are appended.
    void AddArea(DexArea* area);
    void AddAlignment(DexAlignment* alignment);
    void AddRegion(DexRegion* region);
    int GetAreaCount() const { return int(m_areas.size()); }
    int GetAlignmentCount() const { return int(m_alignments.size()); }
    int GetRegionCount() const { return int(m_regions.size()); }
    // Null for an index outside the list.
    DexArea* GetArea(int index) const;
    DexAlignment* GetAlignment(int index) const;
    DexRegion* GetRegion(int index) const;

private:
    std::int32_t m_color = 0;
    std::vector<DexArea*> m_areas;
    std::vector<DexAlignment*> m_alignments;
    std::vector<DexRegion*> m_regions;
};

class DexTaskMaterial : public IDexNameInterface,
                        public IDexIdInterface,
                        public DexGuidHolder,
                        public boost::enable_shared_from_this<DexTaskMaterial> {
public:
    DexTaskMaterial() = default;
    DexTaskMaterial(const DexTaskMaterial&) = delete;
    DexTaskMaterial& operator=(const DexTaskMaterial&) = delete;
    ~DexTaskMaterial() override;

    // The code description keeps naming the source's entry, with a cloner
    // too: whoever copies into another document clears it when needed.
    virtual void CopyFrom(const DexTaskMaterial& source, DexDataCloner* cloner);

    void SetUnit(const jov_text::CJovStringW& unit) { m_unit = unit; }
    const jov_text::CJovStringW& GetUnit() const { return m_unit; }
    // 0 none, 1 cut, 2 fill.
    void SetUsage(std::int32_t usage) { m_usage = usage; }
    std::int32_t GetUsage() const { return m_usage; }
    // 0 count, 1 length, 2 area, 3 volume.
    void SetDimensionType(std::int32_t type) { m_dimensionType = type; }
    std::int32_t GetDimensionType() const { return m_dimensionType; }
    void SetDistanceUnits(std::int32_t units) { m_distanceUnits = units; }
    std::int32_t GetDistanceUnits() const { return m_distanceUnits; }
    void SetCodeDescription(DexCodeDescription* description) { m_codeDescription = description; }
    DexCodeDescription* GetCodeDescription() const { return m_codeDescription; }
    void SetColor(std::int32_t color) { m_color = color; }
    std::int32_t GetColor() const { return m_color; }
    void SetCost(double cost) { m_cost = cost; }
    double GetCost() const { return m_cost; }
    void SetSwell(double swell) { m_swell = swell; }
    double GetSwell() const { return m_swell; }
    void SetShrink(double shrink) { m_shrink = shrink; }
    double GetShrink() const { return m_shrink; }

private:
    jov_text::CJovStringW m_unit;
    std::int32_t m_usage = 0;
    std::int32_t m_dimensionType = 3;
    std::int32_t m_distanceUnits = 0;
    DexCodeDescription* m_codeDescription = nullptr;
    std::int32_t m_color = 0;
    double m_cost = 0.0;
    double m_swell = 1.0;
    double m_shrink = 1.0;
};

class DexTaskQuantity : public IDexIdInterface,
                        public DexGuidHolder,
                        public boost::enable_shared_from_this<DexTaskQuantity> {
public:
    DexTaskQuantity(boost::shared_ptr<DexTaskLocation> location, boost::shared_ptr<DexTaskMaterial> material);
    DexTaskQuantity(const DexTaskQuantity&) = delete;
    DexTaskQuantity& operator=(const DexTaskQuantity&) = delete;
    ~DexTaskQuantity() override;

    virtual void CopyFrom(const DexTaskQuantity& source, DexDataCloner* cloner);

    const boost::shared_ptr<DexTaskLocation>& GetLocation() const { return m_location; }
    const boost::shared_ptr<DexTaskMaterial>& GetMaterial() const { return m_material; }

    void AddAmount(double startStation, double endStation, double amount);
    int GetAmountCount() const { return int(m_amounts.size()); }
    // Callers stay below GetAmountCount; outside it is reported and a zero
    // amount is handed out.
    DexStationAmount GetAmount(int index) const;

private:
    boost::shared_ptr<DexTaskLocation> m_location;
    boost::shared_ptr<DexTaskMaterial> m_material;
    std::vector<DexStationAmount> m_amounts;
};

class DexTask : public IDexNameInterface,
                public IDexIdInterface,
                public DexGuidHolder,
                public boost::enable_shared_from_this<DexTask> {
public:
    // -1 none, 0 as soon as possible, 1 as late as possible, 2 must start
    // on, 3 must finish on, 4..7 start/finish no earlier/later than.
    static constexpr std::int32_t ConstraintNone = -1;
    static constexpr std::int32_t FirstDatedConstraint = 2;

    DexTask() = default;
    DexTask(const DexTask&) = delete;
    DexTask& operator=(const DexTask&) = delete;
    ~DexTask() override;

    // With a cloner the parent stays as it is; DexManagement::LinkParents
    // sets it afterwards from the children.
    virtual void CopyFrom(const DexTask& source, DexDataCloner* cloner);

    // Setting a parent does not make the task its child, nor the reverse.
    void SetParentTask(const boost::shared_ptr<DexTask>& parent) { m_parent = parent; }
    const boost::weak_ptr<DexTask>& GetParentTask() const { return m_parent; }
    void AddChildTask(const boost::shared_ptr<DexTask>& child);
    int GetChildTaskCount() const { return int(m_children.size()); }
    boost::weak_ptr<DexTask> GetChildTask(int index) const;

    void SetStartTime(const CTime& time) { m_start = time; }
    const CTime& GetStartTime() const { return m_start; }
    void SetFinishTime(const CTime& time) { m_finish = time; }
    const CTime& GetFinishTime() const { return m_finish; }
    void SetDuration(const CTimeSpan& duration) { m_duration = duration; }
    const CTimeSpan& GetDuration() const { return m_duration; }
    void SetActualStart(const CTime& time) { m_actualStart = time; }
    const CTime& GetActualStart() const { return m_actualStart; }
    void SetActualFinish(const CTime& time) { m_actualFinish = time; }
    const CTime& GetActualFinish() const { return m_actualFinish; }

    // The date is taken only for a dated type; otherwise the stored one stays.
    void SetConstraint(std::int32_t type, const CTime* date = nullptr);
    std::int32_t GetConstraintType() const { return m_constraintType; }
    // False for the undated types (below 2).
    bool GetConstraintDate(CTime& date) const;

    // 0 not started, 1 in progress, 2 suspended, 3 completed.
    void SetStatus(std::int32_t status) { m_status = status; }
    std::int32_t GetStatus() const { return m_status; }
    void SetSurfaceName(const jov_text::CJovStringW& name) { m_surfaceName = name; }
    const jov_text::CJovStringW& GetSurfaceName() const { return m_surfaceName; }

    void SetLocation(const boost::shared_ptr<DexTaskLocation>& location) { m_location = location; }
    const boost::shared_ptr<DexTaskLocation>& GetLocation() const { return m_location; }
    void SetMaterial(const boost::shared_ptr<DexTaskMaterial>& material) { m_material = material; }
    const boost::shared_ptr<DexTaskMaterial>& GetMaterial() const { return m_material; }

    void AddQuantity(const boost::shared_ptr<DexTaskQuantity>& quantity);
    int GetQuantityCount() const { return int(m_quantities.size()); }
    boost::shared_ptr<DexTaskQuantity> GetQuantity(int index) const;

    void AddAmount(double startStation, double endStation, double amount);
    int GetAmountCount() const { return int(m_amounts.size()); }
    DexStationAmount GetAmount(int index) const;

private:
    boost::weak_ptr<DexTask> m_parent;
    std::vector<boost::weak_ptr<DexTask>> m_children;
    CTime m_start;
    CTime m_finish;
    CTimeSpan m_duration;
    std::vector<boost::shared_ptr<DexTaskQuantity>> m_quantities;
    std::int32_t m_constraintType = ConstraintNone;
    CTime m_constraintDate;
    std::int32_t m_status = 0;
    jov_text::CJovStringW m_surfaceName;
    CTime m_actualStart;
    CTime m_actualFinish;
    boost::shared_ptr<DexTaskLocation> m_location;
    boost::shared_ptr<DexTaskMaterial> m_material;
    std::vector<DexStationAmount> m_amounts;
};

class DexTaskDependency : public IDexIdInterface {
public:
    // 0 finish-finish, 1 finish-start, 2 start-finish, 3 start-start.
    DexTaskDependency(boost::shared_ptr<DexTask> predecessor, boost::shared_ptr<DexTask> successor);
    ~DexTaskDependency() override;

    virtual void CopyFrom(const DexTaskDependency& source, DexDataCloner* cloner);

    const boost::shared_ptr<DexTask>& GetPredecessor() const { return m_predecessor; }
    const boost::shared_ptr<DexTask>& GetSuccessor() const { return m_successor; }
    void SetType(std::int32_t type) { m_type = type; }
    std::int32_t GetType() const { return m_type; }
    void SetMinDelay(const CTimeSpan& delay) { m_minDelay = delay; }
    const CTimeSpan& GetMinDelay() const { return m_minDelay; }
    void SetMaxDelay(const CTimeSpan& delay) { m_maxDelay = delay; }
    const CTimeSpan& GetMaxDelay() const { return m_maxDelay; }

private:
    boost::shared_ptr<DexTask> m_predecessor;
    boost::shared_ptr<DexTask> m_successor;
    std::int32_t m_type = 0;
    CTimeSpan m_minDelay;
    CTimeSpan m_maxDelay;
};

// Where two locations meet in the planning network, at which station of
// each and how far apart.
class DexLocationIntersection : public IDexIdInterface, public IDexNameInterface {
public:
    DexLocationIntersection(boost::shared_ptr<DexTaskLocation> from, boost::shared_ptr<DexTaskLocation> to);
    ~DexLocationIntersection() override;

    virtual void CopyFrom(const DexLocationIntersection& source, DexDataCloner* cloner);

    const boost::shared_ptr<DexTaskLocation>& GetFromLocation() const { return m_from; }
    const boost::shared_ptr<DexTaskLocation>& GetToLocation() const { return m_to; }
    // Each value counts as given once set, 0 too; unset it reads 0.
    void SetFromStation(double station) { m_fromStation = station; }
    void SetToStation(double station) { m_toStation = station; }
    void SetDistance(double distance) { m_distance = distance; }
    bool HasFromStation() const { return m_fromStation.has_value(); }
    bool HasToStation() const { return m_toStation.has_value(); }
    bool HasDistance() const { return m_distance.has_value(); }
    double GetFromStation() const { return m_fromStation.value_or(0.0); }
    double GetToStation() const { return m_toStation.value_or(0.0); }
    double GetDistance() const { return m_distance.value_or(0.0); }
    void SetBidirectional(bool value) { m_bidirectional = value; }
    bool IsBidirectional() const { return m_bidirectional; }

private:
    boost::shared_ptr<DexTaskLocation> m_from;
    std::optional<double> m_fromStation;
    boost::shared_ptr<DexTaskLocation> m_to;
    std::optional<double> m_toStation;
    std::optional<double> m_distance;
    bool m_bidirectional = false;
};

class DexManagement {
public:
    DexManagement() = default;
    DexManagement(const DexManagement&) = delete;
    DexManagement& operator=(const DexManagement&) = delete;
    virtual ~DexManagement();

    // False, and nothing added, for an empty pointer or a record missing
    // what it needs (a name, its location and material, both tasks, both
    // locations). Repeats enter again.
    bool AddLocation(boost::shared_ptr<DexTaskLocation> location);
    bool AddMaterial(boost::shared_ptr<DexTaskMaterial> material);
    bool AddQuantity(boost::shared_ptr<DexTaskQuantity> quantity);
    bool AddTask(boost::shared_ptr<DexTask> task);
    bool AddDependency(boost::shared_ptr<DexTaskDependency> dependency);
    bool AddLocationIntersection(boost::shared_ptr<DexLocationIntersection> intersection);

    int GetLocationCount() const { return int(m_locations.size()); }
    int GetMaterialCount() const { return int(m_materials.size()); }
    int GetQuantityCount() const { return int(m_quantities.size()); }
    int GetTaskCount() const { return int(m_tasks.m_items.size()); }
    int GetDependencyCount() const { return int(m_dependencies.size()); }
    int GetLocationIntersectionCount() const { return int(m_intersections.size()); }

    // Empty for an index outside the list.
    boost::shared_ptr<DexTaskLocation> GetLocation(int index) const;
    boost::shared_ptr<DexTaskMaterial> GetMaterial(int index) const;
    boost::shared_ptr<DexTaskQuantity> GetQuantity(int index) const;
    boost::shared_ptr<DexTask> GetTask(int index) const;
    boost::shared_ptr<DexTaskDependency> GetDependency(int index) const;
    boost::shared_ptr<DexLocationIntersection> GetLocationIntersection(int index) const;

    // The first record in list order with that uuid; empty when none.
    boost::shared_ptr<DexTaskLocation> FindLocationByGuid(const GUID& guid) const;
    boost::shared_ptr<DexTaskMaterial> FindMaterialByGuid(const GUID& guid) const;
    boost::shared_ptr<DexTaskQuantity> FindQuantityByGuid(const GUID& guid) const;
    boost::shared_ptr<DexTask> FindTaskByGuid(const GUID& guid) const;

    // Makes every task the parent of each of its children still alive.
    void LinkParents();
    // The same for one task: it becomes the parent of its children.
    static void LinkChildrenOf(const boost::shared_ptr<DexTask>& task);

private:
    struct GuidHash {
        std::size_t operator()(const GUID& guid) const;
    };
    struct GuidEqual {
        bool operator()(const GUID& left, const GUID& right) const { return IsEqualGuidBytes(left, right); }
    };
    // Tasks are looked up by the thousand when a plan is read back: their
    // list keeps an index of the first position of each uuid, rebuilt when
    // some uuid changed since.
    struct IndexedTasks {
        std::vector<boost::shared_ptr<DexTask>> m_items;
        mutable std::unordered_map<GUID, std::size_t, GuidHash, GuidEqual> m_index;
        mutable std::uint64_t m_indexedChanges = ~std::uint64_t(0);
        mutable std::size_t m_indexedCount = 0;
    };

    std::vector<boost::shared_ptr<DexTaskLocation>> m_locations;
    std::vector<boost::shared_ptr<DexTaskMaterial>> m_materials;
    std::vector<boost::shared_ptr<DexTaskQuantity>> m_quantities;
    IndexedTasks m_tasks;
    std::vector<boost::shared_ptr<DexTaskDependency>> m_dependencies;
    std::vector<boost::shared_ptr<DexLocationIntersection>> m_intersections;
};

} // namespace jov::ie
