/*
 * Tests CoordinateSystemManager against the installed PROJ database: transforms both ways, known
 * systems and their bounds, name checks, failures with their codes and log lines, and concurrent
 * use. The manager is one shared instance, so its cached transformations and its data file path
 * carry over from test to test within a process. LogCapture hooks into Boost.Log's global core,
 * which lets a test count the lines a failure writes. The missing database is tried in a process
 * of its own.
 */
#include "geometry/CoordinateSystemManager.h"
#include "geometry/Exception.h"

#include <boost/log/core.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sinks/text_ostream_backend.hpp>
#include <boost/log/trivial.hpp>
#include <boost/smart_ptr/make_shared_object.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace hl::geometry;

namespace {

constexpr const char* dataFilePath = "/usr/share/proj/proj.db";

CoordinateSystemManager& Manager()
{
    return CoordinateSystemManager::GetInstance();
}

// Sets the path before each test, because GetInstance throws while the path is empty, even if the
// instance exists already.
class CoordinateSystemManagerTest : public testing::Test {
protected:
    void SetUp() override { CoordinateSystemManager::SetDataFilePath(dataFilePath); }
};

// Collects the log records written while it lives, one "severity message"
// line each.
class LogCapture {
public:
    // Registers the sink with the process-wide logging core, so records from any thread are
    // caught, whichever code writes them, until the destructor removes the sink.
    LogCapture()
        : m_stream(boost::make_shared<std::ostringstream>())
        , m_sink(boost::make_shared<Sink>())
    {
        namespace expr = boost::log::expressions;
        m_sink->locked_backend()->add_stream(m_stream);
        // Gives lines such as "error proj_trans: ..."; the patterns passed to Count rely on this
        // form.
        m_sink->set_formatter(expr::stream << boost::log::trivial::severity << " " << expr::smessage);
        boost::log::core::get()->add_sink(m_sink);
    }
    // The core shares ownership of the sink, so without this step it would keep the sink alive and
    // go on writing to it.
    ~LogCapture() { boost::log::core::get()->remove_sink(m_sink); }
    // A copy would share the sink, and the first of the two to be destroyed would end the capture
    // for the other.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string GetText() const
    {
        m_sink->flush();
        return m_stream->str();
    }

    // The number of whole lines that match the pattern.
    int Count(const std::string& pattern) const
    {
        const std::regex line(pattern);
        std::istringstream text(GetText());
        int count = 0;
        for (std::string record; std::getline(text, record);) {
            // regex_match must cover the whole line, so a pattern has to include the severity in
            // front.
            count += std::regex_match(record, line) ? 1 : 0;
        }
        return count;
    }

private:
    using Sink = boost::log::sinks::synchronous_sink<boost::log::sinks::text_ostream_backend>;
    // Shared with the sink's backend, which writes into it; GetText reads the same stream.
    boost::shared_ptr<std::ostringstream> m_stream;
    boost::shared_ptr<Sink> m_sink;
};

// Returns the code of the exception that Transform is expected to throw. If nothing is thrown,
// ADD_FAILURE marks the test as failed, and the code returned then only serves to give the
// function a value.
ExceptionCode CodeOfTransform(const std::string& name, const Point& point, PJ_DIRECTION direction)
{
    try {
        Manager().Transform(name, point, direction);
    } catch (const Exception& e) {
        return e.GetCode();
    }
    ADD_FAILURE() << "no exception for " << name << " " << point;
    return ExceptionCode::TRANSFORMATION_FAILED;
}

} // namespace

TEST_F(CoordinateSystemManagerTest, WebMercatorForwardAndBack)
{
    // Points are longitude first. The x expected below is the sphere's radius times the longitude
    // in radians: 6378137 * 10 * pi / 180 = 1113194.9079.
    const Point projected = Manager().TransformFromWgs84("EPSG:3857", {10, 50});
    EXPECT_NEAR(projected.x, 1113194.9079, 1e-3);
    EXPECT_NEAR(projected.y, 6446275.8410, 1e-3);

    const Point back = Manager().TransformToWgs84("EPSG:3857", projected);
    EXPECT_NEAR(back.x, 10.0, 1e-9);
    EXPECT_NEAR(back.y, 50.0, 1e-9);
}

