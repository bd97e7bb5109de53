/*
 * Supplies the SDK's system services from the proc file system, the steady clock, a system call
 * and errno. Debugger output is an empty function here, and hasDebuggerOutput says so.
 */
#include "jovsys/jov_platform.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#error "The Windows form of the SDK's platform layer is not written yet."
#else
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace jov::sys {

jov_text::CJovStringW getProgramPath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return jov_text::CJovStringW(path.native().c_str(), jov::text_traits::cpUtf8);
}

std::uint32_t getTickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, which wrap after about 49.7 days. Unsigned subtraction still
    // gives the right distance across one wrap: 5 - 4294967290 is 11.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::uint32_t getCurrentThreadId()
{
    // The system call runs once per thread; later calls read the stored id.
    thread_local const auto id = static_cast<std::uint32_t>(::syscall(SYS_gettid));
    return id;
}

unsigned getLastError()
{
    return static_cast<unsigned>(errno);
}

void outputDebugText(const char16_t*)
{
}

bool hasDebuggerOutput()
{
    return false;
}

} // namespace jov::sys
