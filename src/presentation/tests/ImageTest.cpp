/*
 * Checks images from their stored bytes to their placement in the world. The fixture tests create
 * an Image in a view, then look at the copied data, its position in the drawing order, cloning,
 * undo and reopening. A separate test builds its own manager and transaction to watch what is
 * logged when properties change. The placement tests need no document: they pass points and
 * colours straight to PlaceImagePoint and ToGrayLevel and compare the results with values worked
 * out by hand.
 */
#include "DrawingFixture.h"

#include "domain/Project.h"
#include "presentation/Image.h"
#include "presentation/ImagePlacement.h"
#include "presentation/Line.h"
#include "presentation/WmsMap.h"
#include "serialization/StateManager.h"
#include "serialization/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hl::presentation::test {
namespace {

using Objects = ViewSettings::GraphicsObjects;
using Bytes = Image::Bytes;

class ImageTest : public DrawingFixture {
protected:
    Image* Make(const Bytes& bytes)
    {
        Image* image = nullptr;
        // Runs in an Edit of its own, so the image is committed on return and a later Undo can
        // take back a following change without removing it.
        Edit([&] { image = serialization::Create<Image>(bytes.data(), bytes.size(), *view); });
        return image;
    }
};

TEST_F(ImageTest, NewImageHoldsACopyOfTheBytesAndTheDefaults)
{
    Bytes bytes {'%', 'P', 'D', 'F', '-', '1'};
    Image* image = Make(bytes);
    // Overwriting the caller's buffer shows that the image does not refer to it.
    bytes[0] = 0;
    EXPECT_EQ(image->data(), (Bytes {'%', 'P', 'D', 'F', '-', '1'}));
    EXPECT_TRUE(image->IsPdf());
    EXPECT_EQ(image->pageNumber(), 1);
    EXPECT_EQ(image->password(), "");
    EXPECT_FALSE(image->invertX() || image->invertY() || image->grayscale() || image->maintainAspectRatio());
    EXPECT_EQ(image->imageX2(), 0.0);
    EXPECT_FALSE(image->GetProperty("data")->IsEditable());
    EXPECT_TRUE(image->GetProperty("data")->IsReadOnly());
    // Called inside a transaction so that the refusal comes from the property being read-only. It
    // is reported as false, not as an exception.
    Edit([&] { EXPECT_FALSE(image->GetProperty("data")->SetValue(std::any(Bytes {1}))); });
    EXPECT_EQ(image->data().size(), 6u);
    // The first three characters of the PDF marker are not enough to count as a PDF.
    EXPECT_FALSE(Make(Bytes {'%', 'P', 'D'})->IsPdf());
}

TEST_F(ImageTest, SetDataRecordsAChangeEvenForTheSameBytes)
{
    Image* image = Make({1, 2, 3});
    int signals = 0;
    signals::Observer observer;
    image->GetProperty("data")->GetChangedSignal().Connect(observer, [&] { ++signals; });
    const Bytes same {1, 2, 3};
    // Unlike SetOpacity, SetData does not compare with the current value, so equal bytes still
    // count as a change.
    Edit([&] { image->SetData(same.data(), same.size()); });
    EXPECT_EQ(signals, 1);
    // The length of 1 differs from the stored 3, so the next check would notice if the data had
    // been changed before the throw.
    EXPECT_EQ(ErrorOf([&] { image->SetData(same.data(), 1); }), "no active transaction during NotifyChange");
    EXPECT_EQ(image->data(), same);
    const Bytes other {9};
    Edit([&] { image->SetData(other.data(), other.size()); });
    // Takes back just the last Edit, so the three bytes return and the image itself stays.
    document->Undo();
    EXPECT_EQ(image->data(), same);
}

TEST_F(ImageTest, NewImageLandsUnderTheFirstLocationOrDrawing)
{
    WmsMap* map = nullptr;
    Image* older = Make({1});
    Edit([&] {
        map = serialization::Create<WmsMap>(*view);
        view->AddGraphicsObject(*sample.road);
        serialization::Create<Line>(0.0, 0.0, 1.0, 1.0, *view);
    });
    // The map was created after the older image yet lies below it, at index 1, directly above the
    // null entry.
    ASSERT_EQ(view->graphicsObjects()[1], map);
    ASSERT_EQ(view->graphicsObjects()[2], older);
    Image* image = Make({2});
    // The order before was null, map, older, road, line. The new image goes in at index 3, above
    // the older image, and moves the road to 4.
    EXPECT_EQ(view->GetGraphicsObjectIndex(image), 3);
    EXPECT_EQ(view->GetGraphicsObjectIndex(sample.road), 4);
}

TEST_F(ImageTest, ImagesWithoutLocationsOrDrawingsStayUppermost)
{
    Image* first = Make({1});
    Image* second = Make({2});
    // The null entry does not count as a location or drawing; otherwise the images would be placed
    // below it.
    EXPECT_EQ(view->graphicsObjects(), (Objects {nullptr, first, second}));
}

TEST_F(ImageTest, CloneCopiesTheBytesIndependently)
{
    Image* image = Make({1, 2, 3});
    Image* copy = nullptr;
    Edit([&] {
        image->SetProperty("password", std::string("secret"));
        image->SetProperty("pageNumber", std::int32_t(3));
        copy = static_cast<Image*>(image->Clone());
        const Bytes other {7};
        // Changing the copy's bytes after cloning would alter the source if the two shared a
        // buffer.
        copy->SetData(other.data(), other.size());
    });
    EXPECT_EQ(image->data(), (Bytes {1, 2, 3}));
    EXPECT_EQ(copy->data(), (Bytes {7}));
    EXPECT_EQ(copy->password(), "secret");
    EXPECT_EQ(copy->pageNumber(), 3);
}

TEST_F(ImageTest, StoredImageKeepsItsBytesAndMissingFieldsTakeTheDefaults)
{
    // Values such as 0 and 13 would not survive as raw characters in XML, so they test how the
    // bytes are stored.
    Image* image = Make({0, 255, 10, 13});
    Edit([&] {
        // Both values differ from the defaults, so finding the defaults after reopening proves
        // that they came from the missing fields.
        image->SetProperty("pageNumber", std::int32_t(2));
        image->SetProperty("invertX", true);
    });
    std::string xml = domain::test::EditObject(document->Save(), image->GetObjectId(), [](const std::string& element) {
        // The inner call removes pageNumber and the outer one removes invertX from the result; the
        // data field is left as saved.
        return domain::test::ReplaceField(domain::test::ReplaceField(element, "pageNumber", ""), "invertX", "");
    });
    auto reopened = OpenDocument(xml);
    Image* restored = Find(*reopened, *image);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->data(), (Bytes {0, 255, 10, 13}));
    EXPECT_EQ(restored->pageNumber(), 1);
    EXPECT_FALSE(restored->invertX());
}

