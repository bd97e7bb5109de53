#pragma once

// The root of one document's state: owns the registry of live objects, the
// undo/redo history and the transaction bookkeeping, and supplies the clock
// and the rule that changes need an open transaction.

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/uuid/uuid.hpp>

#include <memory>
#include <optional>

namespace hl::serialization {

class HistoryManager;
class ObjectManager;
class Snapshot;
class TransactionManager;

class StateManager {
public:
    // rootObjectId is the class id from which a restore of a complete stored
    // state starts (nil: every stored object). With logging set, objects log
    // their creation, destruction and property changes, and the history its
    // commits, undos and redos.
    StateManager(const boost::uuids::uuid& rootObjectId, bool logging);
    // Also loads the initial state and checks every object it made; when
    // either fails no object is left behind and the error passes.
    StateManager(const boost::uuids::uuid& rootObjectId, Snapshot* initial, bool logging);
    // Destroys every object still alive, then the managers.
    ~StateManager();

    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    ObjectManager& GetObjectManager() const noexcept { return *m_objectManager; }
    HistoryManager& GetHistoryManager() const noexcept { return *m_historyManager; }
    TransactionManager& GetTransactionManager() const noexcept { return *m_transactionManager; }

    // The fixed time when one is set, else the current UTC time to whole seconds.
    boost::posix_time::ptime GetCurrentTime() const;
    // A fixed time makes creation and modification times reproducible; an
    // empty value returns to the clock.
    void SetFixedCurrentTime(const std::optional<boost::posix_time::ptime>& time) { m_fixedCurrentTime = time; }

    bool IsTransactionRequired() const;
    void SetTransactionRequired(bool required);

    bool IsLogging() const noexcept { return m_logging; }

    // Turns the transaction rule off for good and destroys every object; never
    // throws on account of a failing object.
    void DestroyAllObjects() noexcept;

private:
    std::unique_ptr<ObjectManager> m_objectManager;
    std::unique_ptr<HistoryManager> m_historyManager;
    std::unique_ptr<TransactionManager> m_transactionManager;
    bool m_logging;
    std::optional<boost::posix_time::ptime> m_fixedCurrentTime;
};

} // namespace hl::serialization
