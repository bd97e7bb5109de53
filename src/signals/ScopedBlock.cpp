/*
 * Keeps a signal blocked for the object's lifetime.
 */
#include "signals/ScopedBlock.h"

#include "signals/SignalBase.h"

namespace hl::signals {

ScopedBlock::ScopedBlock(SignalBase& signal)
    : m_signal(&signal)
    , m_wasBlocked(signal.IsBlocked())
{
    m_signal->Block();
}

ScopedBlock::~ScopedBlock()
{
    // A signal already blocked stays so: of nested scopes, the outermost unblocks.
    if (!m_wasBlocked) {
        m_signal->Unblock();
    }
}

} // namespace hl::signals
