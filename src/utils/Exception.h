#pragma once

// The one way failures leave a function in this program: every exception is
// thrown through ThrowException, which logs the throw site and attaches the
// site and a stack trace as Boost error information.

#include <boost/current_function.hpp>
#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>
#include <boost/stacktrace/stacktrace_fwd.hpp>
#include <boost/throw_exception.hpp>

#include <exception>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace hl::utils {

struct tag_stacktrace;
using StacktraceInfo = boost::error_info<tag_stacktrace, boost::stacktrace::stacktrace>;

// Writes the debug record "Exception thrown at (<file>:<line>)".
void LogThrowSite(const char* file, int line);

// Attaches the calling thread's stack trace to the exception.
void AttachStacktrace(const boost::exception& exception);

// Returns the stack trace attached by ThrowException as text, or an empty
// string when the exception carries none.
std::string GetStacktraceText(const boost::exception& exception);

// Returns true when the exception carries a stack trace with at least one frame.
bool HasStacktrace(const boost::exception& exception);

template <class E>
[[noreturn]] void ThrowException(const E& exception, const char* function, const char* file, int line)
{
    LogThrowSite(file, line);
    // Types that are not Boost exceptions yet get wrapped so they can carry the site.
    using Thrown = std::conditional_t<std::is_base_of_v<boost::exception, E>, E, boost::wrapexcept<E>>;
    Thrown thrown(exception);
    thrown << boost::throw_function(function) << boost::throw_file(file) << boost::throw_line(line);
    AttachStacktrace(thrown);
    throw thrown;
}

// Base of each layer's coded exception. Derived supplies
// `static std::string MakeMessage(Code)` returning the enumerator's name.
template <class Derived, class Code>
class BaseException : public virtual std::exception, public virtual boost::exception {
public:
    explicit BaseException(Code code)
        : m_code(code)
        , m_message(Derived::MakeMessage(code))
    {
    }
    BaseException(const BaseException&) = default;
    BaseException& operator=(const BaseException&) = default;
    ~BaseException() override = default;

    Code GetCode() const noexcept { return m_code; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    Code m_code;
    std::string m_message;
};

// Thrown when the user cancels a dialog or a long job. Not an error.
class UserCancelledException : public std::exception {
public:
    const char* what() const noexcept override { return "user cancelled"; }
};

// Throws a std::runtime_error with the given message through ThrowException.
[[noreturn]] void ThrowRuntimeError(const std::string& message, const char* function, const char* file, int line);

} // namespace hl::utils

#define HL_THROW(exception) ::hl::utils::ThrowException((exception), BOOST_CURRENT_FUNCTION, __FILE__, __LINE__)

#define HL_THROW_MESSAGE(message) ::hl::utils::ThrowRuntimeError((message), BOOST_CURRENT_FUNCTION, __FILE__, __LINE__)

#define HL_ASSERT(condition)                                                                                           \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            HL_THROW_MESSAGE(#condition);                                                                              \
        }                                                                                                              \
    } while (false)
