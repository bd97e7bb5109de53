#pragma once

// GNSS raw data: base stations, measured positions (and, in IEGpsOffset,
// offset points), each at once a raw-data record and a design point that
// carries its name, id, codes, drawing and coordinates; and the value parts
// of a position: its covariance, dilution of precision, tilt and ephemeris.

#include "ieObjects/IEJobHistory.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IETSRawData.h"

#include "jovsys/jov_time.h"
#include "jovtext/JovString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace jov::ie {

class DexGpsAntennaSettings;
class DexRawDataEquipment;
class IDexObsSessionInterface;

// Upper triangle of the symmetric 3x3 covariance matrix.
class DexGpsCoordCovMatrix {
public:
    virtual ~DexGpsCoordCovMatrix();

    double XX = 0.0;
    double YY = 0.0;
    double ZZ = 0.0;
    double XY = 0.0;
    double XZ = 0.0;
    double YZ = 0.0;
};

class DexGpsDop {
public:
    virtual ~DexGpsDop();

    double HDop = 0.0;
    double VDop = 0.0;
    double TDop = 0.0;
};

// Angles in decimal degrees.
class DexGpsTilt {
public:
    virtual ~DexGpsTilt();

    double TiltX = 0.0;
    double TiltY = 0.0;
    double Heading = 0.0;
    double SigmaTiltX = 0.0;
    double SigmaTiltY = 0.0;
    double SigmaHeading = 0.0;
    double Magnitude = 0.0;
};

// Only copied along with its position.
struct DexEphemeris {
    std::int32_t Value = 0;
    jov_text::CJovStringW Text;
    CTime First;
    CTime Second;
};

// The time of an observation; the qualifier is carried and copied only.
struct DexGpsTimeRecord {
    CTime Time;
    std::uint16_t TimeQualifier = 0;
};

class IDexGpsRawDataInterface : public IDexRawDataInterface, public DexDesignPoint {
public:
    // GNSS record kinds.
    static constexpr int KindOffset = 0;
    static constexpr int KindBaseStation = 1;
    static constexpr int KindPosition = 2;

    ~IDexGpsRawDataInterface() override;

    // The record has one name: its design point's.
    void SetName(const jov_text::CJovStringW& name) override { DexDesignPoint::SetName(name); }
    const jov_text::CJovStringW& GetName() const override { return DexDesignPoint::GetName(); }
    int GetRawDataKind() const override { return KindGnss; }
    virtual int GetGpsRecordKind() const = 0;
    int GetObjectType() const override { return otGnssPoint; }

    // Also clears the qualifier.
    void SetTime(const CTime& time) override;
    CTime GetTime() const override { return m_timeRecord.Time; }
    virtual void SetTimeRecord(const DexGpsTimeRecord& record) { m_timeRecord = record; }
    virtual const DexGpsTimeRecord& GetTimeRecord() const { return m_timeRecord; }

    // The design point, the plane station, time, antenna height and depth.
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

    double GetAntennaHeight() const { return m_antennaHeight; }
    void SetAntennaHeight(double height) { m_antennaHeight = height; }
    double GetDepth() const { return m_depth; }
    void SetDepth(double depth) { m_depth = depth; }
    // Takes ownership; the station held before is destroyed.
    void SetPlaneStation(std::unique_ptr<DexStation> station) { m_planeStation = std::move(station); }
    DexStation* GetPlaneStation() const { return m_planeStation.get(); }

protected:
    IDexGpsRawDataInterface() = default;

private:
    DexGpsTimeRecord m_timeRecord;
    double m_antennaHeight = 0.0;
    double m_depth = 0.0;
    std::unique_ptr<DexStation> m_planeStation;
};

// A correction stream's mount point.
struct DexNtripMountpointInfo {
    jov_text::CJovStringW Address;
    std::int32_t Port = 0;
    jov_text::CJovStringW Name;
};

class DexGpsBaseStation : public IDexGpsRawDataInterface {
public:
    DexGpsBaseStation() = default;
    ~DexGpsBaseStation() override;

    int GetGpsRecordKind() const override { return KindBaseStation; }
    // The common part, the station ids, the coordinates when the source has
    // them, and the references (mapped with a cloner; the source's linked
    // records are then appended). The mount point is not copied.
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

