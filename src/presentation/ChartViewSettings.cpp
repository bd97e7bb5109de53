/*
 * Resolves which chart a view shows: the stored choice or, failing that, the first chart among the
 * parent's children. Copying and following both go through GetChart, so they act on the chart
 * shown, not just on a stored one.
 */
#include "presentation/ChartViewSettings.h"

#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& ChartViewSettings::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("962a601b-7ada-48c4-bd79-a4b76d38b0c4");
    return id;
}

ChartViewSettings::ChartViewSettings(domain::Object* parent)
    : ViewSettings(parent)
{
}

ChartViewSettings::ChartViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : ViewSettings(manager, objectId)
{
}

ChartViewSettings::ChartViewSettings(const ChartViewSettings& other)
    : ViewSettings(other)
{
    // A fallback turns into an explicit choice here: if the other stores none and shows the first
    // chart, the copy stores that chart.
    m_chart.SetValueDirect(other.GetChart());
    m_showLabels.SetValueDirect(other.showLabels());
}

bool ChartViewSettings::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || ViewSettings::IsKindOf(classId);
}

domain::Object* ChartViewSettings::Clone() const
{
    return serialization::Create<ChartViewSettings>(*this);
}

Chart* ChartViewSettings::GetChart() const
{
    // This reads the stored pointer, which is null when nothing was chosen.
    if (Chart* chosen = m_chart.GetValueRef()) {
        return chosen;
    }
    if (const domain::Object* root = parent()) {
        // The order of the children decides which chart comes first; without a parent or a chart
        // the result is null.
        for (domain::Object* child : root->children()) {
            if (child->IsKindOf(Chart::ClassId())) {
                return static_cast<Chart*>(child);
            }
        }
    }
    return nullptr;
}

void ChartViewSettings::RestoreSubjects()
{
    ViewSettings::RestoreSubjects();
    if (Chart* shown = GetChart()) {
        // Nothing stored: the value stays none and the view falls back.
        shown->GetDestroyedSignal().Connect(*this, [this] { m_chart.SetValueImpl(nullptr); });
    }
}

} // namespace hl::presentation
