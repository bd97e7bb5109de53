#pragma once

// A GNSS antenna used by a document's sessions. The document keeps them in a
// list and finds one by model and serial number; GNSS records point at them.

#include "ieObjects/IEInterfaces.h"

#include "jovtext/JovString.h"

#include <cstdint>
#include <memory>

namespace jov::ie {

class DexGpsAntennaSettings : public IDexIdInterface {
public:
    static constexpr int ExtraTextCount = 2;

    DexGpsAntennaSettings() = default;
    DexGpsAntennaSettings(const DexGpsAntennaSettings&) = default;
    DexGpsAntennaSettings& operator=(const DexGpsAntennaSettings&) = default;
    ~DexGpsAntennaSettings() override;

    // A new record with the five texts; id, flag and value start afresh.
    std::unique_ptr<DexGpsAntennaSettings> Clone() const;

    void SetManufacturer(const jov_text::CJovStringW& text) { m_manufacturer = text; }
    const jov_text::CJovStringW& GetManufacturer() const { return m_manufacturer; }
    void SetModel(const jov_text::CJovStringW& text) { m_model = text; }
    const jov_text::CJovStringW& GetModel() const { return m_model; }
    void SetSerialNumber(const jov_text::CJovStringW& text) { m_serialNumber = text; }
    const jov_text::CJovStringW& GetSerialNumber() const { return m_serialNumber; }
    // Two further texts; an index outside 0..1 reads empty and is not stored.
    jov_text::CJovStringW GetExtraText(int index) const;
    void SetExtraText(int index, const jov_text::CJovStringW& text);
    void SetFlag(bool flag) { m_flag = flag; }
    bool GetFlag() const { return m_flag; }
    void SetValue(std::int64_t value) { m_value = value; }
    std::int64_t GetValue() const { return m_value; }

private:
    jov_text::CJovStringW m_manufacturer;
    jov_text::CJovStringW m_model;
    jov_text::CJovStringW m_serialNumber;
    jov_text::CJovStringW m_extraTexts[ExtraTextCount];
    bool m_flag = false;
    std::int64_t m_value = 0;
};

} // namespace jov::ie
