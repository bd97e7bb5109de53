/*
 * Checks cuts, fills and facilities one at a time, without running a solver. The tests follow a
 * task through its life: construction, setting limits, adding hauls, turning limits and hauls into
 * constraints, and subtracting moved amounts from what is left. A haul joins two tasks, so several
 * tests look at both ends of it. Constraints are read after MakeConstraints has run, and hauls
 * must be added before that to appear in them. Errors are compared by exact message, and warnings
 * are captured from the global Boost.Log core.
 */
#include "HaulTestSupport.h"

#include <boost/log/core.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sinks/text_ostream_backend.hpp>
#include <boost/smart_ptr/make_shared_object.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace hl::haulcalc::test {
namespace {

// Stands for "no upper limit" in a constraint.
constexpr double kLargest = std::numeric_limits<double>::max();

// Collects the warnings logged while it lives.
class WarningLog {
public:
    // The sink is registered with the process-wide logging core, so it receives records from
    // whatever code logs, not just from the task under test. The stream is a boost::shared_ptr
    // because the backend takes that type and shares ownership of it.
    WarningLog()
        : m_stream(boost::make_shared<std::ostringstream>())
        , m_sink(boost::make_shared<Sink>())
    {
        m_sink->locked_backend()->add_stream(m_stream);
        // The comparison is for equality, so errors and informational records are left out as
        // well.
        m_sink->set_filter(boost::log::trivial::severity == boost::log::trivial::warning);
        // Just the message and a line break are written, without time or severity, so the tests
        // can compare the whole text.
        m_sink->set_formatter(boost::log::expressions::stream << boost::log::expressions::smessage << "\n");
        boost::log::core::get()->add_sink(m_sink);
    }
    // Without this the core would keep its own reference to the sink and go on collecting after
    // the test ended.
    ~WarningLog() { boost::log::core::get()->remove_sink(m_sink); }
    // A copy would share the sink, and the first of the two to be destroyed would unregister it
    // for both.
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    // Returns everything since construction, not just what is new since the last call, so expected
    // texts grow through a test.
    std::string GetText() const
    {
        m_sink->flush();
        return m_stream->str();
    }

private:
    using Sink = boost::log::sinks::synchronous_sink<boost::log::sinks::text_ostream_backend>;
    boost::shared_ptr<std::ostringstream> m_stream;
    boost::shared_ptr<Sink> m_sink;
};

class TaskTest : public ::testing::Test {
protected:
    // Rock fills the light fill with 0.5 here. The number is exact in binary, which lets the tests
    // compare coefficients with EXPECT_EQ.
    Materials materials{0.5};
};

// The first cases break several rules at once, and the expected message shows which rule is
// checked first: material without mass, then row count, then first time slot, then number of
// slots. For example, the second case has 0 rows, slot -1 and 0 slots, and the row count is
// reported. The cases after those have valid numbers and a material of the wrong kind.
TEST_F(TaskTest, ConstructionChecksInOrder)
{
    const Materials& m = materials;
    struct Case {
        std::function<void()> make;
        const char* error;
    };
    // Each lambda builds a temporary task and drops it at once; the constructor call is all that
    // is tested. The last case is valid and keeps ErrorOf's "no exception" text in the comparison.
    const Case cases[] = {
        {[&] { Cut(m.nothing, 0, -1, 0); }, "Non mass material encountered"},
        {[&] { Cut(m.rock, 0, -1, 0); }, "Task must have positive number of rows"},
        {[&] { Fill(m.embankment, 1, -1, 0); }, "Invalid time slot"},
        {[&] { Fill(m.embankment, 1, 0, 0); }, "Task must have positive number of time slots"},
        {[&] { Facility(m.crusher, 0, 0); }, "Task must have positive number of time slots"},
        {[&] { Cut(m.embankment, 1, 0, 1); }, "Invalid mass usage for cut"},
        {[&] { Fill(m.rock, 1, 0, 1); }, "Invalid mass usage for fill"},
        {[&] { Fill(m.crusher, 1, 0, 1); }, "Invalid mass usage for fill"},
        {[&] { Facility(m.embankment, 0, 1); }, "Invalid mass usage for facility"},
        {[&] { Cut(m.rock, 3, 2, 4); }, "no exception"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.make), c.error);
    }
}

