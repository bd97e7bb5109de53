#include "signals/Signal.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using hl::signals::Observer;
using hl::signals::Signal;

std::vector<std::unique_ptr<Observer>> MakeObservers(std::size_t count)
{
    std::vector<std::unique_ptr<Observer>> observers;
    observers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        observers.push_back(std::make_unique<Observer>());
    }
    return observers;
}

// Each emission lists the connected observers once, then looks up and copies
// each handler as its turn comes.
void BM_Emit(benchmark::State& state)
{
    const auto observers = MakeObservers(static_cast<std::size_t>(state.range(0)));
    Signal<void(int)> signal;
    long long sum = 0;
    for (const auto& observer : observers) {
        signal.Connect(*observer, [&sum](int value) { sum += value; });
    }
    for (auto _ : state) {
        signal(1);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Emit)->RangeMultiplier(10)->Range(1, 10000);

// Finding a connection by observer is a hash lookup, so one disconnect and
// reconnect costs the same however many observers the signal has.
void BM_DisconnectAndReconnect(benchmark::State& state)
{
    const auto observers = MakeObservers(static_cast<std::size_t>(state.range(0)));
    Signal<void()> signal;
    for (const auto& observer : observers) {
        signal.Connect(*observer, [] {});
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const Observer& observer = *observers[i++ % observers.size()];
        signal.Disconnect(observer);
        signal.Connect(observer, [] {});
    }
}
BENCHMARK(BM_DisconnectAndReconnect)->RangeMultiplier(10)->Range(1, 100000);

} // namespace
