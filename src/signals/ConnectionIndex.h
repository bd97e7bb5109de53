#pragma once

#include "signals/Connection.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace hl::signals {

// Owns a signal's connections and finds them by observer: a hash table whose
// buckets chain the connections themselves, so connecting allocates nothing
// beyond the connection but the occasional larger table, and a lookup reads a
// bucket and the connection it is after anyway. Emission looks every handler
// up here, and every property change emits.
class ConnectionIndex {
public:
    ConnectionIndex() = default;
    ConnectionIndex(const ConnectionIndex&) = delete;
    ConnectionIndex& operator=(const ConnectionIndex&) = delete;

    // The observer's connection, or null when it has none.
    Connection* Find(const Observer* observer) const noexcept;
    // Takes over the connection, whose observer must have none yet.
    Connection& Insert(std::unique_ptr<Connection> connection);
    // Gives up the observer's connection; null when it has none.
    std::unique_ptr<Connection> Remove(const Observer* observer) noexcept;

    std::size_t GetSize() const noexcept { return m_size; }
    bool IsEmpty() const noexcept { return m_size == 0; }

private:
    // Only while there are buckets.
    std::size_t GetBucket(const Observer* observer) const noexcept;
    void Push(std::unique_ptr<Connection> connection) noexcept;
    void Grow();

    std::vector<std::unique_ptr<Connection>> m_buckets;
    std::size_t m_size = 0;
    // Precomputed for taking the remainder by the bucket count without dividing.
    std::uint64_t m_divisor = 0;
};

} // namespace hl::signals
