#pragma once

// What the work week and exception dialogs share: the generator they own
// and edit directly, its name and its first and last day. The caller takes
// the generator back when the dialog is accepted.

#include "gui/framework/DialogBase.h"

#include "date/WeekDay.h"

#include <QDialog>

#include <memory>

class QDialogButtonBox;
class QFormLayout;
class QLineEdit;

namespace hl::date {
class Generator;
} // namespace hl::date

namespace hl::gui {

class DateTimeEdit;

class GeneratorDialogBase : public DialogBase<QDialog> {
    Q_OBJECT

public:
    GeneratorDialogBase(const QString& title, std::unique_ptr<date::Generator> generator, QWidget* parent);
    ~GeneratorDialogBase() override;

    // The dialog holds none afterwards.
    std::unique_ptr<date::Generator> TakeGenerator();
    // Null once taken.
    const date::Generator* GetGenerator() const { return m_generator.get(); }

    QLineEdit* GetNameEdit() const { return m_nameEdit; }
    DateTimeEdit* GetStartEdit() const { return m_startEdit; }
    DateTimeEdit* GetFinishEdit() const { return m_finishEdit; }

    void Update() override;

    void ApplyName();
    void ApplyStartDate();
    void ApplyFinishDate();

protected:
    // The rows "Name:", "Start date:" and "Finish date:".
    QFormLayout* MakeForm();
    // OK accepts, Cancel rejects.
    QDialogButtonBox* MakeButtons();
    date::Generator& GetEdited() { return *m_generator; }
    // The project's first day of the week; Sunday without a project.
    static date::WeekDay GetFirstDayOfWeek();

private:
    std::unique_ptr<date::Generator> m_generator;
    QLineEdit* m_nameEdit;
    DateTimeEdit* m_startEdit;
    DateTimeEdit* m_finishEdit;
};

} // namespace hl::gui
