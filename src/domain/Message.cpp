/*
 * Turns message codes into names, texts and severities, and ties a code to an object as a message.
 * Constructing a message also logs it, at the level GetSeverity derives from the code's number.
 * GetCodeText asks the haul problems first and falls back to the table here, so a text has one of
 * two sources. Messages sort by their object's class and running id, then by code.
 */
#include "domain/Message.h"

#include "domain/HaulProblem.h"
#include "domain/Object.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <algorithm>

namespace hl::domain {

namespace {

struct CodeText {
    Code code;
    std::string_view text;
};

// GetCodeText searches this from the front, so the entries may stand in any order as long as no
// code appears twice. A code found neither here nor among the haul problems gets an empty text.
constexpr auto kCodeTexts = std::to_array<CodeText>({
    {Code::WARNING_TASK_START_STATION_OUTSIDE_LOCATION,
        "Task start station is outside its location centerline coordinates"},
    {Code::WARNING_TASK_END_STATION_OUTSIDE_LOCATION, "Task end station is outside its location centerline coordinates"},
    {Code::WARNING_CIRCULAR_SOFT_DEPENDENCY, "Circular soft dependency"},
    {Code::WARNING_TASK_WITH_QUANTITIES_HAS_NO_MATERIAL, "Task with quantities has no material"},
    {Code::WARNING_TASK_WITH_RESOURCES_HAS_NO_PRODUCTION_RATE, "Task with resources has no production rate"},
    {Code::WARNING_TASK_START_TIME_OUTSIDE_PROJECT_TIME_SPAN, "Task start time is outside project time span"},
    {Code::WARNING_TASK_FINISH_TIME_OUTSIDE_PROJECT_TIME_SPAN, "Task finish time is outside project time span"},
    {Code::WARNING_TASK_HAS_EMPTY_QUANTITY_INTERVAL, "Task has empty quantity interval"},
    {Code::WARNING_TASK_HAS_UNHAULED_MASS, "Task has unhauled mass"},
    {Code::WARNING_TASK_HAS_TOO_MUCH_HAULED_MASS, "Task has too much hauled mass"},
    {Code::WARNING_MATERIAL_BOTH_SOURCE_AND_DESTINATION, "Material has suitabilities from and to itself"},
    {Code::WARNING_INTERSECTION_HAS_ZERO_LENGTH, "Intersection has zero length"},
    {Code::WARNING_TASK_WITH_QUANTITIES_HAS_NO_LOCATION, "Task with quantities has no location"},
    {Code::WARNING_STOCKPILING_COEFF_IS_GREATER_THAN_1, "Stockpiling coefficient is greater than 1"},
    {Code::WARNING_TASK_CONSTRAINT_BROKEN, "Task constraint broken"},
    {Code::WARNING_RESOURCE_CONSTRAINT_BROKEN, "Resource constraint broken"},
    {Code::WARNING_RESOURCE_CONSTRAINT_BROKEN_IN_SINGLE_TASK,
        "Task allocates more resources than resource constraint allows"},
    {Code::WARNING_HAUL_WITHOUT_ROUTE_REMOVED,
        "Incoming haul without a route between its tasks was removed when the file was opened"},
    {Code::INFO_OBJECT_UNUSED, "Object is unused"},
    {Code::INFO_LOCATION_HAS_NO_COORDINATES, "Location has no centerline or polygon coordinates"},
    {Code::INFO_LOCATION_UNREACHABLE, "Project has unreachable locations"},
    {Code::ERROR_SCHEDULING_FAILED, "Scheduling failed"},
    {Code::ERROR_CIRCULAR_HARD_DEPENDENCY, "Task is on a loop of hard dependencies and cannot be scheduled"},
});

} // namespace

std::string_view GetCodeName(Code code)
{
    return utils::GetEnumName(code);
}

std::string_view GetCodeText(Code code)
{
    // A haul warning reads as the haul problem it reports.
    for (const auto& entry : EnumNames(HaulProblem())) {
        // The test for OK comes first, so GetHaulProblemMessageCode is never called for it.
        if (entry.value != HaulProblem::OK && GetHaulProblemMessageCode(entry.value) == static_cast<int>(code)) {
            return GetHaulProblemText(entry.value);
        }
    }
    const auto it
        = std::find_if(kCodeTexts.begin(), kCodeTexts.end(), [code](const CodeText& entry) { return entry.code == code; });
    return it != kCodeTexts.end() ? it->text : std::string_view();
}

// Takes the object's address, so the object must outlive the message.
Message::Message(const Object& object, Code code)
    : m_object(&object)
    , m_code(code)
{
    // Throws for a code outside the known ranges, so such a message is neither logged nor
    // constructed.
    const Severity severity = GetSeverity(code);
    if (severity == Severity::ERROR) {
        HL_LOG(error) << object << ": " << GetCodeName(code);
    } else if (severity == Severity::WARNING) {
        HL_LOG(warning) << object << ": " << GetCodeName(code);
    } else {
        HL_LOG(info) << object << ": " << GetCodeName(code);
    }
}

Message::Severity Message::GetSeverity() const
{
    return GetSeverity(m_code);
}

// The number's thousands decide: 1999 is still a warning, 2000 an information, 3999 an error. A
// new code needs a number in the range of its severity, as 999 or 4000 ends in the exception.
Message::Severity Message::GetSeverity(Code code)
{
    const int value = static_cast<int>(code);
    if (value >= 1000 && value < 2000) {
        return Severity::WARNING;
    }
    if (value >= 2000 && value < 3000) {
        return Severity::INFORMATION;
    }
    if (value >= 3000 && value < 4000) {
        return Severity::ERROR;
    }
    HL_THROW_MESSAGE("false");
}

// Messages with the same object and code are equivalent, so a sorted set keeps one of them. The
// running id is read at each comparison: changing it while messages sit in a sorted container can
// break their order.
bool operator<(const Message& a, const Message& b)
{
    const boost::uuids::uuid classA = a.m_object->GetClassId();
    const boost::uuids::uuid classB = b.m_object->GetClassId();
    // uuid's own ordering compares the bytes as unsigned, first byte first.
    if (classA != classB) {
        return classA < classB;
    }
    if (a.m_object->id() != b.m_object->id()) {
        return a.m_object->id() < b.m_object->id();
    }
    return static_cast<int>(a.m_code) < static_cast<int>(b.m_code);
}

} // namespace hl::domain
