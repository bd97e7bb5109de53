/*
 * Covers pictures in a drawing view from file to screen: how two point pairs place an image, how
 * inserting by click, drag or dialog creates one, which files are refused, and how the bytes are
 * exported again. The first fixture creates images in the view's settings inside an edit and
 * writes picture files to a temporary folder. The second one builds on it, opens a transaction and
 * shows the panel in which a red and a blue marker set the two image points. File dialogs are
 * answered in advance, since they open inside the call under test.
 */
#include "DrawingTestSupport.h"
#include "FileDialogTestSupport.h"
#include "MapTestSupport.h"
#include "ModalTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/Exception.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/ImageFile.h"
#include "gui/graphics/ImageGraphicsItem.h"
#include "gui/graphics/ImageInputHandler.h"
#include "gui/graphics/MarkerSceneWidget.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/map/ImageMarkersWidget.h"
#include "presentation/Image.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

using hl::gui::ImageGraphicsItem;
using hl::presentation::Image;

class ImageItemTest : public hl::gui::test::DrawingViewTest {
protected:
    ImageItemTest()
    {
        // The action belongs to the view, but the manager it is registered with is shared by the
        // whole process.
        auto* action = new QAction(QStringLiteral("InsertImage"), &m_view);
        hl::gui::ActionManager::GetInstance().Register(QStringLiteral("InsertImage"), action, {"Document"});
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, while the view that owns the registered action
        // still exists.
        hl::gui::ActionManager::GetInstance().Clear();
        DrawingViewTest::TearDown();
    }

    // Creates the image and runs setUp in the same edit, so both form one undo step and setUp may
    // change properties freely.
    Image* AddImage(const QByteArray& bytes, const std::function<void(Image&)>& setUp = {})
    {
        Image* image = nullptr;
        Edit(QStringLiteral("Image"), [&] {
            image = hl::serialization::Create<Image>(
                reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()), Settings());
            if (setUp) {
                setUp(*image);
            }
        });
        return image;
    }
    // Image point i1 goes to world point w1 and i2 to w2, image points in pixels and world points
    // in scene units. Sets stored properties, so it has to run inside an edit, as the setUp
    // callbacks do.
    static void Place(Image& image, QPointF i1, QPointF i2, QPointF w1, QPointF w2)
    {
        image.SetProperty("imageX1", i1.x());
        image.SetProperty("imageY1", i1.y());
        image.SetProperty("imageX2", i2.x());
        image.SetProperty("imageY2", i2.y());
        image.SetProperty("worldX1", w1.x());
        image.SetProperty("worldY1", w1.y());
        image.SetProperty("worldX2", w2.x());
        image.SetProperty("worldY2", w2.y());
    }
    // Keeps the order of graphicsObjects; the insert tests rely on the newest image coming last.
    std::vector<Image*> Images()
    {
        std::vector<Image*> images;
        for (hl::domain::Object* object : Settings().graphicsObjects()) {
            if (auto* image = dynamic_cast<Image*>(object)) {
                images.push_back(image);
            }
        }
        return images;
    }
    QString WriteFile(const QByteArray& bytes, const QString& name)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file is closed when it goes out of scope here, so the bytes are on disk before a
        // caller opens the path.
        return path;
    }

    // Deletes the folder and the files in it when the fixture is destroyed.
    QTemporaryDir m_folder;
};

void ExpectImagePoint(const QPointF& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
}

