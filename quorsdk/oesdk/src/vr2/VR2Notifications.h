#pragma once

// The notification kinds of the site-service connection, beside the core
// kinds 0 to 2 of the event hub. There is no kind 3003.

#include "NotificationManager/RPCBase.h"
#include "vr2/ConnectionState.h"

#include <string>

namespace jov::cloud::vr2 {

enum NotificationKind : int {
    ServerConnectionKind = 3002,
    MachineInfoKind = 3004,
    MachineTransformKind = 3005,
    MachineExpireKind = 3006,
    ReportKind = 3007,
};

// Every change of the connection state.
class IServerConnectionNotification : public TNotification<ServerConnectionKind, ConnectionState>
{
public:
    virtual void OnNotification(const ConnectionState& state) = 0;
    void Deliver(const ConnectionState& state) { OnNotification(state); }
};

// A notification whose record is a text.
template <int Kind>
class TTextNotification : public TNotification<Kind, std::u16string>
{
public:
    virtual void OnNotification(const std::u16string& text) = 0;
    void Deliver(const std::u16string& text) { OnNotification(text); }
};

// A machine's live state changed; the text names the machine.
class IMachineInfoNotification : public TTextNotification<MachineInfoKind>
{
};

// A machine's live position changed.
class IMachineTransformNotification : public TTextNotification<MachineTransformKind>
{
};

// A machine's live state was dropped as stale; the text is its device key.
class IMachineExpireNotification : public TTextNotification<MachineExpireKind>
{
};

// A watched long-term report stopped running; the text is its id.
class IReportNotification : public TTextNotification<ReportKind>
{
};

} // namespace jov::cloud::vr2