TEST(ImageLogTest, ThePasswordNeverReachesTheLog)
{
    RegisterClasses();
    serialization::StateManager manager(domain::Project::ClassId(), true);
    // Starts capturing before the image exists, so its creation and both property changes are
    // covered.
    serialization::test::LogCapture log;
    // Stays open to the end of the test, since creating objects and setting properties need an
    // active transaction.
    serialization::Transaction transaction(manager.GetTransactionManager());
    auto* project = serialization::Create<domain::Project>(manager);
    auto* settings = serialization::Create<Settings>(project);
    auto* view = serialization::Create<ViewSettings>(settings);
    const Bytes bytes {'%', 'P', 'D', 'F'};
    auto* image = serialization::Create<Image>(bytes.data(), bytes.size(), *view);
    ASSERT_TRUE(image->SetProperty("password", std::string("Tr0ub4dor&3")));
    ASSERT_TRUE(image->SetProperty("pageNumber", std::int32_t(4)));
    std::ostringstream printed;
    printed << *image;
    const std::string text = log.GetText();
    EXPECT_EQ(image->password(), "Tr0ub4dor&3");
    // The change of the password is still logged by name; just the value is left out.
    EXPECT_NE(text.find(": password"), std::string::npos) << text;
    // An ordinary property is logged with its value, which shows that the capture works and that
    // the missing password is no accident.
    EXPECT_NE(text.find("pageNumber = 4"), std::string::npos) << text;
    // Searching for a leading part also catches a value that was cut short.
    EXPECT_EQ(text.find("Tr0ub4dor"), std::string::npos) << text;
    EXPECT_EQ(printed.str().find("Tr0ub4dor"), std::string::npos);
}