// Rows and slots treat zero differently. A row maximum of 0 is refused, and 1e-10 counts as 0 too,
// whereas a slot maximum of 0 is allowed and closes the slot.
TEST_F(TaskTest, MaximumsOfRowsAndSlots)
{
    Cut cut(materials.rock, 2, 1, 2);
    EXPECT_EQ(ErrorOf([&] { cut.SetRowMaximum(0, 0.0); }), "!hl::utils::AreEqual(maximum, 0)");
    EXPECT_EQ(ErrorOf([&] { cut.SetRowMaximum(0, 1e-10); }), "!hl::utils::AreEqual(maximum, 0)");
    EXPECT_EQ(ErrorOf([&] { cut.SetRowMaximum(0, -1.0); }), "Row maximum can't be negative");
    EXPECT_EQ(ErrorOf([&] { cut.SetRowMaximum(2, 1.0); }), "Invalid row");
    EXPECT_EQ(ErrorOf([&] { cut.SetRowMaximum(-1, 1.0); }), "Invalid row");
    // Slot 2 is inside the range, since the cut starts at slot 1 and has 2 slots, so the negative
    // amount is the one thing wrong. Slots 0 and 3 below lie just outside on either side.
    EXPECT_EQ(ErrorOf([&] { cut.SetTimeSlotMaximum(2, -1.0); }), "Time slot maximum can't be negative");
    EXPECT_EQ(ErrorOf([&] { cut.SetTimeSlotMaximum(0, 1.0); }), "Invalid timeslot");
    EXPECT_EQ(ErrorOf([&] { cut.SetTimeSlotMaximum(3, 1.0); }), "Invalid timeslot");

    // Nothing has been set for this row or slot yet, and a missing maximum means unlimited
    // capacity.
    EXPECT_TRUE(cut.HasRowCapacity(1));
    EXPECT_TRUE(cut.HasTimeSlotCapacity(1));
    cut.SetRowMaximum(1, 5.0);
    cut.SetTimeSlotMaximum(1, 0.0);
    EXPECT_TRUE(cut.HasRowCapacity(1));
    EXPECT_FALSE(cut.HasTimeSlotCapacity(1));
    EXPECT_TRUE(cut.HasTimeSlotCapacity(2));
    EXPECT_EQ(cut.GetRowMaximum(1), 5.0);
    // The unset maximum stays empty rather than becoming 0 or a huge number.
    EXPECT_EQ(cut.GetRowMaximum(0), std::nullopt);

    // A facility has a single row.
    Facility crusher(materials.crusher, 0, 1);
    EXPECT_EQ(crusher.GetRowCount(), 1);
    EXPECT_EQ(ErrorOf([&] { crusher.SetRowMaximum(1, 3.0); }), "Invalid row");
    EXPECT_EQ(ErrorOf([&] { crusher.HasRowCapacity(1); }), "Invalid row");
}

// Slot numbers are absolute, not counted from the task's first slot: a fill starting at 2 with 4
// slots accepts 2 to 5. Both ends of a row's range are inclusive.
TEST_F(TaskTest, RowsBelongToTheirSlotRange)
{
    Fill fill(materials.embankment, 2, 2, 4);
    EXPECT_EQ(ErrorOf([&] { fill.SetRowFirstTimeSlot(0, 1); }), "Invalid timeslot");
    EXPECT_EQ(ErrorOf([&] { fill.SetRowLastTimeSlot(0, 6); }), "Invalid timeslot");
    EXPECT_EQ(ErrorOf([&] { fill.SetRowLastTimeSlot(2, 3); }), "Invalid row");
    EXPECT_EQ(ErrorOf([&] { fill.IsRowInTimeSlot(0, 6); }), "Invalid timeslot");
    fill.SetRowFirstTimeSlot(0, 3);
    fill.SetRowLastTimeSlot(0, 4);
    // Row 1 gets just a last slot. Its first slot remains the task's own first slot, 2, so the row
    // is active in slot 2 alone.
    fill.SetRowLastTimeSlot(1, 2);
    // Entry 0 belongs to slot 2, hence the index slot - 2 in the loop.
    const bool row0[] = {false, true, true, false};
    const bool row1[] = {true, false, false, false};
    for (int slot = 2; slot <= 5; ++slot) {
        EXPECT_EQ(fill.IsRowInTimeSlot(0, slot), row0[slot - 2]) << slot;
        EXPECT_EQ(fill.IsRowInTimeSlot(1, slot), row1[slot - 2]) << slot;
    }
}

