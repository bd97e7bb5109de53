/*
 * Converts points and rectangles between WGS84 and a named coordinate system through PROJ, and
 * lists the systems of its database. The database path has to be set before the single instance is
 * first asked for, since building it opens the database and reads the list. A conversion takes the
 * instance's mutex, gets the transformation for the name from a cache or builds it, and runs it
 * forward from WGS84 or inversely back to it. The mutex covers the PROJ context and the cache,
 * which the calls share. Failures are logged and thrown as exceptions with a code.
 */
#include "geometry/CoordinateSystemManager.h"

#include "geometry/Exception.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <cmath>
#include <limits>

namespace hl::geometry {

namespace {

// The source of every transformation built here, which is why PJ_FWD leads away from WGS84 and
// PJ_INV back to it.
constexpr const char* wgs84 = "EPSG:4326";

// Longest name accepted; the database's longest id is far shorter.
constexpr std::size_t maxNameLength = 64;

// Called by PROJ for the context's messages. Levels other than the three named ones are dropped.
void LogProjMessage(void* /*appData*/, int level, const char* message)
{
    switch (level) {
    case PJ_LOG_ERROR: HL_LOG(error) << "proj: " << message; break;
    case PJ_LOG_DEBUG: HL_LOG(debug) << "proj: " << message; break;
    case PJ_LOG_TRACE: HL_LOG(trace) << "proj: " << message; break;
    default: break;
    }
}

// Compares plain ASCII ranges. Unlike std::isupper, this does not depend on the locale and is
// defined for negative char values, such as the bytes of a UTF-8 letter.
bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}

// Callers rely on this not returning. The error number stays set on the cached transformation,
// which does no harm because the next conversion resets it first.
[[noreturn]] void ThrowTransformationFailed(const char* function, int error)
{
    HL_LOG(error) << function << proj_errno_string(error);
    HL_THROW(Exception(ExceptionCode::TRANSFORMATION_FAILED));
}

} // namespace

std::mutex CoordinateSystemManager::m_pathMutex;
std::string CoordinateSystemManager::m_strDataFilePath;

void CoordinateSystemManager::ContextDeleter::operator()(PJ_CONTEXT* context) const
{
    proj_context_destroy(context);
}

void CoordinateSystemManager::TransformationDeleter::operator()(PJ* transformation) const
{
    proj_destroy(transformation);
}

// Takes effect only before the first GetInstance: the instance reads the path once, so a later
// path is stored but opens no other database.
void CoordinateSystemManager::SetDataFilePath(const std::string& path)
{
    const std::lock_guard lock(m_pathMutex);
    if (&path != &m_strDataFilePath) {
        m_strDataFilePath = path;
    }
}

// The static local is built once, even when several threads arrive together. If its constructor
// throws, the next call tries again.
CoordinateSystemManager& CoordinateSystemManager::GetInstance()
{
    const auto path = [] {
        const std::lock_guard lock(m_pathMutex);
        return m_strDataFilePath;
    };
    {
        // The block ends the lock before path() takes the same mutex again; a std::mutex must not
        // be locked twice by one thread.
        const std::lock_guard lock(m_pathMutex);
        HL_ASSERT(!m_strDataFilePath.empty());
    }
    // The path is copied only for the first, building call.
    static CoordinateSystemManager instance(path());
    return instance;
}

// Accepts "EPSG:4326" but not "epsg:4326", "EPSG:" or a second colon. PROJ itself would also take
// "+proj=" strings, WKT and plain names, so this check is what limits names to ids.
bool CoordinateSystemManager::IsValidName(std::string_view name)
{
    // [A-Z][A-Z0-9_]*:[0-9A-Za-z_.-]+ : the form of every id in the database.
    if (name.empty() || name.size() > maxNameLength || !IsUpper(name.front())) {
        return false;
    }
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos || colon + 1 == name.size()) {
        return false;
    }
    // Starts at 1 because the first character has passed IsUpper, which also means that the colon
    // cannot be at 0.
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = name[i];
        if (!IsUpper(c) && !IsDigit(c) && c != '_') {
            return false;
        }
    }
    for (std::size_t i = colon + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!IsUpper(c) && !IsLower(c) && !IsDigit(c) && c != '_' && c != '.' && c != '-') {
            return false;
        }
    }
    return true;
}

