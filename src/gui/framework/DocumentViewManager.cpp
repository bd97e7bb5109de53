/*
 * Keeps a table of the living views by id and tracks which of them is active. Views enter and
 * leave the table from their own constructors and destructors, while keyboard focus or a direct
 * call to SetActiveView moves the active mark. A switch deactivates the old view, activates the
 * new one and then emits ActiveViewChanged. Closing all views relies on each destroyed view
 * removing itself from the table.
 */
#include "gui/framework/DocumentViewManager.h"

#include "gui/framework/DocumentView.h"
#include "gui/framework/ParentLookup.h"

#include "dock/DockWidget.h"
#include "dock/FloatingWindow.h"
#include "dock/Frame.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QApplication>
#include <QPointer>

namespace hl::gui {

namespace {

dock::FloatingWindow* FindFloatingWindowOf(QWidget* widget)
{
    for (QWidget* current = widget; current; current = current->parentWidget()) {
        if (auto* found = qobject_cast<dock::FloatingWindow*>(current)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

DocumentViewManager::DocumentViewManager(QObject* parent)
    : QObject(parent)
{
    // Focus changes exist only in an application with widgets; under a plain QCoreApplication the
    // active view changes only by direct calls.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(application, &QApplication::focusChanged, this, &DocumentViewManager::OnFocusChanged);
    }
}

DocumentViewManager::~DocumentViewManager()
{
    // Must happen while the table still exists, since dying views call RemoveView on this object.
    CloseAllViews();
}

void DocumentViewManager::AddView(DocumentView& view)
{
    HL_ASSERT(m_views.find(view.GetId()) == m_views.end());
    m_views.emplace(view.GetId(), &view);
}

void DocumentViewManager::RemoveView(DocumentView& view)
{
    // Done before the entry is erased, so the view is still registered while it is deactivated and
    // the signal is sent.
    if (m_activeView == &view) {
        SetActiveView(nullptr);
    }
    const auto it = m_views.find(view.GetId());
    if (it == m_views.end()) {
        return;
    }
    HL_ASSERT(it->second == &view);
    m_views.erase(it);
}

bool DocumentViewManager::HasView(const DocumentView& view) const
{
    // Compares by id only, not by address.
    return m_views.count(view.GetId()) != 0;
}

DocumentView* DocumentViewManager::GetView(const boost::uuids::uuid& id) const
{
    const auto it = m_views.find(id);
    return it == m_views.end() ? nullptr : it->second;
}

std::vector<DocumentView*> DocumentViewManager::GetViews() const
{
    std::vector<DocumentView*> result;
    result.reserve(m_views.size());
    // Follows the hash table, so the order has no meaning and may change as views come and go.
    for (const auto& entry : m_views) {
        result.push_back(entry.second);
    }
    return result;
}

void DocumentViewManager::SetActiveView(DocumentView* view)
{
    // Focus moving between widgets of the active view ends here, without a needless deactivation
    // and signal.
    if (view == m_activeView) {
        return;
    }
    if (view) {
        auto* dockWidget = qobject_cast<dock::DockWidget*>(view->parentWidget());
        HL_ASSERT(dockWidget);
        if (dock::Frame* frame = dockWidget->GetFrame()) {
            frame->SetCurrentDockWidget(*dockWidget);
        }
    }
    // The old view goes first because both use the same context name; in the other order, its
    // removal would follow the new view's addition.
    if (m_activeView) {
        m_activeView->Deactivate();
    }
    m_activeView = view;
    if (view) {
        view->Activate();
    }
    Q_EMIT ActiveViewChanged();
    HL_LOG(debug) << "DocumentViewManager: m_activeView = " << (view ? view->GetLogName().toStdString() : std::string());
}

void DocumentViewManager::CloseAllViews()
{
    // Starts from the first entry each time, because destroying one view may remove several
    // entries.
    while (!m_views.empty()) {
        QPointer<DocumentView> p = m_views.begin()->second;
        p->close();
        if (p) {
            auto* floating = FindFloatingWindowOf(p);
            // A floating window with a single frame is destroyed as a whole, so that no empty
            // window stays behind; otherwise only the dock widget goes.
            if (floating && floating->GetFrames().size() == 1) {
                delete floating;
            }
        }
        if (p) {
            auto* dockWidget = GetParentDockWidget(p);
            HL_ASSERT(dockWidget);
            delete dockWidget;
            HL_ASSERT(!p);
        }
    }
}

void DocumentViewManager::OnFocusChanged(QWidget* /*old*/, QWidget* now)
{
    // Losing focus altogether keeps the active view, as does focus on a widget outside the views.
    if (!now) {
        return;
    }
    for (QWidget* current = now; current; current = current->parentWidget()) {
        if (auto* view = qobject_cast<DocumentView*>(current)) {
            // Only a docked view can come to the front; focus inside a view
            // that is not docked yet changes nothing.
            if (qobject_cast<dock::DockWidget*>(view->parentWidget())) {
                SetActiveView(view);
            }
            return;
        }
    }
}

} // namespace hl::gui
