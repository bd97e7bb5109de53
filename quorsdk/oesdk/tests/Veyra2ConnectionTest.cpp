// The connection object: its factory, its address rule, its proxy and its end.
#include "Veyra2TestSupport.h"

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

using jov::cloud::vr2::CreateConnectionSSO;
using jov::cloud::vr2::IVeyra2ConnectionSSO;
using jov::cloud::vr2::ReleaseConnection;

bool AnyLogStartsWith(RecordingSubscriber& recorder, const std::string& prefix)
{
    for (const auto& text : recorder.LogTexts())
        if (std::string(text.begin(), text.end()).rfind(prefix, 0) == 0)
            return true;
    return false;
}

TEST(Veyra2Factory, NullOutIsRefusedAndEmptyAddressesStillMakeAnIdleObject)
{
    EXPECT_FALSE(CreateConnectionSSO(nullptr, "https://api.test", "https://web.test", "", ""));

    LoopbackServer server;
    jov::cloud::ServiceSettings::SetDefault(server.Settings());
    IVeyra2ConnectionSSO* connection = nullptr;
    ASSERT_TRUE(CreateConnectionSSO(&connection, "", "", "", ""));
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->GetConnectionState().code, 0);
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_FALSE(connection->IsBusy());
    EXPECT_FALSE(connection->AbandonSignOn());

    // Every interface of the family is reached from the one pointer.
    EXPECT_NE(static_cast<jov::cloud::sso::ISSOAuthentication*>(connection), nullptr);
    EXPECT_NE(static_cast<jov::cloud::vr2::IVeyra2Account*>(connection), nullptr);
    EXPECT_NE(static_cast<jov::cloud::vr2::IVeyra2Sites*>(connection), nullptr);
    EXPECT_NE(static_cast<jov::cloud::IRPCAsyncQueue*>(connection), nullptr);
    EXPECT_NE(dynamic_cast<jov::cloud::vr2::CVeyra2API::MainClient*>(connection), nullptr);

    EXPECT_TRUE(ReleaseConnection(&connection));
    EXPECT_EQ(connection, nullptr);
    EXPECT_TRUE(ReleaseConnection(&connection));
    EXPECT_FALSE(ReleaseConnection(nullptr));
    EXPECT_TRUE(server.Requests().empty());
    jov::cloud::ServiceSettings::SetDefault({});
}

class Veyra2ConnectionTest : public Veyra2LoopbackTest
{
};

struct ServiceUrlCase
{
    const char* path;
    const char* url;
};

