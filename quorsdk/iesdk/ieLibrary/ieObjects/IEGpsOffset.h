#pragma once

// GNSS offset points: points fixed by a total-station measurement taken from
// one or two named reference points rather than by a position of their own.
// The reference points are named, never linked, and nothing is computed
// from the measurement here.

#include "ieObjects/IEGpsRawData.h"

#include <memory>

namespace jov::ie {

class DexGpsOffset : public IDexGpsRawDataInterface {
public:
    // Offset kinds.
    static constexpr int KindAzimuthDistance = 0;
    static constexpr int KindPtl = 1;
    static constexpr int KindTwoDistances = 2;

    ~DexGpsOffset() override;

    int GetGpsRecordKind() const override { return KindOffset; }
    virtual int GetOffsetKind() const = 0;
    // The first (or only) reference point.
    virtual void SetReferencePoint(const jov_text::CJovStringW& name) = 0;
    virtual const jov_text::CJovStringW& GetReferencePoint() const = 0;

    // The common part, then the measurement: the cloner's copy with one, a
    // deep copy without; none when the source has none.
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

    // Assigned into the measurement held, or copied into a new one.
    void SetTSData(const DexTSRawData& data);
    DexTSRawData* GetTSData() const { return m_tsData.get(); }

protected:
    DexGpsOffset() = default;

private:
    std::unique_ptr<DexTSRawData> m_tsData;
};

class DexAzimuthDistanceGpsOffset : public DexGpsOffset {
public:
    DexAzimuthDistanceGpsOffset() = default;
    ~DexAzimuthDistanceGpsOffset() override;

    int GetOffsetKind() const override { return KindAzimuthDistance; }
    void SetReferencePoint(const jov_text::CJovStringW& name) override { m_referencePoint = name; }
    const jov_text::CJovStringW& GetReferencePoint() const override { return m_referencePoint; }
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

private:
    jov_text::CJovStringW m_referencePoint;
};

// The two points of a reference line.
struct DexGpsReferenceLine {
    jov_text::CJovStringW First;
    jov_text::CJovStringW Second;
};

class DexPtlGpsOffset : public DexGpsOffset {
public:
    DexPtlGpsOffset() = default;
    ~DexPtlGpsOffset() override;

    int GetOffsetKind() const override { return KindPtl; }
    void SetReferencePoint(const jov_text::CJovStringW& name) override { m_line.First = name; }
    const jov_text::CJovStringW& GetReferencePoint() const override { return m_line.First; }
    virtual void SetReferencePoint2(const jov_text::CJovStringW& name) { m_line.Second = name; }
    virtual const jov_text::CJovStringW& GetReferencePoint2() const { return m_line.Second; }
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

private:
    DexGpsReferenceLine m_line;
};

class DexTwoDistGpsOffset : public DexGpsOffset {
public:
    DexTwoDistGpsOffset() = default;
    ~DexTwoDistGpsOffset() override;

    int GetOffsetKind() const override { return KindTwoDistances; }
    void SetReferencePoint(const jov_text::CJovStringW& name) override { m_line.First = name; }
    const jov_text::CJovStringW& GetReferencePoint() const override { return m_line.First; }
    virtual void SetReferencePoint2(const jov_text::CJovStringW& name) { m_line.Second = name; }
    virtual const jov_text::CJovStringW& GetReferencePoint2() const { return m_line.Second; }
    // The point lies right of the reference line.
    virtual void SetIsRight(bool right) { m_isRight = right; }
    virtual bool GetIsRight() const { return m_isRight; }
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

private:
    DexGpsReferenceLine m_line;
    bool m_isRight = false;
};

} // namespace jov::ie
