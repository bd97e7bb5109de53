/*
 * Checks how a baseline records start, finish and duration per task, and how these entries hold up
 * through edits, undo and a save and reopen. The fixture builds the sample document, adds a
 * subtask and then takes the baseline, so a test starts with three entries. Changes normally go
 * through Edit, which wraps them in a document transaction. The file tests alter the saved text
 * instead and open it as a second document, where the baseline is found again by its id. The last
 * test writes into the baseline's map directly to reach states the setters do not leave behind.
 */
#include "SampleProject.h"

#include "domain/Baseline.h"
#include "serialization/Exception.h"
#include "serialization/StringConversion.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

class Baselines : public ::testing::Test {
protected:
    Baselines()
        : document(MakeSampleDocument(&sample))
    {
        // The order in this edit matters: a baseline takes its entries when it is created, so the
        // subtask and its times must be set first.
        Edit([&] {
            sub = serialization::Create<Task>(*sample.cutTask);
            sub->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 8, 7)));
            sub->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(8.0)));
            baseline = serialization::Create<Baseline>(static_cast<Object*>(&document->GetProject()));
        });
    }

    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }

    using Timing = std::pair<date::Date, date::Date>;

    SampleProject sample;
    std::unique_ptr<Document> document;
    Task* sub = nullptr;
    Baseline* baseline = nullptr;
};

} // namespace

TEST_F(Baselines, ANewBaselineHoldsEveryTaskButTheRoot)
{
    EXPECT_EQ(baseline->GetTasks(), (Baseline::Tasks {sample.cutTask, sample.fillTask, sub}));
    EXPECT_EQ(baseline->GetTiming(*sub), Timing(date::Date(2024, 5, 8, 7), date::Date(2024, 5, 8, 15)));
    EXPECT_EQ(baseline->GetDuration(*sub), date::TimeDuration::FromHours(8.0));
    EXPECT_EQ(baseline->GetDuration(*sample.fillTask), sample.fillTask->duration());
    // The root task has no entry. Asking for it gives an empty timing and an invalid duration and
    // does not throw, so callers have to test the result.
    EXPECT_EQ(baseline->GetTiming(*document->GetProject().rootTask()), Timing());
    EXPECT_FALSE(baseline->GetDuration(*document->GetProject().rootTask()).IsValid());
    EXPECT_FALSE(baseline->IsDefault()) << "the project names no baseline yet";
    EXPECT_EQ(document->GetProject().GetBaseline(), baseline) << "but falls back to its first one";
    Edit([&] { document->GetProject().GetProperty("baseline")->SetValue(std::any(baseline)); });
    EXPECT_TRUE(baseline->IsDefault());
    EXPECT_NO_THROW(document->CheckObjects());
}

TEST_F(Baselines, TimingsAreKeptConsistent)
{
    const date::Date ten(2024, 5, 13, 10);
    const date::Date eight(2024, 5, 13, 8);
    Edit([&] { baseline->SetTiming(*sub, ten, eight); });
    EXPECT_EQ(baseline->GetTiming(*sub), Timing(ten, ten)) << "a finish before the start is raised to it";
    EXPECT_EQ(baseline->GetDuration(*sub), date::TimeDuration::FromSeconds(0));

    // A finish without a start is not kept and the whole entry becomes invalid, while a start
    // alone, set next, is kept with an invalid duration.
    Edit([&] { baseline->SetTiming(*sub, date::Date(), eight); });
    EXPECT_EQ(baseline->GetTiming(*sub), Timing());
    EXPECT_FALSE(baseline->GetDuration(*sub).IsValid());
    Edit([&] { baseline->SetTiming(*sub, ten, date::Date()); });
    EXPECT_EQ(baseline->GetTiming(*sub), Timing(ten, date::Date()));
    EXPECT_FALSE(baseline->GetDuration(*sub).IsValid());

    // Work time on the task's calendar: Monday 10:00 to Tuesday 09:00 is 7 h.
    Edit([&] { baseline->SetFinish(*sub, date::Date(2024, 5, 14, 9)); });
    // The working day runs from 07:00 to 15:00, so five hours count on Monday and two on Tuesday.
    // Setting 10 hours next uses the same five and then five more, which ends at 12:00 on Tuesday.
    EXPECT_EQ(baseline->GetDuration(*sub), date::TimeDuration::FromHours(7.0));
    Edit([&] { baseline->SetDuration(*sub, date::TimeDuration::FromHours(10.0)); });
    EXPECT_EQ(baseline->GetTiming(*sub), Timing(ten, date::Date(2024, 5, 14, 12))) << "only the finish moves";
    Edit([&] { baseline->SetDuration(*sub, date::TimeDuration::FromSeconds(0)); });
    EXPECT_EQ(baseline->GetTiming(*sub), Timing(ten, ten));

    // With the entry gone, SetFinish has no start to go with. It still creates an entry, so the
    // task is counted although nothing in it is valid. The second removal lets SetStart begin from
    // no entry as well.
    Edit([&] { baseline->RemoveTask(*sub); });
    Edit([&] { baseline->SetFinish(*sub, eight); });
    EXPECT_EQ(baseline->GetTasks().count(sub), 1u) << "an entry of three invalid values";
    EXPECT_EQ(baseline->GetTiming(*sub), Timing());
    Edit([&] { baseline->RemoveTask(*sub); });
    Edit([&] { baseline->SetStart(*sub, ten); });
    EXPECT_EQ(baseline->GetTiming(*sub), Timing(ten, date::Date()));
    EXPECT_NO_THROW(document->CheckObjects());
}

