/*
 * Turns one chosen location and station into a proposed cut for each task, lets the user adjust
 * the cuts in a tree, and splits the tasks from what the tree then holds. The rows are built once.
 * After that Update rewrites their cells from the chooser fields and OnItemChanged from an edited
 * cell, both through WriteCut. The tree is the state that counts: GetSplitStations reads hidden
 * rows, ticks and station cells back for the OK button and for accept. While m_updating is set,
 * OnItemChanged ignores the signals that such writes raise.
 */
#include "gui/dialogs/SplitByStationDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/InputReading.h"
#include "gui/framework/InputRefusal.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/NumberEdit.h"
#include "gui/widgets/ObjectComboBox.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Quantity.h"
#include "domain/Task.h"
#include "domain/TaskSplit.h"
#include "domain/Value.h"
#include "utils/Numeric.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace hl::gui {

namespace {

// Empty without a project. Stations are converted to this unit before they are compared or passed
// on as plain numbers, so each double called a station here is in it.
std::string GetLengthUnit()
{
    const domain::Project* project = GetProject();
    return project ? project->lengthUnit() : std::string();
}

// The value of the quantity in the unit; none when it does not convert.
std::optional<double> ConvertAmount(const domain::Quantity& quantity, const std::string& unit,
    const domain::Material* material = nullptr)
{
    // Callers with a station pass no material. Callers with an amount pass the task's material
    // along with that material's unit.
    const domain::Quantity converted = quantity.ConvertTo(unit, material);
    return converted.IsValid() ? std::optional<double>(converted.GetAmount()) : std::nullopt;
}

// The cell holds a quantity with its unit, not a bare number, so GetSplitStations can convert it
// back the same way whether the dialog or the user wrote it.
QVariant MakeStationCell(double station)
{
    return ToQVariant(domain::Value(domain::Quantity(station, GetLengthUnit())));
}

// The quantity is built with the task's material, and OnItemChanged converts an edited amount back
// with that same material.
QVariant MakeAmountCell(double amount, const domain::Task& task)
{
    return ToQVariant(domain::Value(domain::Quantity(amount, task.material())));
}

// Displayed objects that are not tasks fail the cast and are dropped. The result may be empty,
// which leaves the dialog with no rows.
domain::TaskSet GetSplittableTasks(const GraphicalView& view)
{
    domain::TaskSet tasks;
    for (domain::Object* object : view.GetDisplayedObjects()) {
        auto* task = dynamic_cast<domain::Task*>(object);
        if (task && task->mustHaul()) {
            tasks.insert(task);
        }
    }
    return tasks;
}

// The horizontal axis wins when both are location axes. Null when neither is, and the dialog then
// cuts only the location chosen in the box.
LocationAxis* FindLocationAxis(const GraphicalView& view)
{
    if (auto* axis = dynamic_cast<LocationAxis*>(view.GetHorizontalAxis())) {
        return axis;
    }
    return dynamic_cast<LocationAxis*>(view.GetVerticalAxis());
}

// Each row carries its object in the user role of the name column. The cast also tells the two
// kinds of row apart: asking a location row for a task gives null.
template <class T>
T* GetRowObject(const QTreeWidgetItem& row)
{
    return dynamic_cast<T*>(ToObject(row.data(SplitByStationDialog::NameColumn, Qt::UserRole)));
}

// The vector is taken by value, so sorting a list out of m_taskMap leaves the map's own order
// alone.
template <class T>
std::vector<T*> SortedByCollator(std::vector<T*> objects)
{
    const Collator collator;
    std::sort(objects.begin(), objects.end(), [&collator](const T* a, const T* b) { return collator.Compare(a, b) < 0; });
    return objects;
}

} // namespace