// A candidate that is allowed by its materials but could carry nothing is refused with false, not
// with an exception. A refusal must leave no haul behind at either end.
TEST_F(TaskTest, AddHaulRefusesWhatCannotCarryAnything)
{
    const Materials& m = materials;
    Cut rock(m.rock, 2, 0, 2);
    Cut sand(m.sand, 1, 0, 2);
    Fill embankment(m.embankment, 2, 0, 2);
    Fill base(m.base, 1, 0, 2);
    Facility crusher(m.crusher, 0, 2);
    Facility stockpile(m.stockpile, 0, 2);

    // A row maximum of 0 can't be set directly, so the row is used up by subtracting all it holds.
    rock.SetRowMaximum(0, 1.0);
    rock.SubtractAmount(1.0, 0, 0);
    rock.SetTimeSlotMaximum(1, 0.0);
    embankment.SetRowMaximum(1, 2.0);
    // Taking 3 from a row of 2 clamps the row at 0, which counts as used up just like an exact
    // match.
    embankment.SubtractAmount(3.0, 1, 1);
    // This closes slot 1 for material coming in, while the next line closes slot 0 for aggregate
    // going out. The two limits are independent: the crusher still delivers to the base in slot 1
    // further down.
    crusher.SetTimeSlotMaximum(1, 0.0);
    crusher.SetOutputTimeSlotMaximum(0, m.aggregate, 0.0);

    struct Case {
        std::function<bool()> add;
        const char* what;
    };
    const Case refused[] = {
        {[&] { return sand.AddHaul(0, 0, embankment, 0, 1, 1, {}); }, "coefficient 0"},
        {[&] { return rock.AddHaul(0, 0, embankment, 0, 1, 1, {}); }, "cut row used up"},
        {[&] { return rock.AddHaul(1, 1, embankment, 0, 1, 1, {}); }, "cut slot closed"},
        {[&] { return rock.AddHaul(1, 0, embankment, 1, 1, 1, {}); }, "fill row used up"},
        {[&] { return rock.AddHaul(1, 1, crusher, m.aggregate, 1, 1, {}); }, "cut slot closed"},
        {[&] { return stockpile.AddHaul(1, crusher, m.rock, m.aggregate, 1, 1, {}); }, "facility slot closed"},
        {[&] { return crusher.AddHaul(0, base, 0, m.aggregate, 1, 1, {}); }, "output closed"},
        {[&] { return stockpile.AddHaul(0, stockpile, m.rock, m.rock, 1, 1, {}); }, "haul to itself"},
    };
    // The candidates run after all the limits above are in place, since AddHaul judges by the
    // capacity at the moment of the call.
    for (const Case& c : refused) {
        EXPECT_FALSE(c.add()) << c.what;
    }
    for (const Task* task : std::initializer_list<const Task*>{&rock, &sand, &crusher, &stockpile}) {
        EXPECT_TRUE(task->GetOutgoingHauls().empty());
    }
    EXPECT_TRUE(embankment.GetIncomingHauls().empty());
    EXPECT_TRUE(stockpile.GetIncomingHauls().empty());

    // Row 1 of the cut has no maximum and slot 0 is open, so this differs from the refused
    // candidates only in avoiding their closed rows and slots.
    EXPECT_TRUE(rock.AddHaul(1, 0, embankment, 0, 2, 3, {}));
    EXPECT_TRUE(rock.AddHaul(1, 0, crusher, m.aggregate, 2, 3, {}));
    EXPECT_TRUE(crusher.AddHaul(1, base, 0, m.aggregate, 1, 1, {}));
    EXPECT_TRUE(stockpile.AddHaul(0, crusher, m.rock, m.aggregate, 1, 1, {}));
    ASSERT_EQ(rock.GetOutgoingHauls().size(), 2U);
    const Haul& toCrusher = *rock.GetOutgoingHauls()[1];
    EXPECT_EQ(&toCrusher.GetDestination(), &crusher);
    // A facility has one row, so a haul into it gets row 0 although the caller names none.
    EXPECT_EQ(toCrusher.GetDestinationRow(), 0);
    EXPECT_EQ(toCrusher.GetMaterial(), &m.rock);
    EXPECT_EQ(toCrusher.GetOutputMaterial(), &m.aggregate);
    // Both ends refer to the same Haul object. The source's list holds it through a smart pointer
    // and the destination's list holds a plain pointer, so the two lists must be cleared together.
    EXPECT_EQ(embankment.GetIncomingHauls().front(), rock.GetOutgoingHauls()[0].get());
    // A fill refines nothing, so a haul to it has no output material.
    EXPECT_EQ(embankment.GetIncomingHauls().front()->GetOutputMaterial(), nullptr);
    EXPECT_EQ(crusher.GetIncomingHauls().size(), 2U);
}

