/*
 * Checks which of five optional distance limits CheckHaulDistance names as broken for a given haul
 * distance. The fixture builds one network with two tasks and a spare material. SetLimits writes
 * the limits into those objects, and Check then asks about a distance that is passed in, not
 * measured from the tasks, so SetLimits has to come before the Check that relies on it.
 */
#include "NetworkBuilder.h"

#include "domain/HaulDistanceLimit.h"

#include <gtest/gtest.h>

#include <optional>

using namespace hl::domain;
using namespace hl::domain::test;

namespace {

using Limit = std::optional<double>;

// One row of the table below; an empty Limit clears the property on its object.
struct LimitCase {
    const char* name;
    Limit source;
    Limit destination;
    Limit project;
    Limit material;
    // Limit of the material that the destination task itself carries, a different object from the
    // material passed to Check. Breaking it is reported as MATERIAL too.
    Limit destinationMaterial;
    double distance;
    HaulDistanceLimit expected;
};

class HaulDistanceLimits : public testing::Test {
protected:
    HaulDistanceLimits()
    {
        Location& location = m_network.AddLocation();
        m_source = &m_network.AddTask(location, 0.0, 100.0);
        m_destination = &m_network.AddTask(location, 200.0, 300.0);
        m_material = &m_network.AddMaterial();
    }

    // Writes all five limits, the empty ones included, so nothing from the previous row stays in
    // the shared network.
    void SetLimits(const LimitCase& c)
    {
        m_network.Set(*m_source, "maximumHaulDistance", c.source);
        m_network.Set(*m_destination, "maximumHaulDistance", c.destination);
        m_network.Set(m_network.GetProject(), "maximumHaulDistance", c.project);
        m_network.Set(*m_material, "maximumHaulDistance", c.material);
        m_network.Set(*m_destination->material(), "maximumHaulDistance", c.destinationMaterial);
    }

    HaulDistanceLimit Check(double distance, const Task* source, const Task* destination, const Material* material)
    {
        return CheckHaulDistance(distance, m_network.GetProject(), source, destination, material);
    }

    NetworkBuilder m_network;
    Task* m_source = nullptr;
    Task* m_destination = nullptr;
    Material* m_material = nullptr;
};

} // namespace

TEST_F(HaulDistanceLimits, TheSmallestLimitDecidesAndTheLaterOfEqualLimitsIsReported)
{
    using enum HaulDistanceLimit;
    // With 300 on the source and 200 on the destination, a distance of 250 breaks only the 200,
    // and 350 breaks both but still names the destination. Equal limits go to the later of source,
    // destination, project, material. The tolerance grows with the limit: 2.000000001 over 2
    // passes, 2.00001 does not.
    const LimitCase cases[] = {
        {"no limit", {}, {}, {}, {}, {}, 1e12, NONE},
        {"within the smallest", 300.0, 200.0, {}, {}, {}, 150.0, NONE},
        {"between the limits", 300.0, 200.0, {}, {}, {}, 250.0, DESTINATION_TASK},
        {"beyond both, smallest reported", 300.0, 200.0, {}, {}, {}, 350.0, DESTINATION_TASK},
        {"source smallest", 50.0, {}, 100.0, {}, {}, 120.0, SOURCE_TASK},
        {"project over source", 500.0, {}, 500.0, {}, {}, 600.0, PROJECT},
        {"destination over source", 300.0, 300.0, {}, {}, {}, 301.0, DESTINATION_TASK},
        {"material over project", {}, {}, 500.0, 500.0, {}, 501.0, MATERIAL},
        {"both materials", {}, {}, {}, 400.0, 400.0, 401.0, MATERIAL},
        {"destination material alone", {}, {}, 900.0, {}, 100.0, 101.0, MATERIAL},
        {"on the limit", {}, {}, 500.0, {}, {}, 500.0, NONE},
        {"beyond by less than the tolerance", {}, {}, 500.0, {}, {}, 500.0000001, NONE},
        {"beyond by more than the tolerance", {}, {}, 500.0, {}, {}, 500.001, PROJECT},
        {"small limit, relative tolerance", {}, 2.0, {}, {}, {}, 2.000000001, NONE},
        {"small limit broken", {}, 2.0, {}, {}, {}, 2.00001, DESTINATION_TASK},
    };
    for (const LimitCase& c : cases) {
        SetLimits(c);
        EXPECT_EQ(Check(c.distance, m_source, m_destination, m_material), c.expected) << c.name;
    }
}

TEST_F(HaulDistanceLimits, MissingTasksAndMaterialSetNoLimit)
{
    SetLimits({"", 100.0, 200.0, 300.0, 400.0, 150.0, 0.0, HaulDistanceLimit::NONE});
    // Without a source its 100 drops out, and 120 stays under the next smallest, the destination
    // material's 150.
    EXPECT_EQ(Check(120.0, nullptr, m_destination, m_material), HaulDistanceLimit::NONE);
    EXPECT_EQ(Check(160.0, nullptr, m_destination, m_material), HaulDistanceLimit::MATERIAL);
    EXPECT_EQ(Check(120.0, m_source, m_destination, nullptr), HaulDistanceLimit::SOURCE_TASK);
    // Without a destination its material sets no limit either.
    EXPECT_EQ(Check(250.0, nullptr, nullptr, nullptr), HaulDistanceLimit::NONE);
    EXPECT_EQ(Check(350.0, nullptr, nullptr, nullptr), HaulDistanceLimit::PROJECT);
    // The material's 400 is not reached, so the project's 300 decides.
    EXPECT_EQ(Check(350.0, nullptr, nullptr, m_material), HaulDistanceLimit::PROJECT);
}
