#include "gui/map/LabelTextLayout.h"

#include "gui/framework/PaintHelpers.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace hl::gui {

namespace {

// Whether DrawText lays the text out as one plain line: line breaks, tabs
// and mnemonic marks take steps of their own there.
bool IsPlainLine(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QLatin1Char('&') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

} // namespace

LabelTextLayout::LabelTextLayout(QString text)
    : m_text(std::move(text))
    , m_plain(IsPlainLine(m_text))
{
}

LabelTextLayout::~LabelTextLayout() = default;

void LabelTextLayout::Prepare(const QPainter& painter)
{
    const QPaintDevice& device = *painter.device();
    if (m_layout && m_font == painter.font() && m_dpiX == device.logicalDpiX() && m_dpiY == device.logicalDpiY()
        && m_pixelRatio == device.devicePixelRatioF() && m_direction == painter.layoutDirection()) {
        return;
    }
    m_font = painter.font();
    m_dpiX = device.logicalDpiX();
    m_dpiY = device.logicalDpiY();
    m_pixelRatio = device.devicePixelRatioF();
    m_direction = painter.layoutDirection();
    // Laid out as DrawText lays out one line: aligned left in a line too
    // long to wrap, trailing spaces kept, the line at the top.
    m_layout = std::make_unique<QTextLayout>(m_text, m_font, painter.device());
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(m_direction);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    QTextLine line = m_layout->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0.0, 0.0));
    m_height = line.height();
    m_advance = line.horizontalAdvance();
    m_layout->endLayout();
}

void LabelTextLayout::Draw(QPainter& painter, const QPointF& point, int flags)
{
    const int horizontal = flags & Qt::AlignHorizontal_Mask;
    const bool supported = m_plain && (flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) == 0
        && (flags & Qt::AlignVertical_Mask) == Qt::AlignBottom && (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight)
        && painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    if (!supported) {
        DrawText(painter, point, flags, m_text);
        return;
    }
    if (m_text.isEmpty()) {
        return;
    }
    Prepare(painter);
    // The square DrawText places, and the line in it as placed there.
    const bool right = horizontal == Qt::AlignRight;
    constexpr double size = DrawTextSquareSize;
    const QRectF square(right ? point.x() - size : point.x(), point.y() - size, size, size);
    const double yOffset = square.height() - m_height;
    const double xOffset = right ? square.width() - m_advance : 0.0;
    m_layout->draw(&painter, QPointF(square.x() + xOffset, square.y() + yOffset));
}

} // namespace hl::gui
