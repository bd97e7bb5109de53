#include "utils/Random.h"

#include <atomic>
#include <random>

namespace hl::utils {
namespace {

std::atomic<std::uint32_t> g_seed{0};

std::mt19937& GetThreadEngine()
{
    // Initialised when the thread first gets here, with the seed of that moment.
    thread_local std::mt19937 engine(g_seed.load(std::memory_order_relaxed));
    return engine;
}

} // namespace

void SetRandomSeed(std::uint32_t seed)
{
    g_seed.store(seed, std::memory_order_relaxed);
}

double Random()
{
    auto& engine = GetThreadEngine();
    // Two 32-bit outputs make one 53-bit canonical uniform.
    const double low = static_cast<double>(engine());
    const double high = static_cast<double>(engine());
    return (low + high * 4294967296.0) / 18446744073709551616.0;
}

} // namespace hl::utils
