#pragma once

// The parts a road design is made of: horizontal alignments, vertical
// alignments, cross-section sets and road-string sets. The document owns
// them all in one dictionary; alignment objects only refer to them.
// Horizontal and vertical alignments (and alignment objects) carry a
// geometry that the maths library evaluates, built lazily from their
// element records.

#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEInterfaces.h"
#include "ieObjects/IENameIndex.h"

#include "jovtext/JovString.h"

#include <map>
#include <memory>
#include <vector>

class CAlntHe;
class CAlntVe;
class CHorzAndVertAlnt;

namespace jov::ie {

class DexDataCloner;
class DexLayer;
class DexObject;
class DexRoadTemplate;
class DexStaEquationSet;

// The maths alignment of an owner, built from the owner's element records
// on first use and extended by the records appended since.
class DexAlignmentGeometry {
public:
    static constexpr int StatusBuilt = 0;
    static constexpr int StatusRebuild = 1;
    static constexpr int StatusExtend = 2;
    static constexpr int StatusFailed = 3;

    DexAlignmentGeometry();
    DexAlignmentGeometry(const DexAlignmentGeometry&) = delete;
    DexAlignmentGeometry& operator=(const DexAlignmentGeometry&) = delete;
    virtual ~DexAlignmentGeometry();

    virtual int GetHorizontalElementCount() const { return 0; }
    virtual int GetVerticalElementCount() const { return 0; }
    // A new maths element, or null when the record cannot be converted.
    virtual std::unique_ptr<CAlntHe> CreateHorizontalElement(int index) const;
    virtual std::unique_ptr<CAlntVe> CreateVerticalElement(int index) const;
    virtual void GetStartPoint(double& x, double& y) const;
    virtual double GetStartStation() const { return 0.0; }
    // The status and a copy of the other's maths alignment.
    virtual void CopyFrom(const DexAlignmentGeometry& other);

    // Builds or extends first as the status asks; false after a failed
    // build and for a station outside every element.
    bool GetPointAtStation(double station, double& x, double& y);
    // Converts every record anew; a record that cannot be converted fails
    // the build (status 3) and keeps what was appended before it.
    bool Build();
    // Converts only the records beyond those the maths alignment holds.
    bool Extend();
    // The start point, elevation and station onto the maths alignment.
    void ApplyStart();

    int GetGeometryStatus() const { return m_status; }
    void SetGeometryStatus(int status) { m_status = status; }
    const CHorzAndVertAlnt* GetMathAlignment() const { return m_alignment.get(); }

private:
    bool AppendFrom(int firstHorizontal, int firstVertical);

    std::unique_ptr<CHorzAndVertAlnt> m_alignment;
    // Records converted into the maths alignment so far, per list.
    int m_convertedHorizontal = 0;
    int m_convertedVertical = 0;
    int m_status = StatusRebuild;
};

class IDexAlignmentPart : public IDexStateInterface, public IDexNameInterface, public IDexIdInterface {
public:
    static constexpr int KindHorizontal = 0;
    static constexpr int KindVertical = 1;
    static constexpr int KindCrossSectionSet = 2;
    static constexpr int KindRoadStringSet = 3;
    static constexpr int KindCount = 4;

    IDexAlignmentPart(const IDexAlignmentPart&) = delete;
    IDexAlignmentPart& operator=(const IDexAlignmentPart&) = delete;
    ~IDexAlignmentPart() override;

