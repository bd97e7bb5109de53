// The drawings of a graphical view: their items and their insert modes.

#include "gui/graphics/GraphicalView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/DrawingSettings.h"
#include "gui/graphics/EllipseGraphicsItem.h"
#include "gui/graphics/EllipseInputHandler.h"
#include "gui/graphics/HaulInputHandler.h"
#include "gui/graphics/ImageFile.h"
#include "gui/graphics/ImageGraphicsItem.h"
#include "gui/graphics/ImageInputHandler.h"
#include "gui/graphics/LineGraphicsItem.h"
#include "gui/graphics/LineInputHandler.h"
#include "gui/graphics/PolygonGraphicsItem.h"
#include "gui/graphics/PolygonInputHandler.h"
#include "gui/graphics/RectangleGraphicsItem.h"
#include "gui/graphics/RectangleInputHandler.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/TextBoxGraphicsItem.h"
#include "gui/graphics/TextBoxInputHandler.h"
#include "gui/graphics/TileMapGraphicsItem.h"
#include "gui/graphics/WmsMapGraphicsItem.h"

#include "domain/Haul.h"
#include "domain/Task.h"
#include "presentation/Ellipse.h"
#include "presentation/Image.h"
#include "presentation/Line.h"
#include "presentation/Polygon.h"
#include "presentation/Rectangle.h"
#include "presentation/TextBox.h"
#include "presentation/TileMap.h"
#include "presentation/WmsMap.h"
#include "serialization/ObjectFactory.h"
#include "utils/Logging.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextEdit>

#include <algorithm>

#include <vector>

namespace hl::gui {

namespace {

// Connects drawing objects with the scene: it registers the makers that turn each class of drawing
// into a scene item, and starts the insert mode for a class the user wants to add. Insert picks an
// input handler by class id and passes it to SetInputHandler, while images take their own route
// through InsertImage. Text boxes need extra care, as they carry an editor: it is opened on a box
// still holding its placeholder text, and open editors are committed through guarded pointers.
// Insert modes need a scene widget, so Insert and CancelInsert test for one first.
GraphicalView* FindGraphicalView(SceneWidget& sceneWidget)
{
    // Asked for each text box a rebuild makes: the meta-object walk costs
    // a fraction of a failing dynamic_cast down each parent's hierarchy.
    for (QWidget* widget = &sceneWidget; widget; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<GraphicalView*>(widget)) {
            return view;
        }
    }
    return nullptr;
}

// A maker already registered for the class stays in place, so the registration can run again
// without replacing it. Item must be constructible from the object and the scene widget; classes
// with other constructors are registered by hand in RegisterDrawingItemMakers.
template <class Object, class Item>
void RegisterMakerOnce()
{
    if (GraphicalView::HasItemMaker(Object::ClassId())) {
        return;
    }
    GraphicalView::RegisterItemMaker(Object::ClassId(),
        [](presentation::GraphicsObject& object, SceneWidget& sceneWidget) -> QGraphicsItem* {
            // The cast is unchecked and relies on the registry key: the maker may only be given an
            // object that really is an Object. The new item is returned as a raw pointer, so
            // whoever calls the maker has to take it over.
            return new Item(static_cast<Object&>(object), sceneWidget);
        });
}

} // namespace

void GraphicalView::RegisterDrawingItemMakers()
{
    // In the order in which a drawing's class is looked up.
    RegisterMakerOnce<presentation::Polygon, PolygonGraphicsItem>();
    RegisterMakerOnce<presentation::Line, LineGraphicsItem>();
    RegisterMakerOnce<presentation::Rectangle, RectangleGraphicsItem>();
    RegisterMakerOnce<presentation::Ellipse, EllipseGraphicsItem>();
    RegisterMakerOnce<presentation::WmsMap, WmsMapGraphicsItem>();
    RegisterMakerOnce<presentation::TileMap, TileMapGraphicsItem>();
    // Registered without the template because the item takes a third argument; the test for an
    // existing maker must therefore be repeated here, as for the text box below.
    if (!HasItemMaker(presentation::Image::ClassId())) {
        RegisterItemMaker(presentation::Image::ClassId(),
            [](presentation::GraphicsObject& object, SceneWidget& sceneWidget) -> QGraphicsItem* {
                return new ImageGraphicsItem(static_cast<presentation::Image&>(object), sceneWidget, false);
            });
    }
    if (!HasItemMaker(presentation::TextBox::ClassId())) {
        RegisterItemMaker(presentation::TextBox::ClassId(),
            [](presentation::GraphicsObject& object, SceneWidget& sceneWidget) -> QGraphicsItem* {
                // The text box item is built on the view, not on the scene widget, so the view is
                // looked up among the widget's parents. A scene widget outside any graphical view
                // gives null, which stands for no item.
                GraphicalView* view = FindGraphicalView(sceneWidget);
                return view ? new TextBoxGraphicsItem(static_cast<presentation::TextBox&>(object), *view) : nullptr;
            });
    }
}

// The comparison is exact: a box with the text "<empty>" opens its editor, one with an empty
// string or any other text does not. Both casts must succeed, so other drawings pass through
// untouched.
void GraphicalView::OnDrawingItemAdded(QGraphicsItem& item, presentation::GraphicsObject& object)
{
    auto* textBox = dynamic_cast<presentation::TextBox*>(&object);
    auto* textBoxItem = dynamic_cast<TextBoxGraphicsItem*>(&item);
    if (textBox && textBoxItem && textBox->text() == "<empty>") {
        textBoxItem->StartEdit();
    }
}

