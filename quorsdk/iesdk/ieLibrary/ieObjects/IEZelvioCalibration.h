#pragma once

// Laser-augmented GNSS: the laser transmitter units (serial number,
// firmware, calibration table, model), their set-ups on the site, and the
// calibrations that use up to four set-ups. The document and the records
// that point at them share all three.

#include "ieObjects/IEInterfaces.h"

#include "jovsys/jov_time.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

namespace jov::ie {

class DexDesignPoint;

class DexTransmitterData : public IDexIdInterface, public boost::enable_shared_from_this<DexTransmitterData> {
public:
    static constexpr int CalibrationRows = 4;
    static constexpr int CalibrationColumns = 10;
    // Models: 0 "TXA4", 1 "TXB7", 2 "TXC7", 3 "TXD80".

    DexTransmitterData() = default;
    DexTransmitterData(const DexTransmitterData&) = delete;
    DexTransmitterData& operator=(const DexTransmitterData&) = delete;
    ~DexTransmitterData() override;

    bool IsValid() const { return m_valid; }
    void SetValid(bool valid) { m_valid = valid; }
    // A unit is identified by its serial number: an empty one invalidates it.
    void SetSerialNumber(const jov_text::CJovStringW& serial);
    const jov_text::CJovStringW& GetSerialNumber() const { return m_serialNumber; }
    void SetFirmware(const jov_text::CJovStringW& firmware) { m_firmware = firmware; }
    const jov_text::CJovStringW& GetFirmware() const { return m_firmware; }
    void SetTransmitterModel(std::int32_t model) { m_model = model; }
    std::int32_t GetTransmitterModel() const { return m_model; }
    void SetModelRawValue(std::int32_t value) { m_modelRawValue = value; }
    std::int32_t GetModelRawValue() const { return m_modelRawValue; }
    void SetCalibrationTime(const CTime& time) { m_calibrationTime = time; }
    const CTime& GetCalibrationTime() const { return m_calibrationTime; }

    // Rows 0..3, columns 0..9; other pairs read 0 and store nothing.
    std::int16_t GetCalibrationValue(int row, int column) const;
    void SetCalibrationValue(int row, int column, std::int16_t value);

    // The table as its exchange text: 40 integers row by row, one blank
    // between them.
    jov_text::CJovStringW FormatCalibrationData() const;
    // Reads the exchange text: 39 or 40 integers of 16 bits (39 leave the
    // last value as it is), blanks between them. Anything else leaves the
    // table as it was and answers false with the error text.
    bool ParseCalibrationData(const jov_text::CJovStringW& text, jov_text::CJovStringW* error = nullptr);

private:
    std::int16_t m_calibration[CalibrationRows][CalibrationColumns] = {};
    jov_text::CJovStringW m_serialNumber;
    jov_text::CJovStringW m_firmware;
    CTime m_calibrationTime;
    std::int32_t m_model = 0;
    std::int32_t m_modelRawValue = 0;
    bool m_valid = false;
};

// The error text of a calibration table that cannot be read.
extern const char16_t* const kBadTransmitterData;

// One set-up of a transmitter unit on the site.
class DexTransmitterInfo : public IDexIdInterface, public boost::enable_shared_from_this<DexTransmitterInfo> {
public:
    // Fixed rods: 0 "NONE", 1 "20M", 2 "18M", 3 "15M".
    explicit DexTransmitterInfo(const boost::shared_ptr<DexTransmitterData>& data) : m_data(data) {}
    DexTransmitterInfo(const DexTransmitterInfo&) = delete;
    DexTransmitterInfo& operator=(const DexTransmitterInfo&) = delete;
    ~DexTransmitterInfo() override;

    const boost::shared_ptr<DexTransmitterData>& GetData() const { return m_data; }
    void SetData(const boost::shared_ptr<DexTransmitterData>& data) { m_data = data; }
    bool IsValid() const { return m_valid; }
    void SetValid(bool valid) { m_valid = valid; }

