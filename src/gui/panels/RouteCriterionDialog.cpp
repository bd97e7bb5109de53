/*
 * Edits one route criterion in place: each control writes its property as soon as it changes and
 * then schedules an Update. Update reads the criterion back into the controls and enables the half
 * that belongs to the chosen kind of filter. The road class half is a widget of its own that
 * stores its values itself.
 */
#include "gui/panels/RouteCriterionDialog.h"

#include "gui/panels/RouteCriterionRoadClassWidget.h"
#include "gui/widgets/NumberEdit.h"
#include "gui/widgets/ObjectComboBox.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "presentation/RouteCriterion.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace hl::gui {

// The cast makes the call go to StateObject's SetProperty, which takes the property name given
// here; called on the criterion directly, the name lookup would find RouteCriterion's own
// SetProperty first.
template <class T>
void RouteCriterionDialog::SetCriterionProperty(const char* name, const T& value)
{
    static_cast<serialization::StateObject&>(*m_criterion).SetProperty(name, value);
}

RouteCriterionDialog::RouteCriterionDialog(presentation::RouteCriterion& criterion, QWidget* parent)
    : KernelDialogBase(tr("Route Criterion"), parent)
    , m_criterion(&criterion)
{
    auto* layout = new QVBoxLayout(this);
    m_locationChoice = new QRadioButton(tr("Filter by route location or intersection"), this);
    layout->addWidget(m_locationChoice);

    auto* form = new QFormLayout;
    m_objectBox = new ObjectComboBox(ObjectComboBox::ClassIds {domain::Location::ClassId(), domain::Intersection::ClassId()},
        ObjectComboBox::ShowNone, {}, this);
    m_directionBox = new QComboBox(this);
    // The order must match the values of RouteCriterion::Direction, because the index is cast to
    // the enumeration when stored and back when shown.
    m_directionBox->addItems({tr("Any"), tr("Forward"), tr("Backward")});
    m_stationEdit = new NumberEdit(this);
    form->addRow(tr("Location or intersection:"), m_objectBox);
    form->addRow(tr("Direction:"), m_directionBox);
    form->addRow(tr("Station:"), m_stationEdit);
    layout->addLayout(form);

    m_roadClassChoice = new QRadioButton(tr("Filter by road class"), this);
    layout->addWidget(m_roadClassChoice);
    m_roadClassWidget = new RouteCriterionRoadClassWidget(criterion, this);
    layout->addWidget(m_roadClassWidget);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(m_objectBox, &ObjectComboBox::SelectionChanged, this, [this] {
        // The explicit template argument makes the value reach the property as a plain
        // domain::Object*, whatever pointer type the box returns.
        SetCriterionProperty<domain::Object*>("object", m_objectBox->GetCurrentObject());
        ScheduleUpdate();
    });
    connect(m_directionBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        // A combo box without a current entry reports index -1, which is no direction.
        if (index < 0) {
            return;
        }
        SetCriterionProperty("direction", static_cast<presentation::RouteCriterion::Direction>(index));
        ScheduleUpdate();
    });
    connect(m_stationEdit, &NumberEdit::editingFinished, this, [this] {
        SetCriterionProperty("station", m_stationEdit->GetValue());
        ScheduleUpdate();
    });
    // Both choices have this dialog as parent and so exclude each other; selecting either one
    // toggles this button, and a single connection covers both directions.
    connect(m_locationChoice, &QRadioButton::toggled, this, [this](bool checked) {
        SetCriterionProperty("useRoadClasses", !checked);
        ScheduleUpdate();
    });

    Update();
}

void RouteCriterionDialog::Update()
{
    // Only the station edit is blocked. The direction box and the radio buttons may signal during
    // the calls below, but their handlers then store the value just read from the criterion.
    const QSignalBlocker blocker(m_stationEdit);
    m_objectBox->SetCurrentObject(m_criterion->object());
    m_directionBox->setCurrentIndex(static_cast<int>(m_criterion->direction()));
    const bool hasLocation = m_criterion->GetLocation() != nullptr;
    // Without a location the station text is left as it is and the field is merely disabled below.
    // With a location, a missing station empties the field, so it differs from a station of 0.
    if (hasLocation) {
        if (const std::optional<double>& station = m_criterion->station()) {
            m_stationEdit->SetValue(*station);
        } else {
            m_stationEdit->Clear();
        }
    }
    const bool roadClasses = m_criterion->useRoadClasses();
    if (roadClasses) {
        m_roadClassChoice->setChecked(true);
    } else {
        m_locationChoice->setChecked(true);
    }
    m_objectBox->setEnabled(!roadClasses);
    m_directionBox->setEnabled(!roadClasses);
    m_stationEdit->setEnabled(!roadClasses && hasLocation);
    m_roadClassWidget->setEnabled(roadClasses);
}

} // namespace hl::gui
