#pragma once

// An offline stand-in of the cloud site connection for developers: one
// simulated account (VeyraMockAccount), two fixed organizations with fixed
// sites, and truck hauls generated from the project's tasks as their
// "custom/cartivo_mock_..." properties describe. Generated positions are
// project coordinates. Material and region operations are the base class's
// on a connection that never signed on to the service.

#include "date/Date.h"
#include "importexport/VeyraConnection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hl::domain {
class Task;
}

namespace hl::importexport {

// One source task with a destination, and how its hauls are spread.
struct MockHaulSource {
    domain::Task* source = nullptr;
    domain::Task* destination = nullptr;
    double fromStation1 = 0.0;
    double fromStation2 = 0.0;
    double toStation1 = 0.0;
    double toStation2 = 0.0;
    // Side of the square, in project length units, around each position.
    double accuracy = 0.0;
    date::Date startTime;
    date::Date endTime;
    std::int32_t numberOfHauls = 0;
    double totalAmount = 0.0;
    // Material id and name of the generated hauls.
    std::string type;
};

class VeyraConnectionMock : public VeyraConnection {
public:
    explicit VeyraConnectionMock(domain::Project& project);
    ~VeyraConnectionMock() override;

    void Login(const std::string& refreshToken) override;
    std::string Login(const std::string& userName, const std::string& password) override;
    IdNames GetAccounts() override;
    void SetAccount(const std::string& accountId) override;
    IdNames GetSites() override;
    void SetSite(const std::string& siteId) override;
    // Hauls of every source; the paging value is ignored, and each haul's
    // sequence is its place in the list.
    std::vector<CartivoHaul> GetHauls(std::uint64_t after) override;
    void Logout() override;
    std::string GetAccount() const override;
    std::string GetSite() const override;
    bool IsLoggedIn() const override;
    bool IsMock() const override;

    // Rebuilds the sources from the project's tasks. A task is a source when
    // its location has coordinates and its destination task exists and has a
    // location with coordinates.
    void UpdateHaulSources();
    const std::vector<MockHaulSource>& GetHaulSources() const { return m_haulSources; }

private:
    domain::Project& m_mockProject;
    bool m_loggedIn = false;
    std::string m_selectedAccount;
    std::string m_selectedSite;
    std::vector<MockHaulSource> m_haulSources;
};

} // namespace hl::importexport
