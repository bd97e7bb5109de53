#include "utils/ProgressRegistry.h"

#include "utils/Exception.h"
#include "utils/Logging.h"
#include "utils/ProgressObserver.h"

namespace hl::utils {

ProgressRegistry& ProgressRegistry::GetInstance()
{
    static ProgressRegistry instance;
    return instance;
}

std::vector<ProgressRegistry::Entry>& ProgressRegistry::GetScopes()
{
    thread_local std::vector<Entry> scopes;
    return scopes;
}

void ProgressRegistry::AddObserver(ProgressObserver* observer)
{
    const std::lock_guard lock(m_mutex);
    m_observers.insert(observer);
}

void ProgressRegistry::RemoveObserver(ProgressObserver* observer)
{
    // Waits for a report that is running on another thread, so an observer
    // is never called once its destruction has finished.
    const std::lock_guard lock(m_mutex);
    m_observers.erase(observer);
}

void ProgressRegistry::Push(std::uint64_t total)
{
    auto& scopes = GetScopes();
    scopes.push_back(Entry{0, total});
    try {
        Report(0);
    } catch (...) {
        // The scope object is not made, so its destructor will not pop.
        scopes.pop_back();
        throw;
    }
}

void ProgressRegistry::Advance(std::uint64_t steps)
{
    HL_ASSERT(!GetScopes().empty());
    Report(steps);
}

void ProgressRegistry::Pop() noexcept
{
    auto& scopes = GetScopes();
    if (scopes.empty()) {
        return;
    }
    const Entry& entry = scopes.back();
    try {
        Report(entry.total > entry.done ? entry.total - entry.done : 0);
    } catch (...) {
        // A failing observer must not keep the scope on the stack.
    }
    scopes.pop_back();
}

double ProgressRegistry::ComputeFraction(const std::vector<Entry>& scopes)
{
    double fraction = 0.0;
    double weight = 1.0;
    for (const Entry& entry : scopes) {
        if (entry.total == 0) {
            continue;
        }
        const auto total = static_cast<double>(entry.total);
        fraction += static_cast<double>(entry.done) * weight / total;
        weight /= total;
    }
    return fraction;
}

void ProgressRegistry::Report(std::uint64_t steps)
{
    auto& scopes = GetScopes();
    Entry& entry = scopes.back();
    // More steps than announced: let the total grow so the fraction falls
    // back instead of running past the end.
    if (entry.done + steps > entry.total) {
        entry.total *= 2;
    }
    entry.done += steps;

    Notify(ComputeFraction(scopes));
}

void ProgressRegistry::Notify(double fraction)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_observers.empty()) {
            return;
        }
        // Work on a copy: an observer may unregister itself or another one
        // from within its call; those that are gone are skipped.
        const std::vector<ProgressObserver*> observers(m_observers.begin(), m_observers.end());
        for (ProgressObserver* observer : observers) {
            if (m_observers.count(observer) != 0) {
                observer->OnProgress(fraction);
            }
        }
    }
    HL_LOG(debug) << "Progress: " << fraction * 100 << "%";
}

} // namespace hl::utils
