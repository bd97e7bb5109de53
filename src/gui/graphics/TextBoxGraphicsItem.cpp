/*
 * Paints a rich-text box with leaders to its anchors, and turns mouse input on it into link
 * opening, in-place editing or moves. The centre is kept in scene units but width and height in
 * pixels, so the geometry methods convert through the view transform and the scene rectangle
 * changes with the zoom. Moves change the item alone until CommitMove writes them to the text box
 * object; edits reach it through CommitEdit when the editor loses focus. Both commit a
 * transaction, after which the item must not be used. The parsed document may come from the view's
 * recycler and goes back there only if unchanged.
 */
#include "gui/graphics/TextBoxGraphicsItem.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/framework/Placeholders.h"
#include "gui/framework/TextDocumentRecycler.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/LocationShape.h"
#include "gui/graphics/SceneWidget.h"

#include "domain/Location.h"
#include "presentation/TextBox.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextEdit>
#include <QTextOption>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace hl::gui {

namespace {

// Stands for a box without text; it must match the literal the insert handler gives new boxes, or
// their editor would open with this text in it.
const QString EmptyText = QStringLiteral("<empty>");
// In pixels, measured from the corner or from the point nearest the anchor, so a leader in the
// middle of an edge has a base of twice this.
constexpr double LeaderBase = 5.0;

TextBoxGraphicsItem::LinkOpener& GetLinkOpener()
{
    // One opener serves every box. Being local, it is constructed at the first call, whatever the
    // order in which other statics are set up.
    static TextBoxGraphicsItem::LinkOpener opener;
    return opener;
}

// Setting a width lays the whole text out again, even an unchanged one.
void SetTextWidth(QTextDocument& document, double width)
{
    if (document.textWidth() != width) {
        document.setTextWidth(width);
    }
}

// Without this a text layout drops its shaped glyphs after each use and
// shapes the text again at every paint.
void KeepShapedGlyphs(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextLayout* layout = block.layout()) {
            layout->setCacheEnabled(true);
        }
    }
}

// WordWrap breaks between words only, so a word wider than the box sticks out and is cut by the
// clip in paint. Recycled documents skip this set-up and rely on having been through it once.
std::unique_ptr<QTextDocument> MakeDocument(const QString& html)
{
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(html);
    QTextOption option = document->defaultTextOption();
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    document->setDefaultTextOption(option);
    return document;
}

} // namespace

// Picks the base by where the anchor lies among the nine fields around the box. Beyond a corner
// the base cuts that corner: for a box from (0, 0) to (100, 20) and the anchor (-30, -30) it runs
// from (0, 5) to (5, 0). Beside an edge it is centred on the nearest point of that edge. An anchor
// exactly on an edge counts as inside. The triangles all wind the same way round.
QPolygonF MakeLeader(const QPointF& anchor, const QRectF& box)
{
    const double l = box.left();
    const double t = box.top();
    const double r = box.right();
    const double b = box.bottom();
    const double x = anchor.x();
    const double y = anchor.y();
    // paint passes the box shrunk by a pixel on each side, so a box one pixel wide arrives with r
    // less than l. std::clamp is undefined for such bounds; the max makes them both l.
    const auto clampX = [l, r](double value) { return std::clamp(value, l, std::max(l, r)); };
    const auto clampY = [t, b](double value) { return std::clamp(value, t, std::max(t, b)); };
    const double cx = clampX(x);
    const double cy = clampY(y);
    const auto triangle = [&anchor](const QPointF& first, const QPointF& second) {
        return QPolygonF({anchor, first, second, anchor});
    };
    const bool left = x < l;
    const bool right = x > r;
    const bool above = y < t;
    const bool below = y > b;
    // The corners come first, since the single-edge cases below test one direction only and would
    // catch these anchors too.
    if (left && above) {
        return triangle({l, t + LeaderBase}, {l + LeaderBase, t});
    }
    if (right && above) {
        return triangle({r - LeaderBase, t}, {r, t + LeaderBase});
    }
    if (right && below) {
        return triangle({r, b - LeaderBase}, {r - LeaderBase, b});
    }
    if (left && below) {
        return triangle({l + LeaderBase, b}, {l, b - LeaderBase});
    }
    if (above) {
        // Clamping keeps the base on the edge and so shortens it near a corner: with l = 0 and cx
        // = 2 it runs from 0 to 7 instead of from -3 to 7.
        return triangle({clampX(cx - LeaderBase), t}, {clampX(cx + LeaderBase), t});
    }
    if (below) {
        return triangle({clampX(cx + LeaderBase), b}, {clampX(cx - LeaderBase), b});
    }
    if (right) {
        return triangle({r, clampY(cy - LeaderBase)}, {r, clampY(cy + LeaderBase)});
    }
    if (left) {
        return triangle({l, clampY(cy + LeaderBase)}, {l, clampY(cy - LeaderBase)});
    }
    return {};
}

