/*
 * Fills the total length on first request and keeps it, with the undefined value marking a length
 * still to be computed.
 */
#include "alignment/AlntBaseImpl.h"

bool CAlntBaseImpl::GetLength(double* out) const
{
    if (jov_math::IsUndefined(m_cachedLength)) {
        double length = 0.0;
        if (!ComputeLength(&length))
            return false;
        // Stored only after success, so a failed computation is tried again on the next call.
        m_cachedLength = length;
    }
    *out = m_cachedLength;
    return true;
}

void CAlntBaseImpl::CopyImplFrom(const CAlntBaseImpl& other)
{
    m_startStation = other.m_startStation;
    m_cachedLength = other.m_cachedLength;
    m_updateSuspended = false;
    m_userData = other.m_userData;
    m_parameter = other.m_parameter;
    m_optionalValue = other.m_optionalValue;
}
