#pragma once

// The plan object through which a dataset shows a road alignment: its name,
// station range and interval, and the parts (horizontal and vertical
// alignments, cross-section set, road-string set) that describe it. The
// parts belong to the document's dictionary; the object keeps, per kind,
// every part ever made current, the current one first.

#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEInterfaces.h"
#include "ieObjects/IEObjects.h"

#include <memory>
#include <vector>

namespace jov::ie {

class DexDataCloner;
class DexLayer;

class DexAlignment : public IDexObjInterface,
                     public IDexStateInterface,
                     public IDexNameInterface,
                     public IDexAlignmentStaEq,
                     public DexAlignmentGeometry {
public:
    DexAlignment();
    DexAlignment(const DexAlignment&) = delete;
    DexAlignment& operator=(const DexAlignment&) = delete;
    ~DexAlignment() override;

    int GetObjectType() const override { return otAlignment; }
    virtual void SetStartStation(double station) { m_startStation = station; }
    double GetStartStation() const override { return m_startStation; }
    virtual void SetLength(double length) { m_length = length; }
    virtual double GetLength() const { return m_length; }
    // NaN stores 0 and marks the offset not given.
    virtual void SetCorridorLeftOffset(double offset);
    virtual double GetCorridorLeftOffset() const { return m_leftOffset; }
    virtual void SetCorridorRightOffset(double offset);
    virtual double GetCorridorRightOffset() const { return m_rightOffset; }
    // Everything; with a cloner the layer and parts are the target
    // document's, and parts it has no copy of are reported and left out.
    virtual void CopyFrom(const DexAlignment& other, DexDataCloner* cloner);

    // The geometry of the current horizontal and vertical alignments.
    int GetHorizontalElementCount() const override;
    int GetVerticalElementCount() const override;
    std::unique_ptr<CAlntHe> CreateHorizontalElement(int index) const override;
    std::unique_ptr<CAlntVe> CreateVerticalElement(int index) const override;
    void GetStartPoint(double& x, double& y) const override;

    // Makes the part current in the list of its kind; a change of the
    // horizontal or vertical alignment asks for a rebuild. None, or a kind
    // above 3, is reported and ignored.
    void SetPart(IDexAlignmentPart* part);
    // Asks for a rebuild only when the part is not current yet (none is
    // stored like any part).
    void SetHorizontalAlignment(IDexAlignmentPart* part);
    // The current part of the kind; a kind above 3 is reported.
    IDexAlignmentPart* GetPart(int kind) const;
    IDexAlignmentPart* GetHorizontalAlignment() const { return GetPart(IDexAlignmentPart::KindHorizontal); }
    int GetPartCount(int kind) const;

    // Only an interval above 0 is taken.
    bool SetStationInterval(double interval);
    bool GetStationInterval(double& interval) const;
    bool HasCorridorLeftOffset() const { return m_hasLeftOffset; }
    bool HasCorridorRightOffset() const { return m_hasRightOffset; }
    void SetLayer(DexLayer* layer) { m_layer = layer; }
    DexLayer* GetLayer() const { return m_layer; }
    // Takes the properties; those held before are destroyed.
    void SetDrawProperties(std::unique_ptr<DexDrawLineProperties> properties) { m_drawProperties = std::move(properties); }
    DexDrawLineProperties* GetDrawProperties() const { return m_drawProperties.get(); }

private:
    using PartList = std::vector<IDexAlignmentPart*>;

    static void MakeCurrent(PartList& list, IDexAlignmentPart* part);
    const DexHorizontalAlignment* CurrentHorizontal() const;
    const DexVerticalAlignment* CurrentVertical() const;

    PartList m_parts[IDexAlignmentPart::KindCount];
    DexLayer* m_layer = nullptr;
    std::unique_ptr<DexDrawLineProperties> m_drawProperties;
    double m_startStation = 0.0;
    double m_length = 0.0;
    double m_stationInterval = 0.0;
    double m_leftOffset = 0.0;
    double m_rightOffset = 0.0;
    bool m_hasLeftOffset = false;
    bool m_hasRightOffset = false;
};

} // namespace jov::ie
