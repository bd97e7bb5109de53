/*
 * Builds a page as one row in which groups and separators alternate, all of them children of the
 * tab.
 */
#include "ribbon/RibbonTab.h"

#include "ribbon/RibbonGroup.h"
#include "ribbon/RibbonTabLayout.h"

#include <QFrame>

namespace hl::ribbon {

RibbonTab::RibbonTab(QWidget* parent)
    : QWidget(parent)
    , m_layout(new RibbonTabLayout(this))
{
    // Without margins and spacing the row is as wide as its items together, separators included.
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

RibbonGroup* RibbonTab::AddGroup(const QString& objectName, const QString& title, bool compact)
{
    auto* group = new RibbonGroup(title, compact ? 2 : 3, compact, this);
    group->setObjectName(objectName);
    m_layout->addWidget(group);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Raised);
    m_layout->addWidget(separator);
    return group;
}

} // namespace hl::ribbon
