/*
 * Checks the table that gives each class id its display names and icon, together with the helpers
 * that load icons and turn images grey. Icons are compared as rendered images, since QIcon has no
 * comparison by content, and rendering pixmaps needs the application that the fixture sets up. Ids
 * outside the table are made at random. Short class names come from the class factory instead, so
 * they depend on RegisterClasses having run.
 */
#include "ShellTestApplication.h"

#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/Registrations.h"

#include "domain/ActualHaul.h"
#include "domain/Haul.h"
#include "domain/Task.h"
#include "presentation/Criterion.h"
#include "presentation/Filter.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/ObjectFilter.h"
#include "presentation/PrintSettings.h"
#include "presentation/Rectangle.h"

#include <boost/uuid/random_generator.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace {

using hl::gui::ClassIdTranslator;

class ClassIdTranslatorFixture : public ::testing::Test {
protected:
    void SetUp() override { hl::gui::test::EnsureShellTestApplication(); }

    // One size and one format let images from different icons be compared with ==. ARGB32 also
    // keeps the alpha that the test of the faded icon reads.
    static QImage IconImage(const QIcon& icon)
    {
        return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    }
};

TEST_F(ClassIdTranslatorFixture, NamesInBothForms)
{
    struct Case {
        boost::uuids::uuid classId;
        const char* singular;
        const char* plural;
    };
    // The plural is not derived from the singular: Criterion gives Criteria, and the Gantt view
    // has one text for both. An id outside the table gives Unknown in both forms and does not
    // throw.
    const Case cases[] = {
        {hl::domain::Task::ClassId(), "Task", "Tasks"},
        {hl::presentation::Criterion::ClassId(), "Criterion", "Criteria"},
        {hl::presentation::GanttViewSettings::ClassId(), "Gantt View", "Gantt View"},
        {hl::gui::DatasetClassId(), "Dataset", "Datasets"},
        {boost::uuids::random_generator()(), "Unknown", "Unknown"},
    };
    const auto& table = ClassIdTranslator::GetTable();
    for (const Case& c : cases) {
        EXPECT_EQ(table.GetName(c.classId, false), c.singular);
        EXPECT_EQ(table.GetName(c.classId, true), c.plural);
    }
    // Adding a class to the table or removing one changes this count, so both have to be changed
    // together.
    EXPECT_EQ(std::distance(table.begin(), table.end()), 42);
}

TEST_F(ClassIdTranslatorFixture, EveryClassOfTheTableHasAnIconExceptDatasets)
{
    const auto& table = ClassIdTranslator::GetTable();
    for (const auto& [classId, entry] : table) {
        // A dataset has names but no icon file, and asking for its icon throws. This differs from
        // an unknown class, which gets the missing icon.
        if (classId == hl::gui::DatasetClassId()) {
            EXPECT_EQ(entry.iconFile, nullptr);
            EXPECT_THROW(table.GetIcon(classId, true), std::runtime_error);
            continue;
        }
        EXPECT_FALSE(table.GetIcon(classId, true).pixmap(16, 16).isNull()) << entry.singular.toStdString();
        EXPECT_FALSE(table.GetIcon(classId, false).pixmap(16, 16).isNull()) << entry.singular.toStdString();
    }
}

TEST_F(ClassIdTranslatorFixture, UnknownClassGetsTheMissingIconEitherWay)
{
    const auto& table = ClassIdTranslator::GetTable();
    const auto unknown = boost::uuids::random_generator()();
    const QImage missing = IconImage(hl::gui::MakeIcon("missing.png"));
    // Two null images compare equal, so without this check an icon that failed to load could let
    // the comparisons below pass.
    ASSERT_FALSE(missing.isNull());
    EXPECT_EQ(IconImage(table.GetIcon(unknown, true)), missing);
    EXPECT_EQ(IconImage(table.GetIcon(unknown, false)), missing);
}