// Logging is set up first so that the later steps can report through it. The network setting and
// search path come before the database is opened, and the list is read last because it needs the
// open database.
CoordinateSystemManager::CoordinateSystemManager(const std::string& dataFilePath)
    : m_context(proj_context_create())
{
    HL_ASSERT(m_context);
    proj_log_func(m_context.get(), nullptr, &LogProjMessage);
    proj_log_level(m_context.get(), PJ_LOG_TRACE);
    // Names come from files and the cloud: PROJ must not fetch grids or
    // anything else over the network on their account.
    proj_context_set_enable_network(m_context.get(), 0);
    // Look for PROJ's own files (proj.ini, grids) only beside the given
    // database, and never fall back to another proj.db on the machine when
    // the given one cannot be opened. The path is UTF-8, so it is split by
    // hand (std::filesystem would read it in the ANSI code page on Windows).
    const std::size_t separator = dataFilePath.find_last_of("/\\");
    std::string folder = ".";
    if (separator != std::string::npos) {
        // A root ("/", "C:\\") keeps its separator.
        const bool isRoot = separator == 0 || dataFilePath[separator - 1] == ':';
        // "/data/proj.db" gives "/data", while "/proj.db" gives "/" and "C:\proj.db" gives "C:\".
        // Without its separator, the first root would be empty and the second would mean the
        // current folder of the drive.
        folder = dataFilePath.substr(0, isRoot ? separator + 1 : separator);
    }
    const char* searchPaths[] = {folder.c_str()};
    proj_context_set_search_paths(m_context.get(), 1, searchPaths);
    // A failure here is only logged, and construction goes on.
    if (!proj_context_set_database_path(m_context.get(), dataFilePath.c_str(), nullptr, nullptr)) {
        HL_LOG(error) << "proj_context_set_database_path:" << proj_context_errno(m_context.get());
    }
    m_coordinateSystems = GetCoordinateSystems();
}

CoordinateSystemManager::~CoordinateSystemManager() = default;

// Takes the mutex itself, so it must not be called with the mutex held. When PROJ returns no list,
// the result is an empty map, and GetBounds then finds no name.
CoordinateSystemManager::CoordinateSystems CoordinateSystemManager::GetCoordinateSystems()
{
    const std::lock_guard lock(m_mutex);
    CoordinateSystems systems;
    int count = 0;
    PROJ_CRS_INFO** list = proj_get_crs_info_list_from_database(m_context.get(), nullptr, nullptr, &count);
    if (!list) {
        HL_LOG(error) << "proj_get_crs_info_list_from_database:" << proj_context_errno(m_context.get());
        return systems;
    }
    for (int i = 0; i < count && list[i]; ++i) {
        const PROJ_CRS_INFO& info = *list[i];
        std::string id = std::string(info.auth_name ? info.auth_name : "") + ":" + (info.code ? info.code : "");
        CoordinateSystemInfo entry{id, info.name ? info.name : "", info.west_lon_degree, info.south_lat_degree,
                                   info.east_lon_degree, info.north_lat_degree};
        // The entry has its own copy of the id, made before the id is moved into the key. If an id
        // comes twice, the first entry stays.
        systems.try_emplace(std::move(id), std::move(entry));
    }
    // The names and codes in the list belong to it; they were copied into strings above, so it can
    // be freed here.
    proj_crs_info_list_destroy(list);
    return systems;
}

// Gives the area of use in degrees, not in the units of the system. A name that is not in the list
// yields a default rectangle and no exception. It takes no lock, as it reads only the map filled
// during construction.
Rectangle CoordinateSystemManager::GetBounds(const std::string& name) const
{
    const auto found = m_coordinateSystems.find(name);
    if (found == m_coordinateSystems.end()) {
        return Rectangle();
    }
    const CoordinateSystemInfo& info = found->second;
    return Rectangle(info.west, info.south, info.east, info.north, true);
}

// The caller must hold m_mutex. The cache owns the returned pointer, so it must not be destroyed
// by the caller. Only successful results are stored: a cached name has already passed the check,
// and a failed one is tried again on each call.
PJ* CoordinateSystemManager::GetTransformation(const std::string& name)
{
    if (const auto cached = m_transformations.find(name); cached != m_transformations.end()) {
        return cached->second.get();
    }
    if (!IsValidName(name)) {
        HL_LOG(error) << "invalid coordinate system name";
        HL_THROW(Exception(ExceptionCode::INVALID_COORDINATE_SYSTEM_NAME));
    }
    TransformationPtr raw(proj_create_crs_to_crs(m_context.get(), wgs84, name.c_str(), nullptr));
    if (!raw) {
        HL_LOG(error) << "proj_create_crs_to_crs: " << proj_context_errno(m_context.get());
        HL_THROW(Exception(ExceptionCode::UNKNOWN_COORDINATE_SYSTEM));
    }
    // EPSG:4326 puts latitude first. Normalizing gives a new object that takes and returns
    // longitude as x and latitude as y; without it, the coordinates of a point would be swapped.
    TransformationPtr normalized(proj_normalize_for_visualization(m_context.get(), raw.get()));
    raw.reset();
    if (!normalized) {
        HL_LOG(error) << "proj_normalize_for_visualization: " << proj_context_errno(m_context.get());
        HL_THROW(Exception(ExceptionCode::UNKNOWN_COORDINATE_SYSTEM));
    }
    // Taken before the move, which leaves normalized empty.
    PJ* transformation = normalized.get();
    m_transformations.emplace(name, std::move(normalized));
    return transformation;
}

