#pragma once

#include "gui/framework/StatusMessage.h"
#include "gui/graphics/InputHandler.h"

#include <QPointF>
#include <QString>

#include <memory>

namespace hl::domain {
class Object;
}

namespace hl::gui {

class GraphicsObjectItem;

// The insert mode of an object given by two points: a press at the first
// point, a drag that reshapes the preview and a release at the second point
// that creates the object as one undo step and selects it.
class DualPointInputHandler : public InputHandler {
    Q_OBJECT

public:
    // An empty status text shows the general prompt.
    DualPointInputHandler(GraphicalView& view, const QString& actionId, const QString& statusText = {});
    ~DualPointInputHandler() override;

    bool LButtonDown(const Event& event) override;
    bool LButtonUp(const Event& event) override;
    bool RButtonDown(const Event& event) override;
    bool MouseMove(const Event& event) override;
    bool KeyDown(const Event& event) override;
    std::optional<QCursor> GetCursor() const override;
    void ClearSceneItems() override;

    // The preview at the press; null refuses the press and ends the mode.
    virtual std::unique_ptr<GraphicsObjectItem> MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint) = 0;
    virtual void MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint) = 0;
    // Creates the object inside the open transaction; null creates nothing.
    virtual domain::Object* MakeObject(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& secondPoint) = 0;

    // Creates the object from the preview in one transaction; nothing
    // without a preview.
    void Finish();

    GraphicsObjectItem* GetItem() const { return m_item.get(); }
    QPointF GetFirstPoint() const { return m_firstPoint; }
    QPointF GetSecondPoint() const { return m_secondPoint; }

private:
    StatusMessage m_statusMessage;
    std::unique_ptr<GraphicsObjectItem> m_item;
    QPointF m_firstPoint;
    QPointF m_secondPoint;
    // Where the pointer was last seen during the drag.
    QPointF m_currentPoint;
};

} // namespace hl::gui
