/*
 * Plain value holder for one set of observation conditions. Texts, prism constants and the switch
 * can be read at once and give their defaults until set, while the four atmospheric values go
 * through a shared bit mask that records which of them were supplied.
 */
#pragma once

// The observation conditions of a dataset: instrument, prisms, the earth
// curvature and refraction switch and the atmosphere. The atmospheric
// values are optional: each getter answers false until its setter ran.

#include "ieObjects/IEInterfaces.h"

#include "jovtext/JovString.h"

namespace jov::ie {

class DexObservationInfo : public IDexIdInterface {
public:
    DexObservationInfo() = default;
    DexObservationInfo(const DexObservationInfo&) = default;
    // The mask is copied along with the values, so a value absent in the source becomes absent
    // here too, even if it was set before.
    DexObservationInfo& operator=(const DexObservationInfo&) = default;
    ~DexObservationInfo() override;

    void SetInstrumentId(const jov_text::CJovStringW& text) { m_instrumentId = text; }
    const jov_text::CJovStringW& GetInstrumentId() const { return m_instrumentId; }
    void SetPrismName(const jov_text::CJovStringW& text) { m_prismName = text; }
    const jov_text::CJovStringW& GetPrismName() const { return m_prismName; }
    void SetSurveyConfig(const jov_text::CJovStringW& text) { m_surveyConfig = text; }
    const jov_text::CJovStringW& GetSurveyConfig() const { return m_surveyConfig; }
    void SetPrismConstant(double value) { m_prismConstant = value; }
    double GetPrismConstant() const { return m_prismConstant; }
    void SetBacksightPrismName(const jov_text::CJovStringW& text) { m_backsightPrismName = text; }
    const jov_text::CJovStringW& GetBacksightPrismName() const { return m_backsightPrismName; }
    void SetBacksightPrismConstant(double value) { m_backsightPrismConstant = value; }
    double GetBacksightPrismConstant() const { return m_backsightPrismConstant; }
    void SetAdjustECRef(bool adjust) { m_adjustECRef = adjust; }
    bool GetAdjustECRef() const { return m_adjustECRef; }

    // Temperature and pressure carry their unit codes (1 Celsius, 1 millibar).
    void SetTemperature(double value, int unit);
    void SetPressure(double value, int unit);
    void SetHumidity(double value);
    void SetPpm(double value);
    // Test the result before using the outputs: an absent value is told by false alone, not by a
    // special number.
    bool GetTemperature(double& value, int& unit) const;
    bool GetPressure(double& value, int& unit) const;
    bool GetHumidity(double& value) const;
    bool GetPpm(double& value) const;

private:
    // One bit for each optional value. After SetTemperature and SetHumidity the mask is 2 + 16 =
    // 18, so the temperature test 18 & 2 succeeds and the pressure test 18 & 4 gives 0.
    static constexpr unsigned HasTemperature = 1u << 1;
    static constexpr unsigned HasPressure = 1u << 2;
    static constexpr unsigned HasPpm = 1u << 3;
    static constexpr unsigned HasHumidity = 1u << 4;

    jov_text::CJovStringW m_instrumentId;
    jov_text::CJovStringW m_prismName;
    jov_text::CJovStringW m_surveyConfig;
    double m_prismConstant = 0.0;
    jov_text::CJovStringW m_backsightPrismName;
    double m_backsightPrismConstant = 0.0;
    bool m_adjustECRef = false;
    // Zero means that no atmospheric value is set; a new optional value needs a bit of its own.
    unsigned m_present = 0;
    // The starting units and zeros below never reach a caller, because the getters refuse until a
    // setter has replaced them.
    int m_temperatureUnit = 1;
    int m_pressureUnit = 1;
    double m_temperature = 0.0;
    double m_pressure = 0.0;
    double m_humidity = 0.0;
    double m_ppm = 0.0;
};

} // namespace jov::ie