TextBoxGraphicsItem::TextBoxGraphicsItem(presentation::TextBox& textBox, GraphicalView& view, QGraphicsItem* parent)
    : GraphicsObjectItem(&textBox, *view.GetSceneWidget(), parent)
    , m_center(textBox.x(), textBox.y())
    , m_width(textBox.width())
    , m_height(textBox.height())
    , m_textBox(&textBox)
{
    if (const std::optional<QPointF> anchor = FindAnchor(textBox, view)) {
        m_anchors = {*anchor};
        Update();
    }
    // Placeholders are filled in before parsing, so this is the key for the recycler: boxes share
    // a parsed document only if their final text is equal.
    m_html = ReplacePlaceholders(QString::fromStdString(textBox.text()), &view, -1, -1, textBox.link());
    m_recycler = &view.GetTextDocumentRecycler();
    m_document = m_recycler->Take(m_html);
    if (!m_document) {
        m_document = MakeDocument(m_html);
    }
    FitToText();
}

TextBoxGraphicsItem::TextBoxGraphicsItem(
    const QString& html, const QPointF& center, int width, int height, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : GraphicsObjectItem(nullptr, sceneWidget, parent)
    , m_center(center)
    , m_width(width)
    , m_height(height)
    , m_document(MakeDocument(html))
{
    SetPixelMargin(5);
    FitToText();
}

TextBoxGraphicsItem::~TextBoxGraphicsItem()
{
    // The editor lives on until the event loop deletes it, so the filter goes first and no late
    // focus change is sent to this item.
    if (m_editor) {
        m_editor->removeEventFilter(this);
        m_editor->deleteLater();
    }
    // The width it was laid out at is all that differs from a document
    // parsed anew, and each use sets the width first.
    if (m_recycler && m_documentAsParsed) {
        m_recycler->Offer(m_html, std::move(m_document));
    }
}

QTextDocument& TextBoxGraphicsItem::GetDocument() const
{
    // Never set back to true, as the caller may keep the reference and edit later. It also keeps a
    // document with the connection below out of the recycler.
    m_documentAsParsed = false;
    // Connected only once the document is handed out: a connection for each
    // of thousands of boxes made rebuilding a view slower.
    if (!m_documentWatched) {
        m_documentWatched = true;
        auto* self = const_cast<TextBoxGraphicsItem*>(this);
        // Painted again, not only made again at the next paint: the view
        // may keep its picture until an item asks for a repaint.
        QObject::connect(m_document.get(), &QTextDocument::contentsChanged, self, [self] {
            self->InvalidatePaint();
            self->update();
        });
    }
    return *m_document;
}

// A size of -1 asks for a fit to the text. One such value is enough to replace both: 200 by -1
// loses the 200 as well.
void TextBoxGraphicsItem::FitToText()
{
    if (m_width != -1 && m_height != -1) {
        return;
    }
    m_document->setTextWidth(-1.0);
    m_document->adjustSize();
    const QSizeF size = m_document->size();
    // Rounded up, because a width even a fraction too small could wrap the last word: 80.2 becomes
    // 81.
    m_width = utils::CeilToInt(size.width());
    m_height = utils::CeilToInt(size.height());
}

// Looks at the object's raw text, not at the one with placeholders replaced. For a location the
// first "@" number that parses wins, so "see @12.5" points at station 12.5; without one the leader
// goes to the centre of the item, as for other objects. No link, or no item for it in this view,
// gives no anchor.
std::optional<QPointF> TextBoxGraphicsItem::FindAnchor(const presentation::TextBox& textBox, const GraphicalView& view)
{
    const domain::Object* link = textBox.link();
    if (!link) {
        return std::nullopt;
    }
    const QGraphicsItem* item = view.FindItem(link);
    if (!item) {
        return std::nullopt;
    }
    if (const auto* locationItem = dynamic_cast<const LocationShape*>(item)) {
        // "@station" in the text points the leader at that station.
        static const QRegularExpression stationExpression(QStringLiteral("@([+-]?(?:[0-9]*[.,])?[0-9]+)"));
        const QString text = QString::fromStdString(textBox.text());
        QRegularExpressionMatchIterator matches = stationExpression.globalMatch(text);
        while (matches.hasNext()) {
            bool ok = false;
            const double station = ToDouble(matches.next().captured(1), QLocale(), &ok);
            if (ok) {
                const geometry::Point point = locationItem->GetLocation().GetCoordinateAtStation(station);
                return QPointF(point.x, point.y);
            }
        }
    }
    if (const auto* graphicsItem = dynamic_cast<const GraphicsItem*>(item)) {
        return graphicsItem->mapToScene(graphicsItem->GetCenter());
    }
    return item->mapToScene(item->boundingRect().center());
}

TextBoxGraphicsItem::LinkOpener TextBoxGraphicsItem::SetLinkOpener(LinkOpener opener)
{
    // The move leaves the stored function in an unspecified state, so it has to be assigned before
    // anyone calls it.
    LinkOpener previous = std::move(GetLinkOpener());
    GetLinkOpener() = std::move(opener);
    return previous;
}

bool TextBoxGraphicsItem::IsOpenableLink(const QUrl& url)
{
    // A relative link such as "page.html" has an empty scheme and is refused, as are local files.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto"));
}

QRectF TextBoxGraphicsItem::GetPixelRect() const
{
    // With the centre mapped to (100, 50), a box of 30 by 20 covers 85 to 115 across and 40 to 60
    // down.
    const QPointF p = GetViewTransform().map(m_center);
    return {p.x() - m_width / 2.0, p.y() - m_height / 2.0, static_cast<double>(m_width), static_cast<double>(m_height)};
}

QRectF TextBoxGraphicsItem::GetTextRect() const
{
    return GetViewTransform().inverted().mapRect(GetPixelRect());
}

QRectF TextBoxGraphicsItem::GetRect() const
{
    QRectF rect = GraphicsObjectItem::GetRect().united(GetTextRect());
    // Stretched by hand because QRectF::united ignores a rectangle without width and height, which
    // is what a single point would be.
    for (const QPointF& anchor : m_anchors) {
        rect.setLeft(std::min(rect.left(), anchor.x()));
        rect.setRight(std::max(rect.right(), anchor.x()));
        rect.setTop(std::min(rect.top(), anchor.y()));
        rect.setBottom(std::max(rect.bottom(), anchor.y()));
    }
    return rect;
}

QPointF TextBoxGraphicsItem::GetPoint(int index) const
{
    // Corners are numbered clockwise on the screen from the top left; MovePoint relies on the same
    // numbers.
    const QRectF box = GetPixelRect();
    QPointF corner;
    switch (index) {
    case 0:
        corner = box.topLeft();
        break;
    case 1:
        corner = box.topRight();
        break;
    case 2:
        corner = box.bottomRight();
        break;
    case 3:
        corner = box.bottomLeft();
        break;
    default:
        HL_ASSERT(false);
    }
    return GetViewTransform().inverted().map(corner);
}

// Moves the two edges that meet at the corner and leaves the opposite corner in place. Dragging
// corner 1 by (10, -4) makes the box 10 wider and 4 higher and shifts its centre by (5, -2)
// pixels. It starts from the present box, so the offsets of successive calls add up.
void TextBoxGraphicsItem::MovePoint(int index, const QPointF& /*sceneOffset*/, const QPoint& pixelOffset)
{
    HL_ASSERT(index >= 0 && index <= 3);
    QRectF box = GetPixelRect();
    const bool left = index == 0 || index == 3;
    const bool top = index == 0 || index == 1;
    if (left) {
        box.setLeft(box.left() + pixelOffset.x());
    } else {
        box.setRight(box.right() + pixelOffset.x());
    }
    if (top) {
        box.setTop(box.top() + pixelOffset.y());
    } else {
        box.setBottom(box.bottom() + pixelOffset.y());
    }
    // A corner dragged past the opposite one gives a negative size; this swaps the edges so that
    // width and height stay non-negative.
    box = box.normalized();
    m_center = GetViewTransform().inverted().map(box.center());
    m_width = static_cast<int>(std::lround(box.width()));
    m_height = static_cast<int>(std::lround(box.height()));
    Update();
}

void TextBoxGraphicsItem::MoveAllPoints(const QPointF& sceneOffset, const QPoint& /*pixelOffset*/)
{
    // The size is in pixels and does not depend on the place, so shifting the centre moves all
    // four corners.
    m_center += sceneOffset;
}

void TextBoxGraphicsItem::CommitMove()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // Boxes made from plain HTML have no object to write to and must not get here.
    HL_ASSERT(m_textBox);
    m_textBox->SetProperty("x", m_center.x());
    m_textBox->SetProperty("y", m_center.y());
    m_textBox->SetProperty("width", static_cast<std::int32_t>(m_width));
    m_textBox->SetProperty("height", static_cast<std::int32_t>(m_height));
    transaction->Commit(QCoreApplication::translate("hl::gui::TextBoxGraphicsItem", "Move text box"));
}

