/*
 * Lists the coordinate systems known to the service and stores the chosen id in the project. The
 * project's stored id is the shared state: the box, the selected text, the tree selection and the
 * warning are each derived from it. A click on a row copies its id into the selected text and then
 * takes the same path as typed input, StoreSelected, which checks the id before StoreSystem
 * commits it. The sorted rows are built once and serve both the tree and
 * GetSortedCoordinateSystemIds.
 */
#include "gui/panels/CoordinateSystemWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/RunGuarded.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/WidgetHelpers.h"

#include "domain/Project.h"
#include "geometry/CoordinateSystemManager.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

namespace hl::gui {

namespace {

struct SystemRow {
    QString id;
    QString name;
    // The id's authority and code, with the code's value when it is a
    // number: codes of one authority compare by value whatever the locale.
    QString authority;
    QString code;
    std::optional<qulonglong> number;
};

// Splits the id at its first colon: "EPSG:3067" gives authority "EPSG", code "3067" and number
// 3067. An id without a colon becomes the authority with an empty code, and a code that does not
// parse as a whole leaves the number unset.
SystemRow MakeRow(const std::string& id, const std::string& name)
{
    SystemRow row {QString::fromStdString(id), QString::fromStdString(name), {}, {}, std::nullopt};
    const int colon = row.id.indexOf(QLatin1Char(':'));
    row.authority = colon < 0 ? row.id : row.id.left(colon);
    row.code = colon < 0 ? QString() : row.id.mid(colon + 1);
    bool ok = false;
    const qulonglong number = row.code.toULongLong(&ok);
    if (ok) {
        row.number = number;
    }
    return row;
}

// Orders by authority, then numeric codes by value, then numeric codes ahead of textual ones, and
// last by the code's text. EPSG:3857 thus comes before EPSG:32635, although a comparison character
// by character would swap them.
bool IsBefore(const SystemRow& a, const SystemRow& b)
{
    if (const int authority = CompareNaturally(a.authority, b.authority); authority != 0) {
        return authority < 0;
    }
    if (a.number && b.number && *a.number != *b.number) {
        return *a.number < *b.number;
    }
    if (a.number.has_value() != b.number.has_value()) {
        return a.number.has_value();
    }
    return CompareNaturally(a.code, b.code) < 0;
}

// The service's systems sorted by authority id in natural order. The list
// never changes once the service is built, so it is sorted once.
const std::vector<SystemRow>& GetSortedSystems()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<SystemRow> rows = [] {
        std::vector<SystemRow> sorted;
        const auto& systems = geometry::CoordinateSystemManager::GetInstance().GetKnownCoordinateSystems();
        sorted.reserve(systems.size());
        for (const auto& [id, info] : systems) {
            sorted.push_back(MakeRow(id, info.name));
        }
        std::stable_sort(sorted.begin(), sorted.end(), IsBefore);
        return sorted;
    }();
    return rows;
}

std::string GetStoredSystem(const domain::Project& project)
{
    return project.coordinateSystem();
}

// An empty id switches the system off. The description names the committed transaction, so each
// caller passes its own.
void StoreSystem(domain::Project& project, const std::string& id, const QString& description)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    project.GetProperty("coordinateSystem")->SetValue(std::any(id));
    transaction->Commit(description);
}

} // namespace