// The constructor that does the work; the other two delegate to it and then only preset fields and
// ticks. They can rely on the tree, the map and the signal connections being complete when their
// own bodies start.
SplitByStationDialog::SplitByStationDialog(const domain::TaskSet& tasks, LocationAxis* axis, QWidget* parent)
    : DialogBase<QDialog>(tr("Split Tasks by Station"), parent)
    , m_axis(axis)
{
    for (domain::Task* task : tasks) {
        // A task that lies on no location has no station to be cut at.
        if (const domain::Location* location = task->location()) {
            m_taskMap[location].push_back(task);
        }
    }

    // The filter looks into m_taskMap, so the map has to be filled first. An object that is no
    // location casts to null, which is never a key, and is left out.
    m_locationBox = new ObjectComboBox(domain::Location::ClassId(), 0,
        [this](const domain::Object& object) {
            return m_taskMap.count(dynamic_cast<const domain::Location*>(&object)) != 0;
        },
        this);
    // With one location, or none, there is nothing to choose between.
    m_locationBox->setEnabled(m_taskMap.size() > 1);
    m_stationEdit = new NumberEdit(this);
    m_stationEdit->SetFormat(NumberEdit::Quantity, true);
    auto* chooserRow = new QHBoxLayout;
    chooserRow->addWidget(new QLabel(tr("Location:"), this));
    chooserRow->addWidget(m_locationBox);
    chooserRow->addWidget(new QLabel(tr("Station:"), this));
    chooserRow->addWidget(m_stationEdit);
    chooserRow->addStretch();

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->addAction(MakeIcon(QStringLiteral("select_restangular.png")), tr("Select all"), this,
                         [this] { SetAllChecked(true); });
    m_toolBar->addAction(MakeIcon(QStringLiteral("deselect.png")), tr("Clear selection"), this,
                         [this] { SetAllChecked(false); });

    m_tree = new QTreeWidget(this);
    // No click or key opens an editor by itself. OnItemDoubleClicked starts one explicitly, which
    // keeps the name and quantity columns read-only although a task row as a whole carries the
    // editable flag.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setUniformRowHeights(true);
    for (int column = QuantityColumn; column <= RightColumn; ++column) {
        m_tree->setItemDelegateForColumn(column, new ItemDelegate(m_tree));
    }
    m_tree->setHeaderLabels({tr("Name"), tr("Quantity"), tr("Split station"), tr("Left quantity"), tr("Right quantity")});
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &SplitByStationDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &SplitByStationDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(chooserRow);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_tree);
    layout->addWidget(m_buttons);

    // Built before itemChanged is connected and before the first Update, which walks the finished
    // rows and only hides, shows and fills them.
    BuildTree();
    // A change of location or any keystroke in the station field runs Update, which recomputes the
    // cuts of all rows at a chosen location. Cuts that were adjusted by hand in those rows are
    // replaced; ticks are kept.
    connect(m_locationBox, &ObjectComboBox::SelectionChanged, this, [this] { Update(); });
    connect(m_stationEdit->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, [this] { Update(); });
    // A station that is no length shows no rows; leaving the field says why.
    connect(m_stationEdit->findChild<QLineEdit*>(), &QLineEdit::editingFinished, this, [this] {
        const QString text = m_stationEdit->GetText();
        // An empty field is no mistake to report: it is simply no station yet.
        if (text.trimmed().isEmpty()) {
            return;
        }
        const Reading<domain::Quantity> read = ReadQuantity(text);
        if (!read) {
            ReportRefusedInput(tr("Station: %1").arg(read.GetReason()), m_stationEdit);
        } else if (!ConvertAmount(*read, GetLengthUnit())) {
            ReportRefusedInput(tr("Station: '%1' is not a length in %2")
                                   .arg(text.trimmed(), QString::fromStdString(GetLengthUnit())),
                m_stationEdit);
        }
    });
    connect(m_tree, &QTreeWidget::itemChanged, this, &SplitByStationDialog::OnItemChanged);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &SplitByStationDialog::OnItemDoubleClicked);
    // Brings the hidden rows, the cuts and the OK button in line with the chooser fields before
    // the dialog is first shown.
    Update();
}

// With no axis a station applies to the chosen location alone. An empty set keeps the plain
// dialog, since there is no first task to preset from.
SplitByStationDialog::SplitByStationDialog(const domain::TaskSet& tasks, QWidget* parent)
    : SplitByStationDialog(tasks, nullptr, parent)
{
    if (tasks.empty()) {
        return;
    }
    // First means first in the set's own order, not the first row of the sorted tree.
    const domain::Task& first = **tasks.begin();
    m_locationBox->SetCurrentObject(first.location());
    m_stationEdit->SetQuantity(first.get_centerOfMass_u());
    m_stationEdit->setFocus();
    m_stationEdit->selectAll();
}