TEST_F(Veyra2ConnectionTest, RequestPathsBecomeAddressesOfTheServiceHosts)
{
    const ServiceUrlCase cases[] = {
        {"/v1/p", "https://api.test/v1/p"},
        {"", "https://api.test"},
        {"us/siteowner/v1/owners/O/create_site", "https://us-api.test:443/siteowner/v1/owners/O/create_site"},
        {"eu/rdm/v1/x", "https://eu-api.test:443/rdm/v1/x"},
        {"us/", "https://us-api.test:443"},
        {"p", "https://api.testp"},
        {"https://api.test/x", "https://api.test/x"},
        {"https://ap-api.test:443/x?y=1", "https://ap-api.test:443/x?y=1"},
        {"HTTPS://API.test/x", "HTTPS://API.test/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Object().MakeServiceUrl(c.path), c.url) << c.path;
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(sdk->GetErrors().empty());
}

TEST_F(Veyra2ConnectionTest, AddressesOutsideTheServiceAreRefusedWithAnEntryAndNoRequest)
{
    const char* refused[] = {
        "https://elsewhere.test/collect",
        "https://api.test.elsewhere.test/x",
        "https://xx-api.test/x",
        "https://user@api.test/x",
        "https://api.test:8443/x",
        "http://api.test/x",
        "xx/rdm/v1/x",
        "api.test/x",
    };
    server->RouteRest("GET", [](const LoggedRequest&) { return Json(200, "{}"); });
    for (const char* path : refused) {
        Object().Hub().ClearErrors();
        EXPECT_EQ(Object().MakeServiceUrl(path), "") << path;
        EXPECT_TRUE(Sites().GetText(path).empty()) << path;
        bool named = false;
        for (const auto& error : sdk->GetErrors())
            named = named || error.message.find(u"not one of the site service") != std::u16string::npos;
        EXPECT_TRUE(named) << path;
    }
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(Veyra2ConnectionTest, TheProxyReachesEveryClientAndNullClearsIt)
{
    sdk->SetProxy("http://proxy.test:3128");
    EXPECT_EQ(Object().SiteClient().GetProxy(), "http://proxy.test:3128");
    EXPECT_EQ(Object().AccountClient().GetProxy(), "http://proxy.test:3128");
    EXPECT_EQ(Object().ToolsClient()->GetProxy(), "http://proxy.test:3128");
    EXPECT_EQ(Object().Client().GetProxy(), "http://proxy.test:3128");
    sdk->SetProxy(nullptr);
    EXPECT_EQ(Object().SiteClient().GetProxy(), "");
    EXPECT_EQ(Object().AccountClient().GetProxy(), "");
    EXPECT_EQ(Object().ToolsClient()->GetProxy(), "");
    EXPECT_EQ(Object().Client().GetProxy(), "");
}

TEST_F(Veyra2ConnectionTest, ReleasingASignedOnConnectionEndsTheSessionFirst)
{
    ASSERT_TRUE(SignOn());
    stateRecorder.Clear();
    ASSERT_TRUE(ReleaseConnection(&sdk));
    EXPECT_EQ(sdk, nullptr);
    EXPECT_TRUE(AnyLogStartsWith(events, "request stat:"));
    ASSERT_FALSE(stateRecorder.Codes().empty());
    EXPECT_EQ(stateRecorder.Codes().back(), 0);
    EXPECT_EQ(stateRecorder.states.back().text, u"Disconnected.");
}

// A sink of every kind the connection tells.
class Veyra2AllKindsSink : public jov::cloud::vr2::IServerConnectionNotification,
                           public jov::cloud::ILogMessageNotification,
                           public jov::cloud::IAsyncCommandResultNotification,
                           public jov::cloud::IFileTransferProgress,
                           public jov::cloud::vr2::IMachineInfoNotification,
                           public jov::cloud::vr2::IMachineTransformNotification,
                           public jov::cloud::vr2::IMachineExpireNotification,
                           public jov::cloud::vr2::IReportNotification
{
public:
    void OnNotification(const jov::cloud::vr2::ConnectionState& state) override { codes.push_back(state.code); }
    void OnLogMessage(const jov::cloud::LogMessage&) override { ++logs; }
    void OnAsyncCommandResult(const jov::cloud::AsyncCommandResult&) override {}
    void OnFileTransferProgress(const jov::cloud::FileTransferProgress&) override {}
    void OnNotification(const std::u16string& text) override { texts.push_back(text); }
    std::vector<int> codes;
    std::vector<std::u16string> texts;
    int logs = 0;
};

TEST_F(Veyra2ConnectionTest, ASinkMovesFromAnotherConnectionAndHearsEveryKind)
{
    IVeyra2ConnectionSSO* other = nullptr;
    ASSERT_TRUE(CreateConnectionSSO(&other, "https://api.test", "https://web.test", "", ""));
    Veyra2AllKindsSink sink;
    other->SubscribeNotifications(&sink);
    sdk->SubscribeNotifications(&sink);
    sdk->SubscribeNotifications(&sink);

    auto& otherObject = *dynamic_cast<jov::cloud::vr2::CVeyra2SDK_SSO*>(other);
    otherObject.Hub().SetState(3);
    EXPECT_TRUE(sink.codes.empty());

    Object().Hub().SetState(3);
    Object().Hub().MachineInfos().NotifySnapshot(u"m1");
    Object().Hub().Reports().NotifySnapshot(u"r1");
    Object().Hub().Log(0, "one line");
    EXPECT_EQ(sink.codes, (std::vector<int>{3}));
    EXPECT_EQ(sink.texts, (std::vector<std::u16string>{u"m1", u"r1"}));
    EXPECT_EQ(sink.logs, 1);
    sdk->Unsubscribe(&sink);
    ReleaseConnection(&other);
}

} // namespace
} // namespace oesdk_test
