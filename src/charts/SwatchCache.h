#pragma once

// The small colour samples of the chart's tool tip, written once per look.

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QString>

#include <vector>

namespace hl::charts {

class SwatchCache {
public:
    static constexpr int swatchSize = 16;

    // A 16 x 16 sample: a line across the middle row with the pen when it
    // draws, else a square of the brush when it fills, else a null image.
    static QImage MakeSwatch(const QPen& pen, const QBrush& brush);

    // The Base64 text of the swatch as PNG; empty for a null swatch.
    QString GetPngBase64(const QPen& pen, const QBrush& brush);

private:
    struct Entry {
        QPen pen;
        QBrush brush;
        QString png;
    };
    std::vector<Entry> m_entries;
};

} // namespace hl::charts
