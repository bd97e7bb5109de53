#pragma once

#include "gui/framework/KernelDialogBase.h"

class QComboBox;
class QRadioButton;

namespace hl::presentation {
class RouteCriterion;
}

namespace hl::gui {

class NumberEdit;
class ObjectComboBox;
class RouteCriterionRoadClassWidget;

// Edits one route criterion of a haul filter: the location or intersection
// a route must pass, with a direction and, for a location, a station; or
// the road classes it must use or avoid. Edits go straight into the
// criterion; Cancel rolls them all back.
class RouteCriterionDialog : public KernelDialogBase<QDialog> {
    Q_OBJECT

public:
    RouteCriterionDialog(presentation::RouteCriterion& criterion, QWidget* parent = nullptr);

    // Shows the criterion in the controls.
    void Update() override;

    ObjectComboBox* GetObjectBox() const { return m_objectBox; }
    QComboBox* GetDirectionBox() const { return m_directionBox; }
    NumberEdit* GetStationEdit() const { return m_stationEdit; }
    QRadioButton* GetLocationChoice() const { return m_locationChoice; }
    QRadioButton* GetRoadClassChoice() const { return m_roadClassChoice; }
    RouteCriterionRoadClassWidget* GetRoadClassWidget() const { return m_roadClassWidget; }

private:
    // The criterion's own SetProperty names its rule's property.
    template <class T>
    void SetCriterionProperty(const char* name, const T& value);

    presentation::RouteCriterion* m_criterion;
    ObjectComboBox* m_objectBox = nullptr;
    QComboBox* m_directionBox = nullptr;
    NumberEdit* m_stationEdit = nullptr;
    QRadioButton* m_locationChoice = nullptr;
    QRadioButton* m_roadClassChoice = nullptr;
    RouteCriterionRoadClassWidget* m_roadClassWidget = nullptr;
};

} // namespace hl::gui
