#pragma once

// A list every document keeps and destroys with itself; nothing adds to it
// yet, so it stays empty.

#include <boost/shared_ptr.hpp>

#include <vector>

namespace jov::ie {

class DexHoleDictionary {
public:
    DexHoleDictionary() = default;
    DexHoleDictionary(const DexHoleDictionary&) = delete;
    DexHoleDictionary& operator=(const DexHoleDictionary&) = delete;
    virtual ~DexHoleDictionary();

    int GetCount() const { return int(m_entries.size()); }

private:
    std::vector<boost::shared_ptr<void>> m_entries;
};

} // namespace jov::ie
