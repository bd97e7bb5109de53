#pragma once

#include <QException>
#include <QString>

namespace hl::gui {

// A failure the gui raises itself. Its message is a complete, translated user
// text and is shown as it stands. Being a QException, it can be carried from a
// worker thread and thrown again on the gui thread.
class Exception : public QException {
public:
    explicit Exception(QString message);

    const QString& GetMessage() const { return m_message; }

    void raise() const override;
    Exception* clone() const override;

private:
    QString m_message;
};

} // namespace hl::gui
