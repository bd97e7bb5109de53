#include "importexport/VeyraConnectionMock.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "importexport/Exception.h"
#include "utils/Exception.h"
#include "utils/Random.h"

#include <boost/date_time/posix_time/ptime.hpp>

#include <any>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace hl::importexport {
namespace {

// A custom number as a 32-bit integer, truncated toward zero.
std::int32_t MockIntegerOf(double value)
{
    const double truncated = std::trunc(value);
    if (!(truncated >= std::numeric_limits<std::int32_t>::min() &&
            truncated <= std::numeric_limits<std::int32_t>::max())) {
        HL_THROW(std::overflow_error("The number is outside the 32-bit integer range"));
    }
    return static_cast<std::int32_t>(truncated);
}

double MockOptionalNumber(const domain::Task& task, const std::string& name)
{
    return task.GetProperty<std::optional<double>>(name, std::nullopt).value_or(0.0);
}

// A custom date: a project file keeps dynamic dates as plain time points.
date::Date MockDate(const domain::Task& task, const std::string& name, const date::Date& defaultDate)
{
    const std::any value = task.GetPropertyValue(name);
    if (const auto* time = std::any_cast<date::Date>(&value)) {
        return *time;
    }
    if (const auto* time = std::any_cast<boost::posix_time::ptime>(&value)) {
        return date::Date(*time);
    }
    return defaultDate;
}

bool MockHasCoordinates(const domain::Task& task)
{
    const domain::Location* location = task.location();
    return location && location->HasCoordinates();
}

} // namespace

VeyraConnectionMock::VeyraConnectionMock(domain::Project& project)
    : VeyraConnection(project, VeyraEndpoints {})
    , m_mockProject(project)
{
}

VeyraConnectionMock::~VeyraConnectionMock() = default;

std::string VeyraConnectionMock::Login(const std::string& userName, const std::string& password)
{
    if (m_loggedIn) {
        Logout();
    }
    const VeyraMockAccount account = VeyraMockAccount::GetDefault();
    if (userName != account.userName || password != account.password) {
        HL_THROW(Exception(ExceptionCode::INVALID_CREDENTIALS));
    }
    m_loggedIn = true;
    return account.token;
}

void VeyraConnectionMock::Login(const std::string& refreshToken)
{
    if (m_loggedIn) {
        Logout();
    }
    if (refreshToken != VeyraMockAccount::GetDefault().token) {
        HL_THROW(Exception(ExceptionCode::INVALID_CREDENTIALS));
    }
    m_loggedIn = true;
}

VeyraConnection::IdNames VeyraConnectionMock::GetAccounts()
{
    return {{"id1", "Quorvane test1"}, {"id2", "Quorvane test2"}};
}

void VeyraConnectionMock::SetAccount(const std::string& accountId)
{
    m_selectedAccount = accountId;
}

VeyraConnection::IdNames VeyraConnectionMock::GetSites()
{
    if (m_selectedAccount == "id1") {
        return {{"id1", "Helsinki testsite"}, {"id2", "Wasteland 3000"}};
    }
    if (m_selectedAccount == "id2") {
        return {{"id1", "Test1"}, {"id2", "Test2"}, {"id3", "Test3"}};
    }
    return {};
}

void VeyraConnectionMock::SetSite(const std::string& siteId)
{
    m_selectedSite = siteId;
}

void VeyraConnectionMock::Logout()
{
    m_loggedIn = false;
    m_selectedAccount.clear();
    m_selectedSite.clear();
}

std::string VeyraConnectionMock::GetAccount() const
{
    return m_selectedAccount;
}

std::string VeyraConnectionMock::GetSite() const
{
    return m_selectedSite;
}

bool VeyraConnectionMock::IsLoggedIn() const
{
    return m_loggedIn;
}

bool VeyraConnectionMock::IsMock() const
{
    return true;
}