// The view supplies the tasks, the axis and the parent. The selection decides the ticks and the
// scene point the preset, each independently of the other.
SplitByStationDialog::SplitByStationDialog(GraphicalView& view, const QPointF& scenePosition)
    : SplitByStationDialog(GetSplittableTasks(view), FindLocationAxis(view), &view)
{
    domain::TaskSet selected;
    for (domain::Object* object : view.GetSelection()) {
        auto* task = dynamic_cast<domain::Task*>(object);
        // Selected tasks at a location that has no rows here are ignored. If nothing remains,
        // CheckSelected is not called and every row stays ticked as BuildTree left it.
        if (task && task->location() && m_taskMap.count(task->location()) != 0) {
            selected.insert(task);
        }
    }
    if (!selected.empty()) {
        CheckSelected(selected);
    }
    if (!m_axis) {
        return;
    }
    // The coordinate along the axis: x on a horizontal one, y on a vertical one.
    const double coordinate
        = m_axis->GetOrientation() == Qt::Horizontal ? scenePosition.x() : scenePosition.y();
    // One point can lie on several locations; the first is preset. Update then finds the others
    // again through the axis.
    const auto stations = m_axis->GetStationsAt(coordinate);
    if (stations.empty()) {
        return;
    }
    const auto& [location, station] = stations.front();
    m_locationBox->SetCurrentObject(location);
    // Rounded to a multiple of 1 in the project's length unit, so a point at 1234.4 presets 1234
    // rather than a long fraction.
    m_stationEdit->SetQuantity(domain::Quantity(utils::RoundToMultiple(station, 1.0), GetLengthUnit()));
    m_stationEdit->setFocus();
    m_stationEdit->selectAll();
}

SplitByStationDialog::~SplitByStationDialog() = default;

// Makes one row per location with its tasks below, both sorted by the collator and all ticked. The
// quantity cell is written only here; the station and amount cells stay empty until Update fills
// them.
void SplitByStationDialog::BuildTree()
{
    // The old value is restored at the end instead of clearing the flag, so a call made while an
    // outer method is writing does not switch its guard off early.
    const bool wasUpdating = std::exchange(m_updating, true);
    std::vector<const domain::Location*> locations;
    for (const auto& entry : m_taskMap) {
        locations.push_back(entry.first);
    }
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    for (const domain::Location* location : SortedByCollator(locations)) {
        auto* locationRow = new QTreeWidgetItem(m_tree);
        locationRow->setText(NameColumn, QString::fromStdString(location->GetName()));
        locationRow->setIcon(NameColumn, classes.GetIcon(location->GetClassId(), true));
        locationRow->setData(NameColumn, Qt::UserRole, ToQVariant(location));
        locationRow->setCheckState(NameColumn, Qt::Checked);
        for (const domain::Task* task : SortedByCollator(m_taskMap.at(location))) {
            auto* taskRow = new QTreeWidgetItem(locationRow);
            taskRow->setText(NameColumn, QString::fromStdString(task->GetName()));
            taskRow->setIcon(NameColumn, classes.GetIcon(task->GetClassId(), true));
            taskRow->setData(NameColumn, Qt::UserRole, ToQVariant(task));
            taskRow->setCheckState(NameColumn, Qt::Checked);
            taskRow->setData(QuantityColumn, Qt::EditRole, ToQVariant(domain::Value(task->get_quantity_u())));
            // Tree items are not editable by default. Only task rows get the flag, and
            // OnItemDoubleClicked tests it.
            taskRow->setFlags(taskRow->flags() | Qt::ItemIsEditable);
        }
        locationRow->setExpanded(true);
    }
    m_updating = wasUpdating;
}

// Compares object addresses, so it finds exactly this task and not one of the same name. Hidden
// rows are found too.
QTreeWidgetItem* SplitByStationDialog::FindTaskRow(const domain::Task& task) const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* locationRow = m_tree->topLevelItem(i);
        for (int j = 0; j < locationRow->childCount(); ++j) {
            if (GetRowObject<domain::Task>(*locationRow->child(j)) == &task) {
                return locationRow->child(j);
            }
        }
    }
    return nullptr;
}

// Ticks every row, hidden ones included. m_updating is not set here, so each tick that changes
// reaches OnItemChanged, which enables or disables the rows below a location and refreshes the OK
// button.
void SplitByStationDialog::SetAllChecked(bool checked)
{
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* locationRow = m_tree->topLevelItem(i);
        locationRow->setCheckState(NameColumn, state);
        for (int j = 0; j < locationRow->childCount(); ++j) {
            locationRow->child(j)->setCheckState(NameColumn, state);
        }
    }
}

