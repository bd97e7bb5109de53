#pragma once

// A station setup: one occupation of the total station, with the
// observations its orientation came from (reference line, reference
// direction, resections, each a list of shots) and the results of a
// resection. Every other total-station record may point at its setup and
// borrows the setup's weather, surveyor and session pattern.

#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEJobHistory.h"
#include "ieObjects/IEPhotoNotes.h"
#include "ieObjects/IETSRawData.h"

#include <memory>
#include <vector>

namespace jov::ie {

// A shot that the resection used.
class DexTSRawResShot : public IDexTSRawDataInterface {
public:
    // Observed components used: 0 hvsd, 1 h, 2 v, 3 sd, 4 hv, 5 hsd, 6 vsd, 7 none.
    static constexpr int UsedAll = 0;
    static constexpr int UsedNone = 7;
    // Coordinates used: 0 none, 1 horizontal, 2 vertical, 3 all.
    static constexpr int CoordinatesAll = 3;

    DexTSRawResShot() = default;
    ~DexTSRawResShot() override;

    int GetTSKind() const override { return KindResectionShot; }
    void SetCoordinates(const DexPosition3D& position) { SetCoordinatesXYZ(position); }
    // Null unless X, Y and Z are all set.
    const DexPosition3D* GetCoordinates() const { return GetValidCoordinates(); }
    void SetUsedData(int used) { m_usedData = used; }
    int GetUsedData() const { return m_usedData; }
    void SetUsedCoordinates(int used) { m_usedCoordinates = used; }
    int GetUsedCoordinates() const { return m_usedCoordinates; }
    // Takes the measurement and destroys the one held before.
    void SetHVSResiduals(std::unique_ptr<DexTSRawData> residuals) { m_hvsResiduals = std::move(residuals); }
    DexTSRawData* GetHVSResiduals() const { return m_hvsResiduals.get(); }

    void CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner) override;

private:
    std::unique_ptr<DexTSRawData> m_hvsResiduals;
    int m_usedData = UsedAll;
    int m_usedCoordinates = CoordinatesAll;
};

// The shots of a reference line or direction: 0 hvsd, 1 hv.
class DexTSRawRefShotBase : public IDexTSRawDataInterface {
public:
    ~DexTSRawRefShotBase() override;

    void SetCoordinates(const DexPosition3D& position) { SetCoordinatesXYZ(position); }
    const DexPosition3D* GetCoordinates() const { return GetValidCoordinates(); }
    void SetUsedData(int used) { m_usedData = used; }
    int GetUsedData() const { return m_usedData; }

    void CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner) override;

protected:
    DexTSRawRefShotBase() = default;

private:
    int m_usedData = 0;
};

class DexTSRawRefLineShot : public DexTSRawRefShotBase {
public:
    DexTSRawRefLineShot() = default;
    ~DexTSRawRefLineShot() override;

    int GetTSKind() const override { return KindRefLineShot; }
    void SetHorizontalOffset(double offset) { m_horizontalOffset = offset; }
    double GetHorizontalOffset() const { return m_horizontalOffset; }
    void SetVerticalOffset(double offset) { m_verticalOffset = offset; }
    double GetVerticalOffset() const { return m_verticalOffset; }

    void CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner) override;

private:
    double m_horizontalOffset = 0.0;
    double m_verticalOffset = 0.0;
};

class DexTSRawRefDirectionShot : public DexTSRawRefShotBase {
public:
    DexTSRawRefDirectionShot() = default;
    ~DexTSRawRefDirectionShot() override;

    int GetTSKind() const override { return KindRefDirectionShot; }
};

// A named list of owned shots. A shot without a name takes the list's; a
// named shot names a list that has none.
template <class Shot>
class DexTSRawShotList : public IDexNameInterface {
public:
    DexTSRawShotList() = default;
    DexTSRawShotList(const DexTSRawShotList&) = delete;
    DexTSRawShotList& operator=(const DexTSRawShotList&) = delete;
    ~DexTSRawShotList() override;

    // Appended after the name rule; none is appended as well.
    void AddShot(std::unique_ptr<Shot> shot);
    int GetShotCount() const { return int(m_shots.size()); }
    // Null out of range.
    Shot* GetShot(int index) const;
    // The name, then a copy of each of the other's shots after those held.
    void CopyFrom(const DexTSRawShotList& other, DexDataCloner* cloner);

private:
    std::vector<std::unique_ptr<Shot>> m_shots;
};

class DexTSRawResection : public DexTSRawShotList<DexTSRawResShot> {
public:
    ~DexTSRawResection() override;
};

class DexTSRawRefLine : public DexTSRawShotList<DexTSRawRefLineShot> {
public:
    static constexpr int HoldLeft = 0;
    static constexpr int HoldCenter = 1;
    static constexpr int HoldRight = 2;

