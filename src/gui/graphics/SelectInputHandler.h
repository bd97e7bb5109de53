#pragma once

#include "gui/framework/ObjectSet.h"
#include "gui/graphics/InputHandler.h"

#include <QGraphicsRectItem>

#include <memory>

namespace hl::gui {

// The select mode: clicks select the item under the mouse or offer the
// press to the scene's items (which drag), bands select what they touch,
// Return opens the dialog of the selection and Delete removes it.
class SelectInputHandler : public InputHandler {
    Q_OBJECT

public:
    explicit SelectInputHandler(GraphicalView& view);
    ~SelectInputHandler() override;

    bool LButtonDown(const Event& event) override;
    bool RButtonDown(const Event& event) override;
    bool MouseMove(const Event& event) override;
    bool LButtonUp(const Event& event) override;
    bool RButtonUp(const Event& event) override;
    bool LButtonDoubleClick(const Event& event) override;
    bool KeyDown(const Event& event) override;
    bool KeyUp(const Event& event) override;

    void ClearSceneItems() override { m_rubberBand.reset(); }

    QGraphicsRectItem* GetRubberBand() const { return m_rubberBand.get(); }

private:
    bool Press(const Event& event, bool right);
    void OpenDialogOfSelection();

    std::unique_ptr<QGraphicsRectItem> m_rubberBand;
    QPointF m_pressScenePosition;
    QPoint m_pressWidgetPosition;
    ObjectSet m_pressSelection;
};

} // namespace hl::gui
