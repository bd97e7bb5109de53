#pragma once

#include "gui/framework/DocumentView.h"

#include <vector>

class QListWidget;

namespace hl::gui {

// A document view that stands in for a plan, grid or report view that the
// program does not draw yet: it has the view's id, title and icon, lists the
// kinds of objects it can show and takes part in activation, selection,
// commands and printing like any document view.
class PlaceholderDocumentView : public DocumentView {
    Q_OBJECT

public:
    // The id is a view settings class id, an object grid class id or the id
    // of a report of the open project.
    PlaceholderDocumentView(DocumentViewManager& manager, const boost::uuids::uuid& id);
    ~PlaceholderDocumentView() override;

    // The classes of the objects the view can show.
    const std::vector<boost::uuids::uuid>& GetShownClassIds() const { return m_shownClassIds; }
    QListWidget* GetList() const { return m_list; }

    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    ObjectSet GetObjects() const override;
    ObjectSet GetDisplayedObjects() const override;
    bool CanShow(const domain::Object& object) const override;
    void ShowObjects(const ObjectSet& objects) override;
    bool SupportsActiveLocation() const override { return m_planView; }
    bool SupportsActiveFilter() const override { return m_planView; }
    void SelectAll() override;
    void Deselect() override;

    CoordinateType GetAxisCoordinateType(Qt::Orientation orientation) const override;
    double ToCoordinate(Qt::Orientation orientation, const QVariant& value) const override;
    QVariant FromCoordinate(Qt::Orientation orientation, double coordinate) const override;
    void PrintContents(QPainter& painter, const QRectF& page, int pageNumber) const override;
    int GetPageCount(QPainter& painter, const QRectF& page) const override;

    // Whether the id is one a placeholder view can be opened for.
    static bool CanOpen(const boost::uuids::uuid& id);

protected:
    void UpdateContents() override;

private:
    QStringList MakeLines() const;
    int GetLinesPerPage(QPainter& painter, const QRectF& page) const;

    std::vector<boost::uuids::uuid> m_shownClassIds;
    bool m_planView = false;
    QListWidget* m_list = nullptr;
};

} // namespace hl::gui
