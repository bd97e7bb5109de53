// Management data: locations, materials, quantities, tasks, dependencies and
// location intersections.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IEManagement.h"

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordOf;

namespace jov::ie {

namespace {

// Precision argument of every measure in this group: stations, amounts, costs, factors and
// distances.
constexpr std::uint16_t kManagementPrecision = 6;

// Object codes for WriteReference. Each one goes with a pointer to an object of the matching kind,
// so a code and the pointer beside it have to be changed together.
constexpr int kAreaCode = 7;
constexpr int kAlignmentCode = 73;
constexpr int kRegionCode = 35;
constexpr int kCodeDescriptionCode = 1;
constexpr int kLocationCode = 44;
constexpr int kMaterialCode = 45;
constexpr int kQuantityCode = 46;
constexpr int kTaskCode = 47;

// In this table and the four after it the position of a word is its code, so words may be appended
// but not reordered or removed from the middle.
const char16_t* const kUsageWords[] = {u"none", u"cut", u"fill"};
const char16_t* const kDimensionTypeWords[] = {u"count", u"length", u"area", u"volume"};
const char16_t* const kDependencyTypeWords[] = {u"finish_finish", u"finish_start", u"start_finish", u"start_start"};
const char16_t* const kTaskStatusWords[] = {u"not_started", u"in_progress", u"suspended", u"completed"};
const char16_t* const kConstraintTypeWords[] = {
    u"as_soon_as_possible",   u"as_late_as_possible", u"must_start_on",          u"must_finish_on",
    u"start_no_earlier_than", u"start_no_later_than", u"finish_no_earlier_than", u"finish_no_later_than",
};

// Element names for all the management writers. The strings without the "jov:" prefix are not
// names but default words, which WriteMaterial and WriteTask compare with the words they have
// looked up.
struct ManagementTags {
    CJovStringW uuid{u"jov:UUID"}, name{u"jov:Name"}, color{u"jov:Color"};
    CJovStringW areas{u"jov:Areas"}, areaRef{u"jov:AreaRef"};
    CJovStringW alignments{u"jov:Alignments"}, alignmentRef{u"jov:AlignmentRef"};
    CJovStringW regions{u"jov:Regions"}, regionRef{u"jov:RegionRef"};
    CJovStringW unit{u"jov:Unit"}, usage{u"jov:Usage"}, codeDescriptionRef{u"jov:CodeDescriptionRef"};
    CJovStringW dimensionType{u"jov:DimensionType"}, distanceUnits{u"jov:DistanceUnits"};
    CJovStringW cost{u"jov:Cost"}, swell{u"jov:Swell"}, shrink{u"jov:Shrink"};
    CJovStringW location{u"jov:Location"}, material{u"jov:Material"};
    CJovStringW amounts{u"jov:Amounts"}, amount{u"jov:Amount"};
    CJovStringW startStation{u"jov:StartStation"}, endStation{u"jov:EndStation"};
    CJovStringW parentTask{u"jov:ParentTask"}, childTasks{u"jov:ChildTasks"}, childTask{u"jov:ChildTask"};
    CJovStringW startTime{u"jov:StartTime"}, finishTime{u"jov:FinishTime"}, duration{u"jov:Duration"};
    CJovStringW quantities{u"jov:Quantities"}, quantityRef{u"jov:QuantityRef"};
    CJovStringW constraint{u"jov:Constraint"}, type{u"jov:Type"}, date{u"jov:Date"};
    CJovStringW status{u"jov:Status"}, surfaceName{u"jov:SurfaceName"};
    CJovStringW actualStart{u"jov:ActualStart"}, actualFinish{u"jov:ActualFinish"};
    CJovStringW predecessor{u"jov:Predecessor"}, successor{u"jov:Successor"};
    CJovStringW minDelay{u"jov:MinDelay"}, maxDelay{u"jov:MaxDelay"};
    CJovStringW fromLocation{u"jov:FromLocation"}, fromStation{u"jov:FromStation"};
    CJovStringW toLocation{u"jov:ToLocation"}, toStation{u"jov:ToStation"};
    CJovStringW distance{u"jov:Distance"}, bidirectional{u"jov:Bidirectional"};
    CJovStringW volume{u"volume"}, meters{u"meters"}, notStarted{u"not_started"};
    CJovStringW empty;
};

const ManagementTags& ManagementTagNames()
{
    static const ManagementTags tags;
    return tags;
}

// Default passed along with every identifier in this group. It is a static object because a
// reference to it is returned and has to outlive the call.
const GUID& NilManagementGuid()
{
    static const GUID nil{};
    return nil;
}

} // namespace

CJovStringW OstrelXmlElemWriter::MaterialUsageWord(int code)
{
    return OstrelWordOf(kUsageWords, code, u"none", u"Unknown usage (%d)");
}

// "volume" is the fallback word here and also the default in WriteMaterial, so the two should stay
// in step.
CJovStringW OstrelXmlElemWriter::DimensionTypeWord(int code)
{
    return OstrelWordOf(kDimensionTypeWords, code, u"volume", u"Unknown dimension type (%d)");
}

CJovStringW OstrelXmlElemWriter::DependencyTypeWord(int code)
{
    return OstrelWordOf(kDependencyTypeWords, code, u"finish_finish", u"Unknown task relationship type (%d)");
}

// The fallback word equals the default that WriteTask passes for the status.
CJovStringW OstrelXmlElemWriter::TaskStatusWord(int code)
{
    return OstrelWordOf(kTaskStatusWords, code, u"not_started", u"Unknown status type (%d)");
}

CJovStringW OstrelXmlElemWriter::ConstraintTypeWord(int code)
{
    return OstrelWordOf(kConstraintTypeWords, code, u"as_soon_as_possible", u"Unknown constraint type (%d)");
}

// Shared by quantities and tasks. The owner only needs GetAmountCount and GetAmount, with no
// common base class. The template is defined ahead of its callers in this file.
template <class Owner>
void OstrelXmlElemWriter::WriteStationAmounts(const Owner& owner)
{
    const int count = owner.GetAmountCount();
    // Leaves before the container is opened, so an owner without amounts gets no empty element.
    if (count == 0)
        return;
    const ManagementTags& tags = ManagementTagNames();
    WriteStartTag(tags.amounts);
    for (int i = 0; i < count; ++i) {
        const DexStationAmount amount = owner.GetAmount(i);
        // The same name serves twice: for the wrapper of one entry and, inside it, for the value.
        // Two entries give one container with two wrappers, each holding its stations and an inner
        // amount element.
        WriteStartTag(tags.amount);
        WriteMeasure(tags.startStation, amount.StartStation, 0.0, MeasureLinear, kManagementPrecision);
        WriteMeasure(tags.endStation, amount.EndStation, 0.0, MeasureLinear, kManagementPrecision);
        // The stations have a default of 0.0, but the amount is passed without one. It is a plain
        // number, while the stations are linear measures.
        WriteMeasure(tags.amount, amount.Amount, MeasureNumber, kManagementPrecision);
        WriteEndTag(tags.amount);
    }
    WriteEndTag(tags.amounts);
}

// Writes a location and references to the areas, alignments and regions it covers. The three lists
// follow the same pattern: a container is opened only if there is at least one entry, and the
// entries keep their order.
void OstrelXmlElemWriter::WriteLocation(const DexTaskLocation& location)
{
    const ManagementTags& tags = ManagementTagNames();
    WriteGuid(tags.uuid, location.GetGuid(), NilManagementGuid());
    WriteElement(tags.name, location.GetName());
    if (location.GetAreaCount() > 0) {
        WriteStartTag(tags.areas);
        for (int i = 0; i < location.GetAreaCount(); ++i)
            WriteReference(tags.areaRef, kAreaCode, location.GetArea(i));
        WriteEndTag(tags.areas);
    }
    if (location.GetAlignmentCount() > 0) {
        WriteStartTag(tags.alignments);
        for (int i = 0; i < location.GetAlignmentCount(); ++i)
            WriteReference(tags.alignmentRef, kAlignmentCode, location.GetAlignment(i));
        WriteEndTag(tags.alignments);
    }
    if (location.GetRegionCount() > 0) {
        WriteStartTag(tags.regions);
        for (int i = 0; i < location.GetRegionCount(); ++i)
            WriteReference(tags.regionRef, kRegionCode, location.GetRegion(i));
        WriteEndTag(tags.regions);
    }
    WriteColor(tags.color, static_cast<std::uint32_t>(location.GetColor()), 0);
}

// Writes one material. Enumerated values are turned into words first, and for the dimension type
// and the distance units it is the word, not the code, that is compared with the default.
void OstrelXmlElemWriter::WriteMaterial(const DexTaskMaterial& material)
{
    const ManagementTags& tags = ManagementTagNames();
    WriteGuid(tags.uuid, material.GetGuid(), NilManagementGuid());
    WriteElement(tags.name, material.GetName());
    WriteString(tags.unit, material.GetUnit(), tags.empty);
    // Usage goes through WriteElement without a default, so "none" is written out as well.
    WriteElement(tags.usage, MaterialUsageWord(material.GetUsage()));
    if (material.GetCodeDescription())
        WriteReference(tags.codeDescriptionRef, kCodeDescriptionCode, material.GetCodeDescription());
    WriteString(tags.dimensionType, DimensionTypeWord(material.GetDimensionType()), tags.volume);
    WriteString(tags.distanceUnits, DistanceUnitWord(static_cast<unsigned>(material.GetDistanceUnits())),
                tags.meters);
    WriteColor(tags.color, static_cast<std::uint32_t>(material.GetColor()), 0);
    WriteMeasure(tags.cost, material.GetCost(), 0.0, MeasureNumber, kManagementPrecision);
    // Swell and shrink have a default of 1.0, whereas the cost above has 0.0. Swapping these
    // defaults would change which values count as the ordinary case.
    WriteMeasure(tags.swell, material.GetSwell(), 1.0, MeasureNumber, kManagementPrecision);
    WriteMeasure(tags.shrink, material.GetShrink(), 1.0, MeasureNumber, kManagementPrecision);
}

// A quantity ties one location to one material by reference and then lists its amounts along the
// stations. Tasks in turn refer to quantities through kQuantityCode.
void OstrelXmlElemWriter::WriteQuantity(const DexTaskQuantity& quantity)
{
    const ManagementTags& tags = ManagementTagNames();
    WriteGuid(tags.uuid, quantity.GetGuid(), NilManagementGuid());
    WriteReference(tags.location, kLocationCode, quantity.GetLocation().get());
    WriteReference(tags.material, kMaterialCode, quantity.GetMaterial().get());
    WriteStationAmounts(quantity);
}

// Writes one task. Parent, children, quantities, location and material appear as references only,
// so the task tree is not written recursively and a parent and child pointing at each other cause
// no endless loop.
void OstrelXmlElemWriter::WriteTask(const DexTask& task)
{
    const ManagementTags& tags = ManagementTagNames();
    WriteGuid(tags.uuid, task.GetGuid(), NilManagementGuid());
    WriteElement(tags.name, task.GetName());
    // The parent is held weakly. Locking it yields null if it has been destroyed, and otherwise
    // keeps it alive until the reference is written.
    if (const boost::shared_ptr<DexTask> parent = task.GetParentTask().lock())
        WriteReference(tags.parentTask, kTaskCode, parent.get());

    // Destroyed children are left out, and so is the container once none
    // is left.
    bool childrenOpen = false;
    // The container is opened at the first living child. With three children of which the first is
    // gone, the pass for i = 0 writes nothing, i = 1 opens the container and writes a reference,
    // and i = 2 adds the second one.
    for (int i = 0; i < task.GetChildTaskCount(); ++i) {
        const boost::shared_ptr<DexTask> child = task.GetChildTask(i).lock();
        if (!child)
            continue;
        if (!childrenOpen) {
            WriteStartTag(tags.childTasks);
            childrenOpen = true;
        }
        WriteReference(tags.childTask, kTaskCode, child.get());
    }
    // The end tag must depend on the same flag as the start tag, not on the child count, because
    // all the counted children may be gone.
    if (childrenOpen)
        WriteEndTag(tags.childTasks);

    // A time value of 0 stands for "not set" here, as it does for the finish and the actual times
    // further down.
    if (task.GetStartTime().GetTime() != 0)
        WriteTime(tags.startTime, task.GetStartTime());
    if (task.GetFinishTime().GetTime() != 0)
        WriteTime(tags.finishTime, task.GetFinishTime());
    // Only a span of exactly zero seconds is left out; a negative one would be written.
    if (task.GetDuration().GetTotalSeconds() != 0)
        WriteTimeSpan(tags.duration, task.GetDuration());
    if (task.GetQuantityCount() > 0) {
        WriteStartTag(tags.quantities);
        for (int i = 0; i < task.GetQuantityCount(); ++i)
            WriteReference(tags.quantityRef, kQuantityCode, task.GetQuantity(i).get());
        WriteEndTag(tags.quantities);
    }
    const int constraintType = task.GetConstraintType();
    // A task without a constraint gets no constraint element, so ConstraintNone never reaches the
    // word lookup.
    if (constraintType != DexTask::ConstraintNone) {
        WriteStartTag(tags.constraint);
        WriteElement(tags.type, ConstraintTypeWord(constraintType));
        CTime date;
        // The order of the tests matters: the type decides whether a date applies, the call then
        // fills in the date, and only after that can its value be checked. If any test fails, the
        // constraint is still written with its type alone.
        if (constraintType >= DexTask::FirstDatedConstraint && task.GetConstraintDate(date) && date.GetTime() > 0)
            WriteTime(tags.date, date);
        WriteEndTag(tags.constraint);
    }
    // The status is compared as a word, so a task that has not started matches the default.
    WriteString(tags.status, TaskStatusWord(task.GetStatus()), tags.notStarted);
    WriteString(tags.surfaceName, task.GetSurfaceName(), tags.empty);
    if (task.GetActualStart().GetTime() != 0)
        WriteTime(tags.actualStart, task.GetActualStart());
    if (task.GetActualFinish().GetTime() != 0)
        WriteTime(tags.actualFinish, task.GetActualFinish());
    // Location and material are optional for a task, and each is tested before its reference is
    // written.
    if (task.GetLocation())
        WriteReference(tags.location, kLocationCode, task.GetLocation().get());
    if (task.GetMaterial())
        WriteReference(tags.material, kMaterialCode, task.GetMaterial().get());
    WriteStationAmounts(task);
}

// Links two tasks by reference, predecessor first, and then gives the kind of link and the delays.
void OstrelXmlElemWriter::WriteDependency(const DexTaskDependency& dependency)
{
    const ManagementTags& tags = ManagementTagNames();
    WriteReference(tags.predecessor, kTaskCode, dependency.GetPredecessor().get());
    WriteReference(tags.successor, kTaskCode, dependency.GetSuccessor().get());
    // Written for every dependency without a default, even for "finish_finish", the first word of
    // the table.
    WriteElement(tags.type, DependencyTypeWord(dependency.GetType()));
    // A delay of zero seconds is left out, so a zero limit and an unset one look the same in the
    // output. Negative delays pass this test.
    if (dependency.GetMinDelay().GetTotalSeconds() != 0)
        WriteTimeSpan(tags.minDelay, dependency.GetMinDelay());
    if (dependency.GetMaxDelay().GetTotalSeconds() != 0)
        WriteTimeSpan(tags.maxDelay, dependency.GetMaxDelay());
}

// Describes where two locations meet. Both locations are written as references, and each station
// comes right after the location it belongs to.
void OstrelXmlElemWriter::WriteLocationIntersection(const DexLocationIntersection& intersection)
{
    const ManagementTags& tags = ManagementTagNames();
    WriteElement(tags.name, intersection.GetName());
    WriteReference(tags.fromLocation, kLocationCode, intersection.GetFromLocation().get());
    // Presence is decided by a flag and not by the value, so a station at 0.0 counts as given. For
    // that reason no default is passed, unlike the stations in WriteStationAmounts.
    if (intersection.HasFromStation())
        WriteMeasure(tags.fromStation, intersection.GetFromStation(), MeasureLinear, kManagementPrecision);
    WriteReference(tags.toLocation, kLocationCode, intersection.GetToLocation().get());
    if (intersection.HasToStation())
        WriteMeasure(tags.toStation, intersection.GetToStation(), MeasureLinear, kManagementPrecision);
    // The distance follows the same rule: the flag decides, and a distance of 0.0 is a value like
    // any other.
    if (intersection.HasDistance())
        WriteMeasure(tags.distance, intersection.GetDistance(), MeasureLinear, kManagementPrecision);
    WriteBool(tags.bidirectional, intersection.IsBidirectional(), false);
}

} // namespace jov::ie