CoordinateSystemWidget::CoordinateSystemWidget(domain::Project& project, QWidget* parent)
    : KernelWidgetBase<QWidget>(parent)
    , m_project(project)
    , m_filterEdit(new QLineEdit(this))
    , m_tree(new QTreeWidget(this))
    , m_selectedEdit(new QLineEdit(this))
    , m_groupBox(new QGroupBox(tr("Use coordinate system"), this))
    , m_warningLabel(new QLabel(tr("Unknown coordinate system"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_groupBox);
    m_groupBox->setCheckable(true);
    // Adding the editors to this layout makes them children of the group box, so unchecking the
    // box disables them all.
    auto* groupLayout = new QVBoxLayout(m_groupBox);
    m_filterEdit->setPlaceholderText(tr("Filter coordinate systems"));
    groupLayout->addWidget(m_filterEdit);
    m_tree->setHeaderLabels({tr("Authority ID"), tr("Name")});
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    groupLayout->addWidget(m_tree);
    auto* selectedRow = new QHBoxLayout;
    selectedRow->addWidget(new QLabel(tr("Selected:"), m_groupBox));
    selectedRow->addWidget(m_selectedEdit);
    groupLayout->addLayout(selectedRow);
    m_warningLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
    groupLayout->addWidget(m_warningLabel);

    const std::string stored = GetStoredSystem(m_project);
    m_groupBox->setChecked(!stored.empty());
    m_selectedEdit->setText(QString::fromStdString(stored));
    FillTree();
    UpdateWarning();

    // Connected after the first fill, so setting the initial state runs none of these slots. The
    // box reports clicked, which only a user's action emits, not setChecked; Update can therefore
    // change the check mark without storing anything.
    connect(m_groupBox, &QGroupBox::clicked, this, &CoordinateSystemWidget::OnGroupBoxClicked);
    connect(m_filterEdit, &QLineEdit::textChanged, this, &CoordinateSystemWidget::ApplyFilter);
    connect(m_tree, &QTreeWidget::itemClicked, this, &CoordinateSystemWidget::OnItemClicked);
    connect(m_selectedEdit, &QLineEdit::editingFinished, this, &CoordinateSystemWidget::StoreSelected);
}

void CoordinateSystemWidget::Update()
{
    const std::string stored = GetStoredSystem(m_project);
    {
        // The blockers keep a refill from the project from being announced as a change of the box
        // or the text.
        const QSignalBlocker groupBlocker(m_groupBox);
        const QSignalBlocker editBlocker(m_selectedEdit);
        m_groupBox->setChecked(!stored.empty());
        m_selectedEdit->setText(QString::fromStdString(stored));
    }
    FillTree();
    UpdateWarning();
}

// Rebuilds all rows, then restores the selection and the filter, since clear() deletes the old
// items together with their selected and hidden states.
void CoordinateSystemWidget::FillTree()
{
    const QSignalBlocker blocker(m_tree);
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    const QString stored = QString::fromStdString(GetStoredSystem(m_project));
    const std::vector<SystemRow>& rows = GetSortedSystems();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(rows.size()));
    QTreeWidgetItem* selected = nullptr;
    for (const SystemRow& row : rows) {
        auto* item = new QTreeWidgetItem(QStringList {row.id, row.name});
        // The match is exact, so a stored id that differs only in case selects no row.
        if (!stored.isEmpty() && row.id == stored) {
            selected = item;
        }
        items.append(item);
    }
    m_tree->addTopLevelItems(items);
    if (selected != nullptr) {
        // An item can be selected only once it belongs to a tree, hence after addTopLevelItems.
        selected->setSelected(true);
    }
    ApplyFilter();
    m_tree->setUpdatesEnabled(true);
}

void CoordinateSystemWidget::ApplyFilter()
{
    FilterTreeWidget(m_tree, m_filterEdit->text(), -1);
}

void CoordinateSystemWidget::UpdateWarning()
{
    const std::string stored = GetStoredSystem(m_project);
    const auto& systems = geometry::CoordinateSystemManager::GetInstance().GetKnownCoordinateSystems();
    // Shows the label for an id that is stored but not listed; an empty id means no system and
    // gives no warning.
    m_warningLabel->setVisible(!stored.empty() && systems.find(stored) == systems.end());
}

void CoordinateSystemWidget::OnGroupBoxClicked(bool on)
{
    // Checking the box stores nothing yet: there is no id until a row is clicked or one is typed.
    // Unchecking stores the empty id at once.
    if (on) {
        return;
    }
    StoreSystem(m_project, std::string(), tr("Disable coordinate system"));
    m_selectedEdit->clear();
    m_tree->clearSelection();
    UpdateWarning();
}

void CoordinateSystemWidget::OnItemClicked(QTreeWidgetItem* item)
{
    if (item == nullptr) {
        return;
    }
    m_selectedEdit->setText(item->text(0));
    StoreSelected();
}

// Runs for a clicked row and whenever the line edit finishes editing, which includes losing the
// focus without a change. The comparison with the stored id keeps such calls from committing an
// empty change.
void CoordinateSystemWidget::StoreSelected()
{
    const std::string text = m_selectedEdit->text().toUtf8().toStdString();
    if (text == GetStoredSystem(m_project)) {
        return;
    }
    // Only authority:code names may reach the coordinate-system service: a
    // projection text, a path or an address is refused, not stored.
    if (!text.empty() && !geometry::CoordinateSystemManager::IsValidName(text)) {
        {
            const QSignalBlocker blocker(m_selectedEdit);
            // The stored id is put back before the message box opens. If the box takes the focus,
            // editingFinished can call this method again, and the restored text then equals the
            // stored id and ends that call without a second message.
            m_selectedEdit->setText(QString::fromStdString(GetStoredSystem(m_project)));
        }
        ShowMessageBox(QMessageBox::Warning,
            tr("\"%1\" is not an authority id of a coordinate system such as \"EPSG:3067\".")
                .arg(QString::fromStdString(text)));
        return;
    }
    // An id that passes the name check but is missing from the list is stored all the same;
    // UpdateWarning then shows the label.
    StoreSystem(m_project, text, tr("Change coordinate system"));
    UpdateWarning();
}

QStringList GetSortedCoordinateSystemIds()
{
    QStringList ids;
    for (const SystemRow& row : GetSortedSystems()) {
        ids.append(row.id);
    }
    return ids;
}

} // namespace hl::gui
