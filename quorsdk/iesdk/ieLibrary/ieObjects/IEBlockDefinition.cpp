#include "ieObjects/IEBlockDefinition.h"

#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEObjects.h"

namespace jov::ie {

bool NamesMatch(const jov_text::CJovStringW& left, const jov_text::CJovStringW& right, bool ignoreCase)
{
    if (left.GetLength() != right.GetLength())
        return false;
    return ignoreCase ? left.CompareNoCase(right) == 0 : left == right;
}

DexBlockDefinition::~DexBlockDefinition() = default;

bool DexBlockDefinition::AddObject(boost::shared_ptr<DexObject> object)
{
    if (!object)
        return false;
    m_objects.push_back(std::move(object));
    return true;
}

boost::shared_ptr<DexObject> DexBlockDefinition::GetObject(unsigned index) const
{
    return index < m_objects.size() ? m_objects[index] : boost::shared_ptr<DexObject>();
}

void DexBlockDefinition::SetRefPoint(const DexPosition3D& point)
{
    if (&point == &m_refPoint)
        return;
    m_refPoint.X = point.X;
    m_refPoint.Y = point.Y;
    m_refPoint.Z = point.Z;
}

void DexBlockDefinition::CopyFrom(const DexBlockDefinition& other, DexDataCloner* cloner)
{
    SetName(other.GetName());
    SetId(other.GetId());
    SetRefPoint(other.m_refPoint);
    // Counted first: copying from oneself must not walk the appended objects.
    const std::size_t count = other.m_objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (cloner)
            cloner->CloneBlockObject(other.m_objects[i].get(), this);
        else
            m_objects.push_back(other.m_objects[i]);
    }
}

void DexBlockDefinition::SetName(const jov_text::CJovStringW& name)
{
    IDexNameInterface::SetName(name);
    if (m_listed)
        CountListedNameChange();
}

DexBlockDefinitionsDictionary::~DexBlockDefinitionsDictionary() = default;

boost::shared_ptr<DexBlockDefinition>
DexBlockDefinitionsDictionary::FindBlockDefinition(const jov_text::CJovStringW& name, bool ignoreCase) const
{
    if (name.GetLength() == 0)
        return {};
    const std::ptrdiff_t found = (ignoreCase ? m_foldedNames : m_exactNames).Find(m_definitions, name);
    return found < 0 ? boost::shared_ptr<DexBlockDefinition>() : m_definitions[std::size_t(found)];
}

bool DexBlockDefinitionsDictionary::AddBlockDefinition(const boost::shared_ptr<DexBlockDefinition>& definition,
                                                       bool ignoreCase)
{
    if (!definition || definition->GetName().GetLength() == 0)
        return false;
    if (FindBlockDefinition(definition->GetName(), ignoreCase))
        return false;
    definition->MarkListed();
    m_definitions.push_back(definition);
    return true;
}

boost::shared_ptr<DexBlockDefinition> DexBlockDefinitionsDictionary::GetBlockDefinition(unsigned index) const
{
    return index < m_definitions.size() ? m_definitions[index] : boost::shared_ptr<DexBlockDefinition>();
}

} // namespace jov::ie