TEST_F(ImageItemTest, PlacementMapsImagePointsOntoWorldPoints)
{
    const QByteArray png = hl::gui::test::MakePngBytes(200, 100, Qt::red);
    {
        // All points 0: the whole picture at the origin, one unit per pixel.
        Image* image = AddImage(png);
        // The item lives on the stack and is not added to the scene, which is enough to read its
        // geometry.
        ImageGraphicsItem item(*image, *m_view.GetSceneWidget(), false);
        EXPECT_EQ(item.GetImageRect(), QRectF(0, 0, 200, 100));
        EXPECT_EQ(item.GetSceneRect(), QRectF(0, 0, 200, 100));
    }
    {
        Image* image = AddImage(png, [](Image& image) {
            Place(image, {0, 0}, {100, 50}, {1000, 2000}, {1200, 2100});
        });
        ImageGraphicsItem item(*image, *m_view.GetSceneWidget(), false);
        ExpectImagePoint(item.transform().map(QPointF(0, 0)), {1000, 2000});
        ExpectImagePoint(item.transform().map(QPointF(100, 50)), {1200, 2100});
        // The scale is (1200 - 1000) / 100 = 2 across and (2100 - 2000) / 50 = 2 down, so the 200
        // by 100 picture covers 400 by 200 units.
        EXPECT_EQ(item.GetSceneRect(), QRectF(1000, 2000, 400, 200));
    }
    {
        Image* image = AddImage(png, [](Image& image) {
            Place(image, {0, 0}, {100, 50}, {1000, 2000}, {1200, 2100});
            image.SetProperty("maintainAspectRatio", true);
        });
        ImageGraphicsItem item(*image, *m_view.GetSceneWidget(), false);
        ExpectImagePoint(item.transform().map(QPointF(0, 0)), {1000, 2000});
        ExpectImagePoint(item.transform().map(QPointF(100, 50)), {1200, 2100});
        // With the aspect ratio kept, the pairs give one scale and a rotation. Here (100, 50)
        // becomes (200, 100), the same direction at twice the length, so nothing turns and the top
        // edge stays level.
        ExpectImagePoint(item.transform().map(QPointF(100, 0)), {1200, 2000});
    }
    {
        Image* image = AddImage(png, [](Image& image) {
            Place(image, {0, 0}, {100, 0}, {1000, 2000}, {1000, 2100});
            image.SetProperty("maintainAspectRatio", true);
        });
        ImageGraphicsItem item(*image, *m_view.GetSceneWidget(), false);
        ExpectImagePoint(item.transform().map(QPointF(100, 0)), {1000, 2100});
        // The points differ only along x in the image and only along y in the world, which is a
        // quarter turn at scale 1. The image's x axis therefore runs along world y, and (0, 100)
        // turns into an offset of (-100, 0), giving 1000 - 100 = 900.
        ExpectImagePoint(item.transform().map(QPointF(0, 100)), {900, 2000});
    }
    {
        Image* image = AddImage(png, [](Image& image) {
            Place(image, {0, 0}, {100, 50}, {1000, 2000}, {1200, 2100});
            image.SetProperty("invertY", true);
        });
        ImageGraphicsItem item(*image, *m_view.GetSceneWidget(), false);
        // Upside down in the same rectangle.
        EXPECT_EQ(item.GetSceneRect(), QRectF(1000, 2000, 400, 200));
        // The rectangle spans y from 2000 to 2200. The image's row 0 now lies on the far edge, so
        // y maps to 2200 - 2y.
        ExpectImagePoint(item.transform().map(QPointF(0, 0)), {1000, 2200});
    }
}

TEST_F(ImageItemTest, OtherPointIndexesAreRefused)
{
    Image* image = AddImage(hl::gui::test::MakePngBytes(10, 10, Qt::red));
    ImageGraphicsItem item(*image, *m_view.GetSceneWidget(), false);
    // An image has two placement points, 0 and 1; the values tried here lie just outside that
    // range at either end.
    EXPECT_THROW(item.GetPoint(2), std::runtime_error);
    EXPECT_THROW(item.MovePoint(-1, {1, 1}, {}), std::runtime_error);
}

TEST_F(ImageItemTest, MovingAHandleIsOneStep)
{
    Image* image = AddImage(hl::gui::test::MakePngBytes(10, 10, Qt::red), [](Image& image) {
        Place(image, {0, 0}, {10, 10}, {0.2, 0.2}, {0.4, 0.4});
    });
    ImageGraphicsItem item(*image, *m_view.GetSceneWidget(), false);
    // The second argument is an offset, not a target: 0.4 + 0.1 = 0.5 and 0.4 + 0.2 = 0.6. The
    // other point stays at 0.2. The change shows up as an undo step once CommitMove has run.
    item.MovePoint(1, {0.1, 0.2}, {});
    item.CommitMove();
    EXPECT_EQ(LastChange(), "Move image");
    EXPECT_DOUBLE_EQ(image->worldX2(), 0.5);
    EXPECT_DOUBLE_EQ(image->worldY2(), 0.6);
    EXPECT_DOUBLE_EQ(image->worldX1(), 0.2);
}

