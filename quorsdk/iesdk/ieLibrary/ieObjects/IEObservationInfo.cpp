/*
 * Stores each atmospheric value together with a bit in m_present, and the getters test that bit
 * before they write anything. A value of 0 therefore counts as set, and nothing here clears a
 * single value again.
 */
#include "ieObjects/IEObservationInfo.h"

namespace jov::ie {

DexObservationInfo::~DexObservationInfo() = default;

void DexObservationInfo::SetTemperature(double value, int unit)
{
    // Value and unit are stored as given, without conversion or range check.
    m_temperature = value;
    m_temperatureUnit = unit;
    m_present |= HasTemperature;
}

void DexObservationInfo::SetPressure(double value, int unit)
{
    m_pressure = value;
    m_pressureUnit = unit;
    m_present |= HasPressure;
}

void DexObservationInfo::SetHumidity(double value)
{
    m_humidity = value;
    m_present |= HasHumidity;
}

void DexObservationInfo::SetPpm(double value)
{
    m_ppm = value;
    m_present |= HasPpm;
}

bool DexObservationInfo::GetTemperature(double& value, int& unit) const
{
    // On false both outputs keep what the caller put in them, so defaults can be loaded
    // beforehand.
    if (!(m_present & HasTemperature))
        return false;
    value = m_temperature;
    unit = m_temperatureUnit;
    return true;
}

bool DexObservationInfo::GetPressure(double& value, int& unit) const
{
    if (!(m_present & HasPressure))
        return false;
    value = m_pressure;
    unit = m_pressureUnit;
    return true;
}

bool DexObservationInfo::GetHumidity(double& value) const
{
    if (!(m_present & HasHumidity))
        return false;
    value = m_humidity;
    return true;
}

bool DexObservationInfo::GetPpm(double& value) const
{
    if (!(m_present & HasPpm))
        return false;
    value = m_ppm;
    return true;
}

} // namespace jov::ie
