// The connection state of the site service and its notification lists.
#include "CloudHubTestSupport.h"
#include "vr2/VR2Connection.h"

#include <gtest/gtest.h>

#include <vector>

namespace oesdk_test {
namespace {

using jov::cloud::vr2::ConnectionState;
using jov::cloud::vr2::CVR2Connection;

class StateCodeRecorder : public jov::cloud::vr2::IServerConnectionNotification
{
public:
    explicit StateCodeRecorder(CVR2Connection* read = nullptr) : m_read(read) {}
    void OnNotification(const ConnectionState& state) override
    {
        told.push_back(state);
        if (m_read)
            seen.push_back(m_read->GetConnectionState().code);
    }
    std::vector<ConnectionState> told;
    std::vector<int> seen;

private:
    CVR2Connection* m_read;
};

class MachineInfoRecorder : public jov::cloud::vr2::IMachineInfoNotification
{
public:
    void OnNotification(const std::u16string& text) override { texts.push_back(text); }
    std::vector<std::u16string> texts;
};

struct StateTableCase
{
    int code;
    const char16_t* text;
    bool connected;
};

TEST(VR2ConnectionState, CodesCarryTheirTextsAndOnlyThreeToEightAreConnected)
{
    CVR2Connection connection;
    EXPECT_EQ(connection.GetConnectionState().code, 0);
    EXPECT_EQ(connection.GetConnectionState().text, u"Disconnected.");
    EXPECT_FALSE(connection.IsConnectedState());

    const StateTableCase cases[] = {
        {0, u"Disconnected.", false},
        {1, u"Logging in...", false},
        {2, u"Receiving data...", false},
        {3, u"Login succeeded.", true},
        {4, u"No company account selected.", true},
        {5, u"Accessing company account...", true},
        {6, u"Company account connected.", true},
        {7, u"Registering on site...", true},
        {8, u"Registered on site.", true},
        {9, u"Login failed.", false},
    };
    for (const auto& c : cases) {
        connection.SetState(c.code);
        const ConnectionState state = connection.GetConnectionState();
        EXPECT_EQ(state.code, c.code);
        EXPECT_EQ(state.text, c.text) << c.code;
        EXPECT_EQ(connection.IsConnectedState(), c.connected) << c.code;
    }
    EXPECT_FALSE(ConnectionState::IsConnectedCode(10));
}

TEST(VR2ConnectionState, ASubscriberTwiceIsToldOnceAndSeesTheNewState)
{
    CVR2Connection connection;
    StateCodeRecorder recorder(&connection);
    connection.SubscribeNotification(3002, &recorder);
    connection.SubscribeNotification(3002, &recorder);

    connection.SetState(3);
    connection.SetState(3);
    connection.SetState(8);
    ASSERT_EQ(recorder.told.size(), 3u);
    EXPECT_EQ(recorder.told[0].text, u"Login succeeded.");
    EXPECT_EQ(recorder.seen, (std::vector<int>{3, 3, 8}));

    connection.UnsubscribeNotification(3002, &recorder);
    connection.SetState(0);
    EXPECT_EQ(recorder.told.size(), 3u);
}

TEST(VR2ConnectionState, UnknownKindsChangeNothingAndCoreKindsReachTheCore)
{
    CVR2Connection connection;
    StateCodeRecorder states;
    for (int kind : {3003, 3008, 2999})
        connection.SubscribeNotification(kind, &states);
    connection.SubscribeNotification(3004, &states); // not a machine-info subscriber
    EXPECT_EQ(connection.ConnectionStates().HandlerCount(), 0u);
    EXPECT_EQ(connection.MachineInfos().HandlerCount(), 0u);

    LogOnlySubscriber log;
    connection.SubscribeNotification(1, &log);
    EXPECT_EQ(connection.LogMessages().HandlerCount(), 1u);
    connection.Log(0, "hello %d", 7);
    ASSERT_EQ(log.logs.size(), 1u);
    EXPECT_EQ(log.logs[0].text, u"hello 7");
    connection.UnsubscribeNotification(1, &log);

    MachineInfoRecorder machines;
    connection.Subscribe(&machines);
    connection.MachineInfos().NotifySnapshot(u"machine-1");
    EXPECT_EQ(machines.texts, (std::vector<std::u16string>{u"machine-1"}));
    connection.Unsubscribe(&machines);
}

TEST(VR2ConnectionState, OnlyTheCommandsOwnNewestErrorIsStampedWithItsNumber)
{
    CVR2Connection connection;
    jov::cloud::RPCErrorInfo error;
    error.message = u"earlier, of another caller";
    connection.AddError(error);
    {
        const jov::cloud::CRPCErrors::ThreadCommand running(42);
        connection.SetState(9, 42);
    }
    EXPECT_EQ(connection.GetErrors().front().commandNumber, 0u) << "an older failure is not the command's";
    EXPECT_TRUE(connection.GetError(42).message.empty());
    {
        const jov::cloud::CRPCErrors::ThreadCommand running(43);
        error.message = u"failed";
        error.commandNumber = 0;
        connection.AddError(error);
        connection.SetState(3, 0);
        connection.SetState(9, 43);
    }
    EXPECT_EQ(connection.GetErrors().front().commandNumber, 43u);
    EXPECT_EQ(connection.GetError(43).message, u"failed");
}

// A handler that unsubscribes itself while it is being told.
class LeavingStateRecorder : public jov::cloud::vr2::IServerConnectionNotification
{
public:
    explicit LeavingStateRecorder(CVR2Connection& connection) : m_connection(connection) {}
    void OnNotification(const ConnectionState&) override
    {
        ++count;
        m_connection.Unsubscribe(this);
    }
    int count = 0;

private:
    CVR2Connection& m_connection;
};

TEST(VR2ConnectionState, AHandlerMayLeaveTheListWhileItIsTold)
{
    CVR2Connection connection;
    LeavingStateRecorder first(connection);
    LeavingStateRecorder second(connection);
    connection.Subscribe(&first);
    connection.Subscribe(&second);
    connection.SetState(1);
    connection.SetState(2);
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(connection.ConnectionStates().HandlerCount(), 0u);
}

} // namespace
} // namespace oesdk_test