TEST_F(ImageItemTest, GrayscalePdfPagesAndThumbnailsAreGrey)
{
    const QByteArray pdf = hl::gui::test::MakePdfBytes(200, 100, QStringLiteral("Plan"));
    Image* image = AddImage(pdf, [](Image& image) { image.SetProperty("grayscale", true); });
    auto* item = new ImageGraphicsItem(*image, *m_view.GetSceneWidget(), false);
    // Allocated on the heap because addItem hands the item over to the scene, which deletes it.
    m_view.GetScene().addItem(item);
    // A PDF has no pixmap of its own; the image rectangle comes from the size of its page.
    EXPECT_TRUE(item->GetPixmap().isNull());
    EXPECT_EQ(item->GetImageRect(), QRectF(0, 0, 200, 100));
    m_view.GetSceneWidget()->SetViewRect(QRectF(0, 0, 200, 200));
    // Printing waits for the page.
    QImage page(200, 200, QImage::Format_ARGB32);
    page.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels of the page are read. Printing is
        // switched on just for this one render.
        QPainter painter(&page);
        m_view.GetSceneWidget()->SetPrinting(true, 1.0);
        m_view.GetSceneWidget()->Render(painter);
        m_view.GetSceneWidget()->SetPrinting(false, 1.0);
    }
    // A pixel is grey when red, green and blue are equal. A blank page would pass that test as
    // well, so drawn makes sure that something was painted.
    bool coloured = false;
    bool drawn = false;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor color = page.pixelColor(x, y);
            coloured = coloured || color.red() != color.green() || color.green() != color.blue();
            drawn = drawn || color != QColor(Qt::white);
        }
    }
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(coloured);
    // The thumbnail is made by a separate function, so the grey setting is checked there on its
    // own.
    const QImage thumbnail = hl::gui::MakeImagePixmap(*image, 16, 16).toImage();
    ASSERT_EQ(thumbnail.size(), QSize(16, 16));
    const QColor corner = thumbnail.pixelColor(1, 1);
    EXPECT_EQ(corner.red(), corner.green());
    EXPECT_EQ(corner.green(), corner.blue());
}

TEST_F(ImageItemTest, InsertModeClickPlacesPixelForPixelAndDragFits)
{
    const QByteArray png = hl::gui::test::MakePngBytes(40, 20, Qt::blue);
    const QString path = WriteFile(png, QStringLiteral("site.png"));
    // Has to be set up before Insert, which asks for the file before the mode starts.
    hl::gui::test::AnswerNextFileDialog(path);
    ASSERT_TRUE(m_view.Insert(Image::ClassId()));
    ASSERT_NE(dynamic_cast<hl::gui::ImageInputHandler*>(m_view.GetInputHandler()), nullptr);
    Click({0.2, 0.3});
    ASSERT_EQ(Images().size(), 1U);
    Image* clicked = Images().front();
    EXPECT_EQ(LastChange(), "New Image");
    // The name is the file name without its folder.
    EXPECT_EQ(clicked->name(), "site.png");
    // 40 by 20 screen pixels from the click.
    const QPointF a = Pixel({clicked->worldX1(), clicked->worldY1()});
    const QPointF b = Pixel({clicked->worldX2(), clicked->worldY2()});
    // The tolerance leaves room for one pixel of rounding between screen and world coordinates.
    EXPECT_NEAR(b.x() - a.x(), 40.0, 1.01);
    EXPECT_NEAR(b.y() - a.y(), 20.0, 1.01);
    EXPECT_NEAR(clicked->worldX1(), 0.2, 0.005);

    hl::gui::test::AnswerNextFileDialog(path);
    ASSERT_TRUE(m_view.Insert(Image::ClassId()));
    Drag({0.1, 0.1}, {0.5, 0.3});
    ASSERT_EQ(Images().size(), 2U);
    Image* dragged = Images().back();
    EXPECT_NEAR(dragged->worldX2(), 0.5, 0.005);
    EXPECT_NEAR(dragged->worldY2(), 0.3, 0.005);
    // A drag still uses the whole picture: the second image point is the full width of 40 pixels,
    // and just the world points follow the mouse.
    EXPECT_DOUBLE_EQ(dragged->imageX2(), 40.0);

    // Up and to the left: the world points come in drag order, mirrored.
    hl::gui::test::AnswerNextFileDialog(path);
    ASSERT_TRUE(m_view.Insert(Image::ClassId()));
    Drag({0.6, 0.6}, {0.3, 0.4});
    ASSERT_EQ(Images().size(), 3U);
    Image* mirrored = Images().back();
    EXPECT_GT(mirrored->worldX1(), mirrored->worldX2());
    // The view has to create its item for the new image before ItemOf can find it.
    m_view.Update();
    auto* item = ItemOf<ImageGraphicsItem>(mirrored);
    ASSERT_NE(item, nullptr);
    // The 40 pixels map onto 0.3 - 0.6 = -0.3 units, so the horizontal scale is about -0.0075 and
    // the picture is mirrored.
    EXPECT_LT(item->transform().m11(), 0.0);
    hl::gui::test::SaveScreenshot(m_view, QStringLiteral("ImageItem_inserted"));
}

