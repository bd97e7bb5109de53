#pragma once

#include "gui/graphics/GraphicsObjectItem.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QUrl;

namespace hl::presentation {
class TextBox;
}

namespace hl::gui {

class GraphicalView;
class TextDocumentRecycler;

// A box of rich text centred on a scene point and sized in pixels, so it
// keeps its size on the screen at every zoom; linked to an object of the
// view it points a leader at that object's item. A double click edits the
// text in place. Without an object it serves as a rubber band and as the
// base of labels in plain-text mode.
class TextBoxGraphicsItem : public GraphicsObjectItem {
public:
    // Opens a link target; returns whether it could.
    using LinkOpener = std::function<bool(const QUrl&)>;

    TextBoxGraphicsItem(presentation::TextBox& textBox, GraphicalView& view, QGraphicsItem* parent = nullptr);
    TextBoxGraphicsItem(const QString& html, const QPointF& center, int width, int height, SceneWidget& sceneWidget,
        QGraphicsItem* parent = nullptr);
    ~TextBoxGraphicsItem() override;

    // Where the leader of the box points: the item of its linked object.
    static std::optional<QPointF> FindAnchor(const presentation::TextBox& textBox, const GraphicalView& view);
    // Installs the opener of clicked links (empty: the desktop's) and
    // returns the one it replaces.
    static LinkOpener SetLinkOpener(LinkOpener opener);
    // Only web and mail addresses open; the texts come from project files.
    static bool IsOpenableLink(const QUrl& url);

    // Opens the in-place editor; nothing when one is open or without an object.
    void StartEdit();
    bool IsEditing() const { return !m_editor.isNull(); }
    QTextEdit* GetEditor() const { return m_editor.data(); }
    // Writes the editor's text as one step and closes the editor; the
    // commit rebuilds the views, this item with them.
    void CommitEdit();
    // The link target at the global screen position, or empty.
    QString AnchorAt(const QPoint& globalPosition) const;

    void SetPosition(const QPointF& center);
    void SetRect(const QRectF& sceneRect);
    void SetAnchors(const std::vector<QPointF>& anchors);
    void SetFont(const QFont& font);
    void SetTextColor(const QColor& color);
    void AdjustSize();
    void SetPlainText(bool plainText)
    {
        m_plainText = plainText;
        InvalidatePaint();
    }

    QPointF GetCenterPoint() const { return m_center; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::vector<QPointF>& GetAnchors() const { return m_anchors; }
    // In scene units.
    QRectF GetTextRect() const;
    // Edits of the document through this show at the next paint.
    QTextDocument& GetDocument() const;

    QRectF GetSceneRect() const override { return {}; }
    QRectF GetRect() const override;
    int GetPointCount() const override { return 4; }
    QPointF GetPoint(int index) const override;
    void MovePoint(int index, const QPointF& sceneOffset, const QPoint& pixelOffset) override;
    void MoveAllPoints(const QPointF& sceneOffset, const QPoint& pixelOffset) override;
    void CommitMove() override;

    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void FitToText();
    // The box in widget pixels.
    QRectF GetPixelRect() const;

    QPointF m_center;
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<QTextDocument> m_document;
    // GetDocument handed the document out: its edits make the painting again.
    mutable bool m_documentWatched = false;
    // Where the document goes when the box does; null for boxes of no view.
    TextDocumentRecycler* m_recycler = nullptr;
    // The text the document was parsed from.
    QString m_html;
    // Nothing changed the document since: neither a font, a colour nor
    // anyone GetDocument handed it to.
    mutable bool m_documentAsParsed = true;
    presentation::TextBox* m_textBox = nullptr;
    std::vector<QPointF> m_anchors;
    QPointer<QTextEdit> m_editor;
    bool m_plainText = false;
    QColor m_textColor;
    QFont m_font;
};

// The leader from the anchor to the box (pixels): a triangle whose base
// lies on the box's nearest edges, empty when the anchor is in the box.
QPolygonF MakeLeader(const QPointF& anchor, const QRectF& box);

} // namespace hl::gui