TEST(ImagePlacementTest, TwoPointsPlaceEachAxisOnItsOwn)
{
    ImagePlacement placement;
    placement.image1 = {0, 0};
    placement.image2 = {100, 50};
    placement.world1 = {1000, 2000};
    placement.world2 = {1200, 2100};
    // With 100 by 50 picture units over 200 by 100 world units both axes scale by 2, so (50, 25)
    // becomes (1000 + 100, 2000 + 50).
    EXPECT_EQ(PlaceImagePoint({50, 25}, 100, 50, placement), geometry::Point(1100, 2050));
    EXPECT_EQ(PlaceImagePoint({100, 50}, 100, 50, placement), geometry::Point(1200, 2100));
}

TEST(ImagePlacementTest, AspectKeptScalesAndTurns)
{
    ImagePlacement placement;
    placement.image1 = {0, 0};
    placement.image2 = {10, 0};
    placement.world1 = {0, 0};
    placement.world2 = {0, 20};
    placement.maintainAspectRatio = true;
    // The picture vector (10, 0) maps to (0, 20): scale 2 and a quarter turn to the left. So (5,
    // 0) becomes (0, 10) and (0, 3) becomes (-6, 0).
    const geometry::Point along = PlaceImagePoint({5, 0}, 10, 10, placement);
    const geometry::Point across = PlaceImagePoint({0, 3}, 10, 10, placement);
    EXPECT_NEAR(along.x, 0.0, 1e-12);
    EXPECT_NEAR(along.y, 10.0, 1e-12);
    EXPECT_NEAR(across.x, -6.0, 1e-12);
    EXPECT_NEAR(across.y, 0.0, 1e-12);
    EXPECT_EQ(PlaceImagePoint({10, 0}, 10, 10, placement), geometry::Point(0, 20));
}

TEST(ImagePlacementTest, MirroringAndDegenerateReferencePoints)
{
    // The picture is 200 by 100 in each case, so invertX turns x = 10 into 190 and invertY turns y
    // = 7 into 93. Zero picture corners stand for (0, 0) and (200, 100), which gives scale 2
    // against a world corner of (400, 200). In the last case the reference points have no width,
    // so both axes keep scale 1: y stays 1, where 9/10 would have given 0.9.
    const struct {
        const char* name;
        ImagePlacement placement;
        geometry::Point point;
        geometry::Point expected;
    } cases[] = {
        {"invertX mirrors before placement", {{}, {}, {}, {}, true, false, false}, {10, 7}, {190, 7}},
        {"invertY mirrors before placement", {{}, {}, {}, {}, false, true, false}, {10, 7}, {10, 93}},
        {"all zero: drawn unplaced", {}, {10, 7}, {10, 7}},
        {"equal world points: unplaced", {{0, 0}, {5, 5}, {3, 3}, {3, 3}, false, false, false}, {1, 2}, {1, 2}},
        {"zero corners stand for the picture corners", {{}, {}, {0, 0}, {400, 200}, false, false, false}, {100, 50}, {200, 100}},
        {"a vertical reference line keeps scale 1", {{5, 0}, {5, 10}, {0, 0}, {9, 9}, false, false, false}, {6, 1}, {1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceImagePoint(c.point, 200, 100, c.placement), c.expected) << c.name;
    }
}

TEST(ImagePlacementTest, GreyLevelsKeepAlpha)
{
    // Red and blue weigh differently: full red gives 0x57 and full blue 0x27 in the three colour
    // bytes. The top byte is passed through, even when it is 0.
    EXPECT_EQ(ToGrayLevel(0x80FF0000u), 0x80575757u);
    EXPECT_EQ(ToGrayLevel(0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(ToGrayLevel(0x000000FFu), 0x00272727u);
}

} // namespace
} // namespace hl::presentation::test
