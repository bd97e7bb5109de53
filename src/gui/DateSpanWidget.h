#pragma once

#include <QDate>
#include <QWidget>

class QDateEdit;
class QToolButton;

namespace hl::gui {

// A start and a finish date with buttons that move both by the length of
// the span, back or forward.
class DateSpanWidget : public QWidget {
    Q_OBJECT

public:
    explicit DateSpanWidget(QWidget* parent = nullptr);

    // Shows the two dates; an invalid date shows empty.
    void SetDates(const QDate& start, const QDate& finish);
    // Shows no dates.
    void Clear();

    QDate GetStartDate() const;
    QDate GetFinishDate() const;

Q_SIGNALS:
    void StartDateChanged(const QDate& date);
    void FinishDateChanged(const QDate& date);

private:
    void MoveSpan(int direction);

    QToolButton* m_previous = nullptr;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_finish = nullptr;
    QToolButton* m_next = nullptr;
};

} // namespace hl::gui
