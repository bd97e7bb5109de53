// The lengths that shape haul routes and pieces (distance limits, a task's
// offset, the station resolution) refuse values that are no finite number
// and keep what they held.

#include "SampleProject.h"

#include "domain/Exception.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// Names a property and how to reach its object. The holder is a function because the sample
// objects do not exist yet when the static table is built.
struct HaulLengthCase {
    std::string property;
    // Which object of the sample holds it.
    Object* (*holder)(Project&, SampleProject&);
    // True when the property holds std::optional<double>, false for a plain double.
    bool optional;
};

Object* ProjectOfSample(Project& project, SampleProject&)
{
    return &project;
}

Object* CutTaskOfSample(Project&, SampleProject& sample)
{
    return sample.cutTask;
}

Object* FillMaterialOfSample(Project&, SampleProject& sample)
{
    return sample.fill;
}

const HaulLengthCase HaulLengthCases[] = {
    {"maximumHaulDistance", &ProjectOfSample, true},
    {"stationResolution", &ProjectOfSample, false},
    {"maximumHaulDistance", &CutTaskOfSample, true},
    {"offset", &CutTaskOfSample, false},
    {"maximumHaulDistance", &FillMaterialOfSample, true},
};

// Wraps the number in the type the property holds, since std::any keeps the exact type and a cast
// to the other one throws.
std::any HaulLengthValue(double value, bool optional)
{
    return optional ? std::any(std::optional<double>(value)) : std::any(value);
}

TEST(HaulLengthValues, NoFiniteNumberIsRefusedAndTheOldValueStays)
{
    SampleProject sample;
    const auto document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    for (const HaulLengthCase& entry : HaulLengthCases) {
        Object& holder = *entry.holder(project, sample);
        // Names the class as well, because maximumHaulDistance occurs on three different holders.
        SCOPED_TRACE(std::string(holder.GetClassName()) + " " + entry.property);
        // Stores a known value first, so a refused write that cleared or changed the property
        // would show.
        document->Edit("Set", [&] { holder.GetProperty(entry.property)->SetValue(HaulLengthValue(250, entry.optional)); });
        const std::any before = holder.GetPropertyValue(entry.property);
        for (const double wrong : {std::nan(""), std::numeric_limits<double>::infinity(),
                 -std::numeric_limits<double>::infinity()}) {
            SCOPED_TRACE(wrong);
            // NaN compares false with everything and positive infinity is above zero, so a bare
            // test for less than zero would let both through. All three values must give the same
            // code.
            EXPECT_EQ(CodeOf([&] {
                document->Edit("Set", [&] {
                    holder.GetProperty(entry.property)->SetValue(HaulLengthValue(wrong, entry.optional));
                });
            }),
                ExceptionCode::NEGATIVE);
            // std::any has no equality of its own, so both sides are cast to the held type before
            // they are compared.
            if (entry.optional) {
                EXPECT_EQ(std::any_cast<std::optional<double>>(holder.GetPropertyValue(entry.property)),
                    std::any_cast<std::optional<double>>(before));
            } else {
                EXPECT_EQ(std::any_cast<double>(holder.GetPropertyValue(entry.property)), std::any_cast<double>(before));
            }
        }
    }
}

} // namespace
