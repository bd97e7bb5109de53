#pragma once

#include <QDialog>
#include <QString>
#include <QWizard>

class QTimer;

namespace hl::gui {

// The base of every dialog and wizard (T is QDialog or QWizard): title, size
// grip and maximise button, the geometry remembered under "<id>/geometry",
// the help key, and a coalesced refresh.
template <class T>
class DialogBase : public T {
public:
    DialogBase(const QString& title, QWidget* parent);

    // Update runs once on the next turn of the event loop, however often it
    // was asked for before.
    void ScheduleUpdate();
    // The unqualified class name of the most derived class ("ObjectDialog").
    QString GetDialogId() const;
    // Refreshes the widgets from the objects; nothing here.
    virtual void Update() {}

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_updateTimer = nullptr;
    bool m_shown = false;
};

extern template class DialogBase<QDialog>;
extern template class DialogBase<QWizard>;

} // namespace hl::gui
