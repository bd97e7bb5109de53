#pragma once

// A start date and a finish date side by side, between buttons that move
// the span back or forward by its own period: a calendar year or month when
// it is one, else its length. The span is right-open: it starts at the
// start day's 00:00 and ends at the midnight after the finish day shown.

#include "date/Date.h"

#include <QDate>
#include <QWidget>

class QToolButton;

namespace hl::gui {

class DateTimeEdit;

class DateSpanWidget : public QWidget {
    Q_OBJECT

public:
    explicit DateSpanWidget(QWidget* parent = nullptr);

    // The start day at 00:00; not-a-date-time without a start date.
    date::Date GetStart() const;
    // The midnight after the finish day; not-a-date-time without one.
    date::Date GetFinish() const;
    // Shows the right-open span; an invalid date empties its edit. Emits
    // the changed signals of the dates that change.
    void SetSpan(const date::Date& start, const date::Date& finish);
    // Shows no dates.
    void Clear();

    // The days shown, without sending the changed signals (for showing the
    // state of the document); an invalid date shows empty.
    void SetDates(const QDate& start, const QDate& finish);
    QDate GetStartDate() const;
    QDate GetFinishDate() const;

    DateTimeEdit* GetStartEdit() const { return m_start; }
    DateTimeEdit* GetFinishEdit() const { return m_finish; }
    QToolButton* GetPreviousButton() const { return m_previous; }
    QToolButton* GetNextButton() const { return m_next; }

Q_SIGNALS:
    void StartDateChanged(const QDate& date);
    void FinishDateChanged(const QDate& date);

private:
    void MoveSpan(int direction);
    void OnStartChanged();
    void OnFinishChanged();
    void UpdateButtons();

    QToolButton* m_previous = nullptr;
    DateTimeEdit* m_start = nullptr;
    DateTimeEdit* m_finish = nullptr;
    QToolButton* m_next = nullptr;
    bool m_quiet = false;
};

} // namespace hl::gui
