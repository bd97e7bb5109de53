#pragma once

// Road templates: the cross-section shape of a road as a chain of segments,
// each reaching an offset and a height measured from where the chain
// starts, and the two side slopes, cut and fill. The document keeps its
// templates in a dictionary by id.

#include "ieObjects/IEInterfaces.h"

#include "jovtext/JovString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace jov::ie {

class DexTemplateSegment : public IDexNameInterface {
public:
    // Positions, metres from the template's start point.
    static constexpr int Offset = 0;
    static constexpr int Height = 1;
    // How the segment was given: 0 offset and height, 1 grade, 2 offset
    // from the centre line, 3 rate.
    static constexpr int UserOffsetHeight = 0;

    DexTemplateSegment() = default;
    DexTemplateSegment(const DexTemplateSegment&) = default;
    DexTemplateSegment& operator=(const DexTemplateSegment&) = default;
    ~DexTemplateSegment() override;

    virtual void SetAuxMode(std::int32_t mode) { m_auxMode = mode; }
    virtual std::int32_t GetAuxMode() const { return m_auxMode; }

    // An index outside 0..1 is ignored, and reads 0.
    void SetPosition(int index, double value);
    double GetPosition(int index) const;
    void SetUserMode(std::int32_t mode) { m_userMode = mode; }
    std::int32_t GetUserMode() const { return m_userMode; }
    // Stored and copied; nothing reads it.
    void SetAuxValue(std::int32_t value) { m_auxValue = value; }
    std::int32_t GetAuxValue() const { return m_auxValue; }

    std::unique_ptr<DexTemplateSegment> Clone() const { return std::make_unique<DexTemplateSegment>(*this); }

private:
    double m_position[2] = {0.0, 0.0};
    std::int32_t m_auxValue = 0;
    std::int32_t m_auxMode = 3;
    std::int32_t m_userMode = UserOffsetHeight;
};

class DexRoadTemplate : public IDexNameInterface, public IDexIdInterface {
public:
    // Side slopes: horizontal run per unit of height.
    static constexpr int Cut = 0;
    static constexpr int Fill = 1;

    DexRoadTemplate() = default;
    DexRoadTemplate(const DexRoadTemplate&) = delete;
    DexRoadTemplate& operator=(const DexRoadTemplate&) = delete;
    ~DexRoadTemplate() override;

    // An index outside 0..1 is ignored, and reads 0.
    virtual void SetSlope(int index, double value);
    virtual double GetSlope(int index) const;

    // Appends and owns the segment; none is ignored.
    void AddSegment(std::unique_ptr<DexTemplateSegment> segment);
    int GetSegmentCount() const { return int(m_segments.size()); }
    // Null out of range.
    DexTemplateSegment* GetSegment(int index) const;
    // The change of offset (height) from the segment before; the first
    // segment's own position; 0 out of range.
    double GetSegmentOffsetStep(int index) const { return Step(index, DexTemplateSegment::Offset); }
    double GetSegmentHeightStep(int index) const { return Step(index, DexTemplateSegment::Height); }

    // Takes the last segment as the side slope: rising it gives the cut,
    // falling the fill, level a fill of 0. The segment is removed.
    void ConvertLastSegmentToSlope();

    // Aux index, name, id, copies of the other's segments after those held,
    // and both slopes.
    void CopyFrom(const DexRoadTemplate& other);

    // Stored and copied; nothing reads it.
    void SetAuxIndex(std::int32_t index) { m_auxIndex = index; }
    std::int32_t GetAuxIndex() const { return m_auxIndex; }

private:
    double Step(int index, int position) const;

    std::vector<std::unique_ptr<DexTemplateSegment>> m_segments;
    double m_slopes[2] = {0.0, 0.0};
    std::int32_t m_auxIndex = -1;
};

class DexRoadTemplatesDictionary {
public:
    explicit DexRoadTemplatesDictionary(bool optionFlag) : m_optionFlag(optionFlag) {}
    DexRoadTemplatesDictionary(const DexRoadTemplatesDictionary&) = delete;
    DexRoadTemplatesDictionary& operator=(const DexRoadTemplatesDictionary&) = delete;
    virtual ~DexRoadTemplatesDictionary();

    bool GetOptionFlag() const { return m_optionFlag; }
    // The template of exactly that id, else null.
    DexRoadTemplate* FindEntry(const jov_text::CJovStringW& id) const;
    // A template without id takes its name as id. One already held under
    // the id is replaced, and kept alive with the dictionary. None is
    // ignored.
    void AddTemplate(std::unique_ptr<DexRoadTemplate> roadTemplate);
    int GetCount() const { return int(m_entries.size()); }
    // The templates in id order.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const auto& [id, entry] : m_entries)
            visit(*entry);
    }

private:
    std::map<jov_text::CJovStringW, std::unique_ptr<DexRoadTemplate>> m_entries;
    std::vector<std::unique_ptr<DexRoadTemplate>> m_superseded;
    bool m_optionFlag;
};

} // namespace jov::ie
