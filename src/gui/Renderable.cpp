/*
 * Keeps a painter open on the device for just as long as Render runs.
 */
#include "gui/Renderable.h"

#include <QPainter>

namespace hl::gui {

void Renderable::RenderTo(QPaintDevice& device)
{
    QPainter painter(&device);
    Render(painter);
}

} // namespace hl::gui
