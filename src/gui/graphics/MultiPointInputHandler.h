#pragma once

#include "gui/framework/StatusMessage.h"
#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/InputHandler.h"

#include "geometry/Point.h"

#include <QPolygonF>
#include <QRect>

#include <memory>
#include <vector>

namespace hl::domain {
class Object;
}

namespace hl::gui {

// The insert mode of an object given by a chain of points, one per click:
// clicking the first point again, a double click or Return creates the
// object as one undo step and selects it.
class MultiPointInputHandler : public InputHandler {
    Q_OBJECT

public:
    // The open chain entered so far with a square marker on its first point.
    class Item : public GraphicsItem {
    public:
        explicit Item(SceneWidget& sceneWidget);

        void SetPolygon(const QPolygonF& polygon) { m_polygon = polygon; }
        const QPolygonF& GetPolygon() const { return m_polygon; }
        void SetHighlight(bool highlight) { m_highlight = highlight; }
        bool IsHighlighted() const { return m_highlight; }
        // In device pixels.
        QRect GetMarkerRect() const { return m_markerRect; }

        void UpdateGeometry(const QTransform& viewTransform) override;
        QRectF GetRect() const override { return m_rect; }
        bool HasFixedGeometry() const override { return false; }
        void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    private:
        QPolygonF m_polygon;
        bool m_highlight = false;
        QRectF m_rect;
        QRect m_markerRect;
    };

    MultiPointInputHandler(GraphicalView& view, const QString& actionId);
    ~MultiPointInputHandler() override;

    bool LButtonUp(const Event& event) override;
    bool MouseMove(const Event& event) override;
    bool LButtonDoubleClick(const Event& event) override;
    bool RButtonUp(const Event& event) override;
    bool KeyDown(const Event& event) override;
    std::optional<QCursor> GetCursor() const override;
    void ClearSceneItems() override;

    // Creates the object inside the open transaction from however few
    // points there are; null creates nothing.
    virtual domain::Object* MakeObject(const std::vector<geometry::Point>& points) = 0;

    // Creates the object from the points in one transaction.
    void Finish();
    // Within 5 pixels (Manhattan) of the first point.
    bool IsNearFirstPoint(const Event& event) const;

    const std::vector<geometry::Point>& GetPoints() const { return m_points; }
    Item* GetItem() const { return m_item.get(); }

private:
    QPolygonF MakePolygon() const;

    std::unique_ptr<Item> m_item;
    std::vector<geometry::Point> m_points;
    StatusMessage m_statusMessage;
};

} // namespace hl::gui
