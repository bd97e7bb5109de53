#pragma once

#include "gui/DocumentView.h"

#include "date/Date.h"

#include <QPoint>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

class QGraphicsItem;
class QGraphicsScene;
class QSplitter;
class QTableView;

namespace hl::presentation {
class GraphicsObject;
}

namespace hl::gui {

class Axis;
class AxisSceneWidget;
class InputHandler;
class SceneWidget;
class ObjectComboBox;

enum class InputMode { None = -1, Select = 0, Zoom = 1, Pan = 2, Split = 3 };

// The base of the document views that draw: a scene framed by two axes, an
// optional grid beside it and an optional legend, a tool row with the
// active location, filter and highlight, the maps between scene items and
// the objects they show, one active input handler, a full rebuild on every
// change and the zoom kept per user.
class GraphicalView : public DocumentView {
    Q_OBJECT

public:
    enum Feature { SceneFeature = 1, GridFeature = 2, LegendFeature = 4 };
    using ItemObjects = std::unordered_map<QGraphicsItem*, std::unordered_set<domain::Object*>>;
    using ObjectItems = std::unordered_map<domain::Object*, std::unordered_set<QGraphicsItem*>>;
    // Makes the scene item of a drawing object of one class; null for none.
    using ItemMaker = std::function<QGraphicsItem*(presentation::GraphicsObject&, SceneWidget&)>;

    GraphicalView(DocumentViewManager& manager, const boost::uuids::uuid& classId, int features);
    ~GraphicalView() override;

    // The items of drawing objects by class; the drawing item classes
    // register their makers here.
    static void RegisterItemMaker(const boost::uuids::uuid& classId, ItemMaker maker);
    static void UnregisterItemMaker(const boost::uuids::uuid& classId);

    virtual void SetMode(InputMode mode);
    virtual InputMode GetMode() const;
    virtual date::Date GetDateAtCoordinate(double coordinate) const;
    virtual bool IsZoomModifierInverted() const;
    virtual void UpdateScene(QGraphicsScene& scene);
    virtual void UpdateGridHeaders();
    virtual void UpdateGridContents();
    virtual QString MakePositionIndicatorText(const QPointF& scenePoint) const;
    virtual void DrawBackground(QPainter& painter, const QRect& rect);
    virtual void DrawForeground(QPainter& painter, const QRect& rect);
    virtual void AddObjectItems(QGraphicsScene& scene, domain::Object& object);
    virtual QRectF GetDefaultViewRect() const;
    virtual QRectF GetSceneRect() const;
    virtual QSizeF GetMinimumViewSize() const;
    virtual void DefaultZoom();
    virtual void ZoomIn();
    virtual void ZoomOut();

    void UpdateContents() override;
    void EndUpdate() override;
    ObjectSet GetDisplayedObjects() const override;
    CoordinateType GetAxisCoordinateType(Qt::Orientation orientation) const override;
    double ToCoordinate(Qt::Orientation orientation, const QVariant& value) const override;
    QVariant FromCoordinate(Qt::Orientation orientation, double coordinate) const override;

    void SetInputHandler(std::unique_ptr<InputHandler> handler);
    InputHandler* GetInputHandler() const { return m_inputHandler.get(); }
    void SetHorizontalAxis(Axis* axis);
    void SetVerticalAxis(Axis* axis);
    Axis* GetHorizontalAxis() const;
    Axis* GetVerticalAxis() const;
    void AddItem(QGraphicsItem* item, domain::Object* object);
    QGraphicsItem* FindItem(const domain::Object* object) const;
    domain::Object* FindObject(const QGraphicsItem* item) const;
    const ItemObjects& GetItemObjects() const { return m_itemObjects; }
    const ObjectItems& GetObjectItems() const { return m_objectItems; }
    void SetCrosshair(int flags);

    QGraphicsScene& GetScene() const { return *m_scene; }
    AxisSceneWidget* GetAxisSceneWidget() const { return m_graphics; }
    SceneWidget* GetSceneWidget() const;
    QTableView* GetGrid() const { return m_grid; }
    QSplitter* GetSplitter() const { return m_splitter; }
    QWidget* GetLegend() const { return m_legend; }
    ObjectComboBox* GetLocationBox() const { return m_locationBox; }
    ObjectComboBox* GetFilterBox() const { return m_filterBox; }
    ObjectComboBox* GetHighlightBox() const { return m_highlightBox; }

Q_SIGNALS:
    void ModeChanged();

protected:
    void SaveViewState() override;
    void RestoreViewState() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Build(int features);
    void RebuildItems();
    void AddGraphicsObjectItem(presentation::GraphicsObject& object);
    void RefillToolRow();
    void ClearItems();
    void ReleaseHandler(std::unique_ptr<InputHandler> handler);
    bool RouteEvent(QEvent& event);

    std::unique_ptr<InputHandler> m_inputHandler;
    std::unique_ptr<QGraphicsScene> m_scene;
    ItemObjects m_itemObjects;
    ObjectItems m_objectItems;
    AxisSceneWidget* m_graphics = nullptr;
    QTableView* m_grid = nullptr;
    QSplitter* m_splitter = nullptr;
    int m_pendingHorizontalScroll = -1;
    int m_pendingVerticalScroll = -1;
    bool m_zoomToSelectionPending = false;
    QWidget* m_legend = nullptr;
    ObjectComboBox* m_locationBox = nullptr;
    ObjectComboBox* m_filterBox = nullptr;
    ObjectComboBox* m_highlightBox = nullptr;
    int m_crosshair = 0;
    // How deep the active handler is in handling an event (a modal dialog
    // opened from it keeps it there); a handler replaced meanwhile is
    // deleted later from the event loop.
    int m_handlerDepth = 0;
};

} // namespace hl::gui
