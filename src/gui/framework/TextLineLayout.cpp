#include "gui/framework/TextLineLayout.h"

#include "gui/framework/PaintHelpers.h"

#include <QFont>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>
#include <QVector>

#include <optional>
#include <utility>
#include <vector>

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

bool IsDecorated(const QFont& font)
{
    return font.underline() || font.overline() || font.strikeOut();
}

// The value in whole 64ths towards zero, as the painter places text.
double SixtyFourths(double value)
{
    return static_cast<double>(static_cast<int>(value * 64.0)) / 64.0;
}

// Antialiasing and the rounding of glyph places to pixels reach this far
// past a glyph's outline, in device pixels.
constexpr double InkMargin = 2.0;

// Where the painter may paint, in device pixels; none when it paints
// everywhere.
std::optional<QRectF> FindDeviceClip(QPainter& painter)
{
    if (!painter.hasClipping()) {
        return std::nullopt;
    }
    // The painter gives its clip's bounds in its current units: a turned
    // text's would be the bounds of the bounds.
    const QTransform placement = painter.worldTransform();
    painter.setWorldTransform(QTransform());
    const QRectF clip = painter.combinedTransform().mapRect(painter.clipBoundingRect());
    painter.setWorldTransform(placement);
    return clip;
}

} // namespace

struct TextLineLayout::Run {
    QGlyphRun glyphs;
    // Across the line, from its origin, where each glyph's ink lies.
    std::vector<std::pair<float, float>> inkSpans;
    // Where the ink of all the glyphs lies.
    QRectF ink;
};

struct TextLineLayout::Prepared {
    bool kept = false;
    QString text;
    QFont font;
    QSize dpi;
    double width = 0.0;
    double height = 0.0;
    std::unique_ptr<QTextLayout> layout;
    std::vector<Run> runs;
};

TextLineLayout::TextLineLayout() = default;

TextLineLayout::~TextLineLayout() = default;

bool TextLineLayout::Prepare(QPainter& painter, const QString& text)
{
    const QFont& font = painter.font();
    const QSize dpi = GetLogicalDpi(painter);
    if (m_prepared && m_prepared->text == text && m_prepared->font == font && m_prepared->dpi == dpi) {
        return m_prepared->kept;
    }
    if (!m_prepared) {
        m_prepared = std::make_unique<Prepared>();
    }
    Prepared& prepared = *m_prepared;
    prepared.text = text;
    prepared.font = font;
    prepared.dpi = dpi;
    prepared.layout.reset();
    prepared.runs.clear();
    // A right-to-left painter aligns the line to the other side.
    prepared.kept = IsPlainLine(text) && painter.layoutDirection() != Qt::RightToLeft;
    if (!prepared.kept) {
        return false;
    }
    auto layout = std::make_unique<QTextLayout>(text, font, painter.device());
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    // As wide as the painter allows an unwrapped line.
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0.0, 0.0));
    prepared.width = line.naturalTextWidth();
    // Unrounded, as the painter measures the line it may clip.
    prepared.height = line.ascent() + line.descent();
    layout->endLayout();
    if (IsDecorated(font)) {
        prepared.layout = std::move(layout);
    } else {
        KeepGlyphs(*layout);
    }
    return true;
}

void TextLineLayout::KeepGlyphs(QTextLayout& layout)
{
    const QList<QGlyphRun> glyphRuns = layout.glyphRuns();
    std::vector<Run>& runs = m_prepared->runs;
    runs.reserve(static_cast<std::size_t>(glyphRuns.size()));
    for (const QGlyphRun& glyphs : glyphRuns) {
        Run& run = runs.emplace_back();
        run.glyphs = glyphs;
        const QRawFont font = glyphs.rawFont();
        const QVector<quint32> indexes = glyphs.glyphIndexes();
        const QVector<QPointF> positions = glyphs.positions();
        run.inkSpans.reserve(static_cast<std::size_t>(indexes.size()));
        for (int i = 0; i < indexes.size(); ++i) {
            const QRectF ink = font.boundingRect(indexes[i]).translated(positions[i]);
            run.inkSpans.emplace_back(static_cast<float>(ink.left()), static_cast<float>(ink.right()));
            run.ink |= ink;
        }
    }
}

void TextLineLayout::DrawGlyphs(QPainter& painter, const QPointF& origin) const
{
    const std::optional<QRectF> clip = FindDeviceClip(painter);
    const QTransform toDevice = painter.combinedTransform();
    // Moved only, the painter places a font's glyphs from where the first
    // one falls in whole 64ths of a device pixel; given glyphs it places
    // each one so, which differs where the line crosses the device's edge.
    // They are given in device pixels, from that place.
    const bool moved = toDevice.type() <= QTransform::TxTranslate;
    std::optional<QTransform> placement;
    if (moved) {
        placement = painter.worldTransform();
        painter.setWorldTransform(QTransform());
        if (!painter.combinedTransform().isIdentity()) {
            painter.setWorldTransform(*placement);
            placement.reset();
        }
    }
    const auto reaches = [&](const QRectF& ink) {
        return toDevice.mapRect(ink.translated(origin)).adjusted(-InkMargin, -InkMargin, InkMargin, InkMargin);
    };
    for (const Run& run : m_prepared->runs) {
        const QRectF all = reaches(run.ink);
        if (clip && !clip->intersects(all)) {
            continue;
        }
        QPointF at = origin;
        if (placement) {
            const QPointF first = run.glyphs.positions().constFirst();
            const QPointF line = origin + first;
            at = QPointF(SixtyFourths(toDevice.dx() + line.x()), SixtyFourths(toDevice.dy() + line.y())) - first;
        }
        if (!clip || clip->contains(all)) {
            painter.drawGlyphRun(at, run.glyphs);
            continue;
        }
        const QVector<quint32> indexes = run.glyphs.glyphIndexes();
        const QVector<QPointF> positions = run.glyphs.positions();
        QVector<quint32> shownIndexes;
        QVector<QPointF> shownPositions;
        for (int i = 0; i < indexes.size(); ++i) {
            const auto [left, right] = run.inkSpans[static_cast<std::size_t>(i)];
            const QRectF ink(QPointF(left, run.ink.top()), QPointF(right, run.ink.bottom()));
            if (clip->intersects(reaches(ink))) {
                shownIndexes.push_back(indexes[i]);
                shownPositions.push_back(positions[i]);
            }
        }
        if (shownIndexes.isEmpty()) {
            continue;
        }
        QGlyphRun shown = run.glyphs;
        shown.setGlyphIndexes(shownIndexes);
        shown.setPositions(shownPositions);
        painter.drawGlyphRun(at, shown);
    }
    if (placement) {
        painter.setWorldTransform(*placement);
    }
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
    const Prepared& prepared = *m_prepared;
    const bool clip = !rectangle.contains(QRectF(rectangle.topLeft(), QSizeF(prepared.width, prepared.height)));
    if (clip) {
        painter.save();
        painter.setClipRect(rectangle, Qt::IntersectClip);
    }
    if (prepared.layout) {
        prepared.layout->draw(&painter, rectangle.topLeft());
    } else {
        // The layout places its line from the origin in whole 64ths of a
        // pixel.
        DrawGlyphs(painter, QPointF(SixtyFourths(rectangle.left()), SixtyFourths(rectangle.top())));
    }
    if (clip) {
        painter.restore();
    }
}

} // namespace hl::gui