// A pairing that the materials rule out throws, unlike a lack of capacity, which returns false.
// When the source is a facility, its own output is checked before the destination's suitability:
// crusher to base with rock breaks both rules and reports the output material.
TEST_F(TaskTest, MaterialsThatMayNotMeetAreAnError)
{
    const Materials& m = materials;
    Cut rock(m.rock, 1, 0, 1);
    Fill embankment(m.embankment, 1, 0, 1);
    Fill base(m.base, 1, 0, 1);
    Facility crusher(m.crusher, 0, 1);
    Facility stockpile(m.stockpile, 0, 1);
    EXPECT_EQ(ErrorOf([&] { rock.AddHaul(0, 0, base, 0, 1, 1, {}); }), "Cut::AddHaul: not suitable!");
    EXPECT_EQ(ErrorOf([&] { rock.AddHaul(0, 0, crusher, m.rock, 1, 1, {}); }), "Cut::AddHaul: not suitable!");
    EXPECT_EQ(ErrorOf([&] { crusher.AddHaul(0, base, 0, m.rock, 1, 1, {}); }),
        "Facility::AddHaul: impossible output material!");
    EXPECT_EQ(ErrorOf([&] { crusher.AddHaul(0, embankment, 0, m.aggregate, 1, 1, {}); }),
        "Facility::AddHaul: not suitable!");
    // The first material is what leaves the crusher and the second what the stockpile would make
    // of it. The crusher does make aggregate, but the stockpile has no refining from aggregate to
    // rock.
    EXPECT_EQ(ErrorOf([&] { crusher.AddHaul(0, stockpile, m.aggregate, m.rock, 1, 1, {}); }),
        "Facility::AddHaul: not suitable!");
    EXPECT_EQ(ErrorOf([&] { stockpile.AddHaul(0, crusher, m.aggregate, m.aggregate, 1, 1, {}); }),
        "Facility::AddHaul: impossible output material!");
}

