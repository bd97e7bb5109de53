#pragma once

// A cloner between two empty documents for the records' copies.

#include "ieObjects/IEData.h"
#include "ieObjects/IEDataCloner.h"

namespace jov::ie::test {

class TestCloner {
public:
    DexDataCloner& Get() { return m_cloner; }
    DexData& Source() { return m_source; }
    DexData& Target() { return m_target; }

private:
    DexData m_source;
    DexData m_target;
    DexDataCloner m_cloner{m_source, m_target};
};

} // namespace jov::ie::test
