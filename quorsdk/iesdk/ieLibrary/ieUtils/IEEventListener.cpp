#include "ieUtils/IEEventListener.h"

#include "ieUtils/IEEventCollector.h"

namespace jov::ie {

IDexEventListener::~IDexEventListener()
{
    Detach();
}

void IDexEventListener::Detach()
{
    for (boost::signals2::connection& connection : m_connections)
        connection.disconnect();
    m_connections.clear();
}

DexListenerRun::DexListenerRun(IDexEventListener* listener) : m_listener(listener)
{
    if (m_listener)
        m_listener->Attach(DexEventCollector::Instance());
}

DexListenerRun::~DexListenerRun()
{
    if (m_listener)
        m_listener->Detach();
}

} // namespace jov::ie
