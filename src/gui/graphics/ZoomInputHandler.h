#pragma once

#include "gui/graphics/InputHandler.h"

#include <QGraphicsRectItem>

#include <memory>

namespace hl::gui {

// The zoom mode: a click zooms in about the point, a right click zooms out,
// a band fits the view to it; Escape ends the mode.
class ZoomInputHandler : public InputHandler {
    Q_OBJECT

public:
    static constexpr double kZoomFactor = 1.3;

    explicit ZoomInputHandler(GraphicalView& view);
    ~ZoomInputHandler() override;

    bool LButtonDown(const Event& event) override;
    bool MouseMove(const Event& event) override;
    bool LButtonUp(const Event& event) override;
    bool RButtonUp(const Event& event) override;
    bool KeyDown(const Event& event) override;
    std::optional<QCursor> GetCursor() const override;

    void ClearSceneItems() override { m_rubberBand.reset(); }

    QGraphicsRectItem* GetRubberBand() const { return m_rubberBand.get(); }

private:
    std::unique_ptr<QGraphicsRectItem> m_rubberBand;
    QPointF m_pressScenePosition;
};

} // namespace hl::gui
