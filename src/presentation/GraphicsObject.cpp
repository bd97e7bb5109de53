/*
 * Ties a drawing's lifetime to the drawing order of its parent view settings. Construction and
 * copying enter the drawing in that order, validation of a restored state adds it if it is not
 * listed, and destruction takes it out. The shared invariant, asserted by CheckObject, is that the
 * parent is a ViewSettings and lists this drawing.
 */
#include "presentation/GraphicsObject.h"

#include "presentation/ViewSettings.h"
#include "serialization/Memento.h"
#include "serialization/StateManager.h"
#include "serialization/StringConversion.h"
#include "serialization/TransactionManager.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

namespace hl::presentation {

const boost::uuids::uuid& GraphicsObject::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("0703bbc9-3d73-4ab3-87eb-68641bd05702");
    return id;
}

GraphicsObject::GraphicsObject(ViewSettings& parent)
    : domain::Object(&parent)
{
    // The restoring constructor has no such call; ManageState does the listing there.
    parent.AddGraphicsObject(*this);
}

GraphicsObject::GraphicsObject(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : domain::Object(manager, objectId)
{
}

GraphicsObject::GraphicsObject(const GraphicsObject& other)
    : domain::Object(other)
{
    m_color.SetValueDirect(other.color());
    m_strokeColor.SetValueDirect(other.strokeColor());
    m_link.SetValueDirect(other.link());
    m_opacity.SetValueDirect(other.opacity());
    m_visible.SetValueDirect(other.visible());
    m_locked.SetValueDirect(other.locked());
    m_strokeWidth.SetValueDirect(other.strokeWidth());
    if (ViewSettings* settings = GetViewSettings()) {
        // The copy has to be listed before it can be moved. With A, B, C in the order, a copy of A
        // enters at index 3 and moves to 1, giving A, copy, B, C. A source that is not in this
        // list leaves the copy last.
        settings->AddGraphicsObject(*this);
        const int copyIndex = settings->GetGraphicsObjectIndex(this);
        const int sourceIndex = settings->GetGraphicsObjectIndex(&other);
        if (sourceIndex >= 0) {
            settings->MoveGraphicsObject(copyIndex, sourceIndex + 1);
        }
    }
}

GraphicsObject::~GraphicsObject()
{
    // A destructor cannot let a failure out: the entry leaves the order
    // recorded when a change can be recorded, silently otherwise (a document
    // being closed), and only when it is listed at all.
    ViewSettings* settings = GetViewSettings();
    if (settings == nullptr || !settings->IsGraphicsObjectChild(*this)) {
        return;
    }
    try {
        // Both cases rule out a recorded change, so the entry is only forgotten.
        if (settings->IsDestroying() || GetStateManager().GetTransactionManager().IsTransactionMissing()) {
            settings->ForgetGraphicsObject(*this);
        } else {
            settings->RemoveGraphicsObject(*this);
        }
    } catch (const std::exception& error) {
        HL_LOG(error) << "Removing " << *this << " from the drawing order failed: " << error.what();
        // The entry must go even after a failed removal, or the order would keep a pointer to a
        // destroyed drawing.
        settings->ForgetGraphicsObject(*this);
    }
}

ViewSettings* GraphicsObject::GetViewSettings() const
{
    // While the parent itself is being torn down it is no view settings any
    // more, and its list goes with it.
    return dynamic_cast<ViewSettings*>(parent());
}

bool GraphicsObject::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || domain::Object::IsKindOf(classId);
}

domain::Object* GraphicsObject::Clone() const
{
    return serialization::Create<GraphicsObject>(*this);
}

void GraphicsObject::CheckObject() const
{
    domain::Object::CheckObject();
    HL_ASSERT(parent());
    HL_ASSERT(dynamic_cast<ViewSettings*>(parent()));
    HL_ASSERT(dynamic_cast<ViewSettings*>(parent())->IsGraphicsObjectChild(*this));
}

void GraphicsObject::ManageState(serialization::Memento& memento)
{
    domain::Object::ManageState(memento);
    // Other operations stop here. The membership test below keeps a drawing that the order already
    // lists from being entered twice.
    if (memento.GetOperation() != serialization::Memento::VALIDATE) {
        return;
    }
    if (ViewSettings* settings = GetViewSettings(); settings != nullptr && !settings->IsGraphicsObjectChild(*this)) {
        settings->AddGraphicsObject(*this);
    }
}

void GraphicsObject::RestoreSubjects()
{
    domain::Object::RestoreSubjects();
    if (domain::Object* linked = link()) {
        // A destroyed target resets the link to null through the same setter as SetLink, so no
        // dangling pointer remains.
        linked->GetDestroyedSignal().Connect(*this, [this] { m_link.SetValueImpl(nullptr); });
    }
}

} // namespace hl::presentation
