#include "ieObjects/IEBlockInsert.h"

#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEDataCloner.h"

namespace jov::ie {

DexBlockInsert::~DexBlockInsert() = default;

void DexBlockInsert::Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ,
                               double rotation)
{
    DexSingleStationObject::Transform(shift, scaleX, scaleY, scaleZ, rotation);
    m_rotation += rotation;
    m_scaleX *= scaleX;
    m_scaleY *= scaleY;
}

void DexBlockInsert::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexObject::CopyFrom(source, cloner);
    const auto* insert = dynamic_cast<const DexBlockInsert*>(&source);
    if (!insert)
        return;
    SetName(insert->GetName());
    m_textAttribute = insert->m_textAttribute;
    SetStation(insert->GetStation());
    m_scaleX = insert->m_scaleX;
    m_scaleY = insert->m_scaleY;
    m_rotation = insert->m_rotation;
    if (!insert->m_definition) {
        m_definition.reset();
    } else if (!cloner) {
        m_definition = insert->m_definition;
    } else {
        DexBlockDefinition* copy = cloner->CloneBlockDefinition(insert->m_definition.get());
        // A definition not held by a shared owner throws bad_weak_ptr here.
        m_definition = copy ? copy->shared_from_this() : boost::shared_ptr<DexBlockDefinition>();
    }
}

double DexBlockInsert::GetScale(int index) const
{
    return index == 0 ? m_scaleX : index == 1 ? m_scaleY : 0.0;
}

void DexBlockInsert::SetScale(int index, double value)
{
    if (index == 0)
        m_scaleX = value;
    else if (index == 1)
        m_scaleY = value;
}

} // namespace jov::ie
