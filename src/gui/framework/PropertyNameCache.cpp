#include "gui/framework/PropertyNameCache.h"

#include "serialization/HistoryManager.h"
#include "serialization/StateManager.h"
#include "serialization/TransactionManager.h"
#include "signals/Observer.h"
#include "signals/Signal.h"

#include <utility>

namespace hl::gui {

// The lists of one manager, dropped whenever its history changes (a commit,
// an undo, a redo, an open). The handler holds the only owner of a token:
// when the history goes, its signal destroys the handler and the token
// expires, so that a manager made later at the same address finds nothing
// of its predecessor.
struct PropertyNameCache::ManagerLists : signals::Observer {
    struct Token {};

    bool IsConnected() const noexcept { return !token.expired(); }

    struct Key {
        boost::uuids::uuid classId;
        int options;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept
        {
            std::size_t seed = boost::hash<boost::uuids::uuid>()(key.classId);
            boost::hash_combine(seed, key.options);
            return seed;
        }
    };

    std::unordered_map<Key, Infos, KeyHash> lists;
    std::weak_ptr<Token> token;
};

PropertyNameCache::PropertyNameCache() = default;

PropertyNameCache::~PropertyNameCache() = default;

PropertyNameCache::Infos PropertyNameCache::Get(const serialization::StateManager& manager,
    const boost::uuids::uuid& classId, int options, const Make& make)
{
    serialization::HistoryManager& history = manager.GetHistoryManager();
    if (manager.GetTransactionManager().GetDepth() > 0 || history.IsChangesPending()) {
        return make();
    }
    std::unique_ptr<ManagerLists>& entry = m_managers[&manager];
    if (entry && !entry->IsConnected()) {
        entry.reset();
    }
    if (!entry) {
        // Lists of managers that are gone go with them.
        std::erase_if(m_managers, [&manager](const auto& other) {
            return other.first != &manager && other.second && !other.second->IsConnected();
        });
        entry = std::make_unique<ManagerLists>();
        ManagerLists* lists = entry.get();
        auto token = std::make_shared<ManagerLists::Token>();
        lists->token = token;
        history.GetChangedSignal().Connect(*lists, [lists, token](const serialization::DiffStats&) {
            lists->lists.clear();
        });
    }
    const ManagerLists::Key key {classId, options};
    const auto found = entry->lists.find(key);
    if (found != entry->lists.end()) {
        return found->second;
    }
    Infos infos = make();
    entry->lists.emplace(key, infos);
    return infos;
}

} // namespace hl::gui
