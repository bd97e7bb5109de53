/*
 * Shows a period as two day edits and converts between the days on screen and a right-open pair of
 * dates. A changed date arrives through its edit's DateChanged in one of two handlers, which
 * refresh the arrow buttons, hand the date to the other edit as its calendar default and pass the
 * change on unless the widget is quiet. The arrows read the span back from the edits, so no second
 * copy of it has to be kept in step.
 */
#include "gui/widgets/DateSpanWidget.h"

#include "gui/framework/Conversions.h"
#include "gui/widgets/DateTimeEdit.h"
#include "date/Exception.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <utility>

namespace hl::gui {

namespace {

QToolButton* MakeSpanButton(Qt::ArrowType arrow, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setArrowType(arrow);
    button->setToolTip(toolTip);
    // Both edits start empty, so there is no span to move yet; UpdateButtons enables the arrow
    // once both dates are valid.
    button->setEnabled(false);
    return button;
}

// The date moved by whole calendar years or months, or by a duration;
// not-a-date-time when it leaves the time model.
template <class Move>
date::Date MovedDate(date::Date date, const Move& move)
{
    // The date is a copy, so a move that throws leaves the caller's date alone, and callers test
    // IsValid instead of catching.
    try {
        move(date);
        return date;
    } catch (const date::Exception&) {
        return {};
    }
}

} // namespace

DateSpanWidget::DateSpanWidget(QWidget* parent)
    : QWidget(parent)
{
    m_previous = MakeSpanButton(Qt::LeftArrow, tr("Previous period"), this);
    m_start = CreateDateEdit(this);
    m_finish = CreateDateEdit(this);
    m_next = MakeSpanButton(Qt::RightArrow, tr("Next period"), this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_previous);
    layout->addWidget(m_start);
    layout->addWidget(m_finish);
    layout->addWidget(m_next);

    connect(m_start, &DateTimeEdit::DateChanged, this, &DateSpanWidget::OnStartChanged);
    connect(m_finish, &DateTimeEdit::DateChanged, this, &DateSpanWidget::OnFinishChanged);
    connect(m_previous, &QToolButton::clicked, this, [this] { MoveSpan(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { MoveSpan(1); });
}

date::Date DateSpanWidget::GetStart() const
{
    const QDate day = m_start->GetQDate();
    return day.isValid() ? ToDate(day, false) : date::Date();
}

date::Date DateSpanWidget::GetFinish() const
{
    const QDate day = m_finish->GetQDate();
    if (!day.isValid()) {
        return {};
    }
    try {
        return ToDate(day, true);
    } catch (const date::Exception&) {
        return {};
    }
}

void DateSpanWidget::SetSpan(const date::Date& start, const date::Date& finish)
{
    // The start goes first: a listener to StartDateChanged still reads the old finish here.
    m_start->SetQDate(ToQDate(start, false));
    m_finish->SetQDate(ToQDate(finish, true));
    // The edits report only a date that changed, so the buttons are refreshed here in the other
    // cases too.
    UpdateButtons();
}

void DateSpanWidget::Clear()
{
    SetSpan(date::Date(), date::Date());
}

void DateSpanWidget::SetDates(const QDate& start, const QDate& finish)
{
    // The edits still send DateChanged, so the calendar defaults follow, but the handlers hold
    // back the public signals. Restoring the former value instead of false keeps an enclosing
    // quiet call quiet.
    const bool wasQuiet = std::exchange(m_quiet, true);
    m_start->SetQDate(start);
    m_finish->SetQDate(finish);
    UpdateButtons();
    m_quiet = wasQuiet;
}

QDate DateSpanWidget::GetStartDate() const
{
    return m_start->GetQDate();
}

QDate DateSpanWidget::GetFinishDate() const
{
    return m_finish->GetQDate();
}

void DateSpanWidget::UpdateButtons()
{
    const bool valid = GetStart().IsValid() && GetFinish().IsValid();
    m_previous->setEnabled(valid);
    m_next->setEnabled(valid);
}

void DateSpanWidget::OnStartChanged()
{
    UpdateButtons();
    // An empty finish edit then opens its calendar at the start date; clearing the start clears
    // this default as well.
    m_finish->SetDefaultDate(m_start->GetDate());
    if (!m_quiet) {
        Q_EMIT StartDateChanged(GetStartDate());
    }
}

void DateSpanWidget::OnFinishChanged()
{
    UpdateButtons();
    m_start->SetDefaultDate(m_finish->GetDate());
    if (!m_quiet) {
        Q_EMIT FinishDateChanged(GetFinishDate());
    }
}

void DateSpanWidget::MoveSpan(int direction)
{
    const date::Date s = GetStart();
    const date::Date f = GetFinish();
    if (!s.IsValid() || !f.IsValid()) {
        return;
    }
    // The finish is exclusive, so 1 to 31 January is held as 1 January to 1 February, and the
    // start plus one month equals it: a calendar month. Next then shows 1 to 28 February in a
    // common year, where moving by the length of 31 days would show 3 March as the finish.
    const bool year = MovedDate(s, [](date::Date& d) { d.AddYears(1); }) == f;
    const bool month = !year && MovedDate(s, [](date::Date& d) { d.AddMonths(1); }) == f;
    const auto move = [&](const date::Date& d) {
        if (year) {
            return MovedDate(d, [direction](date::Date& m) { direction > 0 ? m.AddYears(1) : m.SubtractYears(1); });
        }
        if (month) {
            return MovedDate(d, [direction](date::Date& m) { direction > 0 ? m.AddMonths(1) : m.SubtractMonths(1); });
        }
        const date::TimeDuration length = f - s;
        return MovedDate(d, [&](date::Date& m) { direction > 0 ? m += length : m -= length; });
    };
    const date::Date start = move(s);
    const date::Date finish = move(f);
    // A span that would leave the time model stays where it is.
    if (!start.IsValid() || !finish.IsValid()) {
        return;
    }
    SetSpan(start, finish);
}

} // namespace hl::gui
