/*
 * Shows a start and a finish date in two editors, with arrow buttons that shift the pair by its
 * own length. The editors hold the only copy of the dates, and one reserved date in them means
 * that none is set. ShowSpanDate and ReadSpanDate translate between that date and an invalid
 * QDate, so callers never see the reserved value. Edits by the user send the signals through the
 * editors, while SetDates and Clear stay silent.
 */
#include "gui/DateSpanWidget.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace hl::gui {

namespace {

// The earliest date of the editors stands for "no date" and shows empty.
const QDate kSpanNoDate(1752, 9, 14);

QDateEdit* MakeSpanDateEdit(QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    edit->setMinimumDate(kSpanNoDate);
    // Qt shows this text in place of the minimum date. It is a space because an empty string would
    // turn the feature off.
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(kSpanNoDate);
    return edit;
}

void ShowSpanDate(QDateEdit* edit, const QDate& date)
{
    // Without the blocker, setting a date from code would send StartDateChanged or
    // FinishDateChanged as if the user had edited it.
    const QSignalBlocker blocker(edit);
    edit->setDate(date.isValid() ? date : kSpanNoDate);
}

QDate ReadSpanDate(const QDateEdit* edit)
{
    return edit->date() == kSpanNoDate ? QDate() : edit->date();
}

} // namespace

DateSpanWidget::DateSpanWidget(QWidget* parent)
    : QWidget(parent)
{
    m_previous = new QToolButton(this);
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setAutoRaise(true);
    m_previous->setToolTip(tr("Previous period"));
    m_start = MakeSpanDateEdit(this);
    m_finish = MakeSpanDateEdit(this);
    m_next = new QToolButton(this);
    m_next->setArrowType(Qt::RightArrow);
    m_next->setAutoRaise(true);
    m_next->setToolTip(tr("Next period"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_previous);
    layout->addWidget(m_start);
    layout->addWidget(m_finish);
    layout->addWidget(m_next);

    connect(m_start, &QDateEdit::dateChanged, this, [this] { Q_EMIT StartDateChanged(GetStartDate()); });
    connect(m_finish, &QDateEdit::dateChanged, this, [this] { Q_EMIT FinishDateChanged(GetFinishDate()); });
    connect(m_previous, &QToolButton::clicked, this, [this] { MoveSpan(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { MoveSpan(1); });
}

void DateSpanWidget::SetDates(const QDate& start, const QDate& finish)
{
    ShowSpanDate(m_start, start);
    ShowSpanDate(m_finish, finish);
}

void DateSpanWidget::Clear()
{
    SetDates(QDate(), QDate());
}

QDate DateSpanWidget::GetStartDate() const
{
    return ReadSpanDate(m_start);
}

QDate DateSpanWidget::GetFinishDate() const
{
    return ReadSpanDate(m_finish);
}

void DateSpanWidget::MoveSpan(int direction)
{
    const QDate start = GetStartDate();
    const QDate finish = GetFinishDate();
    // Without two dates in order there is no length to move by, so the buttons do nothing.
    if (!start.isValid() || !finish.isValid() || finish < start) {
        return;
    }
    // Both end days count: 3 to 9 March gives 6 + 1 = 7 days, so the next period is 10 to 16
    // March.
    const qint64 days = (start.daysTo(finish) + 1) * direction;
    SetDates(start.addDays(days), finish.addDays(days));
    // SetDates is silent, so the signals are sent here, after both dates have moved. A slot of the
    // first signal therefore already reads the new finish date.
    Q_EMIT StartDateChanged(GetStartDate());
    Q_EMIT FinishDateChanged(GetFinishDate());
}

} // namespace hl::gui