TEST_F(Baselines, DeletingATaskDropsItsEntryAndUndoBringsItBack)
{
    const Timing timing = baseline->GetTiming(*sample.fillTask);
    Edit([&] { sample.fillTask->Destroy(); });
    EXPECT_EQ(baseline->GetTasks().size(), 2u);
    EXPECT_NO_THROW(document->CheckObjects());
    document->Undo();
    // The restored task is found by name, without relying on the pointer from before the deletion.
    // The baseline must know its old timing under the task found this way.
    const std::vector<Task*> fills = FindObjects<Task>(document->GetManager());
    const auto fill = std::find_if(fills.begin(), fills.end(), [](const Task* t) { return t->GetName() == "Fill"; });
    ASSERT_NE(fill, fills.end());
    EXPECT_EQ(baseline->GetTiming(**fill), timing);
    // The entry follows the restored task again.
    Edit([&] { (*fill)->Destroy(); });
    EXPECT_EQ(baseline->GetTasks().size(), 2u);
}

TEST_F(Baselines, ClearAndSetTimings)
{
    Edit([&] { baseline->Clear(); });
    EXPECT_TRUE(baseline->GetTasks().empty());
    EXPECT_NO_THROW(baseline->Clear()) << "nothing to clear needs no transaction";
    Edit([&] { baseline->SetTimings(std::vector<Task*> {sub}); });
    EXPECT_EQ(baseline->GetTasks(), Baseline::Tasks {sub});
    Edit([&] { baseline->SetAllTimings(); });
    EXPECT_EQ(baseline->GetTasks().size(), 3u);
}

TEST_F(Baselines, EntriesAreStoredByTaskIdAndReadBack)
{
    const std::string text = document->Save();
    // The entries' task ids, in the order the file lists them.
    std::vector<std::string> ids;
    // EditObject serves only as a way to reach the baseline's element, and the text is returned
    // unchanged. The step of 12 is the length of the search text, and 36 that of a written UUID.
    const std::string element = EditObject(text, baseline->GetObjectId(), [&](const std::string& e) {
        std::size_t at = 0;
        while ((at = e.find("type=\"uuid\">", at)) != std::string::npos) {
            at += 12;
            ids.push_back(e.substr(at, 36));
        }
        return e;
    });
    ids.erase(ids.begin()); // the parent
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << "hexadecimal text sorts like the bytes";

    auto reopened = Document::Open(text);
    EXPECT_EQ(reopened->Save(), text);
    const Baseline* read = FindObject<Baseline>(reopened->GetManager(), baseline->GetObjectId());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTasks().size(), 3u);
    EXPECT_NO_THROW(reopened->CheckObjects());
}

