#pragma once

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/GraphicsItemPointer.h"

#include <QPainterPath>
#include <QRectF>

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace hl::gui {

// An item that paints the drawings of many objects from a small record
// each, where an item each would cost every one Qt's room for an item.
// The mouse and the selection never reach the layer itself: they reach the
// items it makes for the drawings the user reaches. Its drawings snap to
// pixels.
class RecordLayerItem : public GraphicsItem {
public:
    using GraphicsItem::GraphicsItem;

    bool SnapsToPixels() const override { return true; }
    bool PaintsSelection() const override { return false; }
    QPainterPath shape() const override { return {}; }
    bool contains(const QPointF& /*point*/) const override { return false; }
    bool collidesWithPath(const QPainterPath& /*path*/, Qt::ItemSelectionMode /*mode*/) const override
    {
        return false;
    }
    void AddOutlines(std::vector<QPainterPath>& /*outlines*/) const override {}

protected:
    // Deletes the items the layer made. The scene tells an item removed
    // while shown as a change of everything it holds: hidden first, each
    // tells its own bounds as changed, and once the scene has taken those
    // in, it forgets a hidden item without a word.
    template <typename Item>
    static void DeleteShown(const std::vector<Item*>& items)
    {
        DeleteShownItems(std::vector<QGraphicsItem*>(items.begin(), items.end()));
    }
    static void DeleteShownItems(const std::vector<QGraphicsItem*>& items);
    // Whether the user holds a made item: selected, focused or grabbing the
    // mouse. A build keeps such an item; the layers add what else holds one.
    static bool IsReachedByUser(const QGraphicsItem& item);
    // Deletes those of the items that still live, and forgets them all.
    template <typename Item>
    static void DeleteLiving(std::vector<GraphicsItemPointer<Item>>& items)
    {
        std::vector<QGraphicsItem*> living;
        for (const GraphicsItemPointer<Item>& item : items) {
            if (item) {
                living.push_back(item);
            }
        }
        items.clear();
        DeleteShownItems(living);
    }
    // The scene rectangle (a point as an empty one) widened by the pixels
    // at the view's transform, where the mouse makes the items of records.
    QRectF MakeReachArea(const QRectF& sceneRect, double pixels) const;

    // The union, where a null rectangle adds nothing.
    static QRectF Unite(const QRectF& a, const QRectF& b)
    {
        if (a.isNull()) {
            return b;
        }
        if (b.isNull()) {
            return a;
        }
        return a.united(b);
    }
};

// Finds the last build's record of an object while a build gives the
// records again, mostly in their last order but for those that went or
// came: a few records past the last one found first, then an index of them
// all, made at the first miss.
template <typename Key>
class LastRecordFinder {
public:
    void Reset()
    {
        m_next = 0;
        m_index.clear();
    }
    // keyOf(at) is the key of the last record at, null for one taken back
    // already; count is the number of last records.
    template <typename KeyOf>
    std::optional<std::size_t> Find(const Key* key, std::size_t count, const KeyOf& keyOf)
    {
        constexpr std::size_t ahead = 8;
        if (m_index.empty()) {
            for (std::size_t at = m_next; at < count && at < m_next + ahead; ++at) {
                if (keyOf(at) == key) {
                    m_next = at + 1;
                    return at;
                }
            }
            m_index.reserve(count);
            for (std::size_t at = 0; at < count; ++at) {
                if (const Key* kept = keyOf(at)) {
                    m_index.emplace(kept, at);
                }
            }
        }
        const auto found = m_index.find(key);
        if (found == m_index.end() || keyOf(found->second) != key) {
            return std::nullopt;
        }
        return found->second;
    }

private:
    std::size_t m_next = 0;
    std::unordered_map<const Key*, std::size_t> m_index;
};

} // namespace hl::gui