    // Degrees and metres. The set-up is valid exactly when latitude and
    // longitude are not zero and the height is a number.
    void SetLLH(double latitude, double longitude, double height);
    void GetLLH(double& latitude, double& longitude, double& height) const;

    void SetTransmitterPoint(DexDesignPoint* point) { m_transmitterPoint = point; }
    DexDesignPoint* GetTransmitterPoint() const { return m_transmitterPoint; }
    void SetKnownPoint(DexDesignPoint* point) { m_knownPoint = point; }
    DexDesignPoint* GetKnownPoint() const { return m_knownPoint; }
    void SetAntennaHeight(double height) { m_antennaHeight = height; }
    double GetAntennaHeight() const { return m_antennaHeight; }
    void SetAntennaHeightOffset(double offset) { m_antennaHeightOffset = offset; }
    double GetAntennaHeightOffset() const { return m_antennaHeightOffset; }
    void SetMeasuredVertical(bool measured) { m_measuredVertical = measured; }
    bool IsMeasuredVertical() const { return m_measuredVertical; }
    void SetFixedRodType(std::int32_t type) { m_fixedRodType = type; }
    std::int32_t GetFixedRodType() const { return m_fixedRodType; }
    void SetResected(bool resected) { m_resected = resected; }
    bool IsResected() const { return m_resected; }
    void SetNumResectedMeasurements(std::int32_t count) { m_numResectedMeasurements = count; }
    std::int32_t GetNumResectedMeasurements() const { return m_numResectedMeasurements; }
    void SetResectionError(double error) { m_resectionError = error; }
    double GetResectionError() const { return m_resectionError; }
    void SetChannel(std::int32_t channel) { m_channel = channel; }
    std::int32_t GetChannel() const { return m_channel; }
    void SetApplyAntennaHeightOffset(bool apply) { m_applyAntennaHeightOffset = apply; }
    bool GetApplyAntennaHeightOffset() const { return m_applyAntennaHeightOffset; }
    void SetKnownElevation(double elevation) { m_knownElevation = elevation; }
    double GetKnownElevation() const { return m_knownElevation; }

private:
    boost::shared_ptr<DexTransmitterData> m_data;
    DexDesignPoint* m_transmitterPoint = nullptr;
    DexDesignPoint* m_knownPoint = nullptr;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_height = 0.0;
    double m_antennaHeight = 0.0;
    double m_antennaHeightOffset = 0.0;
    double m_resectionError = 0.0;
    double m_knownElevation = 0.0;
    std::int32_t m_fixedRodType = 0;
    std::int32_t m_numResectedMeasurements = 0;
    std::int32_t m_channel = 0;
    bool m_valid = false;
    bool m_measuredVertical = false;
    bool m_resected = false;
    bool m_applyAntennaHeightOffset = false;
};

class DexZelvioCalibration : public IDexIdInterface, public IDexNameInterface {
public:
    static constexpr int MaxTransmitterInfos = 4;

    explicit DexZelvioCalibration(bool isDefault) : m_default(isDefault) {}
    DexZelvioCalibration(const DexZelvioCalibration&) = delete;
    DexZelvioCalibration& operator=(const DexZelvioCalibration&) = delete;
    ~DexZelvioCalibration() override;

    void SetDefault(bool isDefault) { m_default = isDefault; }
    bool IsDefault() const { return m_default; }
    // A fifth set-up and any after it are dropped.
    void AddTransmitterInfo(const boost::shared_ptr<DexTransmitterInfo>& info);
    int GetTransmitterInfoCount() const { return int(m_infos.size()); }
    // Empty out of range.
    boost::shared_ptr<DexTransmitterInfo> GetTransmitterInfo(int index) const;

private:
    std::vector<boost::shared_ptr<DexTransmitterInfo>> m_infos;
    bool m_default;
};

} // namespace jov::ie
