#pragma once

// The total-station records observed from a station setup: backsights and
// backsight checks on a known point, foresights and sideshots to new
// points, missing-line measurements between two points and stake-out
// observations.

#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEJobHistory.h"
#include "ieObjects/IEPhotoNotes.h"
#include "ieObjects/IETSRawData.h"

#include <array>
#include <memory>
#include <vector>

namespace jov::ie {

class DexObject;

// A sight: a record with a state (1 existing when made), a note and an
// owned XYZ measurement.
class DexTSRawDataSightInterface : public IDexTSRawDataInterface, public IDexStateInterface {
public:
    ~DexTSRawDataSightInterface() override;

    void SetNote(const jov_text::CJovStringW& note) { m_note = note; }
    const jov_text::CJovStringW& GetNote() const { return m_note; }
    // Assigned to the measurement held, else copied into a new one.
    void SetXYZ(const DexTSRawData& data) { Assign(m_xyz, data); }
    DexTSRawData* GetXYZ() const { return m_xyz.get(); }

    // The common part, note, state and XYZ (a copy of the other's, or none).
    void CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner) override;

protected:
    DexTSRawDataSightInterface() { SetState(StateExisting); }

private:
    jov_text::CJovStringW m_note;
    std::unique_ptr<DexTSRawData> m_xyz;
};

// A sight on a known plan point; the point lives in the same document.
class DexTSRawBackSightBase : public DexTSRawDataSightInterface {
public:
    ~DexTSRawBackSightBase() override;

    void SetBSPoint(DexObject* point) { m_bsPoint = point; }
    DexObject* GetBSPoint() const { return m_bsPoint; }

    // The sight, then the point: the same one without a cloner, the target
    // document's with one; a source without a point leaves this one's.
    void CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner) override;

protected:
    DexTSRawBackSightBase() = default;

private:
    DexObject* m_bsPoint = nullptr;
};

class DexTSRawBkb : public DexTSRawBackSightBase {
public:
    DexTSRawBkb() = default;
    ~DexTSRawBkb() override;

    int GetTSKind() const override { return KindBackSightCheck; }
    // Stored and copied; nothing reads it.
    void SetBkbFlag(bool flag) { m_bkbFlag = flag; }
    bool GetBkbFlag() const { return m_bkbFlag; }
    void CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner) override;

private:
    bool m_bkbFlag = false;
};

class DexTSRawBS : public DexTSRawBackSightBase {
public:
    DexTSRawBS() = default;
    ~DexTSRawBS() override;

    int GetTSKind() const override { return KindBackSight; }
};

class DexTSRawFS : public DexTSRawDataSightInterface, public DexCodesDataInterface, public DexJobHistoryInterface {
public:
    // How the point was measured (0 simple shot ... 10 left-right offset).
    static constexpr int MeasureSimpleShot = 0;
    static constexpr int MeasureLeftRightOffset = 10;

    DexTSRawFS(int typeMeasure, int historyKind) : DexJobHistoryInterface(historyKind), m_typeMeasure(typeMeasure) {}
    ~DexTSRawFS() override;

    int GetTSKind() const override { return KindForeSight; }
    // One time stamp for the record and its job history.
    void SetTime(const CTime& time) override { IDexTSRawDataInterface::SetTime(time); }
    CTime GetTime() const override { return IDexTSRawDataInterface::GetTime(); }

    int GetTypeMeasure() const { return m_typeMeasure; }
    void SetSecondRawData(const DexTSRawData& data) { Assign(m_secondRawData, data); }
    DexTSRawData* GetSecondRawData() const { return m_secondRawData.get(); }
    // Takes the list and destroys the one held before.
    void SetPhotoNotes(std::unique_ptr<DexPhotoNotes> notes) { m_photoNotes = std::move(notes); }
    DexPhotoNotes* GetPhotoNotes() const { return m_photoNotes.get(); }
    void SetCoordinates(const DexPosition3D& position) { SetCoordinatesXYZ(position); }
    // Null unless X, Y and Z are all set.
    const DexPosition3D* GetCoordinates() const { return GetValidCoordinates(); }

    // The sight, the codes (appended), the second measurement and a copy of
    // the photo notes when the other has some. The measure type and the
    // history kind are the constructor's.
    void CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner) override;

private:
    std::unique_ptr<DexTSRawData> m_secondRawData;
    std::unique_ptr<DexPhotoNotes> m_photoNotes;
    int m_typeMeasure;
};

class DexTSRawSS : public DexTSRawFS {
public:
    static constexpr int ImageWideview = 0;
    static constexpr int ImageTelescopic = 1;

    explicit DexTSRawSS(int typeMeasure) : DexTSRawFS(typeMeasure, -1) {}
    ~DexTSRawSS() override;

    int GetTSKind() const override { return KindSideShot; }

    // Another kind, or an index outside the list, is reported and gives
    // nothing (an empty text, 0).
    void AddImage(int kind, const jov_text::CJovStringW& image);
    int GetImageCount(int kind) const;
    jov_text::CJovStringW GetImage(int kind, int index) const;

    // The foresight, then both image lists replaced by the other's.
    void CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner) override;

private:
    const std::vector<jov_text::CJovStringW>* Images(int kind) const;

    std::vector<jov_text::CJovStringW> m_wideviewImages;
    std::vector<jov_text::CJovStringW> m_telescopicImages;
};

class DexTSRawMlm : public IDexTSRawDataInterface {
public:
    DexTSRawMlm() = default;
    ~DexTSRawMlm() override;

    int GetTSKind() const override { return KindMissingLine; }
    void SetSecondPointName(const jov_text::CJovStringW& name) { m_secondPointName = name; }
    const jov_text::CJovStringW& GetSecondPointName() const { return m_secondPointName; }
    void CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner) override;

private:
    jov_text::CJovStringW m_secondPointName;
};

class DexTSRawStakeout : public IDexTSRawDataInterface, public DexJobHistoryInterface {
public:
    // Station positions.
    static constexpr int DesignStation = 0;
    static constexpr int MeasuredStation = 1;
    static constexpr int EndStation = 2;
    static constexpr int PtlStation = 3;
    static constexpr int StationCount = 4;

    explicit DexTSRawStakeout(int historyKind);
    ~DexTSRawStakeout() override;

    int GetTSKind() const override { return KindStakeout; }
    void SetTime(const CTime& time) override { IDexTSRawDataInterface::SetTime(time); }
    CTime GetTime() const override { return IDexTSRawDataInterface::GetTime(); }

    // An index outside 0..3 is ignored by the setter; the getter reports it
    // and gives the first station.
    void SetStakeoutStation(int index, const DexStation& station);
    const DexStation& GetStakeoutStation(int index) const;

    void CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner) override;

private:
    std::array<DexStation, StationCount> m_stations;
};

} // namespace jov::ie
