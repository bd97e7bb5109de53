#pragma once

// Arcs and circles around a centre station. Neither can follow a plane scale
// that differs between the axes: such a transform marks them deleted.

#include "ieObjects/IEObjects.h"

namespace jov::ie {

class DexArc : public DexSingleStationObject {
public:
    // Value indices.
    static constexpr int Radius = 0;
    static constexpr int StartAngle = 1; // degrees
    static constexpr int EndAngle = 2;   // degrees
    static constexpr int ExtraValue = 3; // optional, no exchange element
    static constexpr int EndHeight = 4;  // optional
    static constexpr int ValueCount = 5;

    DexArc() = default;
    ~DexArc() override;

    int GetObjectType() const override { return otArc; }
    int GetGeometryType() const override { return gtLine; }
    // Moves the centre, turns both angles by +rotation like the positions
    // (kept in [0, 360)) and scales the radius; a non-uniform plane scale
    // only marks the arc deleted.
    void Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ, double rotation) override;
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

    // 0 for an index of 5 and above.
    double GetValue(int index) const;
    // Indices of 5 and above are ignored.
    void SetValue(int index, double value);
    // Only the two optional values can be unset.
    bool IsValueSet(int index) const;

    void SetClockwise(bool clockwise) { m_clockwise = clockwise; }
    bool IsClockwise() const { return m_clockwise; }

private:
    double m_values[ValueCount] = {0.0, 0.0, 0.0, kUnsetValue, kUnsetValue};
    bool m_clockwise = false;
};

class DexCircle : public DexSingleStationObject {
public:
    DexCircle() = default;
    ~DexCircle() override;

    int GetObjectType() const override { return otCircle; }
    int GetGeometryType() const override { return gtLine; }
    void Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ, double rotation) override;
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

    // Index 0 is the radius; others read 0 and are not stored.
    double GetValue(int index) const { return index == 0 ? m_radius : 0.0; }
    void SetValue(int index, double value)
    {
        if (index == 0)
            m_radius = value;
    }

private:
    double m_radius = 0.0;
};

} // namespace jov::ie
