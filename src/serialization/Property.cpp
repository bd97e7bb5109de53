/*
 * Carries the steps that property classes share around a change of value, all working through the
 * owner, and rewrites dotted property paths.
 */
#include "serialization/Property.h"

#include "serialization/StateManager.h"
#include "serialization/StateObject.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <regex>
#include <sstream>

namespace hl::serialization {

Property::Property(StateObject* owner)
    : m_owner(owner)
{
    HL_ASSERT(owner != nullptr);
}

Property::~Property() = default;

void Property::NotifyOwnerChange() const
{
    m_owner->NotifyChange();
}

bool Property::IsLogging() const
{
    return m_owner->GetStateManager().IsLogging();
}

void Property::LogChange(ValuePrinter printValue) const
{
    // The value is printed only for a record the log takes: a bulk change
    // of many objects logs every one.
    const auto printed = [&printValue] {
        std::ostringstream value;
        printValue.print(value, printValue.context);
        return value.str();
    };
    HL_LOG(info) << *m_owner << ": " << GetName() << " = " << printed();
}

void Property::FinishChange(ValuePrinter printValue)
{
    if (IsLogging()) {
        LogChange(printValue);
    }
    // Handlers of the changed signal run last, so they find the owner already reconnected.
    m_owner->RestoreSubjects();
    m_changed();
}

std::string ReplaceInPropertyPath(const std::string& path, const std::string& pattern, const std::string& replacement)
{
    // Compiled once for all parts; a malformed pattern throws std::regex_error.
    const std::regex expression(pattern);
    std::string result;
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = path.find('.', begin);
        // Matching part by part keeps a match from spanning a dot and lets ^ and $ anchor to each
        // part. With pattern b and replacement x, "ab.cb" first yields "ax." and moves begin to 3,
        // then finds no further dot and ends as "ax.cx".
        const std::string part = path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
        result += std::regex_replace(part, expression, replacement);
        if (dot == std::string::npos) {
            break;
        }
        result += '.';
        begin = dot + 1;
    }
    return result;
}

} // namespace hl::serialization