// The row rules of cuts and fills, must-haul and not, with the fill's coefficient.
TEST_F(TaskTest, RowAndSlotConstraints)
{
    for (const bool mustHaul : {true, false}) {
        SCOPED_TRACE(mustHaul);
        Cut cut(materials.rock, 3, 0, 2);
        Fill fill(materials.lightFill, 1, 0, 2);
        cut.SetMustHaulAll(mustHaul);
        fill.SetMustHaulAll(mustHaul);
        cut.SetRowMaximum(0, 10.0);
        // The cut yields two constraints, for row 0 and slot 1. Row 1 has hauls but no maximum,
        // and slot 0 has no maximum either.
        cut.SetRowMaximum(2, 7.0); // no haul leaves row 2: no constraint
        cut.SetTimeSlotMaximum(1, 6.0);
        fill.SetRowMaximum(0, 4.0);
        ASSERT_TRUE(cut.AddHaul(0, 0, fill, 0, 1, 1, {}));
        ASSERT_TRUE(cut.AddHaul(0, 1, fill, 0, 1, 1, {}));
        ASSERT_TRUE(cut.AddHaul(1, 1, fill, 0, 1, 1, {}));
        cut.MakeConstraints();
        fill.MakeConstraints();

        std::vector<Constraint*> cutRows;
        cut.GetConstraints(cutRows);
        ASSERT_EQ(cutRows.size(), 2U);
        const Constraint& row = *cutRows[0];
        // Must-haul sets the minimum equal to the maximum, so the row becomes an equation, and
        // slack keeps it solvable when not everything can move. Otherwise the minimum is 0 and no
        // slack is needed.
        EXPECT_EQ(row.GetMinimum(), mustHaul ? 10.0 : 0.0);
        EXPECT_EQ(row.GetMaximum(), 10.0);
        EXPECT_EQ(row.IsSlackAllowed(), mustHaul);
        EXPECT_EQ(row.GetHauls().size(), 2U);
        const Constraint& slot = *cutRows[1];
        // A slot maximum is a capacity, so it has no minimum and no slack even when the task is
        // must-haul.
        EXPECT_EQ(slot.GetMinimum(), 0.0);
        EXPECT_EQ(slot.GetMaximum(), 6.0);
        EXPECT_FALSE(slot.IsSlackAllowed());
        ASSERT_EQ(slot.GetHauls().size(), 2U);
        // The second and third hauls leave in slot 1, so the slot's list starts with outgoing haul
        // 1. It mixes rows 0 and 1.
        EXPECT_EQ(slot.GetHauls()[0].first, cut.GetOutgoingHauls()[1].get());
        EXPECT_EQ(slot.GetHauls()[0].second, 1.0);

        std::vector<Constraint*> fillRows;
        fill.GetConstraints(fillRows);
        ASSERT_EQ(fillRows.size(), 1U);
        EXPECT_EQ(fillRows[0]->GetMinimum(), mustHaul ? 4.0 : 0.0);
        EXPECT_EQ(fillRows[0]->IsSlackAllowed(), mustHaul);
        ASSERT_EQ(fillRows[0]->GetHauls().size(), 3U);
        for (const auto& [haul, coeff] : fillRows[0]->GetHauls()) {
            EXPECT_EQ(coeff, 0.5);
        }

        // Clear drops the constraints but keeps the limits, so the maximum of 10 is still there
        // for another MakeConstraints.
        cut.Clear();
        fill.Clear();
        cutRows.clear();
        cut.GetConstraints(cutRows);
        EXPECT_TRUE(cutRows.empty());
        EXPECT_EQ(cut.GetRowMaximum(0), 10.0);
    }
}

