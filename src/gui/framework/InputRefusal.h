#pragma once

// Telling the user that a typed or pasted text was refused: a tool tip at
// the field, and the Refused signal, which the main window shows in its
// status bar.

#include <QObject>
#include <QString>

class QWidget;

namespace hl::gui {

class InputRefusals : public QObject {
    Q_OBJECT

public:
    static InputRefusals& GetInstance();

    // The reason of the last refusal since the program started.
    const QString& GetLastReason() const { return m_lastReason; }

Q_SIGNALS:
    void Refused(const QString& reason);

private:
    friend void ReportRefusedInput(const QString& reason, QWidget* field);

    QString m_lastReason;
};

// Shows the reason beside the field when its window is active, and emits it.
void ReportRefusedInput(const QString& reason, QWidget* field = nullptr);

// The name a form gives the field: its row label without the colon, after
// the title of the group box it sits in ("Source: Start station"); empty
// outside a form.
QString GetFieldName(const QWidget& field);

// Ends a dialog's action over a field whose text was refused: the field
// gets the focus with its text marked, and an hl::gui::Exception
// "<label>: <reason>" is thrown, so that nothing runs on the value and the
// event dispatch shows which field it was. An empty label takes the form's.
[[noreturn]] void RefuseField(QWidget* field, const QString& label, const QString& reason);

} // namespace hl::gui
