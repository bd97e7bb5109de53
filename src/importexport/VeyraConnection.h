#pragma once

// The project's doorway to the cloud site service: signs the user on with a
// password or a remembered token, selects the organization (account) and
// site the project is tied to, lists the site's materials and regions, writes
// project materials and locations to the site and fetches the recorded truck
// hauls. It re-applies the project's stored account and site after every
// committed change, undo and redo. Failures raise Exception with the codes
// INVALID_CREDENTIALS to UNKNOWN_OBJECT. Texts are UTF-8.

#include "importexport/VeyraObject.h"
#include "importexport/VeyraSettings.h"
#include "signals/Observer.h"

#include <boost/uuid/uuid.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jov::cloud::vr2 {
class IVeyra2ConnectionSSO;
class Region;
struct HaulTicket;
} // namespace jov::cloud::vr2

namespace hl::domain {
class Location;
class Material;
class Object;
class Project;
} // namespace hl::domain

namespace hl::importexport {

class CartivoImportSettings;

// The region code of a site's data centre number: "ap" for 0, "eu" for 1 and
// "us" for any other.
std::string RegionOfDataCentre(int dataCentre);

// The haul of a ticket: times to whole seconds, the unit code as a text
// ("m³", "yd³", "kg", "t", "us t"; "unknown" for any other code).
CartivoHaul MakeCartivoHaul(const jov::cloud::vr2::HaulTicket& ticket);

// Fills the item from a region record (all but its id): vertices as
// (longitude, latitude), converted into the coordinate system when the region
// is in "wgs84" and the system name is not empty; the colour as 0x00RRGGBB.
void ReadVeyraLocation(const jov::cloud::vr2::Region& region, const std::string& coordinateSystem, VeyraLocation& item);

class VeyraConnection : public signals::Observer {
public:
    using IdNames = std::vector<std::pair<std::string, std::string>>;

    // With the endpoints of VeyraEndpoints::GetDefault.
    explicit VeyraConnection(domain::Project& project);
    VeyraConnection(domain::Project& project, const VeyraEndpoints& endpoints);
    ~VeyraConnection() override;
    VeyraConnection(const VeyraConnection&) = delete;
    VeyraConnection& operator=(const VeyraConnection&) = delete;

    // Signs on with a remembered refresh token; signs off first when signed
    // on. NOT_CONFIGURED without cloud settings; INVALID_CREDENTIALS, with
    // the reason the service gave, when refused; SERVER_ERROR when the site
    // service does not answer within the sign-on limit;
    // utils::UserCancelledException after CancelSignOn. Signed off after
    // every failure.
    virtual void Login(const std::string& refreshToken);
    // The same with e-mail and password; the refresh token to remember.
    virtual std::string Login(const std::string& userName, const std::string& password);
    // (id, name) of the user's organizations, in the order received.
    virtual IdNames GetAccounts();
    // Selects an organization and clears the site; nothing for the current
    // id, and an empty id only clears.
    virtual void SetAccount(const std::string& accountId);
    // (id, name) of the organization's sites, by id.
    virtual IdNames GetSites();
    virtual void SetSite(const std::string& siteId);
    // The hauls recorded on the site from the paging value on; SERVER_ERROR
    // when the service did not hand them over. A fetch is bounded in jobs
    // and time (what the finished jobs gave is returned, the next fetch goes
    // on from there); utils::UserCancelledException after CancelHaulFetch.
    // May run on a worker thread: destroying the connection cancels it and
    // waits for it to end.
    virtual std::vector<CartivoHaul> GetHauls(std::uint64_t after);
    // The site's materials; the items live as long as the connection and are
    // updated in place by later listings.
    virtual std::vector<const VeyraMaterial*> GetMaterials();
    // Writes the material to the site as a new record (empty cloud id) or a
    // new version of the record; the record's cloud id.
    virtual std::string AddMaterial(const domain::Material& material, const std::string& cloudId);
    virtual std::string AddRegion(const domain::Location& location, const std::string& cloudId);
    virtual std::vector<const VeyraLocation*> GetLocations();
    // Ends both sessions (site service and single sign-on, whose tokens are
    // forgotten) and forgets account and site; the region stays.
    virtual void Logout();
    virtual std::string GetAccount() const;
    virtual std::string GetSite() const;
    // "ap", "eu" or "us" of the last selected site; empty before any.
    virtual std::string GetRegion() const;
    virtual bool IsLoggedIn() const;
    virtual bool IsMock() const;
    // The site service's session token; empty when none.
    virtual std::string GetAuthToken() const;

    // Selects the account and site stored in the project's import settings
    // when signed on. A pair the service refused is not tried again until the
    // stored ids change or the user signs on again. Never raises.
    void ApplyImportSettings();
    // The same for an account and site read beforehand, for callers that
    // may not touch the project (a sign-on on a worker thread).
    void ApplySelection(const std::string& accountId, const std::string& siteId);
    // Creates or updates a project material or location from a listed item
    // (the target when it is of the item's kind) and records the mapping, in
    // the caller's transaction. INVALID_ID for an id that was not listed.
    void AddToProject(const boost::uuids::uuid& cloudId, CartivoImportSettings& settings, domain::Object* target);

    // Ends running haul fetches at once; callable from any thread.
    void CancelHaulFetch();

    // How long a sign-on waits for the site service (60 s by default).
    void SetSignOnLimit(std::chrono::milliseconds limit);
    // Ends a running sign-on at once, also one waiting in a request of the
    // sign-on service; callable from any thread.
    void CancelSignOn();

protected:
    domain::Project& GetProject() const { return m_project; }

private:
    void OnHistoryChanged(bool anyChange);
    jov::cloud::vr2::IVeyra2ConnectionSSO& Sdk() const;
    class SignOnScope;
    void ConnectHistory();
    // Makes the SDK connection when the endpoints are configured.
    void CreateSdk(const VeyraEndpoints& endpoints);
    // The SDK connection, made from the current settings when missing;
    // NOT_CONFIGURED without them.
    jov::cloud::vr2::IVeyra2ConnectionSSO& SdkForSignOn();
    // Queues the site-service sign-on and waits for it within the limit.
    void ConnectSiteService(SignOnScope& scope);
    void RequireSite() const;
    // The project's import settings: the walk over the project's children is
    // made once, later look-ups go by the object's id.
    const CartivoImportSettings* FindImportSettings();
    // The listed item of that id, made when missing.
    template <class Item>
    Item& CacheItem(const boost::uuids::uuid& id);

    domain::Project& m_project;
    boost::uuids::uuid m_settingsId {};
    jov::cloud::vr2::IVeyra2ConnectionSSO* m_sdkConnection = nullptr;
    bool m_followsDefaults = false;
    // Guards the SDK connection's making and the sign-on flag against
    // CancelSignOn from another thread.
    mutable std::mutex m_sdkMutex;
    bool m_signingOn = false;
    std::map<boost::uuids::uuid, std::unique_ptr<VeyraObject>> m_items;
    bool m_loggedIn = false;
    std::string m_accountId;
    std::string m_siteId;
    std::string m_region;
    std::chrono::milliseconds m_signOnLimit {60000};
    std::atomic<bool> m_cancelSignOn {false};
    // The (account, site) pair last applied that the service refused.
    std::optional<std::pair<std::string, std::string>> m_refusedSelection;
    // Haul fetches still running on worker threads that their caller may
    // have stopped waiting for: the connection is not torn down under them.
    std::mutex m_fetchesMutex;
    std::condition_variable m_fetchesDone;
    int m_fetches = 0;
    std::atomic<bool> m_cancelHauls {false};
};

} // namespace hl::importexport
