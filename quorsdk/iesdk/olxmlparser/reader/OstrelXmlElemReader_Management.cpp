// Readers of the project-management data: locations, materials,
// quantities, tasks, dependencies and location intersections.
//
// References that a record cannot be built without (a quantity's location
// and material, a dependency's tasks, an intersection's locations, a task's
// location and material) must name records read before; every other
// reference waits for its id and is completed by the data solver.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IEManagement.h"

#include <boost/make_shared.hpp>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kManagementSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_Management";

// Type codes of the id prefixes of the management records.
constexpr std::int32_t kTaskLocationType = 44;
constexpr std::int32_t kTaskMaterialType = 45;
constexpr std::int32_t kTaskQuantityType = 46;
constexpr std::int32_t kTaskType = 47;
constexpr std::int32_t kTaskDependencyType = 48;
constexpr std::int32_t kLocationIntersectionType = 49;

// Request kinds of the data solver.
constexpr std::int32_t kLocationPartRequest = 44;
constexpr std::int32_t kCodeDescriptionRequest = 45;
constexpr std::int32_t kTaskPartRequest = 47;
constexpr std::int32_t kParentTaskRequest = 96;
constexpr std::int32_t kChildTaskRequest = 97;

struct ManagementWord {
    const char16_t* word;
    std::int32_t code;
};

constexpr ManagementWord kMaterialUsageWords[] = {{u"none", 0}, {u"cut", 1}, {u"fill", 2}};
constexpr ManagementWord kDimensionTypeWords[] = {{u"count", 0}, {u"length", 1}, {u"area", 2}, {u"volume", 3}};
constexpr ManagementWord kConstraintTypeWords[] = {
    {u"as_soon_as_possible", 0},   {u"as_late_as_possible", 1},   {u"must_start_on", 2},
    {u"must_finish_on", 3},        {u"start_no_earlier_than", 4}, {u"start_no_later_than", 5},
    {u"finish_no_earlier_than", 6}, {u"finish_no_later_than", 7},
};
constexpr ManagementWord kTaskStatusWords[] = {
    {u"not_started", 0}, {u"in_progress", 1}, {u"suspended", 2}, {u"completed", 3}};
constexpr ManagementWord kDependencyTypeWords[] = {
    {u"finish_finish", 0}, {u"finish_start", 1}, {u"start_finish", 2}, {u"start_start", 3}};

// The code of the word, compared exactly with the whole text; another word
// is the warning (quoting it) and the fallback code.
template <std::size_t N>
std::int32_t ManagementCodeOfWord(const ManagementWord (&table)[N], const CJovStringW& word, const char16_t* warning,
                                  std::int32_t fallback)
{
    for (const ManagementWord& entry : table) {
        if (word.Compare(entry.word) == 0) {
            return entry.code;
        }
    }
    jov::XmlExpatHybridParser::Report(kManagementSource, __LINE__, jov::XmlExpatHybridParser::severityWarning,
                                      jov_text::Format(warning, word.GetString()));
    return fallback;
}

// Takes back the pending references of a record that does not reach the
// listener or is refused by it, whether the read ends normally or by an
// error of the element.
class ManagementRecordWithdrawal {
public:
    ManagementRecordWithdrawal(OstrelXmlElemReader& reader, const void* record) : m_reader(reader), m_record(record) {}
    ManagementRecordWithdrawal(const ManagementRecordWithdrawal&) = delete;
    ManagementRecordWithdrawal& operator=(const ManagementRecordWithdrawal&) = delete;
    ~ManagementRecordWithdrawal()
    {
        if (m_record != nullptr) {
            m_reader.WithdrawTarget(m_record);
        }
    }
    void Keep() { m_record = nullptr; }

private:
    OstrelXmlElemReader& m_reader;
    const void* m_record;
};

// An optional child that holds a list of references: each "idRef" of its
// children of the given name.
template <class Visit>
void ForEachManagementReference(const jov::XmlElement::Ptr& element, const char16_t* list, const char16_t* item,
                                Visit visit)
{
    jov::XmlElement::Ptr container;
    if (!element->FindChild(CJovStringW(list), container)) {
        return;
    }
    jov::XmlElementIterator children(container, CJovStringW(item));
    jov::XmlElement::Ptr child;
    while (children.Next(child)) {
        visit(child->GetRequiredAttribute(CJovStringW(u"idRef")));
    }
}

