/*
 * Works out the colours and font of a bar and keeps what many tasks share: one font and font
 * colour for tasks without font properties, and one colour for each visible material. Find returns
 * the same object each time and overwrites it on the next call, so a caller copies the values
 * before asking for another task.
 */
#include "gui/views/GanttBarLooks.h"

#include "gui/framework/ObjectNaming.h"
#include "gui/graphics/FontPool.h"

#include "domain/Material.h"
#include "domain/Task.h"
#include "serialization/PropertyTable.h"

#include <array>
#include <string_view>

namespace hl::gui {

namespace {

// What MakeObjectFont and GetObjectFontColor read of an object: without any
// of these both give the application's defaults.
bool HasFontProperties(const domain::Task& task)
{
    // A property missing from this list would go unseen: a task with that one alone would get the
    // shared plain font.
    static constexpr std::array<std::string_view, 7> names {
        "fontFamily", "fontSize", "fontBold", "fontItalic", "fontUnderline", "fontStrikeout", "fontColor"};
    const serialization::PropertyTable& properties = task.GetProperties();
    for (const std::string_view name : names) {
        if (properties.Find(name)) {
            return true;
        }
    }
    return false;
}

} // namespace

const GanttBarLook& GanttBarLooks::Find(const domain::Task& task)
{
    m_look.color = FindColor(task);
    if (HasFontProperties(task)) {
        m_look.fontColor = GetObjectFontColor(task).rgba();
        m_look.font = &PoolFont(MakeObjectFont(task));
        return m_look;
    }
    // The first plain task fills the pair for those after it.
    if (!m_plainFont) {
        m_plainFont.emplace(&PoolFont(MakeObjectFont(task)), GetObjectFontColor(task).rgba());
    }
    m_look.font = m_plainFont->first;
    m_look.fontColor = m_plainFont->second;
    return m_look;
}

QRgb GanttBarLooks::FindColor(const domain::Task& task)
{
    // A visible material colours its tasks whatever their own colour.
    const domain::Material* material = task.material();
    if (!material || material->IsInvisible()) {
        return GetObjectColor(task, 1.0, false).rgba();
    }
    // Keyed by the material's address; the first task asked about sets the colour for the others.
    const auto found = m_materialColors.find(material);
    if (found != m_materialColors.end()) {
        return found->second;
    }
    return m_materialColors.emplace(material, GetObjectColor(task, 1.0, false).rgba()).first->second;
}

} // namespace hl::gui
