/*
 * Copies a note's time, text and id, then points it at either the same session or the cloner's
 * copy of it.
 */
#include "ieObjects/IERawNote.h"

#include "ieObjects/IEDataCloner.h"

namespace jov::ie {

DexRawNote::~DexRawNote() = default;

void DexRawNote::CopyFrom(const DexRawNote& other, DexDataCloner* cloner)
{
    SetTime(other.GetTime());
    SetName(other.GetName());
    SetId(other.GetId());
    if (!cloner)
        m_session = other.m_session;
    else if (other.m_session)
        m_session = cloner->CloneObsSession(other.m_session);
}

} // namespace jov::ie
