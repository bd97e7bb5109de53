/*
 * Keeps the request in one atomic, so one thread can set it while another polls without a lock.
 */
#include "ieUtils/IECancelFlag.h"

#include <atomic>

namespace jov::ie {

namespace {

std::atomic<bool> g_cancelRequested{false};

} // namespace

void DexCancelFlag::Set(bool cancelled)
{
    g_cancelRequested.store(cancelled);
}

bool DexCancelFlag::IsSet()
{
    return g_cancelRequested.load();
}

} // namespace jov::ie
