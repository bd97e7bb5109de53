#include "signals/ConnectionIndex.h"

#include <algorithm>
#include <array>
#include <utility>

namespace hl::signals {

namespace {

// The bucket counts: primes, each about twice the one before. A prime count
// spreads observers whose addresses lie a power of two apart, while observers
// made one after the other get neighbouring buckets, so that walking them in
// that order walks the table forward.
constexpr std::array<std::uint32_t, 30> BucketCounts{
    3,       7,        17,       37,       79,       163,       331,       673,       1361,       2729,
    5471,    10949,    21911,    43853,    87719,    175447,    350899,    701819,    1403641,    2807303,
    5614657, 11229331, 22458671, 44917381, 89834777, 179669557, 359339171, 718678369, 1437356741, 2874713497};

// From this count on a table grows by two counts at a time.
constexpr std::size_t LargeBucketCount = 79;

// What makes the remainder by the bucket count two multiplications instead of
// a division (Lemire's fast remainder for 32-bit values).
constexpr std::uint64_t MakeDivisor(std::uint32_t count)
{
    return ~std::uint64_t{0} / count + 1;
}

} // namespace

Connection* ConnectionIndex::Find(const Observer* observer) const noexcept
{
    if (m_size == 0) {
        return nullptr;
    }
    for (Connection* connection = m_buckets[GetBucket(observer)].get(); connection != nullptr;
         connection = connection->nextInBucket.get()) {
        if (connection->observer == observer) {
            return connection;
        }
    }
    return nullptr;
}

Connection& ConnectionIndex::Insert(std::unique_ptr<Connection> connection)
{
    // At most one connection per bucket on average, so that chains stay short.
    if (m_size + 1 > m_buckets.size()) {
        Grow();
    }
    Connection& inserted = *connection;
    Push(std::move(connection));
    ++m_size;
    return inserted;
}

std::unique_ptr<Connection> ConnectionIndex::Remove(const Observer* observer) noexcept
{
    if (m_size == 0) {
        return nullptr;
    }
    std::unique_ptr<Connection>* link = &m_buckets[GetBucket(observer)];
    while (*link != nullptr && (*link)->observer != observer) {
        link = &(*link)->nextInBucket;
    }
    if (*link == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Connection> removed = std::move(*link);
    *link = std::move(removed->nextInBucket);
    --m_size;
    return removed;
}

std::size_t ConnectionIndex::GetBucket(const Observer* observer) const noexcept
{
    // Allocations are 16-byte aligned: the low four bits say nothing.
    const auto key = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(observer) >> 4);
#if defined(__SIZEOF_INT128__)
    // key mod the bucket count, without a division.
    const std::uint64_t fraction = m_divisor * key;
    return static_cast<std::size_t>((static_cast<unsigned __int128>(fraction) * m_buckets.size()) >> 64);
#else
    return static_cast<std::size_t>(key % m_buckets.size());
#endif
}

void ConnectionIndex::Push(std::unique_ptr<Connection> connection) noexcept
{
    std::unique_ptr<Connection>& head = m_buckets[GetBucket(connection->observer)];
    connection->nextInBucket = std::move(head);
    head = std::move(connection);
}

void ConnectionIndex::Grow()
{
    auto larger = std::upper_bound(BucketCounts.begin(), BucketCounts.end(), m_buckets.size());
    // A large table takes every other count, four times as many buckets: a
    // signal that thousands of objects join at once (a task that hauls come
    // into) moves its connections half as often, while the many signals
    // with a few observers keep small tables.
    if (m_buckets.size() >= LargeBucketCount && larger != BucketCounts.end() && larger + 1 != BucketCounts.end()) {
        ++larger;
    }
    if (larger == BucketCounts.end()) {
        // Past the largest count the chains just get longer.
        return;
    }
    std::vector<std::unique_ptr<Connection>> old(*larger);
    old.swap(m_buckets);
    m_divisor = MakeDivisor(*larger);
    for (std::unique_ptr<Connection>& head : old) {
        while (head != nullptr) {
            std::unique_ptr<Connection> moved = std::move(head);
            head = std::move(moved->nextInBucket);
            Push(std::move(moved));
        }
    }
}

} // namespace hl::signals
