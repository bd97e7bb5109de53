#include "gui/framework/TextLineLayout.h"

#include "gui/framework/PaintHelpers.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTextLayout>
#include <QTextOption>

namespace hl::gui {

namespace {

// Texts the painter lays out as one plain line from the left: no breaks,
// tabs or length variants it would rewrite, and no trailing spaces, which
// it measures in a way of its own.
bool IsPlainLine(const QString& text)
{
    if (text.isEmpty() || text.back().isSpace()) {
        return false;
    }
    for (const QChar character : text) {
        switch (character.unicode()) {
        case u'\n':
        case u'\r':
        case u'\t':
        case 0x9c:
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace

TextLineLayout::TextLineLayout() = default;

TextLineLayout::~TextLineLayout() = default;

bool TextLineLayout::Prepare(QPainter& painter, const QString& text)
{
    const QFont& font = painter.font();
    const QSize dpi = GetLogicalDpi(painter);
    if (m_prepared && m_text == text && m_font == font && m_dpi == dpi) {
        return m_kept;
    }
    m_prepared = true;
    m_text = text;
    m_font = font;
    m_dpi = dpi;
    m_layout.reset();
    // A right-to-left painter aligns the line to the other side.
    m_kept = IsPlainLine(text) && painter.layoutDirection() != Qt::RightToLeft;
    if (!m_kept) {
        return false;
    }
    m_layout = std::make_unique<QTextLayout>(text, font, painter.device());
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    QTextLine line = m_layout->createLine();
    // As wide as the painter allows an unwrapped line.
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0.0, 0.0));
    m_width = line.naturalTextWidth();
    // Unrounded, as the painter measures the line it may clip.
    m_height = line.ascent() + line.descent();
    m_layout->endLayout();
    return true;
}

void TextLineLayout::Draw(QPainter& painter, const QRectF& rectangle, const QString& text)
{
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen) {
        return;
    }
    if (!Prepare(painter, text)) {
        painter.drawText(rectangle, Qt::AlignLeft, text);
        return;
    }
    // The painter clips a line that outgrows its rectangle.
    const bool clip = !rectangle.contains(QRectF(rectangle.topLeft(), QSizeF(m_width, m_height)));
    if (clip) {
        painter.save();
        painter.setClipRect(rectangle, Qt::IntersectClip);
    }
    m_layout->draw(&painter, rectangle.topLeft());
    if (clip) {
        painter.restore();
    }
}

} // namespace hl::gui