// A child that is present and holds text other than the empty text.
bool TryGetManagementText(const jov::XmlElement::Ptr& element, const char16_t* tag, CJovStringW& text)
{
    return element->TryGetChildText(CJovStringW(tag), text) && !text.IsEmpty();
}

double ManagementDoubleOrDefault(const jov::XmlElement::Ptr& element, const char16_t* tag, double defaultValue)
{
    CJovStringW text;
    return TryGetManagementText(element, tag, text) ? element->GetChildDouble(CJovStringW(tag), defaultValue)
                                                    : defaultValue;
}

// The word of a present child, even an empty one (which no table holds);
// the default for an absent child.
CJovStringW ManagementWordOf(const jov::XmlElement::Ptr& element, const char16_t* tag, const char16_t* defaultWord)
{
    jov::XmlElement::Ptr child;
    return element->FindChild(CJovStringW(tag), child) ? child->GetText(CJovStringW()) : CJovStringW(defaultWord);
}

bool TryGetManagementTimeSpan(const jov::XmlElement::Ptr& element, const char16_t* tag, CTimeSpan& span)
{
    jov::XmlElement::Ptr child;
    if (!element->FindChild(CJovStringW(tag), child)) {
        return false;
    }
    span = child->GetTimeSpan();
    return true;
}

} // namespace

template <class Owner>
void OstrelXmlElemReader::ReadStationAmounts(Owner& owner, const jov::XmlElement::Ptr& element)
{
    jov::XmlElement::Ptr amounts;
    if (!element->FindChild(CJovStringW(u"jov:Amounts"), amounts)) {
        return;
    }
    const CJovStringW amountTag(u"jov:Amount");
    jov::XmlElementIterator children(amounts, amountTag);
    jov::XmlElement::Ptr amount;
    while (children.Next(amount)) {
        const double start = ReadChildMeasure(amount, CJovStringW(u"jov:StartStation"), 0.0, MeasureLength);
        const double end = ReadChildMeasure(amount, CJovStringW(u"jov:EndStation"), 0.0, MeasureLength);
        owner.AddAmount(start, end, amount->GetRequiredChildDouble(amountTag));
    }
}

template <class Record>
boost::shared_ptr<Record> OstrelXmlElemReader::FindManagementRecord(const CJovStringW& id, std::int32_t type) const
{
    void* linked = FindLinkedObject(id, type);
    return linked == nullptr ? boost::shared_ptr<Record>() : static_cast<Record*>(linked)->weak_from_this().lock();
}

void OstrelXmlElemReader::ReadLocation(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kManagementSource, __LINE__, CJovStringW(u"Dom element not valid for Task location"));
    }
    const CJovStringW id = ReadIdAttribute(element);
    const auto location = boost::make_shared<DexTaskLocation>();
    ManagementRecordWithdrawal withdrawal(*this, location.get());
    GUID guid{};
    if (element->TryGetChildGuid(CJovStringW(u"jov:UUID"), guid)) {
        location->SetGuid(guid);
    }
    location->SetName(element->GetRequiredChildText(CJovStringW(u"jov:Name")));
    // The solver sorts each reference by the kind of record it names.
    const auto pending = [this, &location](const CJovStringW& idRef) {
        AddPendingReference(location.get(), kLocationPartRequest, idRef, 0);
    };
    ForEachManagementReference(element, u"jov:Areas", u"jov:AreaRef", pending);
    ForEachManagementReference(element, u"jov:Alignments", u"jov:AlignmentRef", pending);
    ForEachManagementReference(element, u"jov:Regions", u"jov:RegionRef", pending);
    location->SetColor(std::int32_t(element->GetChildColor(CJovStringW(u"jov:Color"), 0)));

    if (!m_listener->OnLocation(location)) {
        Report(kManagementSource, __LINE__, severityWarning,
               jov_text::Format(u"Bad task location (%s)", id.GetString()));
        return;
    }
    withdrawal.Keep();
    LinkObject(id, location.get(), kTaskLocationType);
}

