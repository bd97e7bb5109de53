#pragma once

// The instruments that measured a document's raw data: GNSS receivers,
// optical instruments (total stations and digital levels) and controllers.
// The document keeps them under an integer key; sessions and records only
// point at them.

#include "ieObjects/IEInterfaces.h"

#include "jovtext/JovString.h"

#include <cstdint>
#include <memory>

namespace jov::ie {

class DexRawDataEquipment : public IDexIdInterface {
public:
    static constexpr int KindGnss = 0;
    static constexpr int KindOptical = 1;
    static constexpr int KindLevel = 2; // optical with the level flag
    static constexpr int KindController = 100;

    ~DexRawDataEquipment() override;

    // A new record of the same kind with the same fields but no id; null
    // for a kind that has no record.
    virtual std::unique_ptr<DexRawDataEquipment> Clone() const;
    virtual int GetKind() const = 0;

    // The six texts and the integrated flag; the id stays.
    void CopyFrom(const DexRawDataEquipment& other);

    void SetModelName(const jov_text::CJovStringW& text) { m_modelName = text; }
    const jov_text::CJovStringW& GetModelName() const { return m_modelName; }
    void SetDeviceId(const jov_text::CJovStringW& text) { m_deviceId = text; }
    const jov_text::CJovStringW& GetDeviceId() const { return m_deviceId; }
    void SetSerialNumber(const jov_text::CJovStringW& text) { m_serialNumber = text; }
    const jov_text::CJovStringW& GetSerialNumber() const { return m_serialNumber; }
    void SetFirmwareVersion(const jov_text::CJovStringW& text) { m_firmwareVersion = text; }
    const jov_text::CJovStringW& GetFirmwareVersion() const { return m_firmwareVersion; }
    void SetHardwareRevision(const jov_text::CJovStringW& text) { m_hardwareRevision = text; }
    const jov_text::CJovStringW& GetHardwareRevision() const { return m_hardwareRevision; }
    void SetManufacturer(const jov_text::CJovStringW& text) { m_manufacturer = text; }
    const jov_text::CJovStringW& GetManufacturer() const { return m_manufacturer; }
    void SetIntegrated(bool integrated) { m_integrated = integrated; }
    bool IsIntegrated() const { return m_integrated; }

protected:
    DexRawDataEquipment() = default;
    DexRawDataEquipment(const DexRawDataEquipment&) = default;
    DexRawDataEquipment& operator=(const DexRawDataEquipment&) = default;

private:
    jov_text::CJovStringW m_modelName;
    jov_text::CJovStringW m_deviceId;
    jov_text::CJovStringW m_serialNumber;
    jov_text::CJovStringW m_firmwareVersion;
    jov_text::CJovStringW m_hardwareRevision;
    jov_text::CJovStringW m_manufacturer;
    bool m_integrated = false;
};

class DexGnssRawDataEquipment : public DexRawDataEquipment {
public:
    DexGnssRawDataEquipment() = default;
    ~DexGnssRawDataEquipment() override;
    int GetKind() const override { return KindGnss; }
};

class DexOpticalRawDataEquipment : public DexRawDataEquipment {
public:
    static constexpr int ValueCount = 4;

    explicit DexOpticalRawDataEquipment(bool level = false) : m_level(level) {}
    ~DexOpticalRawDataEquipment() override;

    std::unique_ptr<DexRawDataEquipment> Clone() const override;
    int GetKind() const override { return m_level ? KindLevel : KindOptical; }

    void SetLevel(bool level) { m_level = level; }
    bool IsLevel() const { return m_level; }
    // Four further values; an index outside 0..3 reads 0 and is not stored.
    std::int64_t GetValue(int index) const;
    void SetValue(int index, std::int64_t value);

private:
    bool m_level;
    std::int64_t m_values[ValueCount] = {0, 0, 0, 0};
};

class DexControllerRawDataEquipment : public DexRawDataEquipment {
public:
    DexControllerRawDataEquipment() = default;
    ~DexControllerRawDataEquipment() override;
    int GetKind() const override { return KindController; }
};

// An empty record of the kind (0 GNSS, 1 optical, 2 level, 100 controller);
// null for any other kind.
std::unique_ptr<DexRawDataEquipment> CreateRawDataEquipment(int kind);

} // namespace jov::ie
