#pragma once

#include <QFont>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QStaticText>
#include <QString>

#include <memory>

class QColor;
class QPainter;

namespace hl::gui {

struct FittedText;

// A text as DrawTextAt paints it. A single line is measured and laid out
// once for the painter's font and resolution instead of on every frame, and
// made again when the text, the font or the resolution change; layouts of
// the same text in the same font and resolution share what they laid out.
class TextAtLayout {
public:
    TextAtLayout();
    ~TextAtLayout();
    TextAtLayout(TextAtLayout&& other) noexcept;
    TextAtLayout& operator=(TextAtLayout&& other) noexcept;

    // box, where the caller measured it already, is GetTextBoundingRect of
    // the text in the painter's font and resolution with Qt::AlignCenter:
    // the line is then shaped twice instead of three times.
    void Draw(QPainter& painter, const QPointF& point, const QString& text, const QColor& frame, const QColor& fill,
        const QSizeF* box = nullptr);
    // Lays a single line out for the painter's font and resolution as Draw
    // does; what it made is read below, until the next call.
    void Prepare(QPainter& painter, const QString& text, const QSizeF* box = nullptr);
    const QSizeF& GetBoxSize() const { return m_box; }
    const QSizeF& GetTextSize() const { return m_textSize; }
    const QStaticText& GetStaticText() const { return m_staticText; }

    // On the gui thread, before Draw's paint runs on other threads: decides
    // and measures all that Draw would for the text at the point with the
    // painter as it is, so that DrawPrepared only reads.
    void PrepareDraw(QPainter& painter, const QPointF& point, const QString& text, const QSizeF* box = nullptr);
    // As Draw paints, on any thread at once with others, with a painter as
    // it was prepared for but for its clip; false, painting nothing, where
    // PrepareDraw did not prepare that text, font, resolution and point.
    // A single line is drawn from a layout of the painting thread's own.
    bool DrawPrepared(
        QPainter& painter, const QPointF& point, const QString& text, const QColor& frame, const QColor& fill) const;

private:
    // The framed box and the line laid out in it, centred at the point.
    void DrawLine(
        QPainter& painter, const QPointF& point, const QColor& frame, const QColor& fill, const QStaticText& line) const;

    // What PrepareDraw found that Draw paints.
    enum class DrawnAs : unsigned char { Unprepared, Line, Fitted, Nothing };

    bool m_prepared = false;
    DrawnAs m_drawnAs = DrawnAs::Unprepared;
    QString m_text;
    QFont m_font;
    QSize m_dpi;
    // Of the framed box and of the line laid out in it.
    QSizeF m_box;
    QSizeF m_textSize;
    QStaticText m_staticText;
    // What PrepareDraw prepared for beyond the text, font and resolution
    // above: the point and, for a text Draw fits, the fit.
    QPointF m_drawPoint;
    std::unique_ptr<FittedText> m_fitted;
};

} // namespace hl::gui
