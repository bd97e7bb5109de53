#include "vr2/VR2EventHandling.h"

namespace jov::cloud::vr2 {

namespace {

template <class Interface>
void AddSiteServiceHandler(HandlerList<Interface>& list, ISubscriable* subscriber)
{
    auto* target = dynamic_cast<Interface*>(subscriber);
    if (!target)
        return;
    list.Add([target](const typename Interface::RecordType& record) { target->Deliver(record); }, subscriber);
}

} // namespace

void CVR2EventHandling::SubscribeNotification(int kind, ISubscriable* subscriber)
{
    if (kind < 3000) {
        CCoreEventHandling::SubscribeNotification(kind, subscriber);
        return;
    }
    if (!subscriber)
        return;
    switch (kind) {
    case ServerConnectionKind: AddSiteServiceHandler(m_connectionStates, subscriber); break;
    case MachineInfoKind: AddSiteServiceHandler(m_machineInfos, subscriber); break;
    case MachineTransformKind: AddSiteServiceHandler(m_machineTransforms, subscriber); break;
    case MachineExpireKind: AddSiteServiceHandler(m_machineExpiries, subscriber); break;
    case ReportKind: AddSiteServiceHandler(m_reports, subscriber); break;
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
