// The object dialog in a large plan: opening a task's dialog with all its
// tabs among n tasks, refreshing a tab when it is shown, and calculating
// the hours of a calendar of n generators in the "Work times" tab.
//
//   gui_bench --benchmark_filter=ObjectDialog --benchmark_repetitions=3

#include "GuiBenchApplication.h"

#include "gui/dialogs/CalendarGeneratorsWidget.h"
#include "gui/dialogs/ObjectDialog.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Calendar.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "serialization/ObjectFactory.h"

#include <QCoreApplication>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The sample plan with n further tasks of its kind, current while it lives.
class DialogBenchDocument {
public:
    // The document becomes current before the transaction starts, since StartTransaction takes no
    // document argument. The sample and the further tasks are committed as one step.
    explicit DialogBenchDocument(int tasks)
        : m_document(std::make_unique<hl::gui::Document>(QString(), false))
    {
        hl::gui::SetCurrentDocument(m_document.get());
        const auto transaction = hl::gui::StartTransaction();
        hl::domain::Project& project = *m_document->GetProject();
        m_sample = hl::domain::test::BuildSampleProject(project);
        for (int i = 0; i < tasks; ++i) {
            // Starts run from 0 to 399 and then repeat: task 399 spans 399 to 449, task 400 spans
            // 0 to 50 again. With 10,000 tasks, 25 share each start.
            const double from = i % 400;
            hl::domain::test::AddSampleTask(project, *m_sample.rock, *m_sample.sectionA, from, from + 50);
        }
        transaction->Commit(QStringLiteral("Fill"));
    }
    // Runs before the members are destroyed, so the current document never points at one that is
    // already gone.
    ~DialogBenchDocument() { hl::gui::SetCurrentDocument(nullptr); }
    // A copy's destructor would clear the current document while the original still needs it.
    DialogBenchDocument(const DialogBenchDocument&) = delete;
    DialogBenchDocument& operator=(const DialogBenchDocument&) = delete;

    const hl::domain::test::SampleProject& GetSample() const { return m_sample; }

private:
    std::unique_ptr<hl::gui::Document> m_document;
    hl::domain::test::SampleProject m_sample;
};

// The dialog lives inside the loop, so its destruction counts in the time along with construction,
// showing and one turn of the event loop.
void BM_ObjectDialogOpenTask(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    hl::gui::RegisterCustomTypes();
    const DialogBenchDocument document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        hl::gui::ObjectDialog dialog(*document.GetSample().cutTask, nullptr);
        dialog.show();
        // The panels fill themselves on the first turn.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ObjectDialogOpenTask)->Arg(10000)->Unit(benchmark::kMillisecond);

// One dialog serves all rounds. It is shown and given its first turn before the loop, which keeps
// the initial fill out of the time.
void BM_ObjectDialogSwitchTab(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    hl::gui::RegisterCustomTypes();
    const DialogBenchDocument document(static_cast<int>(state.range(0)));
    hl::gui::ObjectDialog dialog(*document.GetSample().cutTask, nullptr);
    dialog.show();
    QCoreApplication::processEvents();
    QTabWidget& tabs = *dialog.GetTabWidget();
    int index = 0;
    for (auto _ : state) {
        // Steps on before setting, because QTabWidget does nothing when given the index it already
        // shows. With five tabs the order is 1, 2, 3, 4, 0, so later rounds return to tabs that
        // were shown before.
        index = (index + 1) % tabs.count();
        tabs.setCurrentIndex(index);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObjectDialogSwitchTab)->Arg(10000)->Unit(benchmark::kMillisecond);

// Needs no further tasks, hence the 0 below. The calendar is filled and committed before the
// dialog opens on it, and only the calculation and the event turn after it are timed.
void BM_ObjectDialogCalculateHours(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    hl::gui::RegisterCustomTypes();
    const DialogBenchDocument document(0);
    hl::domain::Calendar* calendar = nullptr;
    {
        const auto transaction = hl::gui::StartTransaction();
        calendar = hl::serialization::Create<hl::domain::Calendar>(
            static_cast<hl::domain::Object*>(hl::gui::GetProject()));
        for (int i = 0; i < state.range(0); ++i) {
            std::unique_ptr<hl::date::Generator> generator;
            // Every tenth generator is a working week, the rest are exceptions: 200 generators
            // give 20 weeks and 180 exceptions.
            if (i % 10 == 0) {
                auto week = std::make_unique<hl::date::WorkWeekGenerator>();
                for (int day = hl::date::MON; day <= hl::date::FRI; ++day) {
                    // Times are in seconds from midnight, 28,800 to 57,600, which is an eight-hour
                    // day from Monday to Friday.
                    week->AddWorkTimeSpan(static_cast<hl::date::WeekDay>(day), 8 * 3600, 16 * 3600);
                }
                generator = std::move(week);
            } else {
                generator = std::make_unique<hl::date::ExceptionGenerator>();
            }
            // Begin and end lie seven days apart and move one day per generator: the first runs
            // from 1 to 8 January 2024, the second from 2 to 9 January. Neighbours therefore
            // overlap, and the calculation has to combine several generators for a day.
            generator->SetBegin(hl::date::Date(2024, 1, 1).AddDays(i));
            generator->SetEnd(hl::date::Date(2024, 1, 8).AddDays(i));
            calendar->InsertGenerator(std::move(generator), -1);
        }
        transaction->Commit(QStringLiteral("Calendar"));
    }
    hl::gui::ObjectDialog dialog(*calendar, nullptr);
    dialog.show();
    QCoreApplication::processEvents();
    // The cast takes the page the dialog opens on, so the generators' tab has to be the current
    // one at this point.
    auto* panel = qobject_cast<hl::gui::CalendarGeneratorsWidget*>(dialog.GetTabWidget()->currentWidget());
    for (auto _ : state) {
        panel->Calculate();
        // The table's refill that follows.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ObjectDialogCalculateHours)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
