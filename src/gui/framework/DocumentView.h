#pragma once

#include "gui/framework/View.h"

#include <QDateTime>
#include <QRectF>
#include <QVariant>

#include <optional>

class QPainter;
class QPrinter;

namespace hl::domain {
class Location;
}
namespace hl::presentation {
class Filter;
class PrintSettings;
class ViewSettings;
} // namespace hl::presentation

namespace hl::gui {

class DocumentViewManager;

// The base of every view opened on the document in a dock widget of the main
// window. It is registered with the document view manager for its whole
// life, may have an active location, filter and highlight (shown in its
// title), prints itself page by page with headers and footers, proposes file
// names for exports and closes itself when the object it shows is gone.
// Concrete views call RemoveFromManager first thing in their destructors.
class DocumentView : public View {
    Q_OBJECT

public:
    enum class CoordinateType { NUMBER = 0, DATE = 1 };

    DocumentView(DocumentViewManager& manager, const boost::uuids::uuid& id);
    ~DocumentView() override = 0;

    bool IsClosing() const { return m_closing; }

    const presentation::Filter* GetActiveFilter() const;
    presentation::Filter* GetActiveFilter();
    presentation::Filter* GetActiveHighlight() const;
    domain::Object* GetActiveLocation() const;
    void SetActiveFilter(presentation::Filter* filter);
    void SetActiveHighlight(presentation::Filter* filter);
    void SetActiveLocation(domain::Object* location);
    static presentation::PrintSettings* GetPrintSettings();

    virtual int Print(QPrinter& printer);
    virtual CoordinateType GetAxisCoordinateType(Qt::Orientation orientation) const = 0;
    virtual double ToCoordinate(Qt::Orientation orientation, const QVariant& value) const = 0;
    virtual QVariant FromCoordinate(Qt::Orientation orientation, double coordinate) const = 0;
    virtual bool SupportsActiveLocation() const { return false; }
    virtual bool SupportsActiveFilter() const { return false; }
    virtual void SelectAll() {}
    virtual void Deselect() {}
    virtual void InsertRow() {}
    virtual void DeleteRow() {}
    virtual void InsertColumn() {}
    virtual void DeleteColumn() {}
    virtual void SortAscending() {}
    virtual void SortDescending() {}
    virtual void ClearSort() {}
    virtual void Indent() {}
    virtual void Outdent() {}
    virtual void FindNext(const QString& /*text*/, int /*flags*/) {}
    virtual void FindPrevious(const QString& /*text*/, int /*flags*/) {}
    virtual void Replace(const QString& /*text*/, const QString& /*replacement*/, int /*flags*/) {}
    virtual void ReplaceAll(const QString& /*text*/, const QString& /*replacement*/, int /*flags*/) {}
    virtual QString MakeFileName(const QString& extension) const;
    virtual int GetAdditionalPageCount() const { return 0; }
    virtual bool SupportsHorizontalScaling() const { return false; }
    virtual bool SupportsVerticalScaling() const { return false; }
    virtual void WrapText() {}
    virtual void PrintContents(QPainter& painter, const QRectF& page, int pageNumber) const = 0;
    virtual void PrintAdditionalPage(QPainter& /*painter*/, const QRectF& /*page*/, int /*pageNumber*/) const {}
    virtual int GetPageCount(QPainter& painter, const QRectF& page) const = 0;
    virtual void PrintText(QPainter& painter, const QRectF& rectangle, const QString& text) const;

    // "<file base name> - <title> - <time stamp>.<extension>" with every
    // character a file name cannot hold replaced by '_'.
    static QString MakeFileName(const QString& baseName, const QString& title, const QDateTime& time,
                                const QString& extension);

    bool BeginUpdate() override;
    void Activate() override;
    void Deactivate() override;
    bool IsObjectVisible(const domain::Object& object) const override;
    QString MakeTitle() const override;

protected:
    // While it lives the active filter is the one found when it was made:
    // a rebuild asks for it once for each of thousands of objects, and the
    // settings do not change during it.
    class ActiveFilterPin {
    public:
        explicit ActiveFilterPin(DocumentView& view);
        ~ActiveFilterPin();
        ActiveFilterPin(const ActiveFilterPin&) = delete;
        ActiveFilterPin& operator=(const ActiveFilterPin&) = delete;

    private:
        DocumentView& m_view;
        // False when an outer pin holds the filter already.
        bool m_pinned = false;
    };

    void RemoveFromManager();
    // The persisted object the view shows; when it is gone the view closes.
    void SetBoundObjectId(const boost::uuids::uuid& id) { m_boundObjectId = id; }
    // Whether the object the view shows is gone (the next update closes it).
    bool IsBoundObjectGone() const;
    const presentation::ViewSettings* GetDocumentViewSettings() const;

    void closeEvent(QCloseEvent* event) override;

private:
    presentation::Filter* FindActiveFilter() const;

    DocumentViewManager& m_documentViewManager;
    boost::uuids::uuid m_boundObjectId {};
    bool m_closing = false;
    std::optional<presentation::Filter*> m_pinnedFilter;
};

} // namespace hl::gui
