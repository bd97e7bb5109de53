// The data operations of the cloud site connection on the selected site:
// listed materials and regions, records written to the site, listed items
// added to the project, and recorded truck hauls.
#include "importexport/VeyraConnection.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "geometry/CoordinateSystemManager.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/CloudUnits.h"
#include "importexport/Exception.h"
#include "restUtils/RestText.h"
#include "serialization/Color.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"
#include "utils/Units.h"
#include "vr2/HaulTicket.h"
#include "vr2/IVeyra2ConnectionSSO.h"
#include "vr2/Material.h"
#include "vr2/Region.h"

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <cctype>

namespace hl::importexport {
namespace {

using jov::cloud::FromUtf8;
using jov::cloud::ToUtf8;

// Only the canonical 36-character form with its four hyphens.
std::optional<boost::uuids::uuid> ParseCloudId(const std::u16string& text)
{
    if (text.size() != 36) {
        return std::nullopt;
    }
    std::string narrow(36, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? c != u'-' : (c > 0x7f || !std::isxdigit(static_cast<unsigned char>(c)))) {
            return std::nullopt;
        }
        narrow[i] = static_cast<char>(c);
    }
    return boost::uuids::string_generator()(narrow);
}

// The unit text of a ticket's unit code.
const char* HaulUnitText(jov::cloud::vr2::HaulTicketUnit unit)
{
    using jov::cloud::vr2::HaulTicketUnit;
    switch (unit) {
    case HaulTicketUnit::CubicMetres: return "m\u00b3";
    case HaulTicketUnit::CubicYards: return "yd\u00b3";
    case HaulTicketUnit::Kilograms: return "kg";
    case HaulTicketUnit::MetricTons: return "t";
    case HaulTicketUnit::UsTons: return "us t";
    default: return "unknown";
    }
}

// Whole seconds; a time outside the dates a plan can hold (a ticket without
// a time has 0) is no date rather than a failure of the whole fetch.
date::Date DateOfMilliseconds(std::int64_t milliseconds)
{
    static const std::int64_t first = date::Date(2000, 1, 1).GetAbsoluteSeconds();
    static const std::int64_t end = date::Date(2099, 12, 31, 23, 59, 59).GetAbsoluteSeconds();
    const std::int64_t seconds = milliseconds / 1000;
    return seconds < first || seconds > end ? date::Date() : date::Date::FromAbsoluteSeconds(seconds);
}

[[noreturn]] void RaiseItemError(ExceptionCode code)
{
    HL_THROW(Exception(code));
}

// 0x00BBGGRR of the site to 0x00RRGGBB.
std::uint32_t ColorOfRegion(std::uint32_t regionColor)
{
    const std::uint32_t red = regionColor & 0xffu;
    const std::uint32_t green = (regionColor >> 8) & 0xffu;
    const std::uint32_t blue = (regionColor >> 16) & 0xffu;
    return red * 65536u + green * 256u + blue;
}

// The first random or given id of a record to be written.
void SetRecordId(jov::cloud::vr2::VrRdmBase& record, const std::string& cloudId)
{
    if (!cloudId.empty()) {
        record.id = FromUtf8(cloudId);
    } else {
        record.EnsureId(false);
    }
}

// Loads the site's records of the type into the SDK's cache and takes those
// whose ids are uuids; a failed load leaves what the cache holds.
template <class Record>
std::vector<std::pair<boost::shared_ptr<Record>, boost::uuids::uuid>> LoadSiteRecords(
    jov::cloud::vr2::IVeyra2ConnectionSSO& sdk, const std::u16string& dataType)
{
    Record().QueryView(&sdk, false, {}, {});
    jov::cloud::vr2::RecordList records;
    sdk.FindObjects(dataType, records, {}, false);
    std::vector<std::pair<boost::shared_ptr<Record>, boost::uuids::uuid>> loaded;
    loaded.reserve(records.size());
    for (const auto& record : records) {
        auto typed = boost::dynamic_pointer_cast<Record>(record);
        if (!typed) {
            continue;
        }
        if (const auto id = ParseCloudId(typed->id)) {
            loaded.emplace_back(std::move(typed), *id);
        }
    }
    return loaded;
}

} // namespace

CartivoHaul MakeCartivoHaul(const jov::cloud::vr2::HaulTicket& ticket)
{
    CartivoHaul haul;
    haul.loadPosition = {ticket.load.longitude, ticket.load.latitude};
    haul.dumpPosition = {ticket.dump.longitude, ticket.dump.latitude};
    haul.loadTime = DateOfMilliseconds(ticket.load.time);
    haul.dumpTime = DateOfMilliseconds(ticket.dump.time);
    haul.amount = ticket.quantity;
    haul.materialId = ToUtf8(ticket.material_uuid);
    haul.materialName = ToUtf8(ticket.material);
    haul.unit = HaulUnitText(ticket.unit);
    haul.sequence = static_cast<std::uint64_t>(ticket.wat);
    haul.selected = true;
    haul.loadedDistance = ticket.loadedDistance;
    return haul;
}