    ~DexTSRawRefLine() override;

    void SetHold(int hold) { m_hold = hold; }
    int GetHold() const { return m_hold; }
    void CopyFrom(const DexTSRawRefLine& other, DexDataCloner* cloner);

private:
    int m_hold = HoldCenter;
};

class DexTSRawRefDirection : public DexTSRawShotList<DexTSRawRefDirectionShot> {
public:
    ~DexTSRawRefDirection() override;
};

extern template class DexTSRawShotList<DexTSRawResShot>;
extern template class DexTSRawShotList<DexTSRawRefLineShot>;
extern template class DexTSRawShotList<DexTSRawRefDirectionShot>;

// What a resection found.
class DexAdditionalResectionData {
public:
    // Dimension: 0 1d, 1 2d, 2 3d, 3 undefined.
    static constexpr int Dimension2D = 1;
    // Scale option: 0 no scale, 1 estimate only, 2 estimate and use, 3 user defined.
    static constexpr int ScaleNone = 0;

    DexAdditionalResectionData() = default;
    DexAdditionalResectionData(const DexAdditionalResectionData&) = default;
    DexAdditionalResectionData& operator=(const DexAdditionalResectionData&) = default;
    virtual ~DexAdditionalResectionData();

    std::int32_t TypeDimension = Dimension2D;
    double Orientation = 0.0; // degrees
    DexPosition3D StdDeviation;
    double Scale = 1.0;
    std::int32_t ScaleOpt = ScaleNone;
    double OrientationStdDev = 0.0; // degrees
};

class DexTSRawStn : public IDexTSRawDataInterface, public DexCodesDataInterface, public DexJobHistoryInterface {
public:
    explicit DexTSRawStn(int historyKind) : DexJobHistoryInterface(historyKind) {}
    ~DexTSRawStn() override;

    int GetTSKind() const override { return KindStation; }
    void SetTime(const CTime& time) override { IDexTSRawDataInterface::SetTime(time); }
    CTime GetTime() const override { return IDexTSRawDataInterface::GetTime(); }
    // A setup never points at another setup: reported, false, nothing kept.
    bool SetStation(IDexTSRawDataInterface* station) override;
    DexTSRawStn* GetStation() const override { return nullptr; }

    // The setters take the record and destroy the one held before.
    void AddResection(std::unique_ptr<DexTSRawResection> resection) { m_resections.push_back(std::move(resection)); }
    int GetResectionCount() const { return int(m_resections.size()); }
    // Null out of range.
    DexTSRawResection* GetResection(int index) const;
    void SetAdditionalResectionData(std::unique_ptr<DexAdditionalResectionData> data) { m_additionalResectionData = std::move(data); }
    DexAdditionalResectionData* GetAdditionalResectionData() const { return m_additionalResectionData.get(); }
    void SetReferenceLine(std::unique_ptr<DexTSRawRefLine> line) { m_referenceLine = std::move(line); }
    DexTSRawRefLine* GetReferenceLine() const { return m_referenceLine.get(); }
    void SetReferenceDirection(std::unique_ptr<DexTSRawRefDirection> direction) { m_referenceDirection = std::move(direction); }
    DexTSRawRefDirection* GetReferenceDirection() const { return m_referenceDirection.get(); }
    void SetPhotoNotes(std::unique_ptr<DexPhotoNotes> notes) { m_photoNotes = std::move(notes); }
    DexPhotoNotes* GetPhotoNotes() const { return m_photoNotes.get(); }
    void SetNote(const jov_text::CJovStringW& note) { m_note = note; }
    const jov_text::CJovStringW& GetNote() const { return m_note; }
    void SetScale(double scale) { m_scale = scale; }
    double GetScale() const { return m_scale; }

    // The common part, the codes (appended), note and scale; copies of the
    // other's photo notes, reference line, reference direction and
    // resection results where it has them (else this setup's stay); and a
    // copy of each of its resections after those held.
    void CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner) override;

private:
    std::vector<std::unique_ptr<DexTSRawResection>> m_resections;
    std::unique_ptr<DexAdditionalResectionData> m_additionalResectionData;
    std::unique_ptr<DexTSRawRefLine> m_referenceLine;
    std::unique_ptr<DexTSRawRefDirection> m_referenceDirection;
    std::unique_ptr<DexPhotoNotes> m_photoNotes;
    jov_text::CJovStringW m_note;
    double m_scale = 1.0;
};

// An empty record of the model's kind, made with its measure type and
// history kind where the kind takes them; null for no model or another kind.
std::unique_ptr<IDexTSRawDataInterface> CreateEmptyTSRawData(const IDexTSRawDataInterface* model);

} // namespace jov::ie
