#pragma once

// The bridge from the exchange alignment records to the maths library:
// factories of maths elements and the conversion of each element record
// into a maths element.

#include <memory>

class CAlntHe;
class CCurveArc;
class CCurveSpiral;
class CAlntHeArc;
class CAlntVe;
class CAlntVeArc;
class CAlntVeLsWithArc;
class CVerticalElement;
class CVerticalLSElement;

namespace jov::ie {

class DexIntersectionPoint;
class DexLongSection;
class DexPosition2D;
class DexVerticalElement;
class IDexAlignmentObjInterface;

// Conversion outcomes.
inline constexpr int kConvertDone = 0;
inline constexpr int kConvertSpiralTypeUnsupported = 1;
inline constexpr int kConvertNothing = 2;

class IHAlElmFactory {
public:
    virtual ~IHAlElmFactory();
    virtual std::unique_ptr<CAlntHe> CreateSegment() const = 0;
    virtual std::unique_ptr<CAlntHe> CreateSpiral() const = 0;
    virtual std::unique_ptr<CAlntHe> CreateArc() const = 0;
    virtual std::unique_ptr<CAlntHe> CreateIntersectionPoint() const = 0;
    // Options of the elements made; none for the maths library.
    virtual const void* GetOptions() const { return nullptr; }
};

class HAlFactoryJovMath : public IHAlElmFactory {
public:
    std::unique_ptr<CAlntHe> CreateSegment() const override;
    std::unique_ptr<CAlntHe> CreateSpiral() const override;
    std::unique_ptr<CAlntHe> CreateArc() const override;
    std::unique_ptr<CAlntHe> CreateIntersectionPoint() const override;
};

class IVAlElmFactory {
public:
    virtual ~IVAlElmFactory();
    virtual std::unique_ptr<CAlntVe> CreateParabola(double startElevation, double startStation, double length,
                                                    double startGrade, double endGrade) const = 0;
    virtual std::unique_ptr<CAlntVe> CreateGradeLine(double startElevation, double startStation, double length,
                                                     double grade) const = 0;
    virtual std::unique_ptr<CVerticalElement> CreateElement() const = 0;
    virtual std::unique_ptr<CAlntVeArc> CreateArc() const = 0;
    virtual std::unique_ptr<CAlntVeLsWithArc> CreateLongSectionWithArc() const = 0;
    virtual std::unique_ptr<CVerticalLSElement> CreateLongSection() const = 0;
};

class VAlElmFactoryJovMath : public IVAlElmFactory {
public:
    std::unique_ptr<CAlntVe> CreateParabola(double startElevation, double startStation, double length,
                                            double startGrade, double endGrade) const override;
    std::unique_ptr<CAlntVe> CreateGradeLine(double startElevation, double startStation, double length,
                                             double grade) const override;
    std::unique_ptr<CVerticalElement> CreateElement() const override;
    std::unique_ptr<CAlntVeArc> CreateArc() const override;
    std::unique_ptr<CAlntVeLsWithArc> CreateLongSectionWithArc() const override;
    std::unique_ptr<CVerticalLSElement> CreateLongSection() const override;
};

// A maths element for the record, or null with the reason in `status`.
// A chained element may take its direction from the element before it.
std::unique_ptr<CAlntHe> ConvertHorizontalElement(const IDexAlignmentObjInterface* record, bool chained, int& status,
                                                  const IHAlElmFactory* factory);
// The same with a fresh maths-library factory.
std::unique_ptr<CAlntHe> MakeHorizontalElement(const IDexAlignmentObjInterface* record, bool chained, int& status);
std::unique_ptr<CAlntVe> ConvertLongSection(const DexLongSection* record);
std::unique_ptr<CAlntVe> ConvertVerticalElement(const DexVerticalElement* record);

// Completes a line, curve or spiral from what it gives, starting at
// `previousEnd` when it has no start point of its own. Other elements are
// left alone (true); false when the element cannot be converted.
bool CompleteElementGeometry(const DexPosition2D& previousEnd, IDexAlignmentObjInterface* element);
// Adds the parts an intersection point lacks (tangent from `previous`,
// spirals and curve toward `next`), stationed from `station`.
void ExpandIntersectionPoint(const DexPosition2D& previous, const DexPosition2D& next, double station,
                             DexIntersectionPoint* point);
// Where the start and end tangents of a placed arc or spiral meet; false
// for parallel tangents or a curve that is not placed.
bool TangentIntersection(const CCurveArc& arc, DexPosition2D& out);
bool TangentIntersection(const CCurveSpiral& spiral, DexPosition2D& out);

} // namespace jov::ie
