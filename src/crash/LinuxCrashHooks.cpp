#include "crash/CrashHandler.h"
#include "crash/CrashHooks.h"

#include <csignal>
#include <exception>
#include <new>
#include <ucontext.h>

namespace hl::crash {

namespace {

// Room for the report on the alternate stack: enough for the handler, the
// text formatting and fork.
constexpr std::size_t g_linuxCrashStackSize = 256 * 1024;
alignas(16) char g_linuxCrashStack[g_linuxCrashStackSize];

// The fault's code in the names the reports use.
std::uint32_t LinuxFaultCode(int signal, int code)
{
    switch (signal) {
    case SIGSEGV:
        return 0xC0000005u;
    case SIGBUS:
        return code == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? 0xC0000096u : 0xC000001Du;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            return 0xC0000094u;
        case FPE_INTOVF:
            return 0xC0000095u;
        case FPE_FLTDIV:
            return 0xC000008Eu;
        case FPE_FLTOVF:
            return 0xC0000091u;
        case FPE_FLTUND:
            return 0xC0000093u;
        case FPE_FLTRES:
            return 0xC000008Fu;
        case FPE_FLTSUB:
            return 0xC000008Cu;
        default:
            return 0xC0000090u;
        }
    default:
        return 0;
    }
}

// The address of the faulting instruction where the machine context has it,
// the faulting data address otherwise.
std::uintptr_t LinuxFaultAddress(const siginfo_t* info, const void* context)
{
#if defined(__x86_64__)
    if (context) {
        return static_cast<std::uintptr_t>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
    }
#else
    (void)context;
#endif
    return reinterpret_cast<std::uintptr_t>(info->si_addr);
}

void LinuxOnFault(int signal, siginfo_t* info, void* context)
{
    // The machine context stands for the exception record: non-zero, and
    // meaningful only inside this process.
    CrashHandler::OnFault(LinuxFaultCode(signal, info->si_code), LinuxFaultAddress(info, context), context);
}

void LinuxOnSignal(int signal)
{
    switch (signal) {
    case SIGABRT:
        CrashHandler::OnSignal("SIGABRT received");
    case SIGINT:
        CrashHandler::OnSignal("SIGINT received");
    default:
        CrashHandler::OnSignal("SIGTERM received");
    }
}

void LinuxOnNewFailure()
{
    CrashHandler::OnNewFailure();
}

void LinuxOnTerminate()
{
    CrashHandler::OnTerminate();
}

class LinuxCrashHooks : public CrashHooks {
public:
    void Install() override
    {
        // The faults run on their own stack, so that a stack overflow can
        // still be reported. Threads other than this one use their own stack.
        stack_t stack {};
        stack.ss_sp = g_linuxCrashStack;
        stack.ss_size = g_linuxCrashStackSize;
        ::sigaltstack(&stack, nullptr);

        struct sigaction fault {};
        fault.sa_sigaction = LinuxOnFault;
        fault.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigfillset(&fault.sa_mask);
        for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) {
            ::sigaction(signal, &fault, nullptr);
        }

        struct sigaction plain {};
        plain.sa_handler = LinuxOnSignal;
        plain.sa_flags = SA_ONSTACK;
        sigfillset(&plain.sa_mask);
        for (int signal : {SIGABRT, SIGINT, SIGTERM}) {
            ::sigaction(signal, &plain, nullptr);
        }

        std::set_new_handler(LinuxOnNewFailure);
        std::set_terminate(LinuxOnTerminate);
    }
};

} // namespace

std::unique_ptr<CrashHooks> MakeCrashHooks()
{
    return std::make_unique<LinuxCrashHooks>();
}

} // namespace hl::crash
