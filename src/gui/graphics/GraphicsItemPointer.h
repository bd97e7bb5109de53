#pragma once

#include "gui/graphics/GraphicsItem.h"

#include <utility>

namespace hl::gui {

// A pointer to a scene item that turns null when the item is deleted, as
// QPointer does for an object: the items are no objects, which spares each
// of thousands of them an object's private part.
template <class T>
class GraphicsItemPointer {
public:
    GraphicsItemPointer() = default;
    GraphicsItemPointer(T* item)
        : m_watch(item ? static_cast<GraphicsItem*>(item)->Watch() : nullptr)
    {
    }
    GraphicsItemPointer(const GraphicsItemPointer& other)
        : m_watch(other.m_watch)
    {
        if (m_watch) {
            ++m_watch->pointers;
        }
    }
    GraphicsItemPointer(GraphicsItemPointer&& other) noexcept
        : m_watch(std::exchange(other.m_watch, nullptr))
    {
    }
    ~GraphicsItemPointer() { GraphicsItem::Unwatch(m_watch); }
    GraphicsItemPointer& operator=(GraphicsItemPointer other) noexcept
    {
        std::swap(m_watch, other.m_watch);
        return *this;
    }

    T* get() const { return m_watch && m_watch->item ? static_cast<T*>(m_watch->item) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    bool isNull() const { return get() == nullptr; }

private:
    GraphicsItem::ItemWatch* m_watch = nullptr;
};

} // namespace hl::gui