void ReadVeyraLocation(const jov::cloud::vr2::Region& region, const std::string& coordinateSystem, VeyraLocation& item)
{
    const bool convert = region.coordinate_system == u"wgs84" && !coordinateSystem.empty();
    item.polygon.clear();
    item.polygon.reserve(region.vertices.size());
    for (const auto& vertex : region.vertices) {
        const geometry::Point point(vertex.longitude, vertex.latitude);
        item.polygon.push_back(
            convert ? geometry::CoordinateSystemManager::GetInstance().TransformFromWgs84(coordinateSystem, point) : point);
    }
    item.name = ToUtf8(region.GetName());
    item.color = ColorOfRegion(region.color);
    item.opacity = region.opacity * 0.01;
}

template <class Item>
Item& VeyraConnection::CacheItem(const boost::uuids::uuid& id)
{
    std::unique_ptr<VeyraObject>& slot = m_items[id];
    if (auto* item = dynamic_cast<Item*>(slot.get())) {
        return *item;
    }
    // Only an item of another kind under the same id is replaced.
    auto item = std::make_unique<Item>();
    Item& result = *item;
    slot = std::move(item);
    return result;
}

namespace {

// Counts a haul fetch for as long as it runs; the last one to end lifts a
// cancellation, so that the next fetch runs again.
class RunningFetch {
public:
    RunningFetch(std::mutex& mutex, std::condition_variable& done, int& count, std::atomic<bool>& cancelled,
        jov::cloud::vr2::IVeyra2ConnectionSSO* sdk)
        : m_mutex(mutex)
        , m_done(done)
        , m_count(count)
        , m_cancelled(cancelled)
        , m_sdk(sdk)
    {
        const std::lock_guard lock(m_mutex);
        ++m_count;
    }
    ~RunningFetch()
    {
        const std::lock_guard lock(m_mutex);
        if (--m_count == 0 && m_cancelled.exchange(false) && m_sdk) {
            m_sdk->CancelHaulTickets(false);
            m_sdk->CancelTransfers(false);
        }
        m_done.notify_all();
    }
    RunningFetch(const RunningFetch&) = delete;
    RunningFetch& operator=(const RunningFetch&) = delete;

private:
    std::mutex& m_mutex;
    std::condition_variable& m_done;
    int& m_count;
    std::atomic<bool>& m_cancelled;
    jov::cloud::vr2::IVeyra2ConnectionSSO* m_sdk;
};

} // namespace

std::vector<CartivoHaul> VeyraConnection::GetHauls(std::uint64_t after)
{
    const RunningFetch running(m_fetchesMutex, m_fetchesDone, m_fetches, m_cancelHauls, m_sdkConnection);
    RequireSite();
    std::vector<jov::cloud::vr2::HaulTicket> tickets;
    if (!Sdk().GetHaulTickets(FromUtf8(m_siteId), after, tickets)) {
        if (m_cancelHauls.load()) {
            throw utils::UserCancelledException();
        }
        // A partial fetch would advance the import past hauls never seen.
        RaiseItemError(ExceptionCode::SERVER_ERROR);
    }
    std::vector<CartivoHaul> hauls;
    hauls.reserve(tickets.size());
    for (const auto& ticket : tickets) {
        hauls.push_back(MakeCartivoHaul(ticket));
    }
    return hauls;
}

void VeyraConnection::CancelHaulFetch()
{
    const std::lock_guard lock(m_fetchesMutex);
    if (m_fetches > 0 && m_sdkConnection) {
        m_cancelHauls.store(true);
        // Also the request under way: it ends at its next poll, not at its
        // own time-out.
        m_sdkConnection->CancelHaulTickets(true);
        m_sdkConnection->CancelTransfers(true);
    }
}

std::vector<const VeyraMaterial*> VeyraConnection::GetMaterials()
{
    RequireSite();
    std::vector<const VeyraMaterial*> materials;
    for (const auto& [material, id] : LoadSiteRecords<jov::cloud::vr2::Material>(Sdk(), u"vr::material")) {
        CloudUnits units = MakeUnits(*material);
        VeyraMaterial& item = CacheItem<VeyraMaterial>(id);
        item.name = ToUtf8(material->GetName());
        item.id = id;
        item.unit = std::move(units.unit);
        item.unitConversions = std::move(units.factors);
        materials.push_back(&item);
    }
    return materials;
}

std::vector<const VeyraLocation*> VeyraConnection::GetLocations()
{
    RequireSite();
    const std::string& coordinateSystem = GetProject().coordinateSystem();
    std::vector<const VeyraLocation*> locations;
    for (const auto& [region, id] : LoadSiteRecords<jov::cloud::vr2::Region>(Sdk(), u"vr::region")) {
        VeyraLocation& item = CacheItem<VeyraLocation>(id);
        item.id = id;
        ReadVeyraLocation(*region, coordinateSystem, item);
        locations.push_back(&item);
    }
    return locations;
}