    // Takes ownership; the coordinates held before are destroyed.
    void SetCoordinates(std::unique_ptr<DexPosition3D> coordinates) { m_coordinates = std::move(coordinates); }
    DexPosition3D* GetCoordinates() const { return m_coordinates.get(); }
    void SetStationIds(std::int32_t virtualId, std::int32_t physicalId);
    std::int32_t GetVirtualStationId() const { return m_virtualStationId; }
    std::int32_t GetPhysicalStationId() const { return m_physicalStationId; }
    void SetNtripMountpointInfo(const jov_text::CJovStringW& address, std::int32_t port,
                                const jov_text::CJovStringW& name);
    const DexNtripMountpointInfo* GetNtripMountpointInfo() const { return m_mountpoint.get(); }

    void SetAntennaSettings(DexGpsAntennaSettings* settings) { m_antennaSettings = settings; }
    DexGpsAntennaSettings* GetAntennaSettings() const { return m_antennaSettings; }
    void SetSession(IDexObsSessionInterface* session) { m_session = session; }
    IDexObsSessionInterface* GetSession() const { return m_session; }
    void SetEquipment(DexRawDataEquipment* equipment) { m_equipment = equipment; }
    DexRawDataEquipment* GetEquipment() const { return m_equipment; }

    void AddLinkedRawData(IDexRawDataInterface* record) { m_linkedRawData.push_back(record); }
    int GetLinkedRawDataCount() const { return int(m_linkedRawData.size()); }
    // Null out of range.
    IDexRawDataInterface* GetLinkedRawData(int index) const;

private:
    std::unique_ptr<DexPosition3D> m_coordinates;
    std::unique_ptr<DexNtripMountpointInfo> m_mountpoint;
    std::vector<IDexRawDataInterface*> m_linkedRawData;
    DexGpsAntennaSettings* m_antennaSettings = nullptr;
    IDexObsSessionInterface* m_session = nullptr;
    DexRawDataEquipment* m_equipment = nullptr;
    std::int32_t m_virtualStationId = 0;
    std::int32_t m_physicalStationId = 0;
};

class DexGpsPosition : public IDexGpsRawDataInterface, public IDexEquipment, public DexJobHistoryInterface {
public:
    // Solution types; bit 6 marks the high-precision and bit 7 the
    // laser-augmented variants.
    static constexpr int SolutionNone = 0;
    static constexpr int SolutionStandalone = 1;
    static constexpr int SolutionCodeDiff = 2;
    static constexpr int SolutionPhaseDiffFloat = 3;
    static constexpr int SolutionPhaseDiffFixed = 4;
    // No count given.
    static constexpr std::int32_t Unrecognised = -1;

    DexGpsPosition();
    ~DexGpsPosition() override;

    int GetGpsRecordKind() const override { return KindPosition; }
    // 1 GNSS, or 0 for a position reported as total-station data.
    int GetRawDataKind() const override { return m_typeRawData; }
    // One time for the record and its job history.
    void SetTime(const CTime& time) override { IDexGpsRawDataInterface::SetTime(time); }
    CTime GetTime() const override { return IDexGpsRawDataInterface::GetTime(); }
    // The common part, then the position's values; optional parts the
    // source lacks stay; references are mapped with a cloner. The job
    // history is not copied.
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

    void SetFirstEquipment(DexRawDataEquipment* equipment) override { m_firstEquipment = equipment; }
    DexRawDataEquipment* GetFirstEquipment() const override { return m_firstEquipment; }
    void SetSecondEquipment(DexRawDataEquipment* equipment) override { m_secondEquipment = equipment; }
    DexRawDataEquipment* GetSecondEquipment() const override { return m_secondEquipment; }

    void SetTypeRawData(std::int32_t type) { m_typeRawData = type; }
    std::int32_t GetTypeRawData() const { return m_typeRawData; }
    void SetCV(const DexGpsCoordCovMatrix& cv) { m_cv = cv; }
    const DexGpsCoordCovMatrix& GetCV() const { return m_cv; }
    void SetCVNeu(const DexGpsCoordCovMatrix& cv) { m_cvNeu = cv; }
    const DexGpsCoordCovMatrix& GetCVNeu() const { return m_cvNeu; }
    void SetDop(const DexGpsDop& dop) { m_dop = dop; }
    const DexGpsDop& GetDop() const { return m_dop; }
    // Also marks the position as tilted, for good.
    void SetTilt(const DexGpsTilt& tilt);
    const DexGpsTilt& GetTilt() const { return m_tilt; }
    bool HasTilt() const { return m_hasTilt; }

