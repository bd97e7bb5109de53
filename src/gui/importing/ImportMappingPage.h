#pragma once

// The import wizard's last page: every importable object of the wizard's
// source project, grouped by class, against the open project. The user ticks
// what is imported, renames objects, maps them onto existing objects or to
// new ones ("(Add)"), and picks the task import policy with its actuals
// period; Finish hands the choices to the project importer inside the
// wizard's open transaction.

#include "signals/Observer.h"

#include <QWizardPage>

#include <boost/container_hash/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hl::domain {
class Object;
class Project;
} // namespace hl::domain

namespace hl::importexport {
class OstrelProjectImporter;
} // namespace hl::importexport

namespace hl::gui {

class DateTimeEdit;

class ImportMappingPage : public QWizardPage, public signals::Observer {
    Q_OBJECT

public:
    ImportMappingPage(domain::Project& sourceProject, QWidget* parent = nullptr);
    ~ImportMappingPage() override;

    void initializePage() override;
    bool validatePage() override;

    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnItemDoubleClicked(QTreeWidgetItem* item, int column);
    void CheckAll();
    void UncheckAll();
    void SetTaskImportPolicy(int policy);
    void UpdateItems();

    QTreeWidget* GetTree() const { return m_tree; }
    QRadioButton* GetPolicyButton(int policy) const;
    DateTimeEdit* GetStartEdit() const { return m_startEdit; }
    DateTimeEdit* GetFinishEdit() const { return m_finishEdit; }
    importexport::OstrelProjectImporter* GetImporter() const { return m_importer.get(); }
    // The source object of an object row; null for a class row.
    const domain::Object* GetRowObject(const QTreeWidgetItem* item) const;

private:
    using ParentKey = const domain::Object*;
    struct ClassObjects {
        std::vector<const domain::Object*> objects;
        std::map<ParentKey, std::vector<const domain::Object*>> children;
    };

    void AddChildItems(QTreeWidgetItem* parent, const ClassObjects& group, ParentKey key);
    void AddObjectItem(QTreeWidgetItem* parent, const domain::Object& object);
    void UpdateObjectItem(QTreeWidgetItem& item, const domain::Object& object);
    int GetSelectedPolicy() const;
    // The name of the object a task will use: its mapped target, itself when
    // it becomes new, nothing when it is not imported.
    QString GetUsedName(const domain::Object* object) const;

    domain::Project& m_sourceProject;
    std::unique_ptr<importexport::OstrelProjectImporter> m_importer;
    QTreeWidget* m_tree;
    QRadioButton* m_normal;
    QRadioButton* m_updateQuantities;
    QRadioButton* m_importActuals;
    DateTimeEdit* m_startEdit;
    DateTimeEdit* m_finishEdit;
    bool m_updating = false;
    std::map<const domain::Object*, double> m_materialTotals;
    std::unordered_map<const QTreeWidgetItem*, const domain::Object*> m_rowObjects;
};

} // namespace hl::gui