// Ticks the selected tasks and unticks the rest. Like SetAllChecked it relies on OnItemChanged
// hearing the ticks.
void SplitByStationDialog::CheckSelected(const domain::TaskSet& selected)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* locationRow = m_tree->topLevelItem(i);
        bool anySelected = false;
        for (int j = 0; j < locationRow->childCount(); ++j) {
            QTreeWidgetItem* taskRow = locationRow->child(j);
            const bool isSelected = selected.count(GetRowObject<domain::Task>(*taskRow)) != 0;
            anySelected = anySelected || isSelected;
            taskRow->setCheckState(NameColumn, isSelected ? Qt::Checked : Qt::Unchecked);
        }
        // A location without a selected task is unticked as well, which disables its rows. They
        // can be ticked again only after the location is.
        locationRow->setCheckState(NameColumn, anySelected ? Qt::Checked : Qt::Unchecked);
    }
}

// Works in two steps: first it collects the station to cut at for each affected location, then it
// shows, hides and fills every row from that map. Without a location, or with a station that is no
// length, the map stays empty and all rows are hidden.
void SplitByStationDialog::Update()
{
    const bool wasUpdating = std::exchange(m_updating, true);
    std::unordered_map<const domain::Location*, double> splitStations;
    const domain::Object* chosen = m_locationBox->GetCurrentObject();
    const auto* location = dynamic_cast<const domain::Location*>(chosen);
    const std::optional<double> station = ConvertAmount(m_stationEdit->GetQuantity(), GetLengthUnit());
    if (location && station) {
        if (m_axis) {
            // The axis carries the station across: it is mapped to a scene coordinate, and each
            // location shown at that coordinate gives its own station there. If the station has no
            // place on the axis, no row is shown, not even for the chosen location.
            if (const std::optional<double> coordinate = m_axis->MapStationToScene(*location, *station, false)) {
                for (const auto& [shown, shownStation] : m_axis->GetStationsAt(*coordinate)) {
                    splitStations[shown] = shownStation;
                }
                // The chosen location takes the station as typed, without
                // the round trip through the scene.
                splitStations[location] = *station;
            }
        } else {
            splitStations[location] = *station;
        }
    }
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* locationRow = m_tree->topLevelItem(i);
        locationRow->setHidden(splitStations.count(GetRowObject<domain::Location>(*locationRow)) == 0);
        for (int j = 0; j < locationRow->childCount(); ++j) {
            QTreeWidgetItem* taskRow = locationRow->child(j);
            const domain::Task* task = GetRowObject<domain::Task>(*taskRow);
            const auto found = task ? splitStations.find(task->location()) : splitStations.end();
            if (found == splitStations.end()) {
                // Hidden itself and not just through its parent, because GetSplitStations asks
                // each task row for its own hidden state.
                taskRow->setHidden(true);
                continue;
            }
            const double x = found->second;
            const std::optional<double> start = task->GetStartStation();
            const std::optional<double> end = task->GetEndStation();
            // A missing start sets no lower limit, but a missing end hides the row. The ends
            // themselves count as inside, with a tolerance: for a task from 100 to 200, stations
            // 100 and 200 show the row and 99 or 201 hide it.
            const bool outside = (start && x < *start && !utils::AreEqual(x, *start)) || !end
                || (x > *end && !utils::AreEqual(x, *end));
            taskRow->setHidden(outside);
            const auto [left, right] = domain::GetSplitQuantities(*task, x);
            // Hidden rows are written too. That does no harm to the result, since GetSplitStations
            // skips them.
            WriteCut(*taskRow, *task, x, left, right);
        }
    }
    // Has to follow the loop, because the button depends on which rows are now hidden and what
    // their station cells hold.
    UpdateOkButton();
    m_updating = wasUpdating;
}

// Sets the three cells together so that they describe one cut. The caller must have m_updating
// set, as each write signals itemChanged and would otherwise start another calculation in
// OnItemChanged.
void SplitByStationDialog::WriteCut(
    QTreeWidgetItem& row, const domain::Task& task, double station, double left, double right)
{
    row.setData(StationColumn, Qt::EditRole, MakeStationCell(station));
    row.setData(LeftColumn, Qt::EditRole, MakeAmountCell(left, task));
    row.setData(RightColumn, Qt::EditRole, MakeAmountCell(right, task));
}

