/*
 * Draws a framed HTML table beside a scene point, at the same pixel size whatever the view's
 * scale. Show stores the anchor and passes the HTML to SetHtml, which reloads the document only
 * when the text changed and swaps inline PNGs for short names of images kept between calls. paint
 * works in device coordinates and moves the box to the anchor's other side where it would run past
 * the visible area.
 */
#include "charts/ToolTip.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStringView>
#include <QUrl>

namespace hl::charts {

namespace {

// Gap in device pixels between the anchor and the box, on both axes.
constexpr double toolTipOffset = 10.0;

// The images kept at most; past that they are decoded afresh.
constexpr int maxKeptImages = 4096;

// Used both in the HTML and as the resource's URL; the document finds an image only if the two
// agree.
QString MakeImageName(int index)
{
    return QStringLiteral("hl-image:%1").arg(index);
}

} // namespace

ToolTip::ToolTip(QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_borderBrush(QApplication::palette().brush(QPalette::Text))
    , m_backgroundBrush(QApplication::palette().brush(QPalette::Base))
{
    // A default style sheet affects only HTML set after it, so it has to be in place before the
    // first SetHtml.
    m_document.setDefaultStyleSheet(GetStyleSheet());
}

QString ToolTip::GetStyleSheet()
{
    return QStringLiteral("td { padding-left: 4px; padding-right: 4px; }");
}

ToolTip::~ToolTip() = default;

QRectF ToolTip::boundingRect() const
{
    return parentItem() ? parentItem()->boundingRect() : QRectF();
}

void ToolTip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_html.isEmpty()) {
        return;
    }
    const QTransform transform = painter->worldTransform();
    const QPointF anchor = transform.map(mapFromScene(m_anchor));
    const QRectF visible =
        painter->hasClipping() ? transform.mapRect(painter->clipBoundingRect()) : QRectF(painter->viewport());

    const QSizeF size = m_document.size();
    QPointF corner = anchor + QPointF(toolTipOffset, toolTipOffset);
    // Each axis flips by itself: in a 400 x 300 view, a 120 x 50 box for anchor (380, 100) would
    // end at x = 510, so its corner moves from (390, 110) to (250, 110).
    if (corner.x() + size.width() > visible.right()) {
        corner.setX(anchor.x() - toolTipOffset - size.width());
    }
    if (corner.y() + size.height() > visible.bottom()) {
        corner.setY(anchor.y() - toolTipOffset - size.height());
    }
    m_lastBox = QRectF(corner, size);

    painter->save();
    painter->resetTransform();
    painter->translate(corner);
    painter->setPen(QPen(m_borderBrush, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(m_backgroundBrush);
    painter->drawRect(QRectF(QPointF(0.0, 0.0), size));
    // Only the rows that can show are drawn: a tool tip over hundreds of
    // series runs far past the view. The painter keeps its own clip.
    QAbstractTextDocumentLayout::PaintContext context;
    // The clip is in the document's own coordinates, hence the shift by the corner; the extra
    // pixel keeps rows at the edge from being cut.
    context.clip = visible.translated(-corner).adjusted(-1.0, -1.0, 1.0, 1.0);
    m_document.documentLayout()->draw(painter, context);
    painter->restore();
}

void ToolTip::Show(const QPointF& anchor, const QString& html)
{
    if (anchor != m_anchor) {
        m_anchor = anchor;
        update();
    }
    SetHtml(html);
}

void ToolTip::SetHtml(const QString& html)
{
    if (html != m_html) {
        // Keeps the caller's text rather than the renamed one, so that the next comparison and
        // GetHtml see what was passed in.
        m_html = html;
        std::vector<int> used;
        m_document.setHtml(NameImages(html, used));
        // The document loads its images when it lays itself out, after this.
        for (const int index : used) {
            m_document.addResource(QTextDocument::ImageResource, QUrl(MakeImageName(index)),
                m_images[static_cast<std::size_t>(index)]);
        }
        update();
    }
}

QString ToolTip::NameImages(const QString& html, std::vector<int>& used)
{
    static const QString prefix = QStringLiteral("data:image/png;base64,");
    // Checked only on entry, because indices already put in `used` must stay valid until SetHtml
    // reads them; one call may therefore go past the limit. The map holds positions in m_images,
    // so both are emptied together.
    if (m_images.size() > static_cast<std::size_t>(maxKeptImages)) {
        m_imageIndex.clear();
        m_images.clear();
    }
    QString named;
    int from = 0;
    // Turns src='data:image/png;base64, X' into src='hl-image:0' when X is the first image kept. A
    // match at 0 has no quote before it and ends the loop, as does an unquoted URL; the rest is
    // then copied unchanged.
    for (int start = html.indexOf(prefix, from); start > 0; start = html.indexOf(prefix, from)) {
        const QChar quote = html.at(start - 1);
        const int end = quote == QLatin1Char('\'') || quote == QLatin1Char('"') ? html.indexOf(quote, start) : -1;
        if (end < 0) {
            break;
        }
        const QString text = html.mid(start + prefix.size(), end - start - prefix.size()).trimmed();
        auto found = m_imageIndex.constFind(text);
        if (found == m_imageIndex.constEnd()) {
            const QImage image = QImage::fromData(QByteArray::fromBase64(text.toLatin1()), "PNG");
            if (image.isNull()) {
                // Left to the document, which shows what it shows for it.
                named += QStringView(html).mid(from, end - from);
                from = end;
                continue;
            }
            m_images.push_back(image);
            found = m_imageIndex.insert(text, static_cast<int>(m_images.size()) - 1);
        }
        named += QStringView(html).mid(from, start - from);
        named += MakeImageName(*found);
        used.push_back(*found);
        // The closing quote is left for the next piece copied.
        from = end;
    }
    named += QStringView(html).mid(from);
    return named;
}

void ToolTip::Clear()
{
    SetHtml(QString());
}

} // namespace hl::charts