// Deliveries in a slot count against what came in up to that slot, and by the
// last slot everything made must have left.
TEST_F(TaskTest, FacilityOutputAndBalanceConstraints)
{
    const Materials& m = materials;
    Cut rock(m.rock, 1, 0, 2);
    Facility crusher(m.crusher, 0, 2);
    Fill base(m.base, 1, 0, 2);
    crusher.SetRowMaximum(0, 50.0);
    crusher.SetTimeSlotMaximum(0, 20.0);
    crusher.SetOutputTimeSlotMaximum(1, m.aggregate, 8.0);
    // The second call replaces the first for the same slot and material, so the limit is 9, not 8
    // or 17.
    crusher.SetOutputTimeSlotMaximum(1, m.aggregate, 9.0);
    ASSERT_TRUE(rock.AddHaul(0, 0, crusher, m.aggregate, 1, 1, {}));
    ASSERT_TRUE(crusher.AddHaul(0, base, 0, m.aggregate, 1, 1, {}));
    ASSERT_TRUE(crusher.AddHaul(1, base, 0, m.aggregate, 1, 1, {}));
    crusher.MakeConstraints();

    std::vector<Constraint*> rows;
    crusher.GetConstraints(rows);
    ASSERT_EQ(rows.size(), 5U);
    const Haul* in = rock.GetOutgoingHauls()[0].get();
    const Haul* out0 = crusher.GetOutgoingHauls()[0].get();
    const Haul* out1 = crusher.GetOutgoingHauls()[1].get();
    using Entries = Constraint::Hauls;
    const auto entries = [](const Constraint* c) { return c->GetHauls(); };
    // row, slot 0, output (1, aggregate), balance (0, aggregate), balance (1, aggregate)
    EXPECT_EQ(rows[0]->GetMaximum(), 50.0);
    // The row limit counts rock as it arrives, with coefficient 1; refining plays no part until
    // the balance rows.
    EXPECT_EQ(entries(rows[0]), (Entries{{const_cast<Haul*>(in), 1.0}}));
    EXPECT_EQ(rows[1]->GetMaximum(), 20.0);
    EXPECT_EQ(rows[2]->GetMaximum(), 9.0);
    EXPECT_EQ(entries(rows[2]), (Entries{{const_cast<Haul*>(out1), 1.0}}));
    // In slot 0 the balance may stay positive, because what is made early can leave later. With 10
    // of rock in, 8 of aggregate is made; if 3 leaves now, the balance is 5.
    EXPECT_EQ(rows[3]->GetMaximum(), kLargest);
    // The comparison is exact and includes order: incoming hauls first with their refining
    // coefficient, then deliveries with -1.
    EXPECT_EQ(entries(rows[3]), (Entries{{const_cast<Haul*>(in), 0.8}, {const_cast<Haul*>(out0), -1.0}}));
    // In the last slot the balance is cumulative and must be exactly 0: in the example above, the
    // other 5 must leave as out1.
    EXPECT_EQ(rows[4]->GetMinimum(), 0.0);
    EXPECT_EQ(rows[4]->GetMaximum(), 0.0);
    EXPECT_EQ(entries(rows[4]),
        (Entries{{const_cast<Haul*>(in), 0.8}, {const_cast<Haul*>(out0), -1.0}, {const_cast<Haul*>(out1), -1.0}}));
}

TEST_F(TaskTest, SubtractAmountClampsAtZeroAndWarnsBeyondRounding)
{
    Fill fill(materials.embankment, 2, 0, 2);
    fill.SetRowMaximum(0, 10.0);
    fill.SetRowMaximum(1, 10.0);
    fill.SetTimeSlotMaximum(0, 10.0);
    WarningLog log;

    fill.SubtractAmount(4.0, 0, 0);
    EXPECT_EQ(fill.GetRowMaximum(0), 6.0);
    EXPECT_EQ(fill.GetTimeSlotMaximum(0), 6.0);
    // The overshoot of 1e-7 is treated as rounding: the row goes to 0 and nothing is logged. Slot
    // 1 has no maximum and doesn't gain one.
    fill.SubtractAmount(6.0 + 1e-7, 0, 1); // slot 1 has no maximum
    EXPECT_EQ(fill.GetRowMaximum(0), 0.0);
    EXPECT_EQ(fill.GetTimeSlotMaximum(1), std::nullopt);
    EXPECT_EQ(log.GetText(), "");
    EXPECT_FALSE(fill.HasRowCapacity(0));

    // Row 1 goes from 10 to 3, but slot 0 had 6 left after the first subtraction, so it reaches
    // -1, is clamped at 0 and is logged with the value before clamping.
    fill.SubtractAmount(7.0, 1, 0);
    EXPECT_EQ(fill.GetRowMaximum(1), 3.0);
    EXPECT_EQ(fill.GetTimeSlotMaximum(0), 0.0);
    EXPECT_EQ(log.GetText(), "Negative time slot maximum constraint: -1\n");
    // An amount this small is ignored: the row still compares exactly equal to 3.
    fill.SubtractAmount(1e-12, 1, 0);
    EXPECT_EQ(fill.GetRowMaximum(1), 3.0);
    // Both limits are exceeded, the row by 3 - 5 = -2 and the slot by 0 - 5 = -5, and the row is
    // reported first.
    fill.SubtractAmount(5.0, 1, 0);
    EXPECT_EQ(fill.GetRowMaximum(1), 0.0);
    EXPECT_EQ(log.GetText(),
        "Negative time slot maximum constraint: -1\n"
        "Negative row maximum constraint: -2\n"
        "Negative time slot maximum constraint: -5\n");
}

} // namespace
} // namespace hl::haulcalc::test
