/*
 * Each function provokes one kind of failure on purpose, so that the program's handling of it can
 * be tried.
 */
#include "gui/framework/DeveloperFailures.h"

#include "crash/CrashHandler.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace hl::gui {

namespace {

constexpr std::size_t kTerabyte = std::size_t {1} << 40;

// Calls its pure function from the base's constructor, through a plain one.
class PureVirtualCaller {
public:
    // While this constructor runs the object is still a PureVirtualCaller, so the call does not
    // reach the override in the derived class.
    PureVirtualCaller() { CallIt(); }
    virtual ~PureVirtualCaller() = default;
    virtual void Pure() = 0;
    void CallIt() { Pure(); }
};

class PureVirtualImplementation : public PureVirtualCaller {
public:
    void Pure() override {}
};

} // namespace

void ThrowRuntimeError()
{
    throw std::runtime_error("Debug");
}

void AssertionFailure()
{
    // The volatile keeps the compiler from evaluating the condition in advance.
    volatile bool condition = false;
    if (!condition) {
        HL_THROW_MESSAGE("false");
    }
}

void DereferenceNullPointer()
{
    // The pointer itself is volatile, so its value is read at run time instead of being assumed
    // null at compile time.
    int* volatile pointer = nullptr;
    *pointer = 1;
}

void Abort()
{
    std::abort();
}

void PrintNullPointer()
{
    const char* volatile format = nullptr;
    std::printf(format, 0);
}

void CallPureVirtualFunction()
{
    PureVirtualImplementation object;
    (void)object;
}

void AllocateTerabyteWithNew()
{
    volatile std::size_t size = kTerabyte;
    char* block = new char[size];
    block[0] = 1;
    delete[] block;
}

void AllocateTerabyteWithMalloc()
{
    volatile std::size_t size = kTerabyte;
    void* block = std::malloc(size);
    // malloc reports failure by returning null and runs no new handler, so the handler is called
    // by hand; bad_alloc follows if it returns.
    if (!block) {
        crash::CrashHandler::OnNewFailure();
        throw std::bad_alloc();
    }
    std::free(block);
}

void RaiseSignal(int signal)
{
    std::raise(signal);
}

void Crash()
{
    crash::CrashHandler::OnSignal("Crash");
}

} // namespace hl::gui