void TextBoxGraphicsItem::SetPosition(const QPointF& center)
{
    m_center = center;
    Update();
}

void TextBoxGraphicsItem::SetRect(const QRectF& sceneRect)
{
    // The corners may come in any order, as from a rubber band pulled up or to the left.
    const QRectF normalized = sceneRect.normalized();
    m_center = normalized.center();
    const QRectF pixels = GetViewTransform().mapRect(normalized);
    m_width = static_cast<int>(std::lround(pixels.width()));
    m_height = static_cast<int>(std::lround(pixels.height()));
    Update();
}

void TextBoxGraphicsItem::SetAnchors(const std::vector<QPointF>& anchors)
{
    m_anchors = anchors;
    Update();
}

void TextBoxGraphicsItem::SetFont(const QFont& font)
{
    m_font = font;
    // A recycled document is looked up by its text alone, so one with another font or colour would
    // show up wrongly in the next box.
    m_documentAsParsed = false;
    m_document->setDefaultFont(font);
    Update();
}

void TextBoxGraphicsItem::SetTextColor(const QColor& color)
{
    m_textColor = color;
    m_documentAsParsed = false;
    QTextCursor cursor(m_document.get());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(color);
    // Merging replaces only the foreground, also where the HTML sets its own colours; bold, links
    // and sizes stay. Plain-text mode uses m_textColor instead.
    cursor.mergeCharFormat(format);
    InvalidatePaint();
}

