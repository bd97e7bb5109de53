/*
 * Does the non-template work behind ThrowException: it logs the site, then captures the stack and
 * stores it in the exception under StacktraceInfo, the type by which the two readers look it up
 * again.
 */
#include "utils/Exception.h"

#include "utils/Logging.h"

#include <boost/exception/get_error_info.hpp>
#include <boost/stacktrace.hpp>

#include <sstream>

namespace hl::utils {

void LogThrowSite(const char* file, int line)
{
    HL_LOG(debug) << "Exception thrown at (" << file << ":" << line << ")";
}

void AttachStacktrace(const boost::exception& exception)
{
    exception << StacktraceInfo(boost::stacktrace::stacktrace());
}

std::string GetStacktraceText(const boost::exception& exception)
{
    const auto* trace = boost::get_error_info<StacktraceInfo>(exception);
    if (trace == nullptr) {
        return {};
    }
    std::ostringstream text;
    text << *trace;
    return text.str();
}

bool HasStacktrace(const boost::exception& exception)
{
    const auto* trace = boost::get_error_info<StacktraceInfo>(exception);
    // A trace can be attached and still hold no frames, so presence alone is not enough.
    return trace != nullptr && !trace->empty();
}

void ThrowRuntimeError(const std::string& message, const char* function, const char* file, int line)
{
    // std::runtime_error is no boost::exception, so ThrowException wraps it; handlers for
    // std::runtime_error still catch it.
    ThrowException(std::runtime_error(message), function, file, line);
}

} // namespace hl::utils
