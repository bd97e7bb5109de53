#pragma once

// A caller's object that hears an export or import: the driver hands it
// the thread's event collector before the run, and it connects its
// handlers there through Track, which remembers each connection. The driver
// detaches it when the run ends, and a listener detaches itself when it is
// destroyed, so no later run reaches a listener that is gone.

#include <boost/signals2/connection.hpp>

#include <vector>

namespace jov::ie {

class DexEventCollector;

class IDexEventListener {
public:
    IDexEventListener() = default;
    IDexEventListener(const IDexEventListener&) = delete;
    IDexEventListener& operator=(const IDexEventListener&) = delete;
    virtual ~IDexEventListener();

    virtual void Attach(DexEventCollector* collector) = 0;
    // Disconnects every handler connected through Track.
    void Detach();

protected:
    void Track(const boost::signals2::connection& connection) { m_connections.push_back(connection); }

private:
    std::vector<boost::signals2::connection> m_connections;
};

// Attaches the listener to the thread's collector for one run and detaches
// it when the run ends, however it ends.
class DexListenerRun {
public:
    explicit DexListenerRun(IDexEventListener* listener);
    DexListenerRun(const DexListenerRun&) = delete;
    DexListenerRun& operator=(const DexListenerRun&) = delete;
    ~DexListenerRun();

private:
    IDexEventListener* m_listener;
};

} // namespace jov::ie