// Fits the box to the text whatever its present size, where FitToText keeps a size that was given.
void TextBoxGraphicsItem::AdjustSize()
{
    m_document->setTextWidth(-1.0);
    m_document->adjustSize();
    m_width = utils::CeilToInt(m_document->size().width());
    m_height = utils::CeilToInt(m_document->size().height());
}

QPainterPath TextBoxGraphicsItem::shape() const
{
    QPainterPath path;
    // The leaders are left out, so hits on them do not count as hits on the box.
    path.addRect(GetTextRect());
    return path;
}

void TextBoxGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const QTransform transform = GetViewTransform();
    const QRectF box = GetPixelRect();
    // The leader's base lies a pixel inside the box, so the two shapes overlap and unite into one
    // outline without a line between them.
    const QRectF inner = box.adjusted(1.0, 1.0, -1.0, -1.0);
    QRectF outlineBounds = box;
    for (const QPointF& anchor : m_anchors) {
        // An anchor inside the box gives an empty leader, whose null bounds leave the union as it
        // was.
        outlineBounds = outlineBounds.united(MakeLeader(transform.map(anchor), inner).boundingRect());
    }
    const QRectF bounds = ItemPaintCache::PadForPen(outlineBounds, GetPen());
    if (!PaintKept(*painter, bounds)) {
        painter->save();
        PreparePainter(*painter);
        // From here on everything is in widget pixels, as box and inner already are; the save and
        // restore around it give the scene transform back for the base class.
        painter->resetTransform();
        painter->setRenderHint(QPainter::Antialiasing, true);
        PaintCached(*painter, bounds, HasPlainBrushes(),
            [this, &transform, &box, &inner](QPainter& target) {
                QPainterPath outline;
                outline.addRect(box);
                for (const QPointF& anchor : m_anchors) {
                    const QPolygonF leader = MakeLeader(transform.map(anchor), inner);
                    if (!leader.isEmpty()) {
                        QPainterPath triangle;
                        triangle.addPolygon(leader);
                        outline = outline.united(triangle);
                    }
                }
                target.drawPath(outline);
                // Set only after the outline is drawn, since the leaders reach outside the box;
                // the text that follows is cut at its edges.
                target.setClipRect(box, Qt::IntersectClip);
                if (m_plainText) {
                    target.setPen(m_textColor);
                    target.setFont(m_font);
                    DrawFittedText(target, box, m_document->toPlainText(), Qt::transparent, Qt::white);
                } else {
                    target.translate(box.topLeft());
                    // The document may have been laid out at another width, by a fit or by the box
                    // that used it before.
                    SetTextWidth(*m_document, std::ceil(box.width()));
                    KeepShapedGlyphs(*m_document);
                    m_document->drawContents(&target);
                }
            });
        painter->restore();
    }
    if (m_editor) {
        // The box moves on the screen when the view scrolls or zooms, and the open editor follows
        // it at each paint.
        m_editor->setGeometry(box.toRect());
    }
    GraphicsObjectItem::paint(painter, option, widget);
}

