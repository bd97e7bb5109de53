#pragma once

// A levelling job recorded with a digital level: one sight per staff
// reading, each holding its reading, and the runs (levelling lines) the
// document keeps by name.

#include "ieObjects/IEInterfaces.h"
#include "ieObjects/IETSRawData.h"

#include "jovsys/jov_time.h"
#include "jovtext/JovString.h"

#include <memory>

namespace jov::ie {

class DexDataCloner;
class DexObject;
class IDexObsSessionInterface;

// One staff reading, in metres.
class DexDLRawData {
public:
    // Kinds; the reader takes any other value as undefined.
    static constexpr int KindOneWire = 0;   // the reading in value 1
    static constexpr int KindThreeWire = 1; // top, middle, bottom wire
    static constexpr int KindUndefined = 2;
    static constexpr int ValueCount = 3;

    explicit DexDLRawData(int kind) : m_kind(kind) {}
    DexDLRawData(const DexDLRawData&) = default;
    DexDLRawData& operator=(const DexDLRawData&) = default;
    virtual ~DexDLRawData();

    // An index outside 0..2 is ignored, and reads -1.
    virtual void SetValue(int index, double value);
    virtual double GetValue(int index) const;
    virtual void SetKind(int kind) { m_kind = kind; }
    virtual int GetKind() const { return m_kind; }

private:
    double m_values[ValueCount] = {0.0, 0.0, 0.0};
    int m_kind;
};

class DexDLRun : public IDexIdInterface {
public:
    DexDLRun() = default;
    DexDLRun(const DexDLRun&) = delete;
    DexDLRun& operator=(const DexDLRun&) = delete;
    ~DexDLRun() override;

    // The run's key in the document.
    void SetName(const jov_text::CJovStringW& name) { m_name = name; }
    const jov_text::CJovStringW& GetName() const { return m_name; }
    void SetNotes(const jov_text::CJovStringW& notes) { m_notes = notes; }
    const jov_text::CJovStringW& GetNotes() const { return m_notes; }

    // Id, name and notes.
    void CopyFrom(const DexDLRun& other);

private:
    jov_text::CJovStringW m_name;
    jov_text::CJovStringW m_notes;
};

class DexDLRawDataSight : public IDexRawDataInterface, public IDexIdInterface {
public:
    // What the sight was: -1 none, 0 backsight, 1 foresight, 2 sideshot.
    static constexpr int ShotNone = -1;
    static constexpr int ShotBackSight = 0;
    static constexpr int ShotForeSight = 1;
    static constexpr int ShotSideShot = 2;

    explicit DexDLRawDataSight(int typeShot) : m_typeShot(typeShot) {}
    DexDLRawDataSight(const DexDLRawDataSight&) = delete;
    DexDLRawDataSight& operator=(const DexDLRawDataSight&) = delete;
    ~DexDLRawDataSight() override;

    int GetRawDataKind() const override { return KindLevel; }
    // Not owned.
    virtual void SetSession(IDexObsSessionInterface* session) { m_session = session; }
    virtual IDexObsSessionInterface* GetSession() const { return m_session; }
    void SetTime(const CTime& time) override { m_time = time; }
    CTime GetTime() const override { return m_time; }

    int GetTypeShot() const { return m_typeShot; }
    void SetBPName(const jov_text::CJovStringW& name) { m_bpName = name; }
    const jov_text::CJovStringW& GetBPName() const { return m_bpName; }
    void SetVertOffset(double offset) { m_vertOffset = offset; }
    double GetVertOffset() const { return m_vertOffset; }
    void SetDistance(double distance) { m_distance = distance; }
    double GetDistance() const { return m_distance; }
    // Instrument height.
    void SetHI(double height) { m_hi = height; }
    double GetHI() const { return m_hi; }
    void SetElevation(double elevation) { m_elevation = elevation; }
    double GetElevation() const { return m_elevation; }
    // Not owned; both live in the same document.
    void SetTargetPoint(DexObject* point) { m_targetPoint = point; }
    DexObject* GetTargetPoint() const { return m_targetPoint; }
    void SetRun(DexDLRun* run) { m_run = run; }
    DexDLRun* GetRun() const { return m_run; }

    // Values and kind copied into the sight's reading, made first when
    // there is none.
    void SetMeasureData(const DexDLRawData& data);
    DexDLRawData* GetMeasureData() const { return m_measureData.get(); }

    // Everything but the shot type; a source without a reading leaves this
    // one's. Without a cloner point, run and session are shared; with one
    // they are the target document's, and a source without one of them
    // leaves this sight's.
    void CopyFrom(const DexDLRawDataSight& other, DexDataCloner* cloner);

private:
    CTime m_time;
    jov_text::CJovStringW m_bpName;
    int m_typeShot;
    double m_vertOffset = 0.0;
    double m_distance = 0.0;
    double m_hi = 0.0;
    double m_elevation = 0.0;
    std::unique_ptr<DexDLRawData> m_measureData;
    DexObject* m_targetPoint = nullptr;
    DexDLRun* m_run = nullptr;
    IDexObsSessionInterface* m_session = nullptr;
};

} // namespace jov::ie