TEST_F(ImageItemTest, CancelledFileOrObjectDialogLeavesNothing)
{
    const int steps = m_document.GetUndoCount();
    hl::gui::test::AnswerNextFileDialog(QString());
    EXPECT_TRUE(m_view.Insert(Image::ClassId()));
    // Insert answers true although no mode is running, so the mode is what tells that nothing is
    // pending.
    EXPECT_EQ(m_view.GetMode(), hl::gui::InputMode::Select);
    EXPECT_TRUE(Images().empty());

    // A view that keeps its aspect ratio places the image in its dialog.
    m_view.GetSceneWidget()->SetKeepAspectRatio(true);
    const QString path = WriteFile(hl::gui::test::MakePngBytes(8, 8, Qt::green), QStringLiteral("g.png"));
    // The runner is a global setting. The previous one is kept and put back at the end, so that
    // later tests do not run with this one. A throw from the runner acts as the user cancelling
    // the object's dialog.
    const hl::gui::ObjectDialogRunner previous = hl::gui::SetObjectDialogRunner(
        [](hl::domain::Object&, QWidget*) { throw hl::utils::UserCancelledException(); });
    hl::gui::test::AnswerNextFileDialog(path);
    EXPECT_THROW(m_view.Insert(Image::ClassId()), hl::utils::UserCancelledException);
    EXPECT_TRUE(Images().empty());
    // Neither the cancelled file dialog nor the cancelled object dialog has left a step behind.
    EXPECT_EQ(m_document.GetUndoCount(), steps);

    // A runner that returns normally counts as an accepted dialog.
    hl::gui::SetObjectDialogRunner([](hl::domain::Object&, QWidget*) {});
    hl::gui::test::AnswerNextFileDialog(path);
    EXPECT_TRUE(m_view.Insert(Image::ClassId()));
    ASSERT_EQ(Images().size(), 1U);
    // This path names its step "New image", while the click in the view names it "New Image"; the
    // comparison is case sensitive.
    EXPECT_EQ(LastChange(), "New image");
    EXPECT_TRUE(Images().front()->locked());
    EXPECT_TRUE(Images().front()->maintainAspectRatio());
    EXPECT_EQ(m_view.GetSelection().count(Images().front()), 1U);
    hl::gui::SetObjectDialogRunner(previous);
}

