#pragma once

#include "alignment/AlntBase.h"

#include <cstddef>

class CVertAlntElemBase;

// A vertical alignment: elevations and grades along stations from a chain
// of vertical elements. Beyond either end the extended operations continue
// along the end grades.
class CVertAlntBase : public CAlntBase
{
public:
    static constexpr char s_className[] = "CVertAlntBase";

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    virtual std::size_t GetElementCount() const = 0;
    virtual CVertAlntElemBase* GetElement(std::size_t index) const = 0;
    virtual std::size_t GetVerticalElementCount() const { return GetElementCount(); }
    virtual double GetStartElevation() const = 0;
    // The last element's end elevation; false without elements.
    virtual bool GetEndElevation(double* out) const;
    virtual bool GetElevationAtStationInside(double station, double* z) const;
    virtual bool GetElevationAtStation(double station, double* z, bool* extended) const;
    virtual bool GetElevationAtStation(double station, double* z) const;
    // Outside the alignment 0 before the start and the end elevation after it.
    virtual bool GetElevationAtStationHeld(double station, double* z, bool* extended) const;
    // Percent.
    virtual bool GetGradeAtStation(double station, double* grade) const;
    // The element holding the station, as for horizontal alignments.
    virtual CVertAlntElemBase* FindElementAtStation(double station, double* distance = nullptr,
                                                    std::size_t* index = nullptr) const;

    CVertAlntElemBase* GetFirstElement() const;
    CVertAlntElemBase* GetLastElement() const;

private:
    // 1 when the station lies inside (elevation written), 0 outside with
    // the end station known, -1 when that cannot be said.
    int InsideOrEndStation(double station, double* z, bool* extended, double& end) const;
};
