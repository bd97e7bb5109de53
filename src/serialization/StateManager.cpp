/*
 * Builds the managers, optionally fills them from a snapshot, and tears the objects down while the
 * managers still stand. Objects call back into all three managers when they are made and when they
 * end, so the managers must outlive them.
 */
#include "serialization/StateManager.h"

#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/TransactionManager.h"
#include "utils/Logging.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <exception>

namespace hl::serialization {

// The order matters: each later manager takes a reference to the one made before it, so
// initializing them in another order would dereference an empty pointer.
StateManager::StateManager(const boost::uuids::uuid& rootObjectId, bool logging)
    : m_objectManager(std::make_unique<ObjectManager>(*this))
    , m_historyManager(std::make_unique<HistoryManager>(*m_objectManager, rootObjectId, logging))
    , m_transactionManager(std::make_unique<TransactionManager>(*m_historyManager))
    , m_logging(logging)
{
}

StateManager::StateManager(const boost::uuids::uuid& rootObjectId, Snapshot* initial, bool logging)
    : StateManager(rootObjectId, logging)
{
    // The delegated constructor has finished by now, so an exception leaving this body also runs
    // the destructor.
    if (initial != nullptr) {
        try {
            m_historyManager->Load(*initial);
            // Later code trusts every object it finds: a state that breaks an
            // object's invariants is refused rather than kept half-sound.
            m_objectManager->CheckRestoredObjects();
        } catch (const std::exception&) {
            // A failing load leaves no object behind.
            DestroyAllObjects();
            throw;
        }
    }
}

StateManager::~StateManager()
{
    DestroyAllObjects();
}

boost::posix_time::ptime StateManager::GetCurrentTime() const
{
    if (m_fixedCurrentTime) {
        return *m_fixedCurrentTime;
    }
    return boost::posix_time::second_clock::universal_time();
}

bool StateManager::IsTransactionRequired() const
{
    return m_transactionManager->IsTransactionRequired();
}

void StateManager::SetTransactionRequired(bool required)
{
    m_transactionManager->SetTransactionRequired(required);
}

void StateManager::DestroyAllObjects() noexcept
{
    // Comes first because both Destroy and the object destructor check for a transaction, and at
    // teardown none need be open.
    m_transactionManager->SetTransactionRequired(false);
    try {
        m_objectManager->DestroyAllObjects();
    } catch (const std::exception& error) {
        HL_LOG(error) << "Tearing down the objects failed: " << error.what();
    }
}

} // namespace hl::serialization
