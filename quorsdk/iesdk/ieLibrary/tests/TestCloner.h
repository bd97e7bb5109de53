#pragma once

// A cloner between two documents for the records' copies. The cloner keeps
// its documents by reference only and none of the operations these tests
// reach touches them, so two blank stand-ins take their place until the
// document record exists.

#include "ieObjects/IEDataCloner.h"

#include <cstddef>

namespace jov::ie::test {

class TestCloner {
public:
    DexDataCloner& Get() { return m_cloner; }

private:
    alignas(std::max_align_t) unsigned char m_source[64] = {};
    alignas(std::max_align_t) unsigned char m_target[64] = {};
    DexDataCloner m_cloner{*reinterpret_cast<DexData*>(m_source), *reinterpret_cast<DexData*>(m_target)};
};

} // namespace jov::ie::test
