/*
 * Checks the life of a haul: what it accepts when it is made, what it derives from its tasks and
 * route, which changes remove it, and how it is saved and read. A haul is a child of its source
 * task and is also listed by its destination task, so the tests look at both ends. Refused hauls
 * must leave neither of these links behind. Removal is checked together with Undo, which has to
 * restore the links and the exact saved text.
 */
#include "HaulFixture.h"

#include "utils/tests/ThrownText.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <cmath>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

TEST_F(HaulFixture, NewHaulKeepsItsValuesAndJoinsBothTasks)
{
    // MakeHaul goes from the cut task to the fill task. The source is also the parent, while the
    // destination only lists the haul as incoming.
    const Haul* haul = MakeHaul(1000.0);
    EXPECT_EQ(haul->parent(), sample.cutTask);
    EXPECT_EQ(haul->source(), sample.cutTask);
    EXPECT_EQ(haul->destination(), sample.fillTask);
    EXPECT_TRUE(Lists(sample.fillTask->incomingHauls(), haul));
    EXPECT_TRUE(Lists(sample.cutTask->children(), haul));
    EXPECT_EQ(haul->sourceMaterial(), sample.rock);
    EXPECT_EQ(haul->refined(), nullptr);
    EXPECT_EQ(haul->destinationMaterial(), sample.fill);
    EXPECT_EQ(haul->destinationQuantity(), 1000.0) << "fill takes rock at 1.0";
    EXPECT_TRUE(haul->manual());
    EXPECT_FALSE(haul->IsCloneable());
    EXPECT_EQ(GetByName<serialization::StateObject*>(*haul, "source"), sample.cutTask);
    EXPECT_TRUE(GetByName<bool>(*haul, "manual"));

    // The properties ending in _u give the same number together with its unit. The two quantities
    // also carry a material, each that of its own side, while stations and the distance are plain
    // lengths without one.
    const Quantity amount = GetByName<Quantity>(*haul, "quantity_u");
    EXPECT_EQ(amount.GetUnit(), "m3");
    EXPECT_EQ(amount.GetMaterial(), sample.rock);
    EXPECT_EQ(GetByName<Quantity>(*haul, "destinationQuantity_u").GetMaterial(), sample.fill);
    for (const char* name : {"sourceStartStation_u", "sourceCenterStation_u", "sourceEndStation_u",
             "destinationStartStation_u", "destinationCenterStation_u", "destinationEndStation_u", "distance_u"}) {
        const Quantity q = GetByName<Quantity>(*haul, name);
        EXPECT_EQ(q.GetUnit(), "m") << name;
        EXPECT_EQ(q.GetMaterial(), nullptr) << name;
    }
    EXPECT_EQ(GetByName<Quantity>(*haul, "sourceCenterStation_u").GetAmount(), 200.0);

    // The manual property is the opposite of the calculated flag given on creation.
    const Haul* calculated = MakeHaul(5.0, {}, {}, true);
    EXPECT_FALSE(calculated->manual());
    ASSERT_NO_THROW(document->CheckObjects());
}

TEST_F(HaulFixture, DestinationQuantityFollowsTheDestinationMaterial)
{
    // The destination quantity is the source quantity times the factor at which the fill takes the
    // material: 100 * 0.8 = 80. A new haul is made after each edit, so the test shows the factor
    // that holds at creation.
    Edit([&] { sample.fill->AddOrUpdateSource(*sample.rock, 0.8); });
    EXPECT_DOUBLE_EQ(MakeHaul(100.0)->destinationQuantity(), 80.0);
    Edit([&] { sample.fill->RemoveSource(*sample.rock); });
    EXPECT_EQ(MakeHaul(100.0)->destinationQuantity(), 0.0) << "the fill does not take rock";
}