// EPSG:4326 formally puts latitude first; if that order leaked through, the result would be
// (60.17, 24.94).
TEST_F(CoordinateSystemManagerTest, Wgs84IsTheIdentityOnLongitudeLatitude)
{
    const Point p = Manager().TransformFromWgs84("EPSG:4326", {24.94, 60.17});
    EXPECT_NEAR(p.x, 24.94, 1e-12);
    EXPECT_NEAR(p.y, 60.17, 1e-12);
}

TEST_F(CoordinateSystemManagerTest, KnownSystemsAndTheirBounds)
{
    const auto& systems = Manager().GetKnownCoordinateSystems();
    ASSERT_FALSE(systems.empty());
    const auto tm35 = systems.find("EPSG:3067");
    ASSERT_NE(tm35, systems.end());
    EXPECT_EQ(tm35->second.id, "EPSG:3067");
    EXPECT_NE(tm35->second.name.find("TM35FIN"), std::string::npos);

    const Rectangle bounds = Manager().GetBounds("EPSG:3067");
    EXPECT_DOUBLE_EQ(bounds.GetMin().x, tm35->second.west);
    EXPECT_DOUBLE_EQ(bounds.GetMin().y, tm35->second.south);
    EXPECT_DOUBLE_EQ(bounds.GetMax().x, tm35->second.east);
    EXPECT_DOUBLE_EQ(bounds.GetMax().y, tm35->second.north);

    // Areas across the antimeridian come with west > east; bounds are normalised.
    const auto crossing = std::find_if(systems.begin(), systems.end(),
                                       [](const auto& entry) { return entry.second.west > entry.second.east; });
    // ASSERT rather than EXPECT, as crossing is dereferenced next.
    ASSERT_NE(crossing, systems.end());
    const Rectangle normalized = Manager().GetBounds(crossing->first);
    // The corners are sorted, not wrapped: west 170 and east -170 would give bounds from -170 to
    // 170.
    EXPECT_DOUBLE_EQ(normalized.GetMin().x, crossing->second.east);
    EXPECT_DOUBLE_EQ(normalized.GetMax().x, crossing->second.west);

    // An unknown code, a lower-case authority, a PROJ string and an empty name give a zero
    // rectangle here, whereas the transforms throw for such names.
    for (const std::string name : {"EPSG:999999", "epsg:3067", "+proj=utm +zone=35", ""}) {
        const Rectangle none = Manager().GetBounds(name);
        EXPECT_EQ(none.GetMin(), Point(0, 0)) << name;
        EXPECT_EQ(none.GetMax(), Point(0, 0)) << name;
    }

    // Reading anew gives the same list.
    EXPECT_EQ(Manager().GetCoordinateSystems().size(), systems.size());
}

TEST_F(CoordinateSystemManagerTest, OnlyAuthorityCodeNamesReachProj)
{
    for (const std::string name : {"EPSG:4326", "EPSG:3067", "IAU_2015:49900", "IGNF:LAMB93", "OGC:CRS84"}) {
        EXPECT_TRUE(CoordinateSystemManager::IsValidName(name)) << name;
    }
    // PROJ would accept most of these: pipelines, WKT, files, URLs, URNs.
    const std::vector<std::string> refused{
        "",
        "EPSG:",
        ":3857",
        "epsg:3857",
        "EPSG:3857 ",
        "EPSG::3857",
        "EPSG:3857/../x",
        "+proj=merc +ellps=WGS84",
        "proj=pipeline step proj=unitconvert",
        R"(GEOGCRS["x",DATUM["y",ELLIPSOID["z",6378137,298.257223563]],CS[ellipsoidal,2]])",
        "/usr/share/proj/proj.db",
        "C:\\proj\\crs.json",
        "file:///etc/hosts",
        "https://example.invalid/crs.json",
        "urn:ogc:def:crs:EPSG::3857",
        "EPSG:" + std::string(100, '1'),
        std::string("EPSG:38\0" "57", 9),
    };
    // The last name holds a NUL after "EPSG:38". The explicit length carries it into the string,
    // and splitting the literal keeps \0 and 57 from being read as one octal escape.
    for (const std::string& name : refused) {
        EXPECT_FALSE(CoordinateSystemManager::IsValidName(name)) << name;
        EXPECT_EQ(CodeOfTransform(name, {10, 50}, PJ_FWD), ExceptionCode::INVALID_COORDINATE_SYSTEM_NAME) << name;
        // Bounds enter through a different method from points, so the refusal is checked there as
        // well.
        EXPECT_THROW(Manager().TransformBoundsToWgs84(name, Rectangle(0, 0, 1, 1, true)), Exception) << name;
    }
}

