/*
 * Maps object ids to their renderers: GetRenderer fills the map on demand, and OnDiffStats,
 * connected to the history's changed signal, removes the entries of reported objects. A renderer
 * is destroyed only after Discard has ended its job, because its destructor asserts that none is
 * running.
 */
#include "gui/rendering/RenderManagerBase.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/rendering/AsyncRenderer.h"

#include "serialization/DiffStats.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "serialization/StateObject.h"

namespace hl::gui {

namespace {

// A stalled server never holds the GUI: the job is called off first.
void Discard(AsyncRenderer& renderer)
{
    renderer.Cancel();
    renderer.WaitForFinished();
}

} // namespace

RenderManagerBase::RenderManagerBase() = default;

RenderManagerBase::~RenderManagerBase()
{
    for (auto& [id, renderer] : m_renderers) {
        Discard(*renderer);
    }
    m_renderers.clear();
    DisconnectAll();
}

AsyncRenderer* RenderManagerBase::GetRenderer(const ObjectIdType& objectId)
{
    const auto found = m_renderers.find(objectId);
    if (found != m_renderers.end()) {
        if (IsCurrent(*found->second)) {
            return found->second.get();
        }
        Discard(*found->second);
        m_renderers.erase(found);
    }
    Document* document = GetDocument();
    if (document == nullptr) {
        return nullptr;
    }
    serialization::StateObject* object = document->GetStateManager().GetObjectManager().GetObject(objectId);
    if (object == nullptr) {
        return nullptr;
    }
    std::unique_ptr<AsyncRenderer> renderer(CreateRenderer(*object));
    if (!renderer) {
        // Null is not remembered, so the next request tries again.
        return nullptr;
    }
    serialization::HistoryManager& history = object->GetStateManager().GetHistoryManager();
    // Connected with the first renderer and not again for the same history, or one step would be
    // handled several times.
    if (m_history != &history) {
        history.GetChangedSignal().Connect(*this, [this](const serialization::DiffStats& stats) { OnDiffStats(stats); });
        m_history = &history;
    }
    // With this as the context, the lambda runs on the manager's thread although a job emits the
    // signal on a pool thread.
    QObject::connect(renderer.get(), &AsyncRenderer::RenderFinished, this,
        [this, objectId] { Q_EMIT RenderFinished(objectId); });
    return m_renderers.emplace(objectId, std::move(renderer)).first->second.get();
}

void RenderManagerBase::OnDiffStats(const serialization::DiffStats& stats)
{
    for (const auto* ids : {&stats.created, &stats.destroyed, &stats.changed}) {
        for (const ObjectIdType& id : *ids) {
            // Ids without a renderer are passed over, as is one listed twice, whose entry is
            // already gone.
            const auto found = m_renderers.find(id);
            if (found != m_renderers.end()) {
                Discard(*found->second);
                m_renderers.erase(found);
            }
        }
    }
}

} // namespace hl::gui
