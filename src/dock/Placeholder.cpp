/*
 * Lists a hidden widget with the dock manager on construction, with m_registered recording whether
 * it is listed at present. Withdraw and Restore change the listing and the flag together, so the
 * destructor can call Withdraw again without a second report.
 */
#include "dock/Placeholder.h"

#include "dock/DockManager.h"
#include "dock/DropArea.h"

namespace hl::dock {

Placeholder::Placeholder(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    hide();
    DockManager::GetInstance().PlaceholderCreated(*this);
    m_registered = true;
}

Placeholder::~Placeholder()
{
    Withdraw();
}

void Placeholder::Withdraw()
{
    if (m_registered) {
        DockManager::GetInstance().PlaceholderDestroyed(*this);
        m_registered = false;
    }
}

void Placeholder::Restore()
{
    DockManager& manager = DockManager::GetInstance();
    // If another placeholder has taken the name meanwhile, this one stays out and its destructor
    // reports nothing.
    if (!m_registered && !manager.GetPlaceholder(objectName())) {
        manager.PlaceholderCreated(*this);
        m_registered = true;
    }
}

DropArea* Placeholder::GetDropArea(const QWidget& placeholder)
{
    for (QWidget* ancestor = placeholder.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* area = qobject_cast<DropArea*>(ancestor)) {
            return area;
        }
    }
    return nullptr;
}

} // namespace hl::dock