TEST_F(ImageItemTest, FilesThatAreNoPicturesAreRefused)
{
    const int steps = m_document.GetUndoCount();
    // The suffix says picture but the content does not, so the refusal has to come from decoding
    // the bytes.
    const QString path = WriteFile(QByteArray("this is not a picture"), QStringLiteral("notes.png"));
    hl::gui::test::AnswerNextFileDialog(path);
    // Written as try and catch because the message is checked too: it must name the file.
    try {
        m_view.Insert(Image::ClassId());
        ADD_FAILURE() << "an undecodable file was taken";
    } catch (const hl::gui::Exception& error) {
        EXPECT_TRUE(error.GetMessage().contains("notes.png"));
    }
    EXPECT_TRUE(Images().empty());
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    EXPECT_EQ(m_view.GetMode(), hl::gui::InputMode::Select);
}

TEST_F(ImageItemTest, FilesOverTheSizeLimitAreNotRead)
{
    QFile large(m_folder.filePath(QStringLiteral("large.png")));
    // Opened for writing as well, because the same object is first resized and then passed to the
    // reader.
    ASSERT_TRUE(large.open(QIODevice::ReadWrite));
    // Sparse: no disk space is used.
    ASSERT_TRUE(large.resize(hl::gui::kMaxImageFileSize + 1));
    // Puts the position back to the start before the file is handed to the reader.
    large.seek(0);
    try {
        hl::gui::ReadImageFile(large);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const hl::gui::Exception& error) {
        EXPECT_TRUE(error.GetMessage().contains("256 MB"));
    }
    QFile small(WriteFile(hl::gui::test::MakePngBytes(4, 4, Qt::red), QStringLiteral("small.png")));
    ASSERT_TRUE(small.open(QIODevice::ReadOnly));
    // A small file passes through the same function, which shows that the refusal above comes from
    // the size.
    const hl::gui::ImageFileContents contents = hl::gui::ReadImageFile(small);
    EXPECT_EQ(contents.fileName, "small.png");
    EXPECT_FALSE(contents.bytes.isEmpty());
}

TEST_F(ImageItemTest, ExportWritesTheLoadedBytesAndReportsFailures)
{
    const QByteArray pdf = hl::gui::test::MakePdfBytes(100, 100, QStringLiteral("A"));
    Image* image = AddImage(pdf, [](Image& image) { image.SetProperty("name", std::string("plan.pdf")); });
    const QString target = m_folder.filePath(QStringLiteral("exported.pdf"));
    hl::gui::test::AnswerNextFileDialog(target);
    hl::gui::ImageMarkersWidget::ExportImage(*image, &m_view);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The export must match byte for byte: the bytes from loading are written as they are, without
    // encoding the picture again.
    EXPECT_EQ(written.readAll(), pdf);

    // A folder cannot be written as a file.
    EXPECT_THROW(hl::gui::ImageMarkersWidget::WriteImageFile(*image, m_folder.path()), hl::gui::Exception);
}

// Runs the marker panel inside an open transaction, the way a dialog would edit the image. Each
// test picks a marker with an action, uses the mouse on the scene and then reads the image's
// stored points.
class ImageMarkersTest : public ImageItemTest {
protected:
    void SetUp() override
    {
        // The image is created in its own edit first, and the transaction for the panel is opened
        // after that edit is complete.
        m_image = AddImage(hl::gui::test::MakePngBytes(200, 100, Qt::yellow, QStringLiteral("Site")));
        OpenDialogTransaction();
        m_panel = std::make_unique<hl::gui::ImageMarkersWidget>(*m_image);
        m_panel->resize(700, 450);
        m_panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));
        // Shows exactly the 200 by 100 picture, so the points used in the tests lie inside the
        // visible area.
        Markers().SetViewRect(QRectF(0, 0, 200, 100));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the panel refers to the image and works within the transaction, so
        // it goes first and the base class last.
        m_panel.reset();
        m_transaction.reset();
        ImageItemTest::TearDown();
    }
    void OpenDialogTransaction() { m_transaction = hl::gui::StartTransaction(); }
    hl::gui::MarkerSceneWidget& Markers() { return m_panel->GetMarkerScene(); }
    // Rounds to a whole widget pixel, so mapping the result back to the scene gives a point
    // slightly off the one passed in.
    QPoint At(const QPointF& point) { return Markers().MapFromScene(point); }
    QString LastStep() { return m_document.GetDocument().GetLastChangeDescription(); }

    Image* m_image = nullptr;
    std::unique_ptr<hl::gui::Transaction> m_transaction;
    std::unique_ptr<hl::gui::ImageMarkersWidget> m_panel;
};

