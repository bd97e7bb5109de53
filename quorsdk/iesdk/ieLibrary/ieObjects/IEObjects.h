#pragma once

// The plan objects of an exchange document: everything a dataset draws.
// DexObject is their common base (state, id, codes, name, layer, drawing
// properties, photo notes) and fixes what datasets, the exchange reader and
// writer and the document cloner do with any of them: copy, visit the
// positions, transform, ask the kind and geometry.

#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEInterfaces.h"
#include "ieObjects/IEPhotoNotes.h"

#include <memory>

namespace jov::ie {

class DexDataCloner;
class DexLayer;

// Object type codes; no class answers 8.
enum DexObjectType : int {
    otDesignPoint = 0,
    otPtlPoint = 1,
    otGnssPoint = 2,
    otSheetPoint = 3,
    otPolyLine = 4,
    otArea = 5,
    otBreakline = 6,
    otArc = 7,
    otAlignment = 9,
    otTextLabel = 10,
    otCircle = 11,
    otRegion = 12,
    otBlockInsert = 13,
    otMultiCoordPoint = 14,
    otPlane = 15,
};

// Geometry types of DexObject::GetGeometryType.
enum DexGeometryType : int { gtSinglePosition = 0, gtMultiPosition = 1, gtLine = 2 };

// Design, PTL and GNSS points.
inline bool IsPointObjectType(int type) { return type < 3; }

// Every drawable record of a document.
class IDexObjInterface : public IDexIdInterface {
public:
    ~IDexObjInterface() override;
    virtual int GetObjectType() const = 0;

protected:
    IDexObjInterface() = default;
    IDexObjInterface(const IDexObjInterface&) = default;
    IDexObjInterface& operator=(const IDexObjInterface&) = default;
};

class DexPositionVisitor {
public:
    virtual ~DexPositionVisitor();
    // False asks the object to stop visiting.
    virtual bool Visit(DexStation& station) = 0;
};

class DexObject : public IDexStateInterface,
                  public IDexObjInterface,
                  public DexCodesDataInterface,
                  public IDexNameInterface {
public:
    DexObject();
    DexObject(const DexObject&) = delete;
    DexObject& operator=(const DexObject&) = delete;
    ~DexObject() override;

    // A copy of the same class filled by CopyFrom without a cloner; null for
    // a kind that CreateEmptyObject cannot make. The caller owns it.
    virtual std::unique_ptr<DexObject> Clone() const;
    // Visits each position the object owns, in storage order; false as soon
    // as the visitor answers false.
    virtual bool VisitPositions(DexPositionVisitor& visitor) = 0;
    // Every owned position as DexStation::TransformWithHeight does.
    virtual void Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ,
                           double rotation) = 0;
    virtual int GetGeometryType() const = 0;
    virtual IDexDrawProperties* GetDrawProperties() const { return m_drawProperties.get(); }
    // Takes ownership; the previous properties are destroyed.
    virtual void SetDrawProperties(std::unique_ptr<IDexDrawProperties> properties);
    // The base copies codes (appended), layer, drawing properties, state,
    // generated flag, photo notes and id; subclasses add name and geometry.
    virtual void CopyFrom(const DexObject& source, DexDataCloner* cloner);
    // Only what the base copies.
    virtual void CopyAttributesFrom(const DexObject& source, DexDataCloner* cloner);

    void SetLayer(DexLayer* layer, bool byCode)
    {
        m_layer = layer;
        m_layerByCode = byCode;
    }
    DexLayer* GetLayer() const { return m_layer; }
    bool IsLayerByCode() const { return m_layerByCode; }

    // Set on the objects of an exploded block insert.
    void SetGenerated(bool generated) { m_generated = generated; }
    bool IsGenerated() const { return m_generated; }

    // Takes ownership; notes held before are destroyed.
    void SetPhotoNotes(std::unique_ptr<DexPhotoNotes> notes) { m_photoNotes = std::move(notes); }
    DexPhotoNotes* GetPhotoNotes() const { return m_photoNotes.get(); }

    bool IsPointObject() const { return IsPointObjectType(GetObjectType()); }

private:
    void CopyBase(const DexObject& source, DexDataCloner* cloner);

    DexLayer* m_layer = nullptr;
    std::unique_ptr<IDexDrawProperties> m_drawProperties;
    std::unique_ptr<DexPhotoNotes> m_photoNotes;
    bool m_layerByCode = false;
    bool m_generated = false;
};

// An object drawn at one station, whose name is the station's name.
class DexSingleStationObject : public DexObject {
public:
    ~DexSingleStationObject() override;

    DexStation& GetStation() { return m_station; }
    const DexStation& GetStation() const { return m_station; }
    // A nameless station never erases the object's name.
    void SetStation(const DexStation& station);

    void SetName(const jov_text::CJovStringW& name) override { m_station.SetName(name); }
    const jov_text::CJovStringW& GetName() const override { return m_station.GetName(); }

    bool VisitPositions(DexPositionVisitor& visitor) override { return visitor.Visit(m_station); }
    // Moves the station (its geoid height too); classes with a shape add to it.
    void Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ, double rotation) override;

protected:
    DexSingleStationObject();

private:
    DexStation m_station;
};

// A new, empty object of the model's class (a GNSS point of the model's
// record kind, a breakline of no surface), or null for a type without one:
// alignments, regions, planes.
std::unique_ptr<DexObject> CreateEmptyObject(const IDexObjInterface& model);

} // namespace jov::ie
