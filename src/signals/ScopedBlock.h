#pragma once

namespace hl::signals {

class SignalBase;

// Blocks a signal for the guard's lifetime. A signal that was already blocked
// when the guard was made stays blocked afterwards, so guards nest.
class ScopedBlock {
public:
    explicit ScopedBlock(SignalBase& signal);
    ~ScopedBlock();

    ScopedBlock(const ScopedBlock&) = delete;
    ScopedBlock& operator=(const ScopedBlock&) = delete;

private:
    SignalBase* m_signal;
    bool m_wasBlocked;
};

} // namespace hl::signals