TEST_F(ClassIdTranslatorFixture, FadedIconIsTheIconAtOneTenthOpacity)
{
    const auto& table = ClassIdTranslator::GetTable();
    const QImage icon = IconImage(table.GetIcon(hl::domain::Task::ClassId(), true));
    const QImage faded = IconImage(table.GetIcon(hl::domain::Task::ClassId(), false));
    ASSERT_EQ(faded.size(), QSize(16, 16));
    // The pixel has to be opaque in the full icon, or its own transparency would mix with the
    // fading. A tenth of 255 is 25.5, hence 26, with 2 either way for rounding.
    EXPECT_EQ(qAlpha(icon.pixel(8, 8)), 255);
    EXPECT_NEAR(qAlpha(faded.pixel(8, 8)), 26, 2);
}

TEST_F(ClassIdTranslatorFixture, SharedIconFiles)
{
    const auto& table = ClassIdTranslator::GetTable();
    const std::vector<std::vector<boost::uuids::uuid>> groups = {
        {hl::presentation::Rectangle::ClassId(), hl::domain::Task::ClassId()},
        {hl::presentation::Filter::ClassId(), hl::presentation::ObjectFilter::ClassId(),
         hl::presentation::Criterion::ClassId()},
        {hl::domain::Haul::ClassId(), hl::domain::ActualHaul::ClassId()},
    };
    // Each member is compared with the first of its group, so the members all have to show the
    // same picture.
    for (const auto& group : groups) {
        for (const auto& classId : group) {
            EXPECT_EQ(IconImage(table.GetIcon(classId, true)), IconImage(table.GetIcon(group.front(), true)));
        }
    }
    // Icons from different files must differ, or the equal images above would say nothing about
    // sharing.
    EXPECT_NE(IconImage(table.GetIcon(hl::domain::Task::ClassId(), true)),
              IconImage(table.GetIcon(hl::domain::Haul::ClassId(), true)));
}

TEST_F(ClassIdTranslatorFixture, ShortClassNameComesFromTheFactory)
{
    // The lookup finds registered classes only. The dataset id has a name in the table but gives
    // an empty short name here.
    hl::gui::RegisterClasses();
    EXPECT_EQ(hl::gui::GetShortClassName(hl::presentation::PrintSettings::ClassId()), "PrintSettings");
    EXPECT_EQ(hl::gui::GetShortClassName(hl::domain::Task::ClassId()), "Task");
    EXPECT_EQ(hl::gui::GetShortClassName(hl::gui::DatasetClassId()), "");
}

TEST(IconHelpersGrey, PrimaryColoursTurnToTheirWeightedGrey)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    // An alpha below 255 shows that the conversion changes the colour and keeps the transparency.
    image.setPixel(1, 0, qRgba(0, 255, 0, 200));
    image.setPixel(2, 0, qRgba(0, 0, 255, 255));
    const QImage grey = hl::gui::MakeGrayscaleImage(image);
    // The values agree with the weights of qGray, (11 * red + 16 * green + 5 * blue) / 32 in whole
    // numbers: 255 * 11 / 32 is 87, 255 * 16 / 32 is 127 and 255 * 5 / 32 is 39.
    const std::pair<int, int> expected[] = {{87, 255}, {127, 200}, {39, 255}};
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(qRed(grey.pixel(x, 0)), expected[x].first);
        EXPECT_EQ(qBlue(grey.pixel(x, 0)), expected[x].first);
        EXPECT_EQ(qAlpha(grey.pixel(x, 0)), expected[x].second);
    }
}

TEST(IconHelpersIcon, NameInNeitherSizeGivesNoPixmaps)
{
    hl::gui::test::EnsureShellTestApplication();
    // A name without a file gives an icon with no sizes and no exception, so a caller has to look
    // at the sizes to notice. An icon lists just the sizes it was found in, for filter.png 16 by
    // 16 alone.
    EXPECT_TRUE(hl::gui::MakeIcon("no_such_icon.png").availableSizes().isEmpty());
    EXPECT_EQ(hl::gui::MakeIcon("filter.png").availableSizes(), QList<QSize>{QSize(16, 16)});
}

} // namespace
