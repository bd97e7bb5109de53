#include "ieObjects/IEPhotoNotes.h"

namespace jov::ie {

DexPhotoNote::~DexPhotoNote() = default;

double DexPhotoNote::GetValue(int index) const
{
    return (index >= 0 && index < ValueCount) ? m_values[index] : 0.0;
}

void DexPhotoNote::SetValue(int index, double value)
{
    if (index >= 0 && index < ValueCount)
        m_values[index] = value;
}

DexPhotoNotes::~DexPhotoNotes() = default;

bool DexPhotoNotes::AddPhotoNote(std::unique_ptr<DexPhotoNote> note)
{
    if (!note)
        return false;
    m_notes.push_back(std::move(note));
    return true;
}

DexPhotoNote* DexPhotoNotes::GetPhotoNote(int index) const
{
    if (index < 0 || index >= GetPhotoNoteCount())
        return nullptr;
    return m_notes[std::size_t(index)].get();
}

std::unique_ptr<DexPhotoNotes> DexPhotoNotes::Clone() const
{
    auto copy = std::make_unique<DexPhotoNotes>();
    copy->m_notes.reserve(m_notes.size());
    for (const auto& note : m_notes)
        copy->m_notes.push_back(std::make_unique<DexPhotoNote>(*note));
    return copy;
}

} // namespace jov::ie
