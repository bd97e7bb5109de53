#pragma once

#include "gui/framework/KernelDialogBase.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QDialogButtonBox;

namespace hl::domain {
class Quantity;
}

namespace hl::haulcalc {
class HaulCalculator;
}

namespace hl::gui {

class NumberEdit;
class OptionComboBox;
class ViewFreeze;

// "Calculate Hauls": the project's four haul calculation settings, then the
// calculation on a worker thread under a progress dialog that can be
// cancelled, and the number of hauls it created. The settings and the
// hauls are one undo step; a cancelled or failed calculation leaves the
// dialog open, and Cancel then rolls everything back.
class HaulCalculationDialog : public KernelDialogBase<QDialog> {
    Q_OBJECT

public:
    explicit HaulCalculationDialog(QWidget* parent);
    ~HaulCalculationDialog() override;

    // Stores the settings, calculates and reports; throws what the
    // calculation throws (a user cancel too), leaving the dialog open.
    void accept() override;

    NumberEdit* GetStationResolutionEdit() const { return m_stationResolution; }
    NumberEdit* GetMaximumHaulDistanceEdit() const { return m_maximumHaulDistance; }
    QCheckBox* GetScheduledHaulsBox() const { return m_scheduledHauls; }
    OptionComboBox* GetTimeResolutionBox() const { return m_timeResolution; }
    QDialogButtonBox* GetButtonBox() const { return m_buttons; }

private:
    // Refuses the field when its text is no positive length (an optional
    // one may be empty: the invalid quantity).
    domain::Quantity ReadLength(NumberEdit& edit, const char* property, bool optional) const;
    void StoreSettings();

    NumberEdit* m_stationResolution = nullptr;
    NumberEdit* m_maximumHaulDistance = nullptr;
    QCheckBox* m_scheduledHauls = nullptr;
    OptionComboBox* m_timeResolution = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    // The calculator of the last run.
    std::unique_ptr<haulcalc::HaulCalculator> m_calculator;
    // From the first run until the dialog's transaction ends: the views'
    // items may point at hauls the calculation destroyed.
    std::unique_ptr<ViewFreeze> m_viewFreeze;
};

} // namespace hl::gui
