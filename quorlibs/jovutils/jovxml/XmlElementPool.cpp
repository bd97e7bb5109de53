#include "jovxml/XmlElementPool.h"

#include <vector>

namespace jov::detail {

namespace {

// More free blocks than this go back to the heap: a list holds about what
// the largest sub-tree read so far needed.
constexpr std::size_t freeBlockMax = std::size_t(1) << 15;

// Empties the thread's lists when the thread ends; blocks given back after
// that go straight to the heap.
class XmlBlockListCloser {
public:
    ~XmlBlockListCloser()
    {
        for (XmlFreeBlockList* list : m_lists) {
            while (list->head != nullptr) {
                void* block = list->head;
                list->head = *static_cast<void**>(block);
                ::operator delete(block);
            }
            list->count = 0;
            list->closed = true;
        }
    }
    void Add(XmlFreeBlockList& list) { m_lists.push_back(&list); }

private:
    std::vector<XmlFreeBlockList*> m_lists;
};

} // namespace

void* TakeXmlBlock(XmlFreeBlockList& list, std::size_t size)
{
    if (list.head == nullptr) {
        return ::operator new(size);
    }
    void* block = list.head;
    list.head = *static_cast<void**>(block);
    --list.count;
    return block;
}

void GiveXmlBlock(XmlFreeBlockList& list, void* block)
{
    if (list.closed || list.count >= freeBlockMax) {
        ::operator delete(block);
        return;
    }
    *static_cast<void**>(block) = list.head;
    list.head = block;
    ++list.count;
}

void WatchXmlBlockList(XmlFreeBlockList& list)
{
    static thread_local XmlBlockListCloser closer;
    closer.Add(list);
}

} // namespace jov::detail
