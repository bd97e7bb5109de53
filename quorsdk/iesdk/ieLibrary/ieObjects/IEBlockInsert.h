#pragma once

// A placement of a shared block definition at a station, with its own scale
// per axis and rotation.

#include "ieObjects/IEObjects.h"

#include <boost/shared_ptr.hpp>

namespace jov::ie {

class DexBlockDefinition;

class DexBlockInsert : public DexSingleStationObject {
public:
    DexBlockInsert() = default;
    ~DexBlockInsert() override;

    int GetObjectType() const override { return otBlockInsert; }
    int GetGeometryType() const override { return gtSinglePosition; }
    // Moves the station, multiplies the scales per axis and adds the
    // rotation (not reduced); unequal scales are taken as they are.
    void Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ, double rotation) override;
    // With a cloner the insert holds the target document's definition
    // through that definition's own shared ownership.
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

    // Index 0 X, 1 Y; others read 0 and are not stored.
    double GetScale(int index) const;
    void SetScale(int index, double value);
    // Degrees, stored as given.
    void SetRotation(double degrees) { m_rotation = degrees; }
    double GetRotation() const { return m_rotation; }

    void SetBlockDefinition(const boost::shared_ptr<DexBlockDefinition>& definition) { m_definition = definition; }
    boost::shared_ptr<DexBlockDefinition> GetBlockDefinition() const { return m_definition; }

    // Carried and copied only.
    void SetTextAttribute(const jov_text::CJovStringW& text) { m_textAttribute = text; }
    const jov_text::CJovStringW& GetTextAttribute() const { return m_textAttribute; }

private:
    jov_text::CJovStringW m_textAttribute;
    double m_scaleX = 0.0;
    double m_scaleY = 0.0;
    double m_rotation = 0.0;
    boost::shared_ptr<DexBlockDefinition> m_definition;
};

} // namespace jov::ie
