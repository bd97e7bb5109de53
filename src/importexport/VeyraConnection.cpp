#include "importexport/VeyraConnection.h"

#include "domain/Project.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/Exception.h"
#include "restUtils/RestText.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "utils/Exception.h"
#include "utils/Logging.h"
#include "utils/ProtectedText.h"
#include "vr2/Veyra2API.h"
#include "vr2/Veyra2Connection.h"
#include "NotificationManager/RPCErrors.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <thread>

namespace hl::importexport {
namespace {

using jov::cloud::FromUtf8;
using jov::cloud::ToUtf8;

constexpr std::chrono::milliseconds SignOnPollInterval {100};
constexpr std::chrono::milliseconds CancelCheckInterval {10};
constexpr std::string_view AuthHeaderPrefix = "X-Quorvane-Auth: ";

[[noreturn]] void Raise(ExceptionCode code)
{
    HL_THROW(Exception(code));
}

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

constexpr std::size_t MaxReasonLength = 300;

// The reason the newest request failure since the start gives: its message,
// else its source; printable, on one line and bounded.
std::string FindSignOnReason(jov::cloud::IRPCErrors& errors, std::uint64_t start)
{
    for (const jov::cloud::RPCErrorInfo& error : errors.GetErrors()) {
        if (error.time + 1000 < start) {
            continue;
        }
        const std::u16string& text = error.message.empty() ? error.source : error.message;
        if (text.empty()) {
            continue;
        }
        std::string reason;
        for (const char c : ToUtf8(text)) {
            const auto byte = static_cast<unsigned char>(c);
            reason += byte < 0x20 || byte == 0x7f ? ' ' : c;
        }
        if (reason.size() > MaxReasonLength) {
            // Cut at a character boundary.
            std::size_t end = MaxReasonLength;
            while (end > 0 && (static_cast<unsigned char>(reason[end]) & 0xc0) == 0x80) {
                --end;
            }
            reason = reason.substr(0, end) + "...";
        }
        return reason;
    }
    return {};
}

} // namespace

std::string RegionOfDataCentre(int dataCentre)
{
    switch (dataCentre) {
    case jov::cloud::vr2::SiteInfo::Ap: return "ap";
    case jov::cloud::vr2::SiteInfo::Eu: return "eu";
    default: return "us";
    }
}

VeyraConnection::VeyraConnection(domain::Project& project)
    : m_project(project)
    , m_followsDefaults(true)
{
    // The SDK connection is made when first needed, from the settings of
    // that moment: a configuration entered after the document opened counts.
    ConnectHistory();
}

VeyraConnection::VeyraConnection(domain::Project& project, const VeyraEndpoints& endpoints)
    : m_project(project)
{
    CreateSdk(endpoints);
    ConnectHistory();
}

void VeyraConnection::ConnectHistory()
{
    m_project.GetStateManager().GetHistoryManager().GetChangedSignal().Connect(
        *this, [this](const serialization::DiffStats& stats) { OnHistoryChanged(!stats.IsEmpty()); });
}

void VeyraConnection::CreateSdk(const VeyraEndpoints& endpoints)
{
    if (endpoints.protectedCredential.empty() || endpoints.apiAddress.empty() || endpoints.webAddress.empty()) {
        return;
    }
    try {
        std::string credential = utils::UnprotectText(endpoints.protectedCredential);
        jov::cloud::vr2::IVeyra2ConnectionSSO* made = nullptr;
        jov::cloud::vr2::CreateConnectionSSO(&made, endpoints.apiAddress.c_str(), endpoints.webAddress.c_str(),
            endpoints.supportPageAddress.c_str(), credential.c_str());
        OPENSSL_cleanse(credential.data(), credential.size());
        const std::lock_guard lock(m_sdkMutex);
        m_sdkConnection = made;
    } catch (const std::exception& error) {
        HL_LOG(warning) << "VeyraConnection: the client credential cannot be read: " << error.what();
    }
}

VeyraConnection::~VeyraConnection()
{
    // A fetch the user gave up on is ended, not waited for to its end.
    CancelHaulFetch();
    {
        std::unique_lock lock(m_fetchesMutex);
        m_fetchesDone.wait(lock, [this] { return m_fetches == 0; });
    }
    if (m_sdkConnection) {
        jov::cloud::vr2::ReleaseConnection(&m_sdkConnection);
    }
}

void VeyraConnection::OnHistoryChanged(bool anyChange)
{
    if (anyChange) {
        ApplyImportSettings();
    }
}

jov::cloud::vr2::IVeyra2ConnectionSSO& VeyraConnection::Sdk() const
{
    if (!m_sdkConnection) {
        HL_LOG(warning) << "Cloud connection is not configured";
        Raise(ExceptionCode::NOT_CONFIGURED);
    }
    return *m_sdkConnection;
}

jov::cloud::vr2::IVeyra2ConnectionSSO& VeyraConnection::SdkForSignOn()
{
    if (!m_sdkConnection && m_followsDefaults) {
        CreateSdk(VeyraEndpoints::GetDefault());
    }
    return Sdk();
}

// While a sign-on runs, CancelSignOn may end its transfers from another
// thread; afterwards the connection's transfers run again.
class VeyraConnection::SignOnScope {
public:
    explicit SignOnScope(VeyraConnection& connection)
        : m_connection(connection)
    {
        const std::lock_guard lock(m_connection.m_sdkMutex);
        m_connection.m_sdkConnection->CancelTransfers(false);
        m_connection.m_cancelSignOn.store(false);
        m_connection.m_signingOn = true;
        m_start = jov::cloud::CRPCErrors::SystemMillis();
    }
    ~SignOnScope()
    {
        const std::lock_guard lock(m_connection.m_sdkMutex);
        m_connection.m_signingOn = false;
        m_connection.m_sdkConnection->CancelTransfers(false);
    }
    SignOnScope(const SignOnScope&) = delete;
    SignOnScope& operator=(const SignOnScope&) = delete;

