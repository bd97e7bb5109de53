#pragma once

#include "gui/framework/ObjectSet.h"

#include "signals/Observer.h"

#include <QFrame>
#include <QIcon>
#include <QPoint>
#include <QString>
#include <QVariant>

#include <boost/functional/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QMenu;
class QTimer;

namespace hl::serialization {
class StateObject;
}

namespace hl::gui {

class WaitCursor;

// The base of every view of the project: the project explorer and the
// document views. A view keeps its own selection and its own clipboard of
// copied objects (both re-found by object id after every change, because
// undo and redo replace objects), rebuilds itself in one update cycle, and
// while it is the main window's active view drives the commands and the
// selection summary.
class View : public QFrame, public signals::Observer {
    Q_OBJECT

public:
    using ObjectsById = std::unordered_map<boost::uuids::uuid, domain::Object*, boost::hash<boost::uuids::uuid>>;
    using ObjectsByClass = std::unordered_map<boost::uuids::uuid, std::vector<domain::Object*>,
        boost::hash<boost::uuids::uuid>>;

    // The id is a class id of the class-id table (a view of which a project
    // has one) or the id of an object of the open project.
    explicit View(const boost::uuids::uuid& id, QWidget* parent = nullptr);
    ~View() override;

    const boost::uuids::uuid& GetId() const { return m_id; }
    // The selection as it is now; objects an edit destroyed since the last
    // update are already gone from it.
    const ObjectSet& GetSelection() const;
    bool IsSelected(const domain::Object& object) const;
    void Select(const ObjectSet& selection);
    void ClearSelection();
    bool IsActive() const;
    void ScheduleUpdate();
    QString GetLogName() const;
    // The name under which per-view values of objects are kept:
    // "<log name>/<name>".
    virtual QString MakeSettingsKey(const QString& name) const;

    // The copied objects (only cloneable ones) and whether Cut marked them.
    void SetCopiedObjects(const ObjectSet& objects);
    const ObjectSet& GetCopiedObjects() const;
    bool IsCut() const { return m_cut; }
    void RefreshCopiedObjects();

    void ShowContextMenu(const QPoint& globalPosition, QWidget* source);

    // The editing commands; each change is one undo step.
    virtual void SetFontBold(bool bold);
    virtual void SetFontItalic(bool italic);
    virtual void SetFontUnderline(bool underline);
    virtual void SetFontFamily(const QString& family);
    virtual void SetFontSize(int size);
    virtual void SetFontColor(const QColor& color);
    virtual void SetObjectColor(const QColor& color);
    virtual void ShowProperties();
    virtual void Delete();
    virtual void Duplicate();
    virtual bool Insert(const boost::uuids::uuid& classId);
    virtual void CancelInsert();
    virtual void Copy();
    virtual void Cut();
    virtual void OnPaste();
    virtual void OnObjectsPasted(const ObjectSet& objects);
    virtual void Rename();
    virtual void ShowSettings();
    virtual void GoTo();

    // The update cycle: BeginUpdate, UpdateContents, EndUpdate.
    virtual bool BeginUpdate();
    virtual void UpdateContents();
    virtual void EndUpdate();
    virtual void Update();

    virtual const serialization::StateObject* GetViewSettings() const = 0;
    virtual serialization::StateObject* GetViewSettings() = 0;

    virtual void UpdateActions();
    virtual void UpdateTitle();
    virtual void ShowObjects(const ObjectSet& objects);
    virtual void ExpandAll() {}
    virtual void CollapseAll() {}
    virtual void Expand() {}
    virtual void Collapse() {}
    virtual void Activate();
    virtual void Deactivate();
    virtual ObjectSet GetObjects() const = 0;
    virtual ObjectSet GetDisplayedObjects() const = 0;
    virtual bool CanShow(const domain::Object& object) const;
    virtual ObjectsByClass GetSelectionByClass() const;
    virtual QString MakeStatusText(const ObjectSet& objects) const;
    virtual void UpdateFontActions();
    virtual bool IsObjectVisible(const domain::Object& object) const;
    virtual void UpdateEditActions();
    // Whether Select all has anything to select.
    virtual bool HasSelectableObjects() const { return true; }
    virtual QString MakeTitle() const;
    virtual QIcon MakeIcon() const;

    // The parts of the context menu.
    void AddOpenAction(QMenu& menu, domain::Object& object);
    void AddContextMenuActions(QMenu& menu, const boost::uuids::uuid& classId);
    void AddContextMenuProperties(QMenu& menu, const boost::uuids::uuid& classId);
    void AddEditActions(QMenu& menu);
    struct CommonValue {
        QVariant value;
        bool editable = false;
    };
    static CommonValue GetCommonPropertyValue(const boost::uuids::uuid& classId, const QString& name,
                                              const std::vector<serialization::StateObject*>& objects);
    static void ChangeProperty(const boost::uuids::uuid& classId, const QString& name, const QVariant& value,
                               const std::vector<serialization::StateObject*>& objects);

Q_SIGNALS:
    void SelectionChanged(const hl::gui::ObjectSet& selection, const hl::gui::ObjectSet& previous);
    void Closed();

protected:
    virtual void OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous);
    virtual void AddContextMenuItems(QMenu& menu, QWidget* source);
    virtual void AddShowInMenu(QMenu& menu);
    virtual void SaveViewState() {}
    virtual void RestoreViewState() {}
    virtual QPoint GetContextMenuPosition() const { return {}; }

    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Finds the selected objects again by their ids; emits SelectionChanged
    // when the set of objects really changed.
    void RefreshSelection();

private:
    // Without a project no object held may be touched: drops them all.
    void ResolveObjects() const;
    // Follows the open document's changes (once per document).
    void ConnectDocument();
    void OnDocumentModified();
    // The selection together with the view's settings object.
    std::vector<serialization::StateObject*> GetSelectionWithSettings();
    void ApplyFontChange(const QString& property, const QVariant& value, const QString& description);

    mutable ObjectSet m_selection;
    mutable ObjectSet m_copiedObjects;
    bool m_cut = false;
    boost::uuids::uuid m_id;
    bool m_viewStateRestored = false;
    std::unique_ptr<WaitCursor> m_waitCursor;
    mutable ObjectsById m_selectionById;
    mutable ObjectsById m_copiedObjectsById;
    QTimer* m_updateTimer = nullptr;
    QString m_logName;
    // The settings key of an object's visibility in this view.
    mutable std::string m_visibleKey;
};

} // namespace hl::gui