TEST_F(HaulFixture, RefusedHaulsLeaveNoTrace)
{
    const date::Date start(2024, 5, 7, 8);
    const date::Date finish(2024, 5, 7, 12);
    const date::Date none;
    const double nan = std::nan("");
    // The six values are start, centre and end at the source, then the same three at the
    // destination. The code is that of the first check expected to fail.
    struct Case {
        double values[6];
        double quantity;
        double distance;
        date::Date start;
        date::Date finish;
        ExceptionCode code;
    };
    // Several rows break more than one rule and so fix the order of the checks. The distance comes
    // before the quantity, the quantity before the half-given times, and both ranges before the
    // centres: the row with centre 90 also has a destination from 100 to 0, and the range is
    // reported. A quantity of 1e-12 counts as zero. NaN is refused too, as a quantity that is not
    // positive or as a centre beyond the end.
    const Case cases[] = {
        {{100, 200, 300, 0, 50, 100}, 0.0, -1.0, start, none, ExceptionCode::NEGATIVE},
        {{100, 200, 300, 0, 50, 100}, 0.0, 10.0, start, none, ExceptionCode::NEGATIVE_OR_ZERO},
        {{100, 200, 300, 0, 50, 100}, 1e-12, 10.0, none, none, ExceptionCode::NEGATIVE_OR_ZERO},
        {{100, 200, 300, 0, 50, 100}, nan, 10.0, none, none, ExceptionCode::NEGATIVE_OR_ZERO},
        {{100, 200, 300, 0, 50, 100}, 5.0, 10.0, finish, start, ExceptionCode::BEGIN_TIME_GREATER_THAN_END_TIME},
        {{300, 300, 300, 0, 50, 100}, 5.0, 10.0, none, none,
            ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION},
        {{100, 90, 300, 100, 0, 0}, 5.0, 10.0, none, none,
            ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION},
        {{100, 90, 300, 0, 50, 100}, 5.0, 10.0, none, none, ExceptionCode::CENTER_STATION_SMALLER_THAN_BEGIN_STATION},
        {{100, 200, 300, 0, -1, 100}, 5.0, 10.0, none, none, ExceptionCode::CENTER_STATION_SMALLER_THAN_BEGIN_STATION},
        {{100, 301, 300, 0, 50, 100}, 5.0, 10.0, none, none, ExceptionCode::CENTER_STATION_GREATER_THAN_END_STATION},
        {{100, 200, 300, 0, nan, 100}, 5.0, 10.0, none, none, ExceptionCode::CENTER_STATION_GREATER_THAN_END_STATION},
    };
    for (const Case& c : cases) {
        const double* v = c.values;
        // The code is read outside Edit, so the exception has to pass through Edit unchanged.
        EXPECT_EQ(CodeOf([&] {
            Edit([&] {
                serialization::Create<Haul>(*sample.cutTask, v[0], v[1], v[2], *sample.fillTask, v[3], v[4], v[5],
                    c.quantity, *sample.rock, nullptr, c.distance, route, c.start, c.finish, false);
            });
        }),
            c.code)
            << v[0] << " " << v[1] << " " << v[2] << " " << c.quantity;
    }
    // Times come as a pair: both given or both missing. Giving only one is reported by text and
    // not by one of the codes above.
    EXPECT_EQ(ThrownText([&] { MakeHaul(5.0, start, none); }), "Invalid timing");
    EXPECT_EQ(ThrownText([&] { MakeHaul(5.0, none, finish); }), "Invalid timing");
    // After all the refusals neither task may hold a haul. A constructor that linked itself to the
    // destination and then threw would show up here.
    EXPECT_TRUE(Hauls().empty());
    EXPECT_TRUE(sample.fillTask->incomingHauls().empty());
    EXPECT_EQ(sample.cutTask->children().size(), 0u);

    // The limits themselves are allowed: a finish equal to the start, a source centre at its
    // start, a destination centre at its end, and a distance of 0.
    EXPECT_NO_THROW(MakeHaul(5.0, start, start)) << "equal times";
    Edit([&] {
        EXPECT_NO_THROW(serialization::Create<Haul>(*sample.cutTask, 100.0, 100.0, 300.0, *sample.fillTask, 0.0, 100.0,
            100.0, 5.0, *sample.rock, nullptr, 0.0, route, none, none, false))
            << "centres at the ends and a distance of 0";
    });
}

// A haul from a task to itself would move material at no cost and be held
// by the task twice, as a child and as an incoming haul.
TEST_F(HaulFixture, SourceAndDestinationMustDiffer)
{
    // The two ranges do not overlap and an empty route is valid within one location, so the only
    // thing wrong with this haul is that both tasks are the same. The expected text is the failed
    // condition itself.
    EXPECT_EQ(ThrownText([&] {
        Edit([&] {
            serialization::Create<Haul>(*sample.cutTask, 0.0, 50.0, 100.0, *sample.cutTask, 200.0, 250.0, 300.0, 5.0,
                *sample.rock, nullptr, 150.0, Haul::Route(), date::Date(), date::Date(), false);
        });
    }),
        "&source != &destination");
    EXPECT_TRUE(Hauls().empty());
    EXPECT_TRUE(sample.cutTask->incomingHauls().empty());
}

