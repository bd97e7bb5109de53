#pragma once

#include <QColor>

#include <optional>
#include <unordered_map>

class QFont;

namespace hl::domain {
class Material;
class Task;
} // namespace hl::domain

namespace hl::gui {

// The colours and font of a bar as GetObjectColor, GetObjectFontColor and
// MakeObjectFont give them for its task, found for one build of thousands of
// bars: a task coloured by its material takes the material's colour found
// once for it, and a task without font properties of its own takes the
// font and font colour found for the first such task. The project must not
// change while it is used.
struct GanttBarLook {
    QRgb color = 0;
    QRgb fontColor = 0;
    // One of PoolFont's.
    const QFont* font = nullptr;
};

class GanttBarLooks {
public:
    // The look of the task's bar, valid until the next call.
    const GanttBarLook& Find(const domain::Task& task);

private:
    QRgb FindColor(const domain::Task& task);

    GanttBarLook m_look;
    // The font and its colour of tasks without font properties.
    std::optional<std::pair<const QFont*, QRgb>> m_plainFont;
    std::unordered_map<const domain::Material*, QRgb> m_materialColors;
};

} // namespace hl::gui
