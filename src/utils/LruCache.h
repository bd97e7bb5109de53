#pragma once

// A cache of fixed capacity that evicts the least recently used entry.
// Not locked: callers that share a cache serialise their calls.

#include "utils/Exception.h"

#include <cstddef>
#include <functional>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace hl::utils {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    explicit LruCache(std::size_t capacity)
        : m_capacity(capacity)
    {
    }

    // Stores the value as the most recent entry, replacing an older value of
    // the key; evicts the least recent entry when over capacity.
    void Put(const Key& key, Value value)
    {
        m_entries.emplace_front(key, std::move(value));
        const auto found = m_index.find(key);
        if (found != m_index.end()) {
            m_entries.erase(found->second);
            found->second = m_entries.begin();
        } else {
            try {
                m_index.emplace(key, m_entries.begin());
            } catch (...) {
                // Keep every listed entry indexed.
                m_entries.pop_front();
                throw;
            }
        }
        if (m_entries.size() > m_capacity) {
            m_index.erase(m_entries.back().first);
            m_entries.pop_back();
        }
    }

    // Makes the entry the most recent one. The reference stays valid until
    // the next Put.
    Value& Get(const Key& key)
    {
        const auto found = m_index.find(key);
        if (found == m_index.end()) {
            HL_THROW(std::range_error("key not in cache"));
        }
        m_entries.splice(m_entries.begin(), m_entries, found->second);
        return found->second->second;
    }

    // Leaves the order of use unchanged.
    bool Contains(const Key& key) const { return m_index.find(key) != m_index.end(); }

    // Visits every entry from the least to the most recently used, leaving
    // the order unchanged.
    template <class Visit>
    void ForEachLeastRecentFirst(Visit&& visit) const
    {
        for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
            visit(entry->first, entry->second);
        }
    }

private:
    using Entries = std::list<std::pair<Key, Value>>;

    Entries m_entries; // most recently used first
    std::unordered_map<Key, typename Entries::iterator, Hash> m_index;
    std::size_t m_capacity;
};

} // namespace hl::utils
