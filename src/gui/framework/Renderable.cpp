/*
 * Supplies the default path from a paint device to Render.
 */
#include "gui/framework/Renderable.h"

#include <QPainter>

namespace hl::gui {

void Renderable::RenderTo(QPaintDevice* device)
{
    QPainter painter(device);
    Render(painter);
    painter.end();
}

} // namespace hl::gui
