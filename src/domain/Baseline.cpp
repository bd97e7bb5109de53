#include "domain/Baseline.h"

#include "serialization/StringConversion.h"

namespace hl::domain {

const boost::uuids::uuid& Baseline::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("0a0b4f0c-7f8b-41d0-8862-7f0936c5b7f0");
    return id;
}

Baseline::Baseline(Object* parent)
    : Object(parent)
{
}

Baseline::Baseline(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

bool Baseline::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* Baseline::Clone() const
{
    return serialization::Create<Baseline>(*this);
}

} // namespace hl::domain
