/*
 * Resolves which mass curve a view shows: the stored choice, or else the first one found among the
 * children of the parent. The copy constructor and RestoreSubjects both go through GetMassCurve,
 * so they work with the curve shown, not just the one stored.
 */
#include "presentation/MassCurveViewSettings.h"

#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& MassCurveViewSettings::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("51d43023-c446-4f02-9d5c-737eb13f4eda");
    return id;
}

MassCurveViewSettings::MassCurveViewSettings(domain::Object* parent)
    : ViewSettings(parent)
{
}

MassCurveViewSettings::MassCurveViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : ViewSettings(manager, objectId)
{
}

MassCurveViewSettings::MassCurveViewSettings(const MassCurveViewSettings& other)
    : ViewSettings(other)
{
    // A fallback in the other becomes an explicit choice in the copy, which then no longer depends
    // on the order of the root's children.
    m_massCurve.SetValueDirect(other.GetMassCurve());
}

bool MassCurveViewSettings::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || ViewSettings::IsKindOf(classId);
}

domain::Object* MassCurveViewSettings::Clone() const
{
    return serialization::Create<MassCurveViewSettings>(*this);
}

MassCurve* MassCurveViewSettings::GetMassCurve() const
{
    if (MassCurve* chosen = m_massCurve.GetValueRef()) {
        return chosen;
    }
    // Settings without a parent have no siblings to search and end up with null.
    if (const domain::Object* root = parent()) {
        for (domain::Object* child : root->children()) {
            if (child->IsKindOf(MassCurve::ClassId())) {
                return static_cast<MassCurve*>(child);
            }
        }
    }
    return nullptr;
}

void MassCurveViewSettings::RestoreSubjects()
{
    ViewSettings::RestoreSubjects();
    if (MassCurve* shown = GetMassCurve()) {
        // Nothing stored: the value stays none and the view falls back.
        shown->GetDestroyedSignal().Connect(*this, [this] { m_massCurve.SetValueImpl(nullptr); });
    }
}

} // namespace hl::presentation
