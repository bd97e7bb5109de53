#include "jovmem/FixedAlloc.h"

#include "jovsys/jov_logging.h"

#include <cstdint>

namespace jov_mem {

namespace {

// Elements are aligned to their size, so the size is a power of two.
std::size_t ElementSizeFor(std::size_t requested)
{
    std::size_t size = sizeof(void*);
    while (size < requested && size < FixedAlloc::BlockBytes)
        size *= 2;
    return size;
}

} // namespace

FixedAlloc::FixedAlloc(std::size_t elementSize)
    : m_elementSize(ElementSizeFor(elementSize))
{
}

FixedAlloc::~FixedAlloc()
{
    if (m_inUse != 0)
        jov_logging::DbgChk(__FILE__, __LINE__, ""); // elements not returned
    while (m_blocks) {
        Block* next = m_blocks->next;
        delete[] m_blocks->memory;
        delete m_blocks;
        m_blocks = next;
    }
}

void FixedAlloc::AddBlock()
{
    Block* block = new Block{nullptr, m_blocks};
    block->memory = new unsigned char[BlockBytes];
    m_blocks = block;
    ++m_blockCount;

    // Round the start up to the element alignment; a misaligned start costs
    // the block its last element.
    const auto address = reinterpret_cast<std::uintptr_t>(block->memory);
    const std::uintptr_t aligned = (address + m_elementSize - 1) & ~std::uintptr_t(m_elementSize - 1);
    std::size_t count = BlockBytes / m_elementSize;
    if (aligned != address)
        --count;

    unsigned char* first = block->memory + (aligned - address);
    for (std::size_t i = count; i-- > 0;) {
        auto* element = reinterpret_cast<FreeElement*>(first + i * m_elementSize);
        element->next = m_freeHead;
        m_freeHead = element;
    }
    m_capacity += static_cast<std::int64_t>(count);
}

void* FixedAlloc::Allocate()
{
    if (!m_freeHead)
        AddBlock();
    FreeElement* element = m_freeHead;
    m_freeHead = element->next;
    if (++m_inUse > m_capacity)
        jov_logging::DbgChk(__FILE__, __LINE__, "");
    return element;
}

void FixedAlloc::Free(void* element)
{
    if (!element)
        return;
    if (m_inUse == 0)
        jov_logging::DbgChk(__FILE__, __LINE__, "");
    else
        --m_inUse;
    auto* freed = static_cast<FreeElement*>(element);
    freed->next = m_freeHead;
    m_freeHead = freed;
}

} // namespace jov_mem