TEST_F(CoordinateSystemManagerTest, UnknownSystemFailsEveryTime)
{
    const LogCapture log;
    // Not cached: the second request fails the same way, and says so again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(CodeOfTransform("EPSG:999999", {10, 50}, PJ_FWD), ExceptionCode::UNKNOWN_COORDINATE_SYSTEM);
        EXPECT_EQ(CodeOfTransform("NOSUCHAUTHORITY:1", {10, 50}, PJ_INV), ExceptionCode::UNKNOWN_COORDINATE_SYSTEM);
    }
    try {
        Manager().TransformBoundsFromWgs84("EPSG:999999", Rectangle(0, 0, 1, 1, true));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetCode(), ExceptionCode::UNKNOWN_COORDINATE_SYSTEM);
    }
    // Two attempts with two names each, plus the bounds request, make five lines. A failure
    // remembered from the first attempt would leave fewer.
    EXPECT_EQ(log.Count("error proj_create_crs_to_crs: [0-9]+"), 5) << log.GetText();
}

TEST_F(CoordinateSystemManagerTest, UntransformablePointIsAFailureNotAPoint)
{
    Manager().TransformFromWgs84("EPSG:3857", {10, 50}); // cached, so only the failure logs
    {
        // The inner block ends this capture before the NaN request below, which is checked by its
        // code alone.
        const LogCapture log;
        // Latitude 91 lies beyond the pole, so there is no point to return.
        EXPECT_EQ(CodeOfTransform("EPSG:3857", {0, 91}, PJ_FWD), ExceptionCode::TRANSFORMATION_FAILED);
        // PROJ's own text for its error number follows the function name.
        EXPECT_EQ(log.Count("error proj_trans: [A-Za-z].*"), 1) << log.GetText();
    }
    EXPECT_EQ(CodeOfTransform("EPSG:3857", {std::numeric_limits<double>::quiet_NaN(), 50}, PJ_FWD), ExceptionCode::TRANSFORMATION_FAILED);
    // The failure does not stick to the cached transformation.
    const Point projected = Manager().TransformFromWgs84("EPSG:3857", {10, 50});
    EXPECT_NEAR(projected.x, 1113194.9079, 1e-3);
}

TEST_F(CoordinateSystemManagerTest, BoundsHoldTheTransformedRectangle)
{
    const Rectangle finland(19.0, 59.5, 31.6, 70.1, true);
    const Rectangle projected = Manager().TransformBoundsFromWgs84("EPSG:3067", finland);
    // Straight edges in longitude and latitude can become curves in the projection, so the bounds
    // may reach past the corners. The test therefore asks only that each corner lies within them,
    // with 1e-6 to spare for rounding.
    for (const Point& corner : {Point(19.0, 59.5), Point(31.6, 59.5), Point(19.0, 70.1), Point(31.6, 70.1)}) {
        const Point p = Manager().TransformFromWgs84("EPSG:3067", corner);
        EXPECT_LE(projected.GetMin().x, p.x + 1e-6);
        EXPECT_LE(projected.GetMin().y, p.y + 1e-6);
        EXPECT_GE(projected.GetMax().x, p.x - 1e-6);
        EXPECT_GE(projected.GetMax().y, p.y - 1e-6);
    }
    const Rectangle back = Manager().TransformBoundsToWgs84("EPSG:3067", projected);
    // Enclosing the box twice may widen it, so the original limits are checked from one side only.
    EXPECT_LE(back.GetMin().x, 19.0 + 1e-6);
    EXPECT_GE(back.GetMax().y, 70.1 - 1e-6);

    const LogCapture log;
    // A rectangle that reaches latitude 91 fails as a whole instead of being cut off at the pole.
    EXPECT_THROW(Manager().TransformBoundsFromWgs84("EPSG:3857", Rectangle(0, 80, 10, 91, true)), Exception);
    EXPECT_EQ(log.Count("error proj_trans_bounds: .+"), 1) << log.GetText();
}

