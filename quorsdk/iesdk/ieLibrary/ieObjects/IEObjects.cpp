/*
 * Holds the shared copying rules of the plan objects and the factory that turns an object's type
 * code into a new, empty object. Clone joins the two: the factory makes the object, then the
 * virtual CopyFrom fills it. CopyFrom and CopyAttributesFrom both end in CopyBase here, so a
 * subclass can extend the first with name and geometry without changing the second.
 */
#include "ieObjects/IEObjects.h"

#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IETextLabel.h"

namespace jov::ie {

IDexObjInterface::~IDexObjInterface() = default;
DexPositionVisitor::~DexPositionVisitor() = default;

DexObject::DexObject()
{
    SetState(StateExisting);
}

DexObject::~DexObject() = default;

std::unique_ptr<DexObject> DexObject::Clone() const
{
    auto copy = CreateEmptyObject(*this);
    // Without a cloner the copy points to the same layer object as this one.
    if (copy)
        copy->CopyFrom(*this, nullptr);
    return copy;
}

void DexObject::SetDrawProperties(std::unique_ptr<IDexDrawProperties> properties)
{
    m_drawProperties = std::move(properties);
}

void DexObject::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    CopyBase(source, cloner);
}

void DexObject::CopyAttributesFrom(const DexObject& source, DexDataCloner* cloner)
{
    CopyBase(source, cloner);
}

void DexObject::CopyBase(const DexObject& source, DexDataCloner* cloner)
{
    CopyCodesFrom(source, cloner);

    // There are three cases: a source layer is taken together with its by-code flag, a by-code
    // source without a layer clears the layer held here, and a source with neither leaves layer
    // and flag as they were.
    if (source.m_layer) {
        m_layerByCode = source.m_layerByCode;
        m_layer = cloner ? cloner->CloneLayer(source.m_layer) : source.m_layer;
    } else if (source.m_layerByCode) {
        m_layerByCode = true;
        m_layer = nullptr;
    }

    // A source without drawing properties leaves those held here, whereas a source without photo
    // notes clears the notes.
    if (const IDexDrawProperties* properties = source.GetDrawProperties())
        SetDrawProperties(properties->Clone(cloner));

    SetState(source.GetState());
    m_generated = source.m_generated;
    // Cloned before the old notes go, so copying from oneself keeps them.
    m_photoNotes = source.m_photoNotes ? source.m_photoNotes->Clone() : nullptr;
    SetId(source.GetId());
}

DexSingleStationObject::DexSingleStationObject()
    : m_station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind)
{
}

DexSingleStationObject::~DexSingleStationObject() = default;

void DexSingleStationObject::SetStation(const DexStation& station)
{
    if (&station == &m_station)
        return;
    // The station is taken whole unless that would lose a name: a held P7 gives way to P8 but
    // survives an empty name.
    if (m_station.GetName().GetLength() == 0 || station.GetName().GetLength() != 0) {
        m_station = station;
        return;
    }
    // Copied by value, because the assignment below overwrites the name inside m_station.
    const jov_text::CJovStringW name = m_station.GetName();
    m_station = station;
    m_station.SetName(name);
}

void DexSingleStationObject::Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ,
                                       double rotation)
{
    m_station.TransformWithHeight(shift, scaleX, scaleY, scaleZ, rotation);
}

std::unique_ptr<DexObject> CreateEmptyObject(const IDexObjInterface& model)
{
    switch (model.GetObjectType()) {
    case otDesignPoint:
        return std::make_unique<DexDesignPoint>();
    case otPtlPoint:
        return std::make_unique<DexPtlPoint>();
    case otGnssPoint:
        // The type code does not tell the record kind, so the model must also offer the raw-data
        // interface; one that does not gives null.
        if (const auto* record = dynamic_cast<const IDexGpsRawDataInterface*>(&model))
            return CreateEmptyGpsRawData(*record);
        return nullptr;
    case otSheetPoint:
        return std::make_unique<DexSheetPoint>();
    case otPolyLine:
        return std::make_unique<DexPolyLine>(false);
    case otArea:
        return std::make_unique<DexArea>(false);
    case otBreakline:
        return std::make_unique<DexBreakline>(jov_text::CJovStringW(), false);
    case otArc:
        return std::make_unique<DexArc>();
    case otTextLabel:
        return std::make_unique<DexTextLabel>();
    case otCircle:
        return std::make_unique<DexCircle>();
    case otBlockInsert:
        return std::make_unique<DexBlockInsert>();
    case otMultiCoordPoint:
        return std::make_unique<DexMultiCoordPoint>();
    // Clone passes this null on, so its callers must test the result.
    default:
        return nullptr;
    }
}

} // namespace jov::ie
