#pragma once

#include <QObject>

#include <boost/functional/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <unordered_map>

class QWidget;

namespace hl::gui {

class DocumentView;

// The document views open in the main window, by view id, and the active one
// among them, which follows the keyboard focus. Views register themselves
// while they live; the manager never owns them (their dock widgets do).
class DocumentViewManager : public QObject {
    Q_OBJECT

public:
    explicit DocumentViewManager(QObject* parent = nullptr);
    ~DocumentViewManager() override;

    void AddView(DocumentView& view);
    void RemoveView(DocumentView& view);
    bool HasView(const DocumentView& view) const;
    DocumentView* GetView(const boost::uuids::uuid& id) const;
    DocumentView* GetActiveView() const { return m_activeView; }
    void SetActiveView(DocumentView* view);
    void CloseAllViews();
    // The views in the manager's order.
    std::vector<DocumentView*> GetViews() const;

Q_SIGNALS:
    void ActiveViewChanged();

private:
    void OnFocusChanged(QWidget* old, QWidget* now);

    std::unordered_map<boost::uuids::uuid, DocumentView*, boost::hash<boost::uuids::uuid>> m_views;
    DocumentView* m_activeView = nullptr;
};

} // namespace hl::gui