    virtual int GetPartKind() const = 0;
    // A rename after the part was listed reaches the dictionaries' name indexes.
    void SetName(const jov_text::CJovStringW& name) override;
    void MarkListed() { m_listed = true; }
    // A part of the same kind filled by CopyFrom without a cloner.
    virtual std::unique_ptr<IDexAlignmentPart> Clone() const;
    // The design point the alignment starts at; not owned.
    virtual void SetReference(DexObject* point) { m_startPoint = point; }
    virtual DexObject* GetReference() const { return m_startPoint; }
    virtual void SetStartStation(double station) { m_startStation = station; }
    virtual double GetStartStation() const { return m_startStation; }
    // 0: not given.
    virtual void SetLength(double length) { m_length = length; }
    virtual double GetLength() const { return m_length; }
    // Name, id, state, start point (the target document's with a cloner),
    // start station and length.
    virtual void CopyFrom(const IDexAlignmentPart& other, DexDataCloner* cloner);

protected:
    IDexAlignmentPart() { SetState(StateExisting); }

private:
    DexObject* m_startPoint = nullptr;
    double m_startStation = 0.0;
    double m_length = 0.0;
    bool m_listed = false;
};

// The station-equation set a part or an alignment uses; not owned.
class IDexAlignmentStaEq {
public:
    IDexAlignmentStaEq() = default;
    IDexAlignmentStaEq(const IDexAlignmentStaEq&) = delete;
    IDexAlignmentStaEq& operator=(const IDexAlignmentStaEq&) = delete;
    virtual ~IDexAlignmentStaEq();

    virtual void SetStaEquationSet(DexStaEquationSet* set) { m_set = set; }
    virtual DexStaEquationSet* GetStaEquationSet() const { return m_set; }
    virtual void CopyFrom(const IDexAlignmentStaEq& other, DexDataCloner* cloner);

private:
    DexStaEquationSet* m_set = nullptr;
};

class DexHVAlignmentBase : public IDexAlignmentPart, public IDexAlignmentStaEq, public DexAlignmentGeometry {
public:
    ~DexHVAlignmentBase() override;

    double GetStartStation() const override { return IDexAlignmentPart::GetStartStation(); }
    // Takes the properties; those held before are destroyed.
    void SetDrawProperties(std::unique_ptr<DexDrawLineProperties> properties) { m_drawProperties = std::move(properties); }
    DexDrawLineProperties* GetDrawProperties() const { return m_drawProperties.get(); }
    // The part, the equation set, the geometry and a clone of the drawing
    // properties (none when the other has none).
    void CopyFrom(const IDexAlignmentPart& other, DexDataCloner* cloner) override;

protected:
    DexHVAlignmentBase() = default;

private:
    std::unique_ptr<DexDrawLineProperties> m_drawProperties;
};

class DexHorizontalAlignment : public DexHVAlignmentBase {
public:
    DexHorizontalAlignment() = default;
    ~DexHorizontalAlignment() override;

    int GetPartKind() const override { return KindHorizontal; }
    int GetHorizontalElementCount() const override { return GetElementCount(); }
    // Element i converted, chained to the one before from the second on.
    std::unique_ptr<CAlntHe> CreateHorizontalElement(int index) const override;
    // The first element's start point; (0, 0) without elements.
    void GetStartPoint(double& x, double& y) const override;

    // Owns the element; the next evaluation appends it. None is ignored.
    void AddElement(std::unique_ptr<IDexAlignmentObjInterface> element);
    int GetElementCount() const { return int(m_elements.size()); }
    IDexAlignmentObjInterface* GetElement(int index) const;
    void SetLayer(DexLayer* layer) { m_layer = layer; }
    DexLayer* GetLayer() const { return m_layer; }

    // The common copy and a clone of each of the other's elements, after
    // those held; the layer stays.
    void CopyFrom(const IDexAlignmentPart& other, DexDataCloner* cloner) override;

private:
    std::vector<std::unique_ptr<IDexAlignmentObjInterface>> m_elements;
    DexLayer* m_layer = nullptr;
};

class DexVerticalAlignment : public DexHVAlignmentBase {
public:
    DexVerticalAlignment() = default;
    ~DexVerticalAlignment() override;

    int GetPartKind() const override { return KindVertical; }
    // The explicit vertical elements when there are any, else the long
    // sections.
    int GetVerticalElementCount() const override;
    std::unique_ptr<CAlntVe> CreateVerticalElement(int index) const override;