TEST_F(Baselines, BadElementsInAFile)
{
    const std::string text = document->Save();
    const std::string task = serialization::FormatUuid(sub->GetObjectId());
    const auto withTasks = [&](const std::string& entries) {
        return EditObject(text, baseline->GetObjectId(), [&](const std::string& e) {
            return ReplaceField(e, "tasks", "<tasks type=\"container\">" + entries + "\n    </tasks>");
        });
    };
    // An entry is a container of two parts, the task's id and a container of dates. This one holds
    // a single date, a start without a finish, which is accepted.
    const std::string timing = "\n        <tasks type=\"container\">"
                               "\n          <tasks type=\"date\">2024-05-13T10:00:00</tasks>"
                               "\n        </tasks>";
    const std::string good = "\n      <tasks type=\"container\">\n        <tasks type=\"uuid\">" + task
        + "</tasks>" + timing + "\n      </tasks>";
    const std::string missing = "\n      <tasks type=\"container\">\n        <tasks "
                                "type=\"uuid\">01234567-89ab-cdef-0123-456789abcdef</tasks>"
        + timing + "\n      </tasks>";
    const std::string three = "\n      <tasks type=\"container\">\n        <tasks type=\"uuid\">" + task + "</tasks>"
        + timing + "\n        <tasks type=\"double\">1</tasks>\n      </tasks>";

    auto read = Document::Open(withTasks(good + missing + good));
    const Baseline* copy = FindObject<Baseline>(read->GetManager(), baseline->GetObjectId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTasks().size(), 1u) << "an unknown task is dropped, a second entry ignored";
    EXPECT_EQ(copy->GetTiming(**copy->GetTasks().begin()).first, date::Date(2024, 5, 13, 10));
    EXPECT_NO_THROW(read->CheckObjects());
    // EXPECT_THROW would check only the exception's type. The try block also gives access to its
    // code, and the failure after Open covers the case that nothing is thrown.
    try {
        Document::Open(withTasks(three));
        ADD_FAILURE() << "an element of three parts was read";
    } catch (const serialization::Exception& e) {
        EXPECT_EQ(e.GetCode(), serialization::ExceptionCode::InvalidFieldFormat);
    }
}

TEST_F(Baselines, AFileWithATimingThatEndsBeforeItStartsIsRefused)
{
    Edit([&] { baseline->SetTiming(*sub, date::Date(2024, 5, 13, 8), date::Date(2024, 5, 13, 10)); });
    // The start moved past the finish by hand.
    const std::string text = EditObject(document->Save(), baseline->GetObjectId(), [](std::string element) {
        const std::string start = "2024-05-13T08:00:00";
        const std::size_t at = element.find(start);
        // An ASSERT macro returns without a value and cannot be used in a lambda that returns a
        // string, so a branch follows the check. Without it, replace at npos would throw
        // std::out_of_range.
        EXPECT_NE(at, std::string::npos);
        return at == std::string::npos ? element : element.replace(at, start.size(), "2024-05-13T12:00:00");
    });
    const std::string error = ThrownText([&] { Document::Open(text); });
    EXPECT_NE(error.find("The file is damaged: Baseline " + serialization::FormatUuid(baseline->GetObjectId())),
        std::string::npos)
        << error;
    EXPECT_NE(error.find("start <= finish"), std::string::npos) << error;
}

TEST_F(Baselines, CheckObjectRejectsInconsistentEntries)
{
    // The entries are written past the setters because SetTiming would raise the finish to the
    // start, and CheckObject would never meet the first state.
    auto& map = const_cast<Baseline::TaskTimings&>(baseline->tasks());
    map[sub] = {date::Date(2024, 5, 13, 10), date::Date(2024, 5, 13, 8), date::TimeDuration::FromSeconds(0)};
    EXPECT_NE(ThrownText([&] { baseline->CheckObject(); }).find("start <= finish"), std::string::npos);
    // Start and finish in the right order are not enough: an entry that has both also needs a
    // valid duration.
    map[sub] = {date::Date(2024, 5, 13, 8), date::Date(2024, 5, 13, 10), date::TimeDuration()};
    EXPECT_NE(ThrownText([&] { baseline->CheckObject(); }), "no exception");
    // Without a start, neither the finish nor the negative duration is held against the entry.
    map[sub] = {date::Date(), date::Date(2024, 5, 13, 10), date::TimeDuration::FromHours(-3.0)};
    EXPECT_EQ(ThrownText([&] { baseline->CheckObject(); }), "no exception");
}