void GraphicalView::CommitOpenTextEdits()
{
    // The editors open on the scene widget; without one no item is asked.
    SceneWidget* sceneWidget = GetSceneWidget();
    // A cheap way out: with no text editor directly under the scene widget, the walk over all
    // items is saved. An editor parented deeper would not be found, and its text would not be
    // committed here.
    if (!sceneWidget || !sceneWidget->findChild<QTextEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        return;
    }
    // Collected before the first commit, because a commit can change m_itemObjects and so
    // invalidate the loop over it. QPointer becomes null when its item is deleted.
    std::vector<QPointer<TextBoxGraphicsItem>> editing;
    for (const auto& entry : m_itemObjects) {
        auto* textBoxItem = dynamic_cast<TextBoxGraphicsItem*>(entry.first);
        if (textBoxItem && textBoxItem->IsEditing()) {
            editing.emplace_back(textBoxItem);
        }
    }
    // Each commit may rebuild the views and delete the other items.
    for (const QPointer<TextBoxGraphicsItem>& textBoxItem : editing) {
        // With two editors open, the first commit may rebuild the scene and delete the second
        // item; its pointer is then null and is passed over.
        if (!textBoxItem) {
            continue;
        }
        // Caught per item, so that one failing commit is logged and the remaining editors still
        // get theirs.
        try {
            textBoxItem->CommitEdit();
        } catch (const std::exception& error) {
            HL_LOG(warning) << "Graphical view: the text of a text box could not be kept: " << error.what();
        }
    }
}

// True means that the view takes on the class, not that an object was made. The ids are compared
// for equality, so a derived class with its own id is refused. Every refusal returns before
// SetInputHandler and leaves the active mode as it was.
bool GraphicalView::Insert(const boost::uuids::uuid& classId)
{
    if (!GetSceneWidget()) {
        return false;
    }
    std::unique_ptr<InputHandler> handler;
    if (classId == presentation::Polygon::ClassId()) {
        handler = std::make_unique<PolygonInputHandler>(*this);
    } else if (classId == presentation::Line::ClassId()) {
        handler = std::make_unique<LineInputHandler>(*this);
    } else if (classId == presentation::Rectangle::ClassId()) {
        handler = std::make_unique<RectangleInputHandler>(*this);
    } else if (classId == presentation::Ellipse::ClassId()) {
        handler = std::make_unique<EllipseInputHandler>(*this);
    } else if (classId == presentation::TextBox::ClassId()) {
        handler = std::make_unique<TextBoxInputHandler>(*this);
    } else if (classId == presentation::Image::ClassId()) {
        // InsertImage installs a handler itself or places the image at once, hence the return
        // before the common SetInputHandler. The result is true even when no image was chosen.
        InsertImage();
        return true;
    } else if (classId == domain::Haul::ClassId()) {
        // Hauls are drawn between the items of tasks.
        const bool showsTask = std::any_of(m_objectItems.begin(), m_objectItems.end(),
            [](const auto& entry) { return dynamic_cast<const domain::Task*>(entry.first) != nullptr; });
        // A view that shows no task, an empty one included, refuses hauls; a single task is enough
        // to start the mode.
        if (!showsTask) {
            return false;
        }
        handler = std::make_unique<HaulInputHandler>(*this);
    } else {
        // Other classes are not drawn with the mouse.
        return false;
    }
    SetInputHandler(std::move(handler));
    return true;
}

// Expects a scene widget, which Insert has checked before calling; the pointer is used below
// without another test.
void GraphicalView::InsertImage()
{
    const ImageFileContents contents = ChooseImageFile(this);
    if (contents.bytes.isEmpty()) {
        // Without image bytes neither the input handler nor the project has been touched, so there
        // is nothing to undo.
        return;
    }
    SceneWidget* sceneWidget = GetSceneWidget();
    if (!sceneWidget->IsKeepingAspectRatio()) {
        auto handler = std::make_unique<ImageInputHandler>(*this);
        handler->SetImage(contents.fileName, contents.bytes);
        SetInputHandler(std::move(handler));
        return;
    }
    // Opened before the image is created, so that the creation, the properties and the changes
    // made in the dialog are committed together as "New image". An exception on the way skips the
    // commit, the selection and the zoom.
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    auto* image = serialization::Create<presentation::Image>(
        reinterpret_cast<const std::uint8_t*>(contents.bytes.constData()),
        static_cast<std::size_t>(contents.bytes.size()), GetDrawingSettings(*this));
    image->SetProperty("name", contents.fileName.toStdString());
    // Each flip follows the scene's own axis: with only the vertical axis reversed, invertX is
    // false and invertY is true.
    image->SetProperty("invertX", sceneWidget->IsHorizontallyReversed());
    image->SetProperty("invertY", sceneWidget->IsVerticallyReversed());
    image->SetProperty("locked", true);
    image->SetProperty("maintainAspectRatio", true);
    // Runs after the properties are set, so the dialog starts from these values, and before the
    // commit, so its edits belong to the same step.
    RunObjectDialog(*image, this);
    transaction->Commit(QCoreApplication::translate("hl::gui::GraphicalView", "New image"));
    // The pending zoom goes to the selection, so the new image has to be selected for the next
    // rebuild to end on it.
    Select(ObjectSet {image});
    SetZoomToSelectionPending();
}

// A null handler brings back a new select handler. Without a scene widget Insert starts no mode,
// so there is none to leave.
void GraphicalView::CancelInsert()
{
    if (GetSceneWidget()) {
        SetInputHandler(nullptr);
    }
}

} // namespace hl::gui
