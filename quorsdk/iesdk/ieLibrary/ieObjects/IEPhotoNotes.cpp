#include "ieObjects/IEPhotoNotes.h"

#include "ieObjects/IEIndexedValues.h"

namespace jov::ie {

DexPhotoNote::~DexPhotoNote() = default;

double DexPhotoNote::GetValue(int index) const
{
    return GetInGroup(m_values, index);
}

void DexPhotoNote::SetValue(int index, double value)
{
    SetInGroup(m_values, index, value);
}

DexPhotoNotes::~DexPhotoNotes() = default;

std::unique_ptr<DexPhotoNotes> DexPhotoNotes::Clone() const
{
    auto copy = std::make_unique<DexPhotoNotes>();
    copy->m_notes.Reserve(std::size_t(m_notes.GetCount()));
    for (int i = 0; i < m_notes.GetCount(); ++i)
        copy->m_notes.Add(std::make_unique<DexPhotoNote>(*m_notes.Get(i)));
    return copy;
}

} // namespace jov::ie
