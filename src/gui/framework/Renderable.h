#pragma once

class QPaintDevice;
class QPainter;

namespace hl::gui {

// What can paint its whole contents for printing and image export.
class Renderable {
public:
    virtual ~Renderable() = default;

    virtual void Render(QPainter& painter) = 0;
    // Opens a painter on the device, renders and ends the painter.
    virtual void RenderTo(QPaintDevice* device);
};

} // namespace hl::gui
