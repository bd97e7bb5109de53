#pragma once

// The settings of the cloud site connections: where the site service is,
// the program's client credential (kept protected per user), and the
// simulated account of the offline connection. The program sets them from
// the cloud settings file at start (VeyraSettingsFile); each connection
// reads them when it first needs the service. All are empty until then.

#include <string>

namespace hl::importexport {

struct VeyraEndpoints {
    // The site service's REST API base address.
    std::string apiAddress;
    // The site service's web address.
    std::string webAddress;
    // The remote-support session page.
    std::string supportPageAddress;
    // The client credential text as utils::ProtectText made it; never kept or
    // logged in the clear. Empty: the cloud connection is not configured.
    std::string protectedCredential;

    // The settings new connections take.
    static VeyraEndpoints GetDefault();
    static void SetDefault(const VeyraEndpoints& endpoints);
};

// The one account of the simulated connection.
struct VeyraMockAccount {
    std::string userName = "mock@quorvane.x";
    std::string password = "vanq";
    std::string token = "kelmotrawbinqezhypcuvjo47xlgw";

    static VeyraMockAccount GetDefault();
    static void SetDefault(const VeyraMockAccount& account);
};

} // namespace hl::importexport
