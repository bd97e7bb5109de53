#pragma once

class QFont;
class QRect;
class QRectF;
class QString;

namespace hl::gui {
class TextBoundsMemo;
}

namespace hl::gui {

// The widest run of the text between two places its lines may break at,
// without the spaces that end it, less a pixel for rounding, in the
// pixels GetTextBoundingRect measures: however the text wraps, one of its
// lines holds that run. The runs are measured through words, where given.
int MeasureNarrowestWrap(const QString& text, const QFont& font, TextBoundsMemo* words = nullptr);

// Whether DrawFittedText may paint a text of those unwrapped bounds (as
// GetTextBoundingRect gives them) and narrowest wrap in the box, in the
// font: it fits the text, upright or turned, wrapped or not, at no more
// than the scale of a line of the bounds' height and of the narrowest wrap,
// and below a point it paints nothing. Tells without laying the text out.
bool MayDrawFittedText(const QRectF& box, const QRect& bounds, int narrowest, const QFont& font);
// The same asked of the narrowest wrap alone, before the text's bounds are
// measured: where this says no, MayDrawFittedText says no for any bounds.
bool MayFitNarrowestWrap(const QRectF& box, int narrowest, const QFont& font);

} // namespace hl::gui
