/*
 * Shows two exclusive radio buttons above a list of checkable names and hands the user's edits to
 * two virtual operations. Fill puts a state into the controls without reporting it. After that, a
 * changed tick leads to OnRoadClassesChanged with the full set of ticked names, and a click on a
 * button leads to OnFlagChanged. The subclass implements both and does the storing.
 */
#include "gui/panels/RoadClassWidget.h"

#include "gui/framework/Accessors.h"

#include "domain/Project.h"
#include "utils/StringConversion.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace hl::gui {

RoadClassWidget::RoadClassWidget(const RoadClasses& roadClasses, bool flag, const QString& firstChoice,
    const QString& secondChoice, QWidget* parent)
    : KernelWidgetBase<QWidget>(parent)
    , m_firstChoice(new QRadioButton(firstChoice, this))
    , m_secondChoice(new QRadioButton(secondChoice, this))
    , m_list(new QListWidget(this))
{
    auto* group = new QButtonGroup(this);
    group->addButton(m_firstChoice);
    group->addButton(m_secondChoice);
    group->setExclusive(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_firstChoice);
    layout->addWidget(m_secondChoice);
    layout->addWidget(m_list);

    // Runs before the connections below exist, so the pure virtual operations cannot be reached
    // while the subclass is still unconstructed.
    Fill(roadClasses, flag);

    connect(m_list, &QListWidget::itemChanged, this, [this] {
        if (!m_updating) {
            OnRoadClassesChanged(GetTicked());
        }
    });
    // Clicked, not toggled: clicking the selected choice stores it again.
    const auto flagClicked = [this] {
        if (!m_updating) {
            OnFlagChanged(m_firstChoice->isChecked());
        }
    };
    connect(m_firstChoice, &QRadioButton::clicked, this, flagClicked);
    connect(m_secondChoice, &QRadioButton::clicked, this, flagClicked);
}

void RoadClassWidget::Fill(const RoadClasses& roadClasses, bool flag)
{
    // Puts the former value back on every way out, so a Fill inside another one does not clear the
    // flag too early.
    const QScopedValueRollback<bool> updating(m_updating, true);
    const QSignalBlocker listBlocker(m_list);
    const QSignalBlocker firstBlocker(m_firstChoice);
    const QSignalBlocker secondBlocker(m_secondChoice);

    m_list->clear();
    std::vector<std::string> names;
    if (const domain::Project* project = GetProject()) {
        // The set yields names without duplicates but in byte order, so they are copied to a
        // vector that can be sorted differently.
        const std::set<std::string> used = project->GetRoadClasses();
        names.assign(used.begin(), used.end());
    }
    // The natural order the gui sorts object names in.
    std::sort(names.begin(), names.end(),
        [](const std::string& a, const std::string& b) { return utils::NaturalCompare(a, b, true) < 0; });
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Ticks follow the project's names: a name in roadClasses that the project does not list
        // gets no row and is therefore absent from GetTicked.
        item->setCheckState(roadClasses.contains(name) ? Qt::Checked : Qt::Unchecked);
    }
    (flag ? m_firstChoice : m_secondChoice)->setChecked(true);
}

RoadClassWidget::RoadClasses RoadClassWidget::GetTicked() const
{
    RoadClasses ticked;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        if (item->checkState() == Qt::Checked) {
            ticked.insert(item->text().toStdString());
        }
    }
    return ticked;
}

} // namespace hl::gui
