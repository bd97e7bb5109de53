/*
 * Checks the status text that a view makes for a selection: a count, followed by tab-separated
 * amounts for the hauls or tasks in it. The fixture opens the sample plan, and the tests add hauls
 * or change quantities through document edits before they ask for the text.
 */
#include "ViewTestSupport.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/PlaceholderDocumentView.h"

#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/GanttViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

namespace {

using hl::gui::ObjectSet;
namespace test = hl::gui::test;

class SelectionSummaryTest : public ::testing::Test {
protected:
    SelectionSummaryTest()
    {
        const auto& sample = m_document.GetSample();
        m_document.Edit("Setup", [&] {
            // Three decimals are what makes the distance below read 2.333.
            m_document.GetProject().SetProperty("decimalPlaces", 3);
            m_crossing = hl::serialization::Create<hl::domain::Intersection>(*sample.sectionA, 500.0, *sample.sectionB,
                                                                            0.0, 0.0, true);
        });
    }

    // Adds a haul from the sample's cut task to its fill task in an edit of its own. Only quantity
    // and distance vary; the route uses the crossing made by the constructor.
    hl::domain::Haul* AddHaul(double quantity, double distance)
    {
        const auto& sample = m_document.GetSample();
        hl::domain::Haul* haul = nullptr;
        m_document.Edit("Haul", [&] {
            haul = hl::serialization::Create<hl::domain::Haul>(
                *sample.cutTask, 100.0, 200.0, 300.0, *sample.fillTask, 0.0, 50.0, 100.0, quantity, *sample.rock,
                nullptr, distance, hl::domain::Haul::Route {{m_crossing, true}, {m_crossing, false}}, hl::date::Date(),
                hl::date::Date(), false);
        });
        return haul;
    }

    QString Summary(const ObjectSet& objects) const { return m_view.MakeStatusText(objects); }

    // Declared first, so the document is still there while the view and then the manager are
    // destroyed.
    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
    hl::gui::PlaceholderDocumentView m_view {m_manager, hl::presentation::GanttViewSettings::ClassId()};
    hl::domain::Intersection* m_crossing = nullptr;
};

TEST_F(SelectionSummaryTest, AnEmptySelectionCountsZero)
{
    EXPECT_EQ(Summary({}), "Count: 0");
    EXPECT_EQ(Summary({m_document.GetSample().road}), "Count: 1") << "a location adds no amounts";
}

TEST_F(SelectionSummaryTest, HaulsSumTheirQuantitiesAndWeighTheirDistances)
{
    ObjectSet hauls {AddHaul(100.0, 1.0), AddHaul(200.0, 2.0), AddHaul(300.0, 3.0)};
    const QStringList items = Summary(hauls).split('\t');
    ASSERT_EQ(items.size(), 3) << Summary(hauls).toStdString();
    EXPECT_EQ(items[0], "Count: 3");
    // Only the start and the unit are compared, which leaves the decimals between them open.
    EXPECT_TRUE(items[1].startsWith("Hauls: 600")) << items[1].toStdString();
    EXPECT_TRUE(items[1].endsWith(" m3")) << items[1].toStdString();
    // The mean is weighted by quantity: (100 * 1 + 200 * 2 + 300 * 3) / 600 = 2.333. A plain mean
    // would give 2.
    EXPECT_EQ(items[2], "Distance: 2.333 m (m3)");
}

TEST_F(SelectionSummaryTest, CutAndFillShowTheirHauledShare)
{
    const auto& sample = m_document.GetSample();
    // With a quantity of 1000, the haul of 250 makes the 25% expected for the cut.
    m_document.Edit("Quantity", [&] { sample.cutTask->SetQuantity(1000.0); });
    AddHaul(250.0, 10.0);
    const QStringList items = Summary({sample.cutTask, sample.fillTask}).split('\t');
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[1].startsWith("Cut: 1000")) << items[1].toStdString();
    EXPECT_TRUE(items[1].endsWith(" m3 (25%)")) << items[1].toStdString();
    EXPECT_TRUE(items[2].startsWith("Fill: 5000")) << items[2].toStdString();
}

} // namespace