void VeyraConnectionMock::UpdateHaulSources()
{
    m_haulSources.clear();
    const std::vector<domain::Task*> tasks = m_mockProject.GetTasks(true);
    std::unordered_map<int, domain::Task*> tasksById;
    for (domain::Task* task : tasks) {
        tasksById.emplace(task->id(), task);
    }
    for (domain::Task* task : tasks) {
        if (!MockHasCoordinates(*task)) {
            continue;
        }
        const std::int32_t destinationId =
            MockIntegerOf(task->GetProperty<double>("custom/cartivo_mock_destination_id", 0.0));
        const auto destination = tasksById.find(destinationId);
        // Hauls need a place at both ends.
        if (destination == tasksById.end() || !MockHasCoordinates(*destination->second)) {
            continue;
        }
        const domain::Task& target = *destination->second;
        MockHaulSource source;
        source.source = task;
        source.destination = destination->second;
        source.startTime = MockDate(*task, "custom/cartivo_mock_start_time", task->startTime());
        source.endTime = MockDate(*task, "custom/cartivo_mock_end_time", task->finishTime());
        source.accuracy = task->GetProperty<double>("custom/cartivo_mock_accuracy", 0.0);
        source.numberOfHauls = MockIntegerOf(task->GetProperty<double>("custom/cartivo_mock_number_of_hauls", 100.0));
        source.totalAmount =
            task->GetProperty<double>("custom/cartivo_mock_total_amount", MockOptionalNumber(*task, "quantity"));
        source.fromStation1 =
            task->GetProperty<double>("custom/cartivo_from_station1", MockOptionalNumber(*task, "startStation"));
        source.fromStation2 =
            task->GetProperty<double>("custom/cartivo_mock_from_station2", MockOptionalNumber(*task, "endStation"));
        source.toStation1 =
            task->GetProperty<double>("custom/cartivo_mock_to_station1", MockOptionalNumber(target, "startStation"));
        source.toStation2 =
            task->GetProperty<double>("custom/cartivo_mock_to_station2", MockOptionalNumber(target, "endStation"));
        const domain::Material* material = task->material();
        source.type = task->GetProperty<std::string>("custom/cartivo_mock_type", material ? material->name() : "");
        if (!source.startTime.IsValid() || !source.endTime.IsValid() || source.endTime < source.startTime) {
            source.startTime = m_mockProject.startTime();
            source.endTime = m_mockProject.finishTime();
        }
        m_haulSources.push_back(std::move(source));
    }
}

std::vector<CartivoHaul> VeyraConnectionMock::GetHauls(std::uint64_t /*after*/)
{
    UpdateHaulSources();
    static const std::vector<std::string> unitTexts {"m3"};
    std::vector<CartivoHaul> hauls;
    for (const MockHaulSource& source : m_haulSources) {
        const std::int32_t count = source.numberOfHauls;
        if (count <= 0) {
            continue;
        }
        const double amount = source.totalAmount / count;
        const double step = 1.0 / count;
        for (std::int32_t i = 0; i < count; ++i) {
            const double t0 = i * step;
            const double t1 = (i + 1) * step;
            const double r1 = utils::Random();
            const double r2 = utils::Random();
            const double r3 = utils::Random();
            const double r4 = utils::Random();
            const double r5 = utils::Random();
            const double fromStation = source.fromStation1 + (source.fromStation2 - source.fromStation1) * t0;
            const double toStation = source.toStation1 + (source.toStation2 - source.toStation1) * t0;
            const geometry::Point p = source.source->location()->GetCoordinateAtStation(fromStation);
            const geometry::Point q = source.destination->location()->GetCoordinateAtStation(toStation);
            CartivoHaul haul;
            haul.loadPosition = {p.x + source.accuracy * (r1 - 0.5), p.y + source.accuracy * (r2 - 0.5)};
            haul.dumpPosition = {q.x + source.accuracy * (r3 - 0.5), q.y + source.accuracy * (r4 - 0.5)};
            haul.loadTime = date::Interpolate(source.startTime, source.endTime, t0);
            haul.dumpTime = date::Interpolate(source.startTime, source.endTime, t1);
            haul.amount = amount;
            haul.materialId = source.type;
            haul.materialName = source.type;
            const auto unitIndex = std::min(unitTexts.size() - 1, static_cast<std::size_t>(r5 * unitTexts.size()));
            haul.unit = unitTexts[unitIndex];
            haul.selected = true;
            haul.loadedDistance = 0.0;
            haul.sequence = hauls.size();
            hauls.push_back(std::move(haul));
        }
    }
    return hauls;
}

} // namespace hl::importexport