    // Raises what ended the sign-on: the user's cancel, or the refusal with
    // the reason the SDK recorded for it.
    [[noreturn]] void RaiseFailure()
    {
        if (m_connection.m_cancelSignOn.exchange(false)) {
            throw utils::UserCancelledException();
        }
        std::string reason = FindSignOnReason(*m_connection.m_sdkConnection, m_start);
        HL_LOG(warning) << "VeyraConnection: the sign-on failed: " << (reason.empty() ? "no reason given" : reason);
        HL_THROW(Exception(ExceptionCode::INVALID_CREDENTIALS, std::move(reason)));
    }

private:
    VeyraConnection& m_connection;
    std::uint64_t m_start = 0;
};

std::string VeyraConnection::Login(const std::string& userName, const std::string& password)
{
    if (IsLoggedIn()) {
        Logout();
    }
    auto& sdk = SdkForSignOn();
    SignOnScope scope(*this);
    std::u16string widePassword = FromUtf8(password);
    const bool granted = sdk.LoginWithPassword(FromUtf8(userName), widePassword);
    OPENSSL_cleanse(widePassword.data(), widePassword.size() * sizeof(char16_t));
    if (!granted) {
        scope.RaiseFailure();
    }
    std::string refreshToken = ToUtf8(sdk.GetRefreshToken());
    if (refreshToken.empty()) {
        HL_LOG(warning) << "VeyraConnection: the sign-on service gave no refresh token";
        HL_THROW(Exception(ExceptionCode::INVALID_CREDENTIALS, "The sign-on service gave no session to keep."));
    }
    ConnectSiteService(scope);
    return refreshToken;
}

void VeyraConnection::Login(const std::string& refreshToken)
{
    if (IsLoggedIn()) {
        Logout();
    }
    auto& sdk = SdkForSignOn();
    SignOnScope scope(*this);
    if (!sdk.LoginWithRefreshToken(FromUtf8(refreshToken))) {
        scope.RaiseFailure();
    }
    ConnectSiteService(scope);
}

void VeyraConnection::ConnectSiteService(SignOnScope& scope)
{
    auto& sdk = Sdk();
    if (m_cancelSignOn.exchange(false)) {
        sdk.EndSession();
        throw utils::UserCancelledException();
    }
    const std::uint32_t command = sdk.Connect(0, 0);
    if (command == 0) {
        Raise(ExceptionCode::INVALID_CREDENTIALS);
    }
    // The site-service sign-on runs on the SDK's worker; it is given up when
    // it outlasts the limit or the user cancels.
    const auto deadline = std::chrono::steady_clock::now() + m_signOnLimit;
    while (sdk.IsBusy()) {
        const auto nextPoll = std::chrono::steady_clock::now() + SignOnPollInterval;
        while (std::chrono::steady_clock::now() < nextPoll) {
            if (m_cancelSignOn.exchange(false)) {
                sdk.AbandonSignOn();
                sdk.EndSession();
                throw utils::UserCancelledException();
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                sdk.AbandonSignOn();
                sdk.EndSession();
                HL_LOG(warning) << "VeyraConnection: the site service did not answer the sign-on in time";
                HL_THROW(Exception(ExceptionCode::SERVER_ERROR, "The site service did not answer the sign-on in time."));
            }
            std::this_thread::sleep_for(CancelCheckInterval);
        }
    }
    if (!sdk.IsConnected()) {
        sdk.EndSession();
        static_cast<jov::cloud::sso::ISSOAuthentication&>(sdk).Logout();
        scope.RaiseFailure();
    }
    m_loggedIn = true;
    m_refusedSelection.reset();
}

void VeyraConnection::SetSignOnLimit(std::chrono::milliseconds limit)
{
    m_signOnLimit = limit;
}

void VeyraConnection::CancelSignOn()
{
    m_cancelSignOn.store(true);
    // A grant blocks in its request: ending the connection's transfers
    // returns it at once instead of after the request's own time-out.
    const std::lock_guard lock(m_sdkMutex);
    if (m_signingOn && m_sdkConnection) {
        m_sdkConnection->CancelTransfers(true);
    }
}

void VeyraConnection::Logout()
{
    if (m_sdkConnection) {
        // Both sessions end: the site service's and the single sign-on's,
        // whose tokens and headers are forgotten here.
        m_sdkConnection->EndSession();
        static_cast<jov::cloud::sso::ISSOAuthentication*>(m_sdkConnection)->Logout();
    }
    m_loggedIn = false;
    m_siteId.clear();
    m_accountId.clear();
    m_refusedSelection.reset();
}

VeyraConnection::IdNames VeyraConnection::GetAccounts()
{
    if (!IsLoggedIn()) {
        Raise(ExceptionCode::NOT_LOGGED_IN);
    }
    IdNames accounts;
    for (const auto& account : Sdk().GetAccounts()) {
        accounts.emplace_back(ToUtf8(account.id), ToUtf8(account.name));
    }
    return accounts;
}

void VeyraConnection::SetAccount(const std::string& accountId)
{
    if (accountId == m_accountId) {
        return;
    }
    m_accountId.clear();
    m_siteId.clear();
    if (accountId.empty()) {
        return;
    }
    if (!IsLoggedIn()) {
        Raise(ExceptionCode::NOT_LOGGED_IN);
    }
    if (!static_cast<jov::cloud::vr2::IVeyra2API&>(Sdk()).SetAccount(FromUtf8(accountId))) {
        Raise(ExceptionCode::CANNOT_SET_ACCOUNT);
    }
    m_accountId = accountId;
}

VeyraConnection::IdNames VeyraConnection::GetSites()
{
    if (!IsLoggedIn()) {
        Raise(ExceptionCode::NOT_LOGGED_IN);
    }
    if (m_accountId.empty()) {
        Raise(ExceptionCode::ACCOUNT_NOT_SET);
    }
    IdNames sites;
    for (const auto& [id, site] : Sdk().GetSites()) {
        sites.emplace_back(ToUtf8(id), ToUtf8(site.rdmName));
    }
    return sites;
}

void VeyraConnection::SetSite(const std::string& siteId)
{
    if (siteId == m_siteId) {
        return;
    }
    m_siteId.clear();
    if (siteId.empty()) {
        return;
    }
    if (!IsLoggedIn()) {
        Raise(ExceptionCode::NOT_LOGGED_IN);
    }
    if (m_accountId.empty()) {
        Raise(ExceptionCode::ACCOUNT_NOT_SET);
    }
    auto& sdk = Sdk();
    const std::u16string id = FromUtf8(siteId);
    if (!static_cast<jov::cloud::vr2::IVeyra2API&>(sdk).SetSite(id)) {
        Raise(ExceptionCode::CANNOT_SET_SITE);
    }
    const jov::cloud::vr2::SiteInfo site = sdk.GetSite(id);
    if (site.uuid.empty()) {
        Raise(ExceptionCode::CANNOT_SET_SITE);
    }
    m_region = RegionOfDataCentre(site.dataCentre);
    sdk.LoadSiteRecord();
    if (!sdk.GetSiteRecord()) {
        Raise(ExceptionCode::CANNOT_SET_SITE);
    }
    m_siteId = siteId;
}

std::string VeyraConnection::GetAccount() const
{
    return m_accountId;
}

std::string VeyraConnection::GetSite() const
{
    return m_siteId;
}

std::string VeyraConnection::GetRegion() const
{
    return m_region;
}

bool VeyraConnection::IsLoggedIn() const
{
    return m_loggedIn;
}

bool VeyraConnection::IsMock() const
{
    return false;
}

std::string VeyraConnection::GetAuthToken() const
{
    auto* client = dynamic_cast<jov::cloud::vr2::CVeyra2API::MainClient*>(m_sdkConnection);
    if (!client) {
        return {};
    }
    curl_slist* lines = nullptr;
    client->GetHeaders(lines);
    const std::unique_ptr<curl_slist, CurlListDeleter> owner(lines);
    for (const curl_slist* line = lines; line; line = line->next) {
        const std::string_view text = line->data ? line->data : "";
        if (text.substr(0, AuthHeaderPrefix.size()) == AuthHeaderPrefix) {
            return std::string(text.substr(AuthHeaderPrefix.size()));
        }
    }
    return {};
}

void VeyraConnection::ApplyImportSettings()
{
    if (!IsLoggedIn()) {
        return;
    }
    const CartivoImportSettings* settings = FindImportSettings();
    if (settings) {
        ApplySelection(settings->accountId(), settings->siteId());
    }
}

void VeyraConnection::ApplySelection(const std::string& accountId, const std::string& siteId)
{
    if (!IsLoggedIn() || accountId.empty()) {
        return;
    }
    std::pair<std::string, std::string> selection {accountId, siteId};
    if (m_refusedSelection == selection) {
        return;
    }
    try {
        SetAccount(selection.first);
        if (!selection.second.empty()) {
            SetSite(selection.second);
        }
        m_refusedSelection.reset();
    } catch (const std::exception& error) {
        HL_LOG(info) << "VeyraConnection: the stored account or site was not selected: " << error.what();
        m_refusedSelection = std::move(selection);
    }
}

const CartivoImportSettings* VeyraConnection::FindImportSettings()
{
    if (!m_settingsId.is_nil()) {
        serialization::StateObject* known = m_project.GetStateManager().GetObjectManager().GetObject(m_settingsId);
        if (known != nullptr && known->GetClassId() == CartivoImportSettings::ClassId()) {
            const auto* settings = static_cast<const CartivoImportSettings*>(known);
            if (settings->parent() == &m_project) {
                return settings;
            }
        }
    }
    const CartivoImportSettings* settings = CartivoImportSettings::Find(m_project);
    m_settingsId = settings != nullptr ? settings->GetObjectId() : boost::uuids::uuid {};
    return settings;
}

void VeyraConnection::RequireSite() const
{
    if (m_siteId.empty()) {
        Raise(ExceptionCode::SITE_NOT_SET);
    }
}

} // namespace hl::importexport