TEST_F(ImageMarkersTest, ARedClickStoresItsImagePoint)
{
    m_panel->GetRedAction()->trigger();
    // The point that the clicked pixel really stands for. The stored value has to match it to
    // 1e-9, but matches the nominal 50 only to within a pixel or so.
    const QPointF point = Markers().MapToScene(At({50, 30}));
    QTest::mouseClick(&Markers(), Qt::LeftButton, {}, At({50, 30}));
    EXPECT_EQ(LastStep(), "Set red marker");
    EXPECT_NEAR(m_image->imageX1(), point.x(), 1e-9);
    EXPECT_NEAR(m_image->imageY1(), point.y(), 1e-9);
    EXPECT_NEAR(m_image->imageX1(), 50.0, 1.0);
    hl::gui::test::SaveScreenshot(*m_panel, QStringLiteral("ImageMarkers_red"));
}

TEST_F(ImageMarkersTest, ABlueDragStoresOnlyTheRelease)
{
    m_panel->GetBlueAction()->trigger();
    const QString before = LastStep();
    QTest::mousePress(&Markers(), Qt::LeftButton, {}, At({20, 20}));
    // Built by hand so that the event states that the left button is held during the move.
    QMouseEvent move(QEvent::MouseMove, At({80, 60}), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Markers(), &move);
    // While dragging, the marker moves on screen but nothing is stored; the release then writes
    // one step.
    EXPECT_NEAR(Markers().GetBlueMarker().x(), 80.0, 1.0);
    EXPECT_EQ(LastStep(), before);
    const double storedBefore = m_image->imageX2();
    QTest::mouseRelease(&Markers(), Qt::LeftButton, {}, At({80, 60}));
    EXPECT_EQ(LastStep(), "Set blue marker");
    EXPECT_NE(m_image->imageX2(), storedBefore);
    EXPECT_NEAR(m_image->imageX2(), 80.0, 1.0);
    EXPECT_NEAR(m_image->imageY2(), 60.0, 1.0);
}

TEST_F(ImageMarkersTest, AMiddleDragPansAndMovesNoMarker)
{
    // The red marker is the active one, so a middle button wrongly taken for a click would move
    // it.
    m_panel->GetRedAction()->trigger();
    const QPointF red = Markers().GetRedMarker();
    const QRectF view = Markers().GetViewRect();
    QTest::mousePress(&Markers(), Qt::MiddleButton, {}, At({100, 50}));
    QMouseEvent move(QEvent::MouseMove, At({100, 50}) + QPoint(40, 0), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&Markers(), &move);
    QTest::mouseRelease(&Markers(), Qt::MiddleButton, {}, At({100, 50}) + QPoint(40, 0));
    EXPECT_EQ(Markers().GetRedMarker(), red);
    EXPECT_NE(Markers().GetViewRect(), view);
}

TEST_F(ImageMarkersTest, MirroredPicturesStillTakeImagePoints)
{
    // Changed while the panel is open, and the scene follows at once. No edit is needed around it
    // because SetUp has left a transaction open.
    m_image->SetProperty("invertX", true);
    EXPECT_TRUE(Markers().IsHorizontallyReversed());
    m_panel->GetRedAction()->trigger();
    // Computed after the flip, since the same image point now lies at another pixel.
    const QPoint pixel = At({30, 40});
    const QPointF point = Markers().MapToScene(pixel);
    QTest::mouseClick(&Markers(), Qt::LeftButton, {}, pixel);
    EXPECT_NEAR(m_image->imageX1(), point.x(), 1e-9);
    // The mirroring affects the display alone; the stored x is still measured from the picture's
    // own left edge.
    EXPECT_NEAR(m_image->imageX1(), 30.0, 1.0);
    // Mirrored: a point right of another in the picture lies left of it.
    EXPECT_GT(At({30, 40}).x(), At({60, 40}).x());
}

} // namespace