void OstrelXmlElemReader::ReadMaterial(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kManagementSource, __LINE__, CJovStringW(u"Dom element not valid for Task material"));
    }
    const CJovStringW id = ReadIdAttribute(element);
    const auto material = boost::make_shared<DexTaskMaterial>();
    ManagementRecordWithdrawal withdrawal(*this, material.get());
    GUID guid{};
    if (element->TryGetChildGuid(CJovStringW(u"jov:UUID"), guid)) {
        material->SetGuid(guid);
    }
    material->SetName(element->GetRequiredChildText(CJovStringW(u"jov:Name")));
    material->SetUnit(element->GetChildText(CJovStringW(u"jov:Unit"), CJovStringW()));
    CJovStringW word;
    if (TryGetManagementText(element, u"jov:Usage", word)) {
        material->SetUsage(
            ManagementCodeOfWord(kMaterialUsageWords, word, u"Unknown material usage string (%s)", 0));
    }
    jov::XmlElement::Ptr codeDescription;
    if (element->FindChild(CJovStringW(u"jov:CodeDescriptionRef"), codeDescription)) {
        AddPendingReference(material.get(), kCodeDescriptionRequest,
                            codeDescription->GetRequiredAttribute(CJovStringW(u"idRef")), 0);
    }
    material->SetDimensionType(ManagementCodeOfWord(kDimensionTypeWords,
                                                    ManagementWordOf(element, u"jov:DimensionType", u"volume"),
                                                    u"Unknown material dimension type string (%s)", 3));
    if (element->TryGetChildText(CJovStringW(u"jov:DistanceUnits"), word)) {
        material->SetDistanceUnits(ParseLinearUnit(word));
    }
    material->SetColor(std::int32_t(element->GetChildColor(CJovStringW(u"jov:Color"), 0)));
    material->SetCost(ManagementDoubleOrDefault(element, u"jov:Cost", 0.0));
    material->SetSwell(ManagementDoubleOrDefault(element, u"jov:Swell", 1.0));
    material->SetShrink(ManagementDoubleOrDefault(element, u"jov:Shrink", 1.0));

    if (!m_listener->OnMaterial(material)) {
        Report(kManagementSource, __LINE__, severityWarning,
               jov_text::Format(u"Bad task material (%s)", id.GetString()));
        return;
    }
    withdrawal.Keep();
    LinkObject(id, material.get(), kTaskMaterialType);
}

void OstrelXmlElemReader::ReadQuantity(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kManagementSource, __LINE__, CJovStringW(u"Dom element not valid for Task quantity"));
    }
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW locationId =
        element->GetRequiredChildRequiredAttribute(CJovStringW(u"jov:Location"), CJovStringW(u"idRef"));
    const CJovStringW materialId =
        element->GetRequiredChildRequiredAttribute(CJovStringW(u"jov:Material"), CJovStringW(u"idRef"));
    const auto location = FindManagementRecord<DexTaskLocation>(locationId, kTaskLocationType);
    if (!location) {
        ThrowError(kManagementSource, __LINE__,
                   jov_text::Format(u"Location %s not found for Task quantity %s", locationId.GetString(),
                                    id.GetString()));
    }
    const auto material = FindManagementRecord<DexTaskMaterial>(materialId, kTaskMaterialType);
    if (!material) {
        ThrowError(kManagementSource, __LINE__,
                   jov_text::Format(u"Material %s not found for Task quantity %s", materialId.GetString(),
                                    id.GetString()));
    }
    const auto quantity = boost::make_shared<DexTaskQuantity>(location, material);
    GUID guid{};
    if (element->TryGetChildGuid(CJovStringW(u"jov:UUID"), guid)) {
        quantity->SetGuid(guid);
    }
    ReadStationAmounts(*quantity, element);

    if (!m_listener->OnQuantity(quantity)) {
        Report(kManagementSource, __LINE__, severityWarning,
               jov_text::Format(u"Bad task quantity (%s)", id.GetString()));
        return;
    }
    LinkObject(id, quantity.get(), kTaskQuantityType);
}

