#include "gui/framework/TextAtLayout.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/framework/ThreadStaticTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

namespace hl::gui {

namespace {

// Lines laid out for one font and resolution, for all the layouts of the
// same text: the labels of a diagram read alike by the hundred, and laying
// a line out is most of what a first paint of one costs.
struct SharedLine {
    QFont font;
    QSize dpi;
    QSizeF textSize;
    QStaticText staticText;
    // GetTextBoundingRect of the text in the font, once asked.
    std::optional<QSizeF> box;
};

// Beyond this many lines the texts seldom repeat: all are let go and the
// lines laid out again as asked.
constexpr int SHARED_LINE_LIMIT = 2048;

struct SharedLines {
    QHash<QString, std::vector<SharedLine>> lines;
    int count = 0;
};

std::unique_ptr<SharedLines>& SharedLinesHolder()
{
    static std::unique_ptr<SharedLines> holder;
    return holder;
}

void DropSharedLines()
{
    SharedLinesHolder().reset();
}

SharedLines& GetSharedLines()
{
    std::unique_ptr<SharedLines>& holder = SharedLinesHolder();
    if (!holder) {
        holder = std::make_unique<SharedLines>();
        // Freed with the application, before the font engines the lines use.
        qAddPostRoutine(&DropSharedLines);
    }
    return *holder;
}

SharedLine& GetSharedLine(QPainter& painter, const QString& text, const QFont& font, const QSize& dpi)
{
    SharedLines& shared = GetSharedLines();
    std::vector<SharedLine>& lines = shared.lines[text];
    for (SharedLine& line : lines) {
        if (line.font == font && line.dpi == dpi) {
            return line;
        }
    }
    if (shared.count >= SHARED_LINE_LIMIT) {
        shared.lines.clear();
        shared.count = 0;
        return GetSharedLine(painter, text, font, dpi);
    }
    SharedLine line;
    line.font = font;
    line.dpi = dpi;
    // The size the painter lays the line out in when it centres it, and the
    // line kept laid out.
    line.textSize = painter.boundingRect(QRectF(0, 0, 32767, 32767), Qt::AlignCenter, text).size();
    line.staticText = ThreadStaticTexts::MakeLine(text, font);
    lines.push_back(std::move(line));
    ++shared.count;
    return lines.back();
}

} // namespace

TextAtLayout::TextAtLayout() = default;
TextAtLayout::~TextAtLayout() = default;
TextAtLayout::TextAtLayout(TextAtLayout&& other) noexcept = default;
TextAtLayout& TextAtLayout::operator=(TextAtLayout&& other) noexcept = default;

void TextAtLayout::Prepare(QPainter& painter, const QString& text, const QSizeF* box)
{
    const QFont& font = painter.font();
    const QSize dpi = GetLogicalDpi(painter);
    if (m_prepared && m_text == text && m_font == font && m_dpi == dpi) {
        return;
    }
    SharedLine& line = GetSharedLine(painter, text, font, dpi);
    m_prepared = true;
    m_text = text;
    m_font = font;
    m_dpi = dpi;
    if (box) {
        m_box = *box;
    } else {
        if (!line.box) {
            line.box = QSizeF(GetTextBoundingRect(text, font, Qt::AlignCenter).size());
        }
        m_box = *line.box;
    }
    m_textSize = line.textSize;
    m_staticText = line.staticText;
}

namespace {

// DrawTextAt keeps a text upright, unscaled and unwrapped in an area far
// larger than any text. Lines of a text of several it centres each with a
// rounding of its own, so only single lines are kept laid out.
bool IsKeptLine(const QPainter& painter, const QString& text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char('\n')) && painter.font().pointSizeF() >= 1.0
        && painter.deviceTransform().type() <= QTransform::TxTranslate;
}

} // namespace

void TextAtLayout::Draw(
    QPainter& painter, const QPointF& point, const QString& text, const QColor& frame, const QColor& fill,
    const QSizeF* box)
{
    if (!IsKeptLine(painter, text)) {
        DrawTextAt(painter, point, text, frame, fill);
        return;
    }
    Prepare(painter, text, box);
    DrawLine(painter, point, frame, fill, m_staticText);
}

void TextAtLayout::DrawLine(
    QPainter& painter, const QPointF& point, const QColor& frame, const QColor& fill, const QStaticText& line) const
{
    painter.save();
    const QRectF area = MakeTextAtArea(point).adjusted(2, 2, -2, -2);
    if (DrawTextBox(painter, area, m_box, frame, fill)) {
        const QPointF topLeft(area.x() + (area.width() - m_textSize.width()) / 2,
            area.y() + (area.height() - m_textSize.height()) / 2);
        painter.drawStaticText(topLeft, line);
    }
    painter.restore();
}

void TextAtLayout::PrepareDraw(QPainter& painter, const QPointF& point, const QString& text, const QSizeF* box)
{
    m_drawPoint = point;
    if (IsKeptLine(painter, text)) {
        Prepare(painter, text, box);
        m_drawnAs = DrawnAs::Line;
        return;
    }
    // As DrawTextAt fits it, in the font and at the resolution kept for it.
    m_prepared = false;
    m_text = text;
    m_font = painter.font();
    m_dpi = GetLogicalDpi(painter);
    std::optional<FittedText> fitted = FitText(m_font, MakeTextAtArea(point), text);
    if (!fitted) {
        m_drawnAs = DrawnAs::Nothing;
        return;
    }
    m_fitted = std::make_unique<FittedText>(*fitted);
    m_drawnAs = DrawnAs::Fitted;
}

bool TextAtLayout::DrawPrepared(
    QPainter& painter, const QPointF& point, const QString& text, const QColor& frame, const QColor& fill) const
{
    const QSize dpi = GetLogicalDpi(painter);
    if (m_drawnAs == DrawnAs::Unprepared || point != m_drawPoint || m_text != text
        || m_dpi != dpi || m_font != painter.font()) {
        return false;
    }
    switch (m_drawnAs) {
    case DrawnAs::Nothing:
        return true;
    case DrawnAs::Fitted:
        DrawFittedText(painter, *m_fitted, text, frame, fill);
        return true;
    default:
        break;
    }
    if (!IsKeptLine(painter, text)) {
        return false;
    }
    DrawLine(painter, point, frame, fill, ThreadStaticTexts::ForThisThread(m_staticText, text, painter.font(), dpi));
    return true;
}

} // namespace hl::gui
