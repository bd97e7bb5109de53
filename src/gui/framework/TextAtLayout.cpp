#include "gui/framework/TextAtLayout.h"

#include "gui/framework/PaintHelpers.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTextOption>
#include <QTransform>

namespace hl::gui {

void TextAtLayout::Prepare(QPainter& painter, const QString& text, const QSizeF* box)
{
    const QFont& font = painter.font();
    const QSize dpi = GetLogicalDpi(painter);
    if (m_prepared && m_text == text && m_font == font && m_dpi == dpi) {
        return;
    }
    m_prepared = true;
    m_text = text;
    m_font = font;
    m_dpi = dpi;
    m_box = box ? *box : QSizeF(GetTextBoundingRect(text, font, Qt::AlignCenter).size());
    // The size the painter lays the line out in when it centres it, and the
    // line kept laid out.
    m_textSize = painter.boundingRect(QRectF(0, 0, 32767, 32767), Qt::AlignCenter, text).size();
    m_staticText = QStaticText(text);
    m_staticText.setTextFormat(Qt::PlainText);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    m_staticText.setTextOption(option);
    m_staticText.prepare(QTransform(), font);
}

void TextAtLayout::Draw(
    QPainter& painter, const QPointF& point, const QString& text, const QColor& frame, const QColor& fill,
    const QSizeF* box)
{
    // DrawTextAt keeps a text upright, unscaled and unwrapped in an area far
    // larger than any text. Lines of a text of several it centres each with
    // a rounding of its own, so only single lines are kept laid out.
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || painter.font().pointSizeF() < 1.0
        || painter.deviceTransform().type() > QTransform::TxTranslate) {
        DrawTextAt(painter, point, text, frame, fill);
        return;
    }
    Prepare(painter, text, box);
    painter.save();
    const QRectF area = MakeTextAtArea(point).adjusted(2, 2, -2, -2);
    if (DrawTextBox(painter, area, m_box, frame, fill)) {
        const QPointF topLeft(area.x() + (area.width() - m_textSize.width()) / 2,
            area.y() + (area.height() - m_textSize.height()) / 2);
        painter.drawStaticText(topLeft, m_staticText);
    }
    painter.restore();
}

} // namespace hl::gui