std::string VeyraConnection::AddMaterial(const domain::Material& material, const std::string& cloudId)
{
    auto record = boost::make_shared<jov::cloud::vr2::Material>();
    std::map<std::string, std::string> unitsByAxis;
    for (const auto& [unit, factor] : material.unitConversions()) {
        const auto [axis, cloudUnit] = CloudUnitOf(unit);
        record->acceptedMeasurements.push_back({FromUtf8(axis), FromUtf8(cloudUnit)});
        unitsByAxis[axis] = unit;
    }
    const auto [defaultAxis, defaultCloudUnit] = CloudUnitOf(material.unit());
    record->acceptedMeasurements.push_back({FromUtf8(defaultAxis), FromUtf8(defaultCloudUnit)});
    unitsByAxis[defaultAxis] = material.unit();
    for (const auto& [axis, unit] : unitsByAxis) {
        if (axis == defaultAxis) {
            continue;
        }
        const double factor = utils::GetUnitFactor(unit, material.unit(), material.unitConversions()).first;
        record->states.measurementConversions.push_back({FromUtf8(axis), FromUtf8(defaultAxis), 1.0, factor});
    }
    SetRecordId(*record, cloudId);
    record->name = FromUtf8(material.name());
    record->states.defaultStateName = u"Default";
    record->haul.operatorEntryState = u"Default";
    if (!record->acceptedMeasurements.empty()) {
        record->haul.operatorEntryMeasurement = record->acceptedMeasurements.front().axis;
    }
    record->loadWeighing.density = 1.0;
    record->loadWeighing.regulation = u"none";
    if (!Sdk().SaveObjects(record)) {
        RaiseItemError(ExceptionCode::SERVER_ERROR);
    }
    return ToUtf8(record->id);
}

std::string VeyraConnection::AddRegion(const domain::Location& location, const std::string& cloudId)
{
    auto record = boost::make_shared<jov::cloud::vr2::Region>();
    record->name = FromUtf8(location.name());
    SetRecordId(*record, cloudId);
    const std::string& coordinateSystem = GetProject().coordinateSystem();
    record->vertices.reserve(location.polygon().size());
    for (const auto& point : location.polygon()) {
        const geometry::Point p = coordinateSystem.empty()
            ? point
            : geometry::CoordinateSystemManager::GetInstance().TransformToWgs84(coordinateSystem, point);
        record->vertices.push_back({p.y, p.x, 0.0});
    }
    // Without a coordinate system the vertices are plan coordinates, which
    // the site must not take for latitudes and longitudes.
    record->coordinate_system = coordinateSystem.empty() ? u"local" : u"wgs84";
    record->opacity = utils::RoundToInt(location.GetProperty<double>("MapView/opacity", 0.7) * 100.0);
    const serialization::Color color = location.GetProperty<serialization::Color>("color", serialization::Color());
    const std::uint32_t argb = color.GetValue();
    const std::uint32_t red = (argb >> 16) & 0xffu;
    const std::uint32_t green = (argb >> 8) & 0xffu;
    const std::uint32_t blue = argb & 0xffu;
    record->color = red + green * 256u + blue * 65536u;
    if (!Sdk().SaveObjects(record)) {
        RaiseItemError(ExceptionCode::SERVER_ERROR);
    }
    return ToUtf8(record->id);
}

void VeyraConnection::AddToProject(const boost::uuids::uuid& cloudId, CartivoImportSettings& settings,
    domain::Object* target)
{
    const auto found = m_items.find(cloudId);
    if (found == m_items.end()) {
        RaiseItemError(ExceptionCode::INVALID_ID);
    }
    const std::string key = boost::uuids::to_string(cloudId);
    if (const auto* item = dynamic_cast<const VeyraMaterial*>(found->second.get())) {
        auto* material = dynamic_cast<domain::Material*>(target);
        if (!material) {
            material = serialization::Create<domain::Material>(&GetProject());
        }
        material->SetName(item->name);
        material->SetUnit(item->unit);
        material->SetUnitConversions(item->unitConversions);
        settings.SetMaterial(key, material, 1.0);
        return;
    }
    if (const auto* item = dynamic_cast<const VeyraLocation*>(found->second.get())) {
        auto* location = dynamic_cast<domain::Location*>(target);
        if (!location) {
            location = serialization::Create<domain::Location>(GetProject());
        }
        location->SetName(item->name);
        settings.SetObject(key, location);
        location->SetPolygonPoints(item->polygon);
        location->SetProperty("color", serialization::Color(item->color));
        location->SetProperty("MapView/opacity", item->opacity);
        return;
    }
    RaiseItemError(ExceptionCode::UNKNOWN_OBJECT);
}

} // namespace hl::importexport
