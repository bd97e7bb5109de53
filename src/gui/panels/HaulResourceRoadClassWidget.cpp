/*
 * Connects the general road class editor to one truck: the truck's exceptions and suitable flag go
 * in through the constructor and Update, and each change comes back through a handler that commits
 * it and starts the update timer.
 */
#include "gui/panels/HaulResourceRoadClassWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"

#include "domain/HaulResource.h"

#include <any>

namespace hl::gui {

HaulResourceRoadClassWidget::HaulResourceRoadClassWidget(domain::HaulResource& haulResource, QWidget* parent)
    : RoadClassWidget(haulResource.exceptions(), haulResource.suitable(),
          tr("Can be used for all road classes except:"), tr("Cannot be used for any road class except:"), parent)
    , m_haulResource(haulResource)
{
}

void HaulResourceRoadClassWidget::Update()
{
    Fill(m_haulResource.exceptions(), m_haulResource.suitable());
}

void HaulResourceRoadClassWidget::OnFlagChanged(bool flag)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // Only the flag changes; the ticked classes stay and now mean the opposite.
    m_haulResource.GetProperty("suitable")->SetValue(std::any(flag));
    transaction->Commit(tr("Edit road classes"));
    m_updateTimer->start();
}

void HaulResourceRoadClassWidget::OnRoadClassesChanged(const RoadClasses& roadClasses)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // std::any keeps the exact type it is given, so the classes are first converted to the truck's
    // Exceptions type.
    m_haulResource.GetProperty("exceptions")->SetValue(std::any(domain::HaulResource::Exceptions(roadClasses)));
    transaction->Commit(tr("Change haul resource exceptions"));
    m_updateTimer->start();
}

} // namespace hl::gui
