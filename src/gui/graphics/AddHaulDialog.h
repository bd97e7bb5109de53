#pragma once

#include "gui/framework/DialogBase.h"
#include "gui/framework/ObjectSet.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <unordered_set>

class QDialogButtonBox;
class QFormLayout;
class QLabel;

namespace hl::domain {
class HaulChecker;
class HaulRouteProvider;
class Intersection;
class Material;
class Task;
}

namespace hl::gui {

class DateTimeEdit;
class NumberEdit;
class ObjectComboBox;

// "New Haul": the planner picks a source task and the material it gives, a
// destination task (and the refined type a facility makes of it), the
// amount, the stations at both ends and optional times. The amounts planned
// so far, the route distance and every problem are shown while editing; OK
// stays disabled while an error is listed and creates the haul as one step.
class AddHaulDialog : public DialogBase<QDialog> {
    Q_OBJECT

public:
    // The first task of the source list becomes the source.
    explicit AddHaulDialog(QWidget* parent = nullptr);
    // Either task may be null; a missing source is looked for from the
    // destination.
    AddHaulDialog(domain::Task* source, domain::Task* destination, QWidget* parent = nullptr);
    // The source and the destination among the selected objects.
    AddHaulDialog(const ObjectSet& selection, QWidget* parent = nullptr);
    ~AddHaulDialog() override;

    void Update() override;
    void accept() override;

    ObjectComboBox* GetSourceTaskBox() const { return m_sourceTaskBox; }
    ObjectComboBox* GetSourceMaterialBox() const { return m_sourceMaterialBox; }
    ObjectComboBox* GetDestinationTaskBox() const { return m_destinationTaskBox; }
    ObjectComboBox* GetRefinedTypeBox() const { return m_refinedTypeBox; }
    NumberEdit* GetSourceAmountEdit() const { return m_sourceAmount; }
    NumberEdit* GetSourceStationEdit(int index) const;
    NumberEdit* GetDestinationAmountEdit() const { return m_destinationAmount; }
    NumberEdit* GetDestinationStationEdit(int index) const;
    QLabel* GetDistanceLabel() const { return m_distanceLabel; }
    QLabel* GetSourceTotalLabel() const { return m_sourceTotal; }
    QLabel* GetSourceAvailableLabel() const { return m_sourceAvailable; }
    QLabel* GetDestinationTotalLabel() const { return m_destinationTotal; }
    QLabel* GetDestinationAvailableLabel() const { return m_destinationAvailable; }
    DateTimeEdit* GetStartTimeEdit() const { return m_startTime; }
    DateTimeEdit* GetFinishTimeEdit() const { return m_finishTime; }
    QDialogButtonBox* GetButtonBox() const { return m_buttons; }
    // The texts of the message rows, and whether each is an error.
    std::vector<std::pair<QString, bool>> GetMessages() const { return m_messageTexts; }
    bool IsValid() const { return m_valid; }
    const std::optional<double>& GetDistance() const { return m_distance; }

private:
    void Build();
    void Start(domain::Task* source, domain::Task* destination);
    void OnSourceTaskChanged();
    void OnSourceMaterialChanged();
    void OnDestinationTaskChanged();
    void SetDefaultAmount();
    void UpdateDestinationAmount();
    void UpdateSourceAmount();
    void UpdateDistance();
    void CheckSource();
    void CheckDestination();
    void CheckStations(
        const std::optional<double>& start, const std::optional<double>& center, const std::optional<double>& end);
    void AddMessage(const QString& text, bool error);
    void AddProblemMessage(int code);
    domain::Task* GetSourceTask() const;
    domain::Task* GetDestinationTask() const;
    domain::Material* GetSourceMaterial() const;
    // The source material's coefficient in the destination task's material.
    double GetFactor() const;
    // The route's length for the current choice; none without a route.
    std::optional<double> FindRoute(std::vector<std::pair<const domain::Intersection*, bool>>* route) const;

    ObjectComboBox* m_sourceTaskBox = nullptr;
    ObjectComboBox* m_sourceMaterialBox = nullptr;
    ObjectComboBox* m_destinationTaskBox = nullptr;
    ObjectComboBox* m_refinedTypeBox = nullptr;
    NumberEdit* m_sourceAmount = nullptr;
    NumberEdit* m_sourceStations[3] = {};
    NumberEdit* m_destinationAmount = nullptr;
    NumberEdit* m_destinationStations[3] = {};
    QLabel* m_distanceLabel = nullptr;
    QLabel* m_destinationMaterialLabel = nullptr;
    QLabel* m_sourceUnitLabel = nullptr;
    QLabel* m_destinationUnitLabel = nullptr;
    QLabel* m_sourceTotal = nullptr;
    QLabel* m_sourceHauled = nullptr;
    QLabel* m_sourceAvailable = nullptr;
    QLabel* m_destinationTotal = nullptr;
    QLabel* m_destinationHauled = nullptr;
    QLabel* m_destinationAvailable = nullptr;
    DateTimeEdit* m_startTime = nullptr;
    DateTimeEdit* m_finishTime = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QFormLayout* m_messages = nullptr;
    std::optional<double> m_distance;
    bool m_valid = false;
    std::unordered_set<const domain::Material*> m_sourceMaterials;
    std::unordered_set<const domain::Material*> m_destinationMaterials;
    std::unordered_set<const domain::Material*> m_refinedTypes;
    std::unique_ptr<domain::HaulRouteProvider> m_routeProvider;
    std::unique_ptr<domain::HaulChecker> m_checker;
    std::vector<std::pair<QString, bool>> m_messageTexts;
};

// The amount the task can still take or give; none for a facility without
// an amount (no limit).
std::optional<double> GetAvailableAmount(const domain::Task& task);
// A task whose material can be hauled to the destination's material, on the
// destination's location first; null when there is none.
domain::Task* FindSourceTask(const domain::Task& destination);
// The first selected task that gives material and the first other one that
// takes it; either may be null.
std::pair<domain::Task*, domain::Task*> GetHaulTasks(const ObjectSet& selection);

} // namespace hl::gui