// The route is checked when the haul is made, so that reading its spans
// never meets a route that does not lead from one task to the other.
TEST_F(HaulFixture, RouteMustLeadFromSourceToDestination)
{
    // This second intersection joins the same two sections as the crossing. A route that leaves by
    // one and arrives by the other would pass a check of locations alone.
    Intersection* other = nullptr;
    Edit([&] { other = serialization::Create<Intersection>(*sample.sectionA, 250.0, *sample.sectionB, 10.0, 0.0, true); });
    const auto make = [&](const Haul::Route& r) {
        Edit([&] {
            serialization::Create<Haul>(*sample.cutTask, 100.0, 200.0, 300.0, *sample.fillTask, 0.0, 50.0, 100.0, 5.0,
                *sample.rock, nullptr, 400.0, r, date::Date(), date::Date(), false);
        });
    };
    // Route entries come in pairs, one for leaving a location and one for entering the next, and
    // both must name the same intersection. The flag picks the side: true is the one on section A,
    // false the one on section B. An empty route stays on section A, and so does a pair with true
    // twice, so neither reaches the fill task. A first entry with false does not start at the
    // source's location. The texts are the failed conditions, so rewording a condition changes
    // them.
    const std::pair<Haul::Route, std::string> cases[] = {
        {{{crossing, true}}, "route().size() % 2 == 0"},
        {{{crossing, true}, {crossing, false}, {crossing, true}}, "route().size() % 2 == 0"},
        {{}, "std::get<0>(result.back()) == destination()->location()"},
        {{{crossing, false}, {crossing, true}}, "&GetLocation(*is, i->second) == std::get<0>(result.back())"},
        {{{crossing, true}, {other, false}}, "i->first == is"},
        {{{nullptr, true}, {nullptr, false}}, "i->first != nullptr"},
        {{{crossing, true}, {crossing, true}}, "std::get<0>(result.back()) == destination()->location()"},
    };
    for (const auto& [r, text] : cases) {
        EXPECT_EQ(ThrownText([&] { make(r); }), text) << r.size();
    }
    EXPECT_TRUE(Hauls().empty());
    EXPECT_TRUE(sample.fillTask->incomingHauls().empty());
}

TEST_F(HaulFixture, LocationSpansFollowTheRoute)
{
    const Haul* haul = MakeHaul();
    // The path starts at the source centre, 200, and runs to the crossing at 500 on section A,
    // then from station 0 on section B to the destination centre, 50.
    const Haul::LocationSpans expected {{sample.sectionA, 200.0, 500.0}, {sample.sectionB, 0.0, 50.0}};
    EXPECT_EQ(haul->GetHaulLocationSpans(), expected);
    EXPECT_TRUE(haul->HasRouteBetweenTasks());
    EXPECT_EQ(GetByName<Haul::LocationSpans>(*haul, "locationSpans"), expected);
    EXPECT_EQ(haul->GetRouteString(), "Section A \xE2\x86\x92 Section B");
    EXPECT_EQ(GetByName<std::string>(*haul, "routeString"), "Section A \xE2\x86\x92 Section B");

    // Two cut tasks on one location: one span, backwards here.
    Task* second = nullptr;
    Haul* local = nullptr;
    // Both tasks lie on section A, so the route has to be empty.
    Edit([&] {
        Task::Intervals intervals;
        intervals.add({boost::icl::interval<double>::right_open(0.0, 100.0), 1.0});
        second = serialization::Create<Task>(*project.rootTask(), sample.fill, sample.sectionA, intervals);
        local = serialization::Create<Haul>(*sample.cutTask, 300.0, 400.0, 500.0, *second, 0.0, 20.0, 100.0, 50.0,
            *sample.rock, nullptr, 380.0, Haul::Route(), date::Date(), date::Date(), false);
    });
    // The span runs from centre to centre, 400 to 20. The falling stations keep the direction of
    // travel and are not put in ascending order.
    EXPECT_EQ(local->GetHaulLocationSpans(), (Haul::LocationSpans {{sample.sectionA, 400.0, 20.0}}));
    EXPECT_TRUE(local->HasRouteBetweenTasks());
    EXPECT_EQ(local->GetRouteString(), "Section A");
}

