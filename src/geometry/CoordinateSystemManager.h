#pragma once

// The process-wide coordinate-system service: converts points and rectangles
// between a named coordinate reference system and geographic WGS 84
// ("EPSG:4326", x = longitude, y = latitude in degrees) through PROJ, and
// lists the systems of the PROJ database with their areas of use.
//
// Names come from project files and the cloud, so only authority:code names
// ("EPSG:3067") ever reach PROJ; PROJ strings, WKT, paths and URLs are
// refused, and PROJ's network access is off.
//
// The GUI thread and rendering jobs share the instance: its PROJ context and
// transformation cache serve one call at a time.

#include "geometry/CoordinateSystemInfo.h"
#include "geometry/Point.h"
#include "geometry/Rectangle.h"

#include <proj.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace hl::geometry {

class CoordinateSystemManager {
public:
    using CoordinateSystems = std::map<std::string, CoordinateSystemInfo>;

    // The path of "proj.db"; set before the service is first used. Setting it
    // again later does not affect a service that is already built.
    static void SetDataFilePath(const std::string& path);

    // Builds the service on the first call. Fails the assertion
    // "!m_strDataFilePath.empty()" while no path is set.
    static CoordinateSystemManager& GetInstance();

    // True for the authority:code names that the service accepts.
    static bool IsValidName(std::string_view name);

    CoordinateSystemManager(const CoordinateSystemManager&) = delete;
    CoordinateSystemManager& operator=(const CoordinateSystemManager&) = delete;
    ~CoordinateSystemManager();

    // Reads the list anew from the database (slow); the service does so once
    // when built and keeps the result in GetKnownCoordinateSystems.
    CoordinateSystems GetCoordinateSystems();

    // The systems read when the service was built; never changes afterwards.
    const CoordinateSystems& GetKnownCoordinateSystems() const { return m_coordinateSystems; }

    // Area of use of a known system, normalised; the zero rectangle for a
    // name that is not in the known list.
    Rectangle GetBounds(const std::string& name) const;

    // Forward (PJ_FWD) from WGS 84 to the named system, inverse (PJ_INV) back.
    // Throw Exception INVALID_COORDINATE_SYSTEM_NAME, UNKNOWN_COORDINATE_SYSTEM
    // or TRANSFORMATION_FAILED; a failure never passes as a point.
    Point Transform(const std::string& name, const Point& point, PJ_DIRECTION direction);
    Point TransformFromWgs84(const std::string& name, const Point& point);
    Point TransformToWgs84(const std::string& name, const Point& point);

    // The rectangle that holds the transformed rectangle (edges densified).
    Rectangle TransformBounds(const std::string& name, const Rectangle& rectangle, PJ_DIRECTION direction);
    Rectangle TransformBoundsFromWgs84(const std::string& name, const Rectangle& rectangle);
    Rectangle TransformBoundsToWgs84(const std::string& name, const Rectangle& rectangle);

private:
    struct ContextDeleter {
        void operator()(PJ_CONTEXT* context) const;
    };
    struct TransformationDeleter {
        void operator()(PJ* transformation) const;
    };
    using ContextPtr = std::unique_ptr<PJ_CONTEXT, ContextDeleter>;
    using TransformationPtr = std::unique_ptr<PJ, TransformationDeleter>;

    explicit CoordinateSystemManager(const std::string& dataFilePath);

    // The cached transformation from "EPSG:4326" to the name, built on first
    // use. Call with m_mutex held; throws when the name is refused or unknown.
    PJ* GetTransformation(const std::string& name);

    static std::mutex m_pathMutex;
    static std::string m_strDataFilePath;

    // Guards the context and the cache; the known list is read-only.
    mutable std::mutex m_mutex;
    // Declared before the cache: transformations go before their context.
    ContextPtr m_context;
    std::map<std::string, TransformationPtr, std::less<>> m_transformations;
    CoordinateSystems m_coordinateSystems;
};

} // namespace hl::geometry
