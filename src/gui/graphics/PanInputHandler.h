#pragma once

#include "gui/graphics/InputHandler.h"

namespace hl::gui {

// The pan mode, and the middle-button pan of every mode: dragging keeps the
// grabbed scene point under the cursor; Escape ends the mode.
class PanInputHandler : public InputHandler {
    Q_OBJECT

public:
    explicit PanInputHandler(GraphicalView& view);

    bool LButtonDown(const Event& event) override;
    bool MButtonDown(const Event& event) override;
    bool LButtonUp(const Event& event) override;
    bool MButtonUp(const Event& event) override;
    bool MouseMove(const Event& event) override;
    bool KeyDown(const Event& event) override;
    std::optional<QCursor> GetCursor() const override;

    bool IsDragging() const { return m_dragging; }

private:
    bool Grab(const Event& event);
    bool Release();

    QPointF m_pressScenePosition;
    bool m_dragging = false;
};

} // namespace hl::gui
