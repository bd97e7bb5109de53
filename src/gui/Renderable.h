#pragma once

class QPainter;
class QPaintDevice;

namespace hl::gui {

// Something that paints itself into any painter: onto its own widget, into a
// picture for a printed page or into an image.
class Renderable {
public:
    virtual ~Renderable() = default;

    virtual void Render(QPainter& painter) = 0;
    // Opens a painter on the device and renders into it.
    void RenderTo(QPaintDevice& device);
};

} // namespace hl::gui
