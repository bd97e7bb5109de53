#pragma once

namespace hl::gui {

// The failures of the developer tab's "Errors" group, each taking the path
// of the failure handling that its name says; all but the first two end
// the process through the crash handler.

// A std::runtime_error, shown by the guarded event dispatch.
[[noreturn]] void ThrowRuntimeError();
// The failed-invariant error with the condition "false".
void AssertionFailure();
void DereferenceNullPointer();
[[noreturn]] void Abort();
void PrintNullPointer();
void CallPureVirtualFunction();
void AllocateTerabyteWithNew();
void AllocateTerabyteWithMalloc();
void RaiseSignal(int signal);
// Asks the crash handler for a report with the reason "Crash".
[[noreturn]] void Crash();

} // namespace hl::gui
