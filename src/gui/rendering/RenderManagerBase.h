#pragma once

#include "signals/Observer.h"

#include <QObject>

#include <boost/functional/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <memory>
#include <unordered_map>

namespace hl::serialization {
class HistoryManager;
class StateObject;
class DiffStats;
} // namespace hl::serialization

namespace hl::gui {

class AsyncRenderer;

using ObjectIdType = boost::uuids::uuid;

// Keeps one background renderer per object of the open project that the
// manager renders, made on first use and discarded when a commit, undo or
// redo reports the object, so that the next paint renders its new state.
// GUI thread only.
class RenderManagerBase : public QObject, public signals::Observer {
    Q_OBJECT

public:
    RenderManagerBase();
    ~RenderManagerBase() override;

    // The object's renderer, made now when needed; null without a document,
    // for an id of no object or of another class, or when none can be made.
    AsyncRenderer* GetRenderer(const ObjectIdType& objectId);

    // Whether the object has a renderer now.
    bool HasRenderer(const ObjectIdType& objectId) const { return m_renderers.count(objectId) != 0; }

    // Discards the renderers of the objects the step created, destroyed or changed.
    void OnDiffStats(const serialization::DiffStats& stats);

Q_SIGNALS:
    void RenderFinished(hl::gui::ObjectIdType objectId);

protected:
    // A new renderer owned by the caller, or null for an object of another
    // class or one that cannot be rendered.
    virtual AsyncRenderer* CreateRenderer(serialization::StateObject& object) = 0;
    // Whether a kept renderer still draws the project as it is now; one that
    // does not is replaced on the next request.
    virtual bool IsCurrent(const AsyncRenderer& /*renderer*/) const { return true; }

private:
    std::unordered_map<ObjectIdType, std::unique_ptr<AsyncRenderer>, boost::hash<ObjectIdType>> m_renderers;
    const serialization::HistoryManager* m_history = nullptr;
};

// A manager of the objects of class T.
template <class T>
class TypedRenderManager : public RenderManagerBase {
protected:
    virtual AsyncRenderer* CreateRenderer(const T& object) = 0;

private:
    AsyncRenderer* CreateRenderer(serialization::StateObject& object) final
    {
        const auto* typed = dynamic_cast<const T*>(&object);
        return typed ? CreateRenderer(*typed) : nullptr;
    }
};

} // namespace hl::gui
