#include "vr2/VR2EventHandling.h"

namespace jov::cloud::vr2 {

void CVR2EventHandling::SubscribeNotification(int kind, ISubscriable* subscriber)
{
    if (kind < 3000) {
        CCoreEventHandling::SubscribeNotification(kind, subscriber);
        return;
    }
    if (!subscriber)
        return;
    switch (kind) {
    case ServerConnectionKind: m_connectionStates.AddSubscriber(subscriber); break;
    case MachineInfoKind: m_machineInfos.AddSubscriber(subscriber); break;
    case MachineTransformKind: m_machineTransforms.AddSubscriber(subscriber); break;
    case MachineExpireKind: m_machineExpiries.AddSubscriber(subscriber); break;
    case ReportKind: m_reports.AddSubscriber(subscriber); break;
    default: break;
    }
}

void CVR2EventHandling::UnsubscribeNotification(int kind, ISubscriable* subscriber)
{
    if (kind < 3000) {
        CCoreEventHandling::UnsubscribeNotification(kind, subscriber);
        return;
    }
    switch (kind) {
    case ServerConnectionKind: m_connectionStates.Remove(subscriber); break;
    case MachineInfoKind: m_machineInfos.Remove(subscriber); break;
    case MachineTransformKind: m_machineTransforms.Remove(subscriber); break;
    case MachineExpireKind: m_machineExpiries.Remove(subscriber); break;
    case ReportKind: m_reports.Remove(subscriber); break;
    default: break;
    }
}

} // namespace jov::cloud::vr2