// Points hold degrees where a system is geographic; the conversions to and from radians apply only
// if the transformation itself works in radians on that side.
Point CoordinateSystemManager::Transform(const std::string& name, const Point& point, PJ_DIRECTION direction)
{
    const std::lock_guard lock(m_mutex);
    PJ* transformation = GetTransformation(name);

    PJ_COORD coord = proj_coord(point.x, point.y, 0.0, 0.0);
    if (proj_angular_input(transformation, direction)) {
        coord.xy.x = proj_torad(coord.xy.x);
        coord.xy.y = proj_torad(coord.xy.y);
    }
    // The error number outlives a call on the cached object. Clearing it makes the check below see
    // this call's error only; the old value is put back on success.
    const int savedError = proj_errno_reset(transformation);
    coord = proj_trans(transformation, direction, coord);
    if (const int error = proj_errno(transformation); error != 0) {
        ThrowTransformationFailed("proj_trans: ", error);
    }
    // PROJ marks some failures only by an infinite result.
    if (!std::isfinite(coord.xy.x) || !std::isfinite(coord.xy.y)) {
        HL_LOG(error) << "proj_trans: no finite result";
        HL_THROW(Exception(ExceptionCode::TRANSFORMATION_FAILED));
    }
    proj_errno_restore(transformation, savedError);
    if (proj_angular_output(transformation, direction)) {
        coord.xy.x = proj_todeg(coord.xy.x);
        coord.xy.y = proj_todeg(coord.xy.y);
    }
    return {coord.xy.x, coord.xy.y};
}

Point CoordinateSystemManager::TransformFromWgs84(const std::string& name, const Point& point)
{
    return Transform(name, point, PJ_FWD);
}

Point CoordinateSystemManager::TransformToWgs84(const std::string& name, const Point& point)
{
    return Transform(name, point, PJ_INV);
}

// Shares the locking and error handling of Transform, but returns the box around the converted
// rectangle, which its two corners alone would not give.
Rectangle CoordinateSystemManager::TransformBounds(const std::string& name, const Rectangle& rectangle,
                                                   PJ_DIRECTION direction)
{
    const std::lock_guard lock(m_mutex);
    PJ* transformation = GetTransformation(name);

    // NaN marks an output that PROJ has not written, so the finite check below catches it.
    constexpr double unset = std::numeric_limits<double>::quiet_NaN();
    double xmin = unset;
    double ymin = unset;
    double xmax = unset;
    double ymax = unset;
    const int savedError = proj_errno_reset(transformation);
    // The last argument adds 21 points along each edge. A straight edge may become a curve whose
    // extreme lies between the corners, and corners alone would make the box too small.
    const int succeeded = proj_trans_bounds(m_context.get(), transformation, direction, rectangle.GetMin().x,
                                            rectangle.GetMin().y, rectangle.GetMax().x, rectangle.GetMax().y,
                                            &xmin, &ymin, &xmax, &ymax, 21);
    if (const int error = proj_errno(transformation); error != 0) {
        ThrowTransformationFailed("proj_trans_bounds: ", error);
    }
    // A refusal without an error number still leaves the outputs unset.
    if (!succeeded || !std::isfinite(xmin) || !std::isfinite(ymin) || !std::isfinite(xmax) || !std::isfinite(ymax)) {
        HL_LOG(error) << "proj_trans_bounds: no finite result";
        HL_THROW(Exception(ExceptionCode::TRANSFORMATION_FAILED));
    }
    proj_errno_restore(transformation, savedError);
    return Rectangle(xmin, ymin, xmax, ymax, true);
}

Rectangle CoordinateSystemManager::TransformBoundsFromWgs84(const std::string& name, const Rectangle& rectangle)
{
    return TransformBounds(name, rectangle, PJ_FWD);
}

Rectangle CoordinateSystemManager::TransformBoundsToWgs84(const std::string& name, const Rectangle& rectangle)
{
    return TransformBounds(name, rectangle, PJ_INV);
}

} // namespace hl::geometry