TEST_F(HaulFixture, PropertiesCannotBeSet)
{
    Haul* haul = MakeHaul();
    // The saved text serves as a snapshot: a refused set must return false and must also leave no
    // change in the document.
    const std::string before = document->Save();
    Edit([&] {
        EXPECT_FALSE(SetByName(*haul, "quantity", 5.0));
        EXPECT_FALSE(SetByName(*haul, "calculated", true));
        EXPECT_FALSE(SetByName(*haul, "manual", false));
        EXPECT_FALSE(SetByName(*haul, "route", Haul::Route()));
        EXPECT_FALSE(SetByName(*haul, "routeString", std::string("x")));
        EXPECT_FALSE(SetByName(*haul, "quantity_u", Quantity(5.0)));
        // Walks through the haul's properties instead of a fixed list, so a property added later
        // as editable fails here. Left out are dynamic properties and the four named ones, for
        // which this test demands nothing.
        for (const auto& [name, property] : haul->GetProperties()) {
            if (!property->IsDynamic() && name != "name" && name != "autoname" && name != "comment" && name != "parent") {
                EXPECT_FALSE(property->IsEditable()) << name;
            }
        }
    });
    EXPECT_EQ(document->Save(), before);
}

TEST_F(HaulFixture, GoesWithWhatItDependsOn)
{
    MakeHaul();
    // Undo brings objects back as new instances: look them up each time.
    const auto find = [&](const Object* object) {
        return [this, id = object->GetObjectId()] {
            return static_cast<Object*>(document->GetManager().GetObjectManager().GetObject(id));
        };
    };
    const auto cut = find(sample.cutTask);
    const auto fill = find(sample.fillTask);
    const auto rock = find(sample.rock);
    const auto road = find(sample.road);
    const auto intersection = find(crossing);
    // A haul cannot outlive either task, its material or an intersection on its route. Moving a
    // task or the intersection to another location breaks the route that was checked at creation,
    // so the haul goes in that case too.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"destination task", [&] { fill()->Destroy(); }},
        {"source task", [&] { cut()->Destroy(); }},
        {"source material", [&] { rock()->Destroy(); }},
        {"intersection", [&] { intersection()->Destroy(); }},
        {"source location", [&] { SetByName(*cut(), "location", static_cast<Location*>(road())); }},
        {"destination location", [&] { SetByName(*fill(), "location", static_cast<Location*>(road())); }},
        {"intersection location", [&] { SetByName(*intersection(), "locationTo", static_cast<Location*>(road())); }},
    };
    const std::string before = document->Save();
    for (const auto& [what, edit] : edits) {
        Edit(edit);
        EXPECT_TRUE(Hauls().empty()) << what;
        // Undo must bring back the haul as well as the edited object. The equal text shows that
        // the saved state is whole, and the incoming list, which the text alone might not prove,
        // is checked separately.
        document->Undo();
        ASSERT_EQ(Hauls().size(), 1u) << what;
        EXPECT_EQ(document->Save(), before) << what;
        ASSERT_NO_THROW(document->CheckObjects());
        EXPECT_TRUE(Lists(static_cast<Task*>(fill())->incomingHauls(), Hauls().front())) << what;
    }
    // Moving the station along the same location leaves the route leading from source to
    // destination, so the haul stays.
    Edit([&] { SetByName(*intersection(), "stationFrom", 480.0); });
    EXPECT_EQ(Hauls().size(), 1u) << "a moved station is not a moved intersection";
}

TEST_F(HaulFixture, RefinedMaterialTakesTheHaulAlong)
{
    Material* crushed = nullptr;
    Edit([&] {
        // The refined material is optional and is null in the other hauls here. When one is given,
        // the haul depends on it as it does on the source material.
        crushed = serialization::Create<Material>(static_cast<Object*>(&project));
        serialization::Create<Haul>(*sample.cutTask, 100.0, 200.0, 300.0, *sample.fillTask, 0.0, 50.0, 100.0, 5.0,
            *sample.rock, crushed, 400.0, route, date::Date(), date::Date(), true);
    });
    EXPECT_EQ(Hauls().front()->refined(), crushed);
    Edit([&] { crushed->Destroy(); });
    EXPECT_TRUE(Hauls().empty());
}

