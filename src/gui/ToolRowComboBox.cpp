/*
 * Lists the project's visible objects of the given classes in a combo box, after a first entry
 * that stands for no object. An item's data is a raw pointer to its object, by which objects are
 * found and returned. The box does not own them, so UpdateItems has to run after objects are
 * removed, before the current one is used.
 */
#include "gui/ToolRowComboBox.h"

#include "gui/Accessors.h"
#include "gui/Collator.h"

#include "domain/Project.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

#include <algorithm>

namespace hl::gui {

ToolRowComboBox::ToolRowComboBox(std::vector<boost::uuids::uuid> classIds, const QString& noneText, QWidget* parent)
    : QComboBox(parent)
    , m_classIds(std::move(classIds))
    , m_noneText(noneText)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated comes from the user's choice, not from setCurrentIndex.
    connect(this, qOverload<int>(&QComboBox::activated), this,
        [this](int) { Q_EMIT ObjectActivated(GetCurrentObject()); });
    UpdateItems();
}

void ToolRowComboBox::UpdateItems()
{
    const QSignalBlocker blocker(this);
    clear();
    // Added even without a project: SetCurrentObject relies on entry 0. After a refill this entry
    // is the current one.
    addItem(m_noneText, QVariant::fromValue(static_cast<void*>(nullptr)));
    domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    std::vector<domain::Object*> objects;
    for (const auto& entry : project->GetStateManager().GetObjectManager().GetObjects()) {
        auto* object = dynamic_cast<domain::Object*>(entry.second);
        if (!object || object->IsInvisible()) {
            continue;
        }
        const bool shown = std::any_of(m_classIds.begin(), m_classIds.end(),
            [object](const boost::uuids::uuid& classId) { return object->IsKindOf(classId); });
        if (shown) {
            objects.push_back(object);
        }
    }
    const Collator collator;
    std::sort(objects.begin(), objects.end(), [&collator](const domain::Object* a, const domain::Object* b) {
        return collator.Compare(a, b) < 0;
    });
    for (domain::Object* object : objects) {
        addItem(QString::fromStdString(object->GetName()), QVariant::fromValue(static_cast<void*>(object)));
    }
}

void ToolRowComboBox::SetCurrentObject(const domain::Object* object)
{
    const QSignalBlocker blocker(this);
    // findData gives -1 for an object not listed, and entry 0 is then chosen.
    const int index = object ? findData(QVariant::fromValue(static_cast<void*>(const_cast<domain::Object*>(object))))
                             : 0;
    setCurrentIndex(index < 0 ? 0 : index);
}

domain::Object* ToolRowComboBox::GetCurrentObject() const
{
    return static_cast<domain::Object*>(currentData().value<void*>());
}

} // namespace hl::gui
