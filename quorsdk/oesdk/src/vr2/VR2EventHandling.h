#pragma once

#include "NotificationManager/CoreEventHandling.h"
#include "vr2/VR2Notifications.h"

namespace jov::cloud::vr2 {

// The event hub of the site-service connection: the core kinds and the
// lists of the connection state, the live machines and the reports.
class CVR2EventHandling : public CCoreEventHandling
{
public:
    CVR2EventHandling() = default;
    ~CVR2EventHandling() override = default;

    void SubscribeNotification(int kind, ISubscriable* subscriber) override;
    void UnsubscribeNotification(int kind, ISubscriable* subscriber) override;

    HandlerList<IServerConnectionNotification>& ConnectionStates() { return m_connectionStates; }
    HandlerList<IMachineInfoNotification>& MachineInfos() { return m_machineInfos; }
    HandlerList<IMachineTransformNotification>& MachineTransforms() { return m_machineTransforms; }
    HandlerList<IMachineExpireNotification>& MachineExpiries() { return m_machineExpiries; }
    HandlerList<IReportNotification>& Reports() { return m_reports; }

private:
    HandlerList<IServerConnectionNotification> m_connectionStates;
    HandlerList<IMachineInfoNotification> m_machineInfos;
    HandlerList<IMachineTransformNotification> m_machineTransforms;
    HandlerList<IMachineExpireNotification> m_machineExpiries;
    HandlerList<IReportNotification> m_reports;
};

} // namespace jov::cloud::vr2
