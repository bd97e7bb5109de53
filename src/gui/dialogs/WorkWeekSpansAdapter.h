#pragma once

#include "gui/dialogs/SpansAdapterInterface.h"

namespace hl::date {
class WorkWeekGenerator;
} // namespace hl::date

namespace hl::gui {

// The spans of each week day of a work week.
class WorkWeekSpansAdapter : public SpansAdapterInterface {
public:
    // The generator is not owned.
    explicit WorkWeekSpansAdapter(date::WorkWeekGenerator& generator);

    const date::OptionalSpanSet& GetSpans(date::WeekDay day) const override;
    void AddSpan(date::WeekDay day, int begin, int end) override;
    void RemoveSpan(date::WeekDay day, int begin, int end) override;
    void RemoveWorkTime(date::WeekDay day) override;
    void ClearWorkTimeSpans(date::WeekDay day) override;
    void SetFullDay(date::WeekDay day) override;
    bool IsUnset(date::WeekDay day) const override;
    bool IsNonWorking(date::WeekDay day) const override;
    bool IsFullDay(date::WeekDay day) const override;

private:
    date::WorkWeekGenerator* m_generator;
};

} // namespace hl::gui