    // Each takes ownership and destroys the one held before.
    void SetXYZCoords(std::unique_ptr<DexPosition3D> position) { m_xyzCoords = std::move(position); }
    DexPosition3D* GetXYZCoords() const { return m_xyzCoords.get(); }
    void SetWACCoords(std::unique_ptr<DexPosition3D> position) { m_wacCoords = std::move(position); }
    DexPosition3D* GetWACCoords() const { return m_wacCoords.get(); }
    void SetDXYZCoords(std::unique_ptr<DexPosition3D> position) { m_dxyzCoords = std::move(position); }
    DexPosition3D* GetDXYZCoords() const { return m_dxyzCoords.get(); }
    void SetEphemeris(std::unique_ptr<DexEphemeris> ephemeris) { m_ephemeris = std::move(ephemeris); }
    DexEphemeris* GetEphemeris() const { return m_ephemeris.get(); }

    void SetTypeSolution(std::int32_t type) { m_typeSolution = type; }
    std::int32_t GetTypeSolution() const { return m_typeSolution; }
    // Satellite systems by index.
    static constexpr int GPS = 0;
    static constexpr int GLONASS = 1;
    static constexpr int Galileo = 2;
    static constexpr int BeiDou = 3;
    static constexpr int SBAS = 4;
    static constexpr int QZSS = 5;
    static constexpr int SystemCount = 6;
    // An index outside the systems is not stored and reads -1.
    void SetSatelliteCount(int system, std::int32_t count);
    std::int32_t GetSatelliteCount(int system) const;
    void SetObservationDuration(std::int32_t seconds) { m_observationDuration = seconds; }
    std::int32_t GetObservationDuration() const { return m_observationDuration; }
    void SetNumberOfEpochs(std::int32_t epochs) { m_numberOfEpochs = epochs; }
    std::int32_t GetNumberOfEpochs() const { return m_numberOfEpochs; }
    void SetRTKReset(bool reset) { m_rtkReset = reset; }
    bool IsRTKReset() const { return m_rtkReset; }
    void SetIsPPVector(bool ppVector) { m_isPPVector = ppVector; }
    bool IsPPVector() const { return m_isPPVector; }

    void SetBaseStation(IDexRawDataInterface* base) { m_baseStation = base; }
    IDexRawDataInterface* GetBaseStation() const { return m_baseStation; }
    void SetAntennaSettings(DexGpsAntennaSettings* settings) { m_antennaSettings = settings; }
    DexGpsAntennaSettings* GetAntennaSettings() const { return m_antennaSettings; }
    void SetSession(IDexObsSessionInterface* session) { m_session = session; }
    IDexObsSessionInterface* GetSession() const { return m_session; }

private:
    DexGpsCoordCovMatrix m_cv;
    DexGpsCoordCovMatrix m_cvNeu;
    DexGpsDop m_dop;
    DexGpsTilt m_tilt;
    std::unique_ptr<DexPosition3D> m_xyzCoords;
    std::unique_ptr<DexPosition3D> m_wacCoords;
    std::unique_ptr<DexPosition3D> m_dxyzCoords;
    std::unique_ptr<DexEphemeris> m_ephemeris;
    DexGpsAntennaSettings* m_antennaSettings = nullptr;
    IDexRawDataInterface* m_baseStation = nullptr;
    IDexObsSessionInterface* m_session = nullptr;
    DexRawDataEquipment* m_firstEquipment = nullptr;
    DexRawDataEquipment* m_secondEquipment = nullptr;
    std::int32_t m_typeRawData = KindGnss;
    std::int32_t m_typeSolution = SolutionNone;
    std::int32_t m_satellites[SystemCount] = {-1, -1, -1, -1, -1, -1};
    std::int32_t m_observationDuration = Unrecognised;
    std::int32_t m_numberOfEpochs = 0;
    bool m_rtkReset = false;
    bool m_isPPVector = false;
    bool m_hasTilt = false;
};

// A new, empty record of the model's class: by record kind, and for offset
// points by offset kind; null for an unknown kind.
std::unique_ptr<IDexGpsRawDataInterface> CreateEmptyGpsRawData(const IDexGpsRawDataInterface& model);

// The exchange text of a solution type; empty for a code without one.
jov_text::CJovStringW GetSolutionTypeText(std::int32_t type);

} // namespace jov::ie