void OstrelXmlElemReader::ReadTask(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kManagementSource, __LINE__, CJovStringW(u"Dom element not valid for Task"));
    }
    const CJovStringW id = ReadIdAttribute(element);
    const auto task = boost::make_shared<DexTask>();
    ManagementRecordWithdrawal withdrawal(*this, task.get());
    GUID guid{};
    if (element->TryGetChildGuid(CJovStringW(u"jov:UUID"), guid)) {
        task->SetGuid(guid);
    }
    task->SetName(element->GetRequiredChildText(CJovStringW(u"jov:Name")));
    jov::XmlElement::Ptr child;
    if (element->FindChild(CJovStringW(u"jov:ParentTask"), child)) {
        AddPendingReference(task.get(), kParentTaskRequest, child->GetRequiredAttribute(CJovStringW(u"idRef")), 0);
    }
    ForEachManagementReference(element, u"jov:ChildTasks", u"jov:ChildTask", [this, &task](const CJovStringW& idRef) {
        AddPendingReference(task.get(), kChildTaskRequest, idRef, 0);
    });
    CTime time;
    if (element->TryGetChildTime(CJovStringW(u"jov:StartTime"), time)) {
        task->SetStartTime(time);
    }
    if (element->TryGetChildTime(CJovStringW(u"jov:FinishTime"), time)) {
        task->SetFinishTime(time);
    }
    CTimeSpan span;
    if (TryGetManagementTimeSpan(element, u"jov:Duration", span)) {
        task->SetDuration(span);
    }
    ForEachManagementReference(element, u"jov:Quantities", u"jov:QuantityRef", [this, &task](const CJovStringW& idRef) {
        AddPendingReference(task.get(), kTaskPartRequest, idRef, 0);
    });
    if (element->FindChild(CJovStringW(u"jov:Constraint"), child)) {
        const std::int32_t type =
            ManagementCodeOfWord(kConstraintTypeWords, child->GetRequiredChildText(CJovStringW(u"jov:Type")),
                                 u"Unknown constraint type string (%s)", 0);
        CTime date;
        const bool dated = child->TryGetChildTime(CJovStringW(u"jov:Date"), date);
        task->SetConstraint(type, dated ? &date : nullptr);
    }
    task->SetStatus(ManagementCodeOfWord(kTaskStatusWords, ManagementWordOf(element, u"jov:Status", u"not_started"),
                                         u"Unknown task status string (%s)", 0));
    if (element->FindChild(CJovStringW(u"jov:SurfaceName"), child)) {
        const CJovStringW name = child->GetText(CJovStringW());
        CJovStringW surfaceId;
        if (!name.IsEmpty()) {
            task->SetSurfaceName(name);
        } else if (child->TryGetAttribute(CJovStringW(u"idRef"), surfaceId) && !surfaceId.IsEmpty()) {
            AddPendingReference(task.get(), kTaskPartRequest, surfaceId, 0);
        }
    }
    if (element->TryGetChildTime(CJovStringW(u"jov:ActualStart"), time)) {
        task->SetActualStart(time);
    }
    if (element->TryGetChildTime(CJovStringW(u"jov:ActualFinish"), time)) {
        task->SetActualFinish(time);
    }
    CJovStringW idRef;
    if (element->TryGetChildAttribute(CJovStringW(u"jov:Location"), CJovStringW(u"idRef"), idRef)) {
        const auto location = FindManagementRecord<DexTaskLocation>(idRef, kTaskLocationType);
        if (!location) {
            ThrowError(kManagementSource, __LINE__,
                       jov_text::Format(u"Location %s not found for Task  %s", idRef.GetString(), id.GetString()));
        }
        task->SetLocation(location);
    }
    if (element->TryGetChildAttribute(CJovStringW(u"jov:Material"), CJovStringW(u"idRef"), idRef)) {
        const auto material = FindManagementRecord<DexTaskMaterial>(idRef, kTaskMaterialType);
        if (!material) {
            ThrowError(kManagementSource, __LINE__,
                       jov_text::Format(u"Material %s not found for Task %s", idRef.GetString(), id.GetString()));
        }
        task->SetMaterial(material);
    }
    ReadStationAmounts(*task, element);

    if (!m_listener->OnTask(task)) {
        Report(kManagementSource, __LINE__, severityWarning, jov_text::Format(u"Bad task (%s)", id.GetString()));
        return;
    }
    withdrawal.Keep();
    LinkObject(id, task.get(), kTaskType);
}

