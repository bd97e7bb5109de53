#pragma once

// The panel that names road classes for one object: a choice between two
// statements and the project's road classes, each with a tick box. A
// subclass binds it to its object and stores the choice and the ticks.

#include "gui/panels/KernelWidgetBase.h"

#include <QString>

#include <set>
#include <string>

class QListWidget;
class QRadioButton;

namespace hl::gui {

class RoadClassWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    using RoadClasses = std::set<std::string>;

    // The first choice stands for the flag true, the second for false.
    RoadClassWidget(const RoadClasses& roadClasses, bool flag, const QString& firstChoice, const QString& secondChoice,
        QWidget* parent);

    // Nothing to refresh here.
    void Update() override {}

    // Lists the project's road classes, ticking those in the set, and
    // selects the choice of the flag; calls neither operation.
    void Fill(const RoadClasses& roadClasses, bool flag);

    QRadioButton* GetFirstChoice() const { return m_firstChoice; }
    QRadioButton* GetSecondChoice() const { return m_secondChoice; }
    QListWidget* GetList() const { return m_list; }

protected:
    // Whether the first choice is selected.
    virtual void OnFlagChanged(bool flag) = 0;
    // The names of all ticked items.
    virtual void OnRoadClassesChanged(const RoadClasses& roadClasses) = 0;

private:
    RoadClasses GetTicked() const;

    QRadioButton* m_firstChoice;
    QRadioButton* m_secondChoice;
    QListWidget* m_list;
    bool m_updating = false;
};

} // namespace hl::gui