void TextBoxGraphicsItem::StartEdit()
{
    if (m_editor || !m_textBox) {
        return;
    }
    auto* editor = new QTextEdit(&GetSceneWidget());
    m_editor = editor;
    const QString text = QString::fromStdString(m_textBox->text());
    // The editor gets the object's own text with its placeholders, not the text shown, or
    // committing would replace them for good by their present values.
    editor->setHtml(text == EmptyText ? QString() : text);
    editor->setGeometry(GetPixelRect().toRect());
    editor->show();
    editor->setFocus();
    editor->selectAll();
    editor->installEventFilter(this);
}

void TextBoxGraphicsItem::CommitEdit()
{
    if (!m_editor) {
        return;
    }
    QTextEdit* editor = m_editor.data();
    // Cleared before anything else, so a focus change on the way finds no editor and cannot commit
    // a second time. The local pointer stays valid, as deleteLater waits for the event loop.
    m_editor.clear();
    editor->removeEventFilter(this);
    editor->deleteLater();
    // toHtml returns a complete HTML document even for an empty editor, so an edited box no longer
    // holds the "<empty>" text.
    const std::string html = editor->toHtml().toStdString();
    presentation::TextBox* textBox = m_textBox;
    HL_ASSERT(textBox);
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    textBox->SetProperty("text", html);
    // The commit rebuilds the views: this item may be gone after it.
    transaction->Commit(QCoreApplication::translate("hl::gui::TextBoxGraphicsItem", "Edit text box"));
}

bool TextBoxGraphicsItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor.data() && event->type() == QEvent::FocusOut) {
        CommitEdit();
        // The commit may have destroyed this item, so no member is touched after it, and the event
        // is not passed on to the editor.
        return true;
    }
    return GraphicsObjectItem::eventFilter(watched, event);
}

QString TextBoxGraphicsItem::AnchorAt(const QPoint& globalPosition) const
{
    const QPointF position = QPointF(GetSceneWidget().mapFromGlobal(globalPosition)) - GetPixelRect().topLeft();
    // Must be the width paint uses, or lines would break elsewhere and links would be found beside
    // where they are drawn.
    SetTextWidth(*m_document, std::ceil(static_cast<double>(m_width)));
    return m_document->documentLayout()->anchorAt(position);
}

void TextBoxGraphicsItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const QString link = AnchorAt(event->screenPos());
    if (link.isEmpty()) {
        QToolTip::hideText();
        GraphicsObjectItem::hoverMoveEvent(event);
        return;
    }
    setCursor(Qt::PointingHandCursor);
    QToolTip::showText(event->screenPos(), link);
    event->accept();
}

void TextBoxGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const QString link = AnchorAt(event->screenPos());
    if (link.isEmpty()) {
        GraphicsObjectItem::mousePressEvent(event);
        return;
    }
    // A press on a link is used up here even if the link may not be opened, so it does not select
    // or drag the box.
    event->accept();
    const QUrl url(link);
    if (!IsOpenableLink(url)) {
        return;
    }
    if (const LinkOpener& opener = GetLinkOpener()) {
        opener(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

void TextBoxGraphicsItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    StartEdit();
}

} // namespace hl::gui