TEST_F(CoordinateSystemManagerTest, InstanceNeedsADataFilePath)
{
    Manager(); // built already
    // The path is checked on each call and not just when the instance is built, so emptying it now
    // still makes GetInstance throw.
    CoordinateSystemManager::SetDataFilePath("");
    try {
        CoordinateSystemManager::GetInstance();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        // The message is the text of the failed condition, so renaming that member would break
        // this line.
        EXPECT_STREQ(e.what(), "!m_strDataFilePath.empty()");
    }
    // The path is static state: GetInstance would go on throwing until it is set again.
    CoordinateSystemManager::SetDataFilePath(dataFilePath);
    EXPECT_NO_THROW(CoordinateSystemManager::GetInstance());
}

TEST_F(CoordinateSystemManagerTest, ConcurrentCallersGetCorrectResults)
{
    constexpr int pointsPerThread = 2000;
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so the counters need no lock; they are read after
    // the joins.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run; wrong can be
        // held by reference as it outlives them.
        threads.emplace_back([t, &wrong] {
            // Threads 0 and 2 use EPSG:3067, 1 and 3 EPSG:3857, so requests compete both for the
            // same system and for different ones.
            const std::string name = t % 2 ? "EPSG:3857" : "EPSG:3067";
            for (int i = 0; i < pointsPerThread; ++i) {
                const Point wgs(20.0 + i * 1e-4, 60.0 + t * 0.1);
                const Point back = Manager().TransformToWgs84(name, Manager().TransformFromWgs84(name, wgs));
                if (std::abs(back.x - wgs.x) > 1e-7 || std::abs(back.y - wgs.y) > 1e-7) {
                    ++wrong[t];
                }
                // True for i = 0, 500, 1000 and 1500, which mixes four bounds requests per thread
                // into the point transforms.
                if (i % 500 == 0) {
                    Manager().TransformBoundsFromWgs84(name, Rectangle(wgs, Point(wgs.x + 1, wgs.y + 1), true));
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(CoordinateSystemManagerDeathTest, MissingDatabaseGivesAnEmptyListAndFailingTransforms)
{
    // Runs in a fresh process so that the service is built from the bad path.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells which check failed: 1 for a list that is not empty, 2 for bounds that
    // are not zero, 4 for a transform that returned, 8 for a wrong code, and sums of these. The
    // child prints its captured log to stderr, where the pattern expects the errors for the path,
    // the list and the transform in that order.
    EXPECT_EXIT(
        {
            const LogCapture log;
            CoordinateSystemManager::SetDataFilePath("/nonexistent/folder/proj.db");
            auto& manager = CoordinateSystemManager::GetInstance();
            int failures = manager.GetKnownCoordinateSystems().empty() ? 0 : 1;
            failures += manager.GetBounds("EPSG:3067").GetMax() == Point(0, 0) ? 0 : 2;
            try {
                manager.TransformFromWgs84("EPSG:3857", {10, 50});
                failures += 4;
            } catch (const Exception& e) {
                failures += e.GetCode() == ExceptionCode::UNKNOWN_COORDINATE_SYSTEM ? 0 : 8;
            }
            std::cerr << log.GetText();
            std::exit(failures);
        },
        testing::ExitedWithCode(0),
        "\nerror proj_context_set_database_path:[0-9]+\n"
        ".*\nerror proj_get_crs_info_list_from_database:[0-9]+\n"
        ".*\nerror proj_create_crs_to_crs: [0-9]+\n");
}