// Uses the same list that accept works through, so OK is enabled exactly when at least one task
// would be cut.
void SplitByStationDialog::UpdateOkButton()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!GetSplitStations().empty());
}

// Handles both ticks and edited cuts. Whichever of the three cells was edited, the other two are
// recalculated from it.
void SplitByStationDialog::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_updating || !item) {
        return;
    }
    const bool wasUpdating = std::exchange(m_updating, true);
    if (column == NameColumn) {
        const bool checked = item->checkState(NameColumn) == Qt::Checked;
        // A location's tick enables or disables its tasks without changing their own ticks, so
        // these reappear as they were. A task row has no children, and its tick only affects the
        // OK button.
        for (int i = 0; i < item->childCount(); ++i) {
            item->child(i)->setDisabled(!checked);
        }
        UpdateOkButton();
    } else if (const domain::Task* task = GetRowObject<domain::Task>(*item)) {
        const domain::Material* material = task->material();
        const std::string unit = material ? material->unit() : std::string();
        const domain::Quantity entry = ToQuantity(item->data(column, Qt::EditRole));
        if (column == StationColumn) {
            // An entry that is no length changes nothing else in the row.
            if (const std::optional<double> station = ConvertAmount(entry, GetLengthUnit())) {
                const auto [left, right] = domain::GetSplitQuantities(*task, *station);
                WriteCut(*item, *task, *station, left, right);
            }
        } else if (column == LeftColumn || column == RightColumn) {
            std::optional<double> amount = ConvertAmount(entry, unit, material);
            if (amount && column == RightColumn) {
                // GetSplitStation expects the amount before the cut, so a right amount is taken
                // from the whole: with a quantity of 500, entering 200 on the right asks for a cut
                // after 300. A task without a quantity counts as 0.
                amount = task->GetQuantity().value_or(0.0) - *amount;
            }
            if (amount) {
                const auto [station, left, right] = domain::GetSplitStation(*task, *amount);
                // The edited cell is written again with the returned values, so all three cells
                // come from the same result.
                WriteCut(*item, *task, station, left, right);
            }
        }
        UpdateOkButton();
    }
    m_updating = wasUpdating;
}

// The only way into an editor. Location rows are excluded twice, by the missing flag and by
// holding no task.
void SplitByStationDialog::OnItemDoubleClicked(QTreeWidgetItem* item, int column)
{
    if (item && (column == StationColumn || column == LeftColumn || column == RightColumn)
        && (item->flags() & Qt::ItemIsEditable) && GetRowObject<domain::Task>(*item)) {
        m_tree->editItem(item, column);
    }
}

// Reads the station from each row's cell and not from the station field, so cuts moved by hand are
// the ones that count. Rows whose cell does not convert to a length are left out.
std::vector<std::pair<domain::Task*, double>> SplitByStationDialog::GetSplitStations() const
{
    std::vector<std::pair<domain::Task*, double>> result;
    const std::string lengthUnit = GetLengthUnit();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* locationRow = m_tree->topLevelItem(i);
        for (int j = 0; j < locationRow->childCount(); ++j) {
            const QTreeWidgetItem* taskRow = locationRow->child(j);
            // A row under an unticked location is disabled and stays uncut.
            if (taskRow->isHidden() || taskRow->isDisabled() || taskRow->checkState(NameColumn) != Qt::Checked) {
                continue;
            }
            auto* task = GetRowObject<domain::Task>(*taskRow);
            const std::optional<double> station
                = ConvertAmount(ToQuantity(taskRow->data(StationColumn, Qt::EditRole)), lengthUnit);
            if (task && station) {
                result.emplace_back(task, *station);
            }
        }
    }
    return result;
}

// Closing the dialog first does not disturb the list, since hidden and disabled are states of the
// tree's rows and not of the window.
void SplitByStationDialog::accept()
{
    QDialog::accept();
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // The list is complete before the first task is split, so whatever the splits change cannot
    // alter which tasks are cut or where.
    for (const auto& [task, station] : GetSplitStations()) {
        task->SplitByStation(station);
    }
    transaction->Commit(tr("Split tasks by station"));
}

} // namespace hl::gui