    // Owned; the next evaluation appends them.
    void AddLongSection(std::unique_ptr<DexLongSection> section);
    int GetElementCount() const { return int(m_longSections.size()); }
    DexLongSection* GetElement(int index) const;
    void AddVerticalElement(std::unique_ptr<DexVerticalElement> element);
    int GetVerticalElementRecordCount() const { return int(m_verticalElements.size()); }
    DexVerticalElement* GetVerticalElement(int index) const;

    // The common copy and clones of both of the other's lists.
    void CopyFrom(const IDexAlignmentPart& other, DexDataCloner* cloner) override;

private:
    std::vector<std::unique_ptr<DexLongSection>> m_longSections;
    std::vector<std::unique_ptr<DexVerticalElement>> m_verticalElements;
};

// Which road templates apply from a station on, and on which side.
class DexCrossSection : public IDexNameInterface {
public:
    // The template (none too) becomes the first of the list.
    explicit DexCrossSection(DexRoadTemplate* roadTemplate);
    DexCrossSection(const DexCrossSection&) = delete;
    DexCrossSection& operator=(const DexCrossSection&) = delete;
    ~DexCrossSection() override;

    virtual void SetStation(double station) { m_station = station; }
    virtual double GetStation() const { return m_station; }
    virtual void SetObjectValue(double value, IDexAlignmentPart* part) { m_partValues[part] = value; }
    // 0 for a part without a value.
    virtual double GetObjectValue(IDexAlignmentPart* part) const;
    // True right, false left.
    virtual void SetSide(bool right) { m_side = right; }
    virtual bool GetSide() const { return m_side; }

    // None is ignored.
    void AddRoadTemplate(DexRoadTemplate* roadTemplate);
    int GetRoadTemplateCount() const { return int(m_templates.size()); }
    DexRoadTemplate* GetRoadTemplate(int index) const;
    void SetIsEnd(bool isEnd) { m_isEnd = isEnd; }
    bool IsEnd() const { return m_isEnd; }

    // Everything; with a cloner the templates and parts are the target
    // document's, and those it has no copy of are left out.
    void CopyFrom(const DexCrossSection& other, DexDataCloner* cloner);

private:
    std::vector<DexRoadTemplate*> m_templates;
    std::map<IDexAlignmentPart*, double> m_partValues;
    double m_station = 0.0;
    bool m_side = true;
    bool m_isEnd = false;
};

class DexCrossSectionSet : public IDexAlignmentPart {
public:
    explicit DexCrossSectionSet(bool createMap) : m_createMap(createMap) {}
    ~DexCrossSectionSet() override;

    int GetPartKind() const override { return KindCrossSectionSet; }
    // Owns the section; false for none. With the map, the names of its
    // templates are entered (a template without a record is left out).
    bool AddCrossSection(std::unique_ptr<DexCrossSection> section);
    int GetCrossSectionCount() const { return int(m_sections.size()); }
    DexCrossSection* GetCrossSection(int index) const;
    bool IsCreateMap() const { return m_createMap; }
    const std::map<jov_text::CJovStringW, int>& GetTemplateNames() const { return m_templateNames; }

    void CopyFrom(const IDexAlignmentPart& other, DexDataCloner* cloner) override;

private:
    std::vector<std::unique_ptr<DexCrossSection>> m_sections;
    std::map<jov_text::CJovStringW, int> m_templateNames;
    bool m_createMap;
};

// A horizontal and a vertical alignment that a road string runs over; not
// owned.
class DexRoadStringPair {
public:
    DexRoadStringPair(IDexAlignmentPart* horizontal = nullptr, IDexAlignmentPart* vertical = nullptr)
        : m_horizontal(horizontal), m_vertical(vertical)
    {
    }
    virtual ~DexRoadStringPair();

