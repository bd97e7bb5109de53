#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace hl::utils {

class ProgressObserver;

// The progress state behind ProgressScope and ProgressObserver. Each thread
// has its own stack of scopes, so a job on a worker thread (a save) and one on
// the GUI thread (a commit) never mix their steps. The observers are shared by
// the whole process: every report from any thread reaches each of them.
class ProgressRegistry {
public:
    static ProgressRegistry& GetInstance();

    void AddObserver(ProgressObserver* observer);
    void RemoveObserver(ProgressObserver* observer);

    // Operations on the calling thread's stack of scopes.
    void Push(std::uint64_t total);
    void Advance(std::uint64_t steps);
    void Pop() noexcept;

private:
    struct Entry {
        std::uint64_t done;
        std::uint64_t total;
    };

    ProgressRegistry() = default;

    static double ComputeFraction(const std::vector<Entry>& scopes);

    static std::vector<Entry>& GetScopes();
    void Report(std::uint64_t steps);
    void Notify(double fraction);

    // Recursive: an observer may open a scope or unregister from within its own call.
    std::recursive_mutex m_mutex;
    std::unordered_set<ProgressObserver*> m_observers;
};

} // namespace hl::utils