void OstrelXmlElemReader::ReadDependency(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kManagementSource, __LINE__, CJovStringW(u"Dom element not valid for Task dependency"));
    }
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW predecessorId =
        element->GetRequiredChildRequiredAttribute(CJovStringW(u"jov:Predecessor"), CJovStringW(u"idRef"));
    const CJovStringW successorId =
        element->GetRequiredChildRequiredAttribute(CJovStringW(u"jov:Successor"), CJovStringW(u"idRef"));
    const auto predecessor = FindManagementRecord<DexTask>(predecessorId, kTaskType);
    if (!predecessor) {
        ThrowError(kManagementSource, __LINE__,
                   jov_text::Format(u"Predecessor task %s not found for Task dependency %s",
                                    predecessorId.GetString(), id.GetString()));
    }
    const auto successor = FindManagementRecord<DexTask>(successorId, kTaskType);
    if (!successor) {
        ThrowError(kManagementSource, __LINE__,
                   jov_text::Format(u"Successor task %s not found for Task dependency %s", successorId.GetString(),
                                    id.GetString()));
    }
    const auto dependency = boost::make_shared<DexTaskDependency>(predecessor, successor);
    dependency->SetType(ManagementCodeOfWord(kDependencyTypeWords,
                                             element->GetRequiredChildText(CJovStringW(u"jov:Type")),
                                             u"Unknown dependency type string (%s)", 0));
    CTimeSpan delay;
    if (TryGetManagementTimeSpan(element, u"jov:MinDelay", delay)) {
        dependency->SetMinDelay(delay);
    }
    if (TryGetManagementTimeSpan(element, u"jov:MaxDelay", delay)) {
        dependency->SetMaxDelay(delay);
    }

    if (!m_listener->OnDependency(dependency)) {
        Report(kManagementSource, __LINE__, severityWarning,
               jov_text::Format(u"Bad dependency (%s)", id.GetString()));
        return;
    }
    LinkObject(id, dependency.get(), kTaskDependencyType);
}

void OstrelXmlElemReader::ReadLocationIntersection(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kManagementSource, __LINE__, CJovStringW(u"Dom element not valid for Location intersection"));
    }
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW fromId =
        element->GetRequiredChildRequiredAttribute(CJovStringW(u"jov:FromLocation"), CJovStringW(u"idRef"));
    const CJovStringW toId =
        element->GetRequiredChildRequiredAttribute(CJovStringW(u"jov:ToLocation"), CJovStringW(u"idRef"));
    const auto from = FindManagementRecord<DexTaskLocation>(fromId, kTaskLocationType);
    if (!from) {
        ThrowError(kManagementSource, __LINE__,
                   jov_text::Format(u"From location %s not found for Location intersection %s", fromId.GetString(),
                                    id.GetString()));
    }
    const auto to = FindManagementRecord<DexTaskLocation>(toId, kTaskLocationType);
    if (!to) {
        ThrowError(kManagementSource, __LINE__,
                   jov_text::Format(u"To location %s not found for Location intersection %s", toId.GetString(),
                                    id.GetString()));
    }
    const auto intersection = boost::make_shared<DexLocationIntersection>(from, to);
    intersection->SetName(element->GetRequiredChildText(CJovStringW(u"jov:Name")));
    double value = 0.0;
    if (TryReadChildMeasure(element, CJovStringW(u"jov:FromStation"), MeasureLength, value)) {
        intersection->SetFromStation(value);
    }
    if (TryReadChildMeasure(element, CJovStringW(u"jov:ToStation"), MeasureLength, value)) {
        intersection->SetToStation(value);
    }
    if (TryReadChildMeasure(element, CJovStringW(u"jov:Distance"), MeasureLength, value)) {
        intersection->SetDistance(value);
    }
    intersection->SetBidirectional(element->GetChildBool(CJovStringW(u"jov:Bidirectional"), false));

    if (!m_listener->OnLocationIntersection(intersection)) {
        Report(kManagementSource, __LINE__, severityWarning,
               jov_text::Format(u"Bad intersection (%s)", id.GetString()));
        return;
    }
    LinkObject(id, intersection.get(), kLocationIntersectionType);
}

} // namespace jov::ie
