#pragma once

#include "gui/Accessors.h"
#include "gui/AsyncRenderer.h"
#include "gui/Document.h"
#include "serialization/DiffStats.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "signals/Observer.h"

#include <QObject>

#include <boost/functional/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <memory>
#include <unordered_map>

namespace hl::gui {

using ObjectIdType = boost::uuids::uuid;

// Keeps one background renderer per object of class T of the open project,
// made on first use and discarded when a commit, undo or redo reports the
// object, so that the next paint renders its new state. GUI thread only.
template <class T>
class RenderManagerBase : public QObject, public signals::Observer {
public:
    ~RenderManagerBase() override
    {
        for (auto& [id, renderer] : m_renderers) {
            Discard(*renderer);
        }
        m_renderers.clear();
        DisconnectAll();
    }

    // The object's renderer, made now when needed; null without a document,
    // for an id of no object or of another class, or when none can be made.
    AsyncRenderer* GetRenderer(const ObjectIdType& objectId)
    {
        const auto found = m_renderers.find(objectId);
        if (found != m_renderers.end()) {
            return found->second.get();
        }
        Document* document = GetDocument();
        if (document == nullptr) {
            return nullptr;
        }
        auto* object = dynamic_cast<T*>(document->GetStateManager().GetObjectManager().GetObject(objectId));
        if (object == nullptr) {
            return nullptr;
        }
        serialization::HistoryManager& history = object->GetStateManager().GetHistoryManager();
        if (m_history != &history) {
            history.GetChangedSignal().Connect(*this, [this](const serialization::DiffStats& stats) { OnDiffStats(stats); });
            m_history = &history;
        }
        std::unique_ptr<AsyncRenderer> renderer(CreateRenderer(*object));
        if (!renderer) {
            return nullptr;
        }
        QObject::connect(renderer.get(), &AsyncRenderer::RenderFinished, this,
            [this, objectId] { NotifyRenderFinished(objectId); });
        return m_renderers.emplace(objectId, std::move(renderer)).first->second.get();
    }

    // Whether the object has a renderer now.
    bool HasRenderer(const ObjectIdType& objectId) const { return m_renderers.count(objectId) != 0; }

    // Discards the renderers of the objects the step created, destroyed or changed.
    void OnDiffStats(const serialization::DiffStats& stats)
    {
        for (const auto* ids : {&stats.created, &stats.destroyed, &stats.changed}) {
            for (const ObjectIdType& id : *ids) {
                const auto found = m_renderers.find(id);
                if (found != m_renderers.end()) {
                    Discard(*found->second);
                    m_renderers.erase(found);
                }
            }
        }
    }

protected:
    // A new renderer owned by the caller, or null.
    virtual AsyncRenderer* CreateRenderer(const T& object) = 0;
    virtual void NotifyRenderFinished(const ObjectIdType& objectId) = 0;

private:
    // A stalled server never holds the GUI: the job is called off first.
    static void Discard(AsyncRenderer& renderer)
    {
        renderer.Cancel();
        renderer.WaitForFinished();
    }

    std::unordered_map<ObjectIdType, std::unique_ptr<AsyncRenderer>, boost::hash<ObjectIdType>> m_renderers;
    const serialization::HistoryManager* m_history = nullptr;
};

} // namespace hl::gui
