/*
 * Binds the road class panel to a route criterion: the start state is read from the criterion, and
 * each edit is written to one property inside its own transaction.
 */
#include "gui/panels/RouteCriterionRoadClassWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"

#include "presentation/RouteCriterion.h"

#include <any>

namespace hl::gui {

namespace {

// Copies between container types; the set drops duplicates and sorts.
RoadClassWidget::RoadClasses ToSet(const presentation::RouteCriterion::RoadClasses& roadClasses)
{
    return {roadClasses.begin(), roadClasses.end()};
}

} // namespace

RouteCriterionRoadClassWidget::RouteCriterionRoadClassWidget(presentation::RouteCriterion& criterion, QWidget* parent)
    : RoadClassWidget(ToSet(criterion.roadClasses()), criterion.roadClassAllow(),
          tr("Accept routes using these road classes:"), tr("Don't accept routes using these road classes:"), parent)
    , m_criterion(criterion)
{
}

void RouteCriterionRoadClassWidget::OnFlagChanged(bool flag)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // std::any keeps the exact type, so the flag goes in as a bool.
    m_criterion.GetProperty("roadClassAllow")->SetValue(std::any(flag));
    transaction->Commit(tr("Edit road classes"));
}

void RouteCriterionRoadClassWidget::OnRoadClassesChanged(const RoadClasses& roadClasses)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // The set is turned back into the criterion's own container type first, since a std::any
    // holding a std::set would be another type.
    m_criterion.GetProperty("roadClasses")->SetValue(
        std::any(presentation::RouteCriterion::RoadClasses(roadClasses.begin(), roadClasses.end())));
    transaction->Commit(tr("Change route criterion road classes"));
}

} // namespace hl::gui