TEST_F(HaulFixture, SavedAndOpenedWithItsRoute)
{
    const date::Date start(2024, 5, 7, 8);
    const date::Date finish(2024, 5, 8, 12);
    const Haul* haul = MakeHaul(1000.0, start, finish, true);
    const std::string saved = document->Save();
    // These values follow from others, such as the source from the parent, so they must not be
    // written. The space after the source tag keeps it from matching longer names such as
    // sourceMaterial.
    for (const char* derived : {"<locationSpans", "<routeString", "<manual", "<source ", "<quantity_u"}) {
        EXPECT_EQ(saved.find(derived), std::string::npos) << derived;
    }
    // The opened document has its own instances, so objects are compared by id and not by pointer.
    const auto opened = Document::Open(saved);
    ASSERT_NO_THROW(opened->CheckObjects());
    const auto hauls = FindObjects<Haul>(opened->GetManager());
    ASSERT_EQ(hauls.size(), 1u);
    const Haul& copy = *hauls.front();
    EXPECT_EQ(copy.quantity(), 1000.0);
    EXPECT_EQ(copy.destinationQuantity(), 1000.0);
    EXPECT_EQ(copy.distance(), 400.0);
    EXPECT_EQ(copy.startTime(), start);
    EXPECT_EQ(copy.finishTime(), finish);
    EXPECT_TRUE(copy.calculated());
    EXPECT_EQ(copy.sourceCenterStation(), 200.0);
    EXPECT_EQ(copy.destinationEndStation(), 100.0);
    ASSERT_EQ(copy.route().size(), 2u);
    EXPECT_EQ(copy.route()[0].first->GetObjectId(), crossing->GetObjectId());
    EXPECT_TRUE(copy.route()[0].second);
    EXPECT_FALSE(copy.route()[1].second);
    EXPECT_EQ(copy.GetRouteString(), haul->GetRouteString());
    // The destination's list has to be linked again on opening. Saving once more must then give
    // the same text, so a round trip neither loses nor adds anything.
    EXPECT_TRUE(Lists(copy.destination()->incomingHauls(), &copy));
    EXPECT_EQ(opened->Save(), saved);
}

TEST_F(HaulFixture, OlderFieldsAreRead)
{
    const Haul* haul = MakeHaul(1000.0);
    const std::string saved = document->Save();
    // Renames the first opening and the first closing tag of a field. The opening name must be
    // followed by a space and the closing one by an angle bracket, so that a longer name with the
    // same beginning is not hit. A tag that is not found leaves the text as it is.
    const auto rename = [](std::string text, const std::string& from, const std::string& to) {
        for (const std::string tag : {"<", "</"}) {
            const std::size_t at = text.find(tag + from + (tag == "<" ? " " : ">"));
            if (at != std::string::npos) {
                text.replace(at + tag.size(), from.size(), to);
            }
        }
        return text;
    };
    // Only the haul's own element is edited, so fields with the same names on other objects keep
    // their current form.
    const std::string older = EditObject(saved, haul->GetObjectId(), [&](const std::string& element) {
        std::string text = rename(element, "quantity", "amount");
        text = rename(text, "destinationQuantity", "destinationAmount");
        return rename(text, "sourceMaterial", "sourceMaterialType");
    });
    // Since a rename that finds nothing passes silently, these checks make sure that the text
    // really has the older names before reading it proves anything.
    ASSERT_NE(older.find("<amount "), std::string::npos);
    ASSERT_NE(older.find("<sourceMaterialType "), std::string::npos);
    {
        const auto opened = Document::Open(older);
        const Haul& copy = *FindObjects<Haul>(opened->GetManager()).front();
        EXPECT_EQ(copy.quantity(), 1000.0);
        EXPECT_EQ(copy.destinationQuantity(), 1000.0);
        // The material is a reference, so it must be resolved to the object in the opened
        // document. Its name shows that the right one was found.
        ASSERT_NE(copy.sourceMaterial(), nullptr);
        EXPECT_EQ(copy.sourceMaterial()->GetName(), "Rock");
    }

    // The oldest form names the source material by its id only.
    const std::string oldest = EditObject(saved, haul->GetObjectId(), [&](const std::string& element) {
        return rename(element, "sourceMaterial", "sourceQuantityType");
    });
    const auto opened = Document::Open(oldest);
    const Haul& copy = *FindObjects<Haul>(opened->GetManager()).front();
    // Here the material has to be found through the other old field name, and the object check
    // afterwards confirms that the haul read this way is consistent with the rest of the document.
    ASSERT_NE(copy.sourceMaterial(), nullptr);
    EXPECT_EQ(copy.sourceMaterial()->GetName(), "Rock");
    ASSERT_NO_THROW(opened->CheckObjects());
}