    // With a cloner both refer to the target document's copies.
    virtual std::unique_ptr<DexRoadStringPair> Clone(DexDataCloner* cloner) const;
    IDexAlignmentPart* GetHorizontalAlignment() const { return m_horizontal; }
    IDexAlignmentPart* GetVerticalAlignment() const { return m_vertical; }
    void SetHorizontalAlignment(IDexAlignmentPart* part) { m_horizontal = part; }
    void SetVerticalAlignment(IDexAlignmentPart* part) { m_vertical = part; }

private:
    IDexAlignmentPart* m_horizontal;
    IDexAlignmentPart* m_vertical;
};

class DexRoadString : public IDexNameInterface {
public:
    DexRoadString() = default;
    DexRoadString(const DexRoadString&) = delete;
    DexRoadString& operator=(const DexRoadString&) = delete;
    ~DexRoadString() override;

    virtual std::unique_ptr<DexRoadString> Clone(DexDataCloner* cloner) const;
    virtual void SetStaStart(double station) { m_staStart = station; }
    virtual double GetStaStart() const { return m_staStart; }
    virtual void SetLength(double length) { m_length = length; }
    virtual double GetLength() const { return m_length; }

    // None is reported and ignored.
    void AddPair(std::unique_ptr<DexRoadStringPair> pair);
    int GetPairCount() const { return int(m_pairs.size()); }
    DexRoadStringPair* GetPair(int index) const;

private:
    std::vector<std::unique_ptr<DexRoadStringPair>> m_pairs;
    double m_staStart = 0.0;
    double m_length = 0.0;
};

class DexRoadStringSet : public IDexAlignmentPart {
public:
    DexRoadStringSet() = default;
    ~DexRoadStringSet() override;

    int GetPartKind() const override { return KindRoadStringSet; }
    // None is reported and ignored.
    void AddRoadString(std::unique_ptr<DexRoadString> roadString);
    int GetRoadStringCount() const { return int(m_strings.size()); }
    DexRoadString* GetRoadString(int index) const;

    void CopyFrom(const IDexAlignmentPart& other, DexDataCloner* cloner) override;

private:
    std::vector<std::unique_ptr<DexRoadString>> m_strings;
};

// Every part of the document, one list per kind.
class DexAlignmentPartsDictionary {
public:
    DexAlignmentPartsDictionary() = default;
    DexAlignmentPartsDictionary(const DexAlignmentPartsDictionary&) = delete;
    DexAlignmentPartsDictionary& operator=(const DexAlignmentPartsDictionary&) = delete;
    virtual ~DexAlignmentPartsDictionary();

    // Appended to the list of its kind, without a duplicate check; none is
    // reported and ignored.
    void AddPart(std::unique_ptr<IDexAlignmentPart> part);
    // A kind above 3 is reported and gives -1 (null for the others).
    int GetPartCount(int kind) const;
    IDexAlignmentPart* GetPart(int kind, int index) const;
    // The first part of the kind with exactly that name.
    IDexAlignmentPart* FindPart(int kind, const jov_text::CJovStringW& name) const;

    // Completion after an import, in the order the import calls them.
    // Points, directions and lengths of every line, curve and spiral from
    // what each gives, each element starting where the one before ended;
    // false when one could not be completed (the others are).
    bool ComputeElementGeometry();
    // The missing tangents, spirals and curves of intersection points.
    void ExpandIntersectionPoints();
    // The PIs of curves and spirals that have none.
    void CompletePIs();
    // The lengths of alignments that have none.
    void ComputeLengths();
    // Negative vertical-curve lengths made positive.
    void MakeCurveLengthsPositive();

private:
    const std::vector<std::unique_ptr<IDexAlignmentPart>>* List(int kind) const;

    std::vector<std::unique_ptr<IDexAlignmentPart>> m_parts[IDexAlignmentPart::KindCount];
    DexNameIndex m_names[IDexAlignmentPart::KindCount];
};

// An empty part of the kind: 0 horizontal, 1 vertical, 2 cross-section set
// without name map, 3 road-string set; null for any other kind.
std::unique_ptr<IDexAlignmentPart> CreateAlignmentPart(int kind);

} // namespace jov::ie
