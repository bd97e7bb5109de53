#pragma once

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPen>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace hl::gui {

// The icon of a bitmap of the own icon set: its 16 by 16 and, where the set
// has it, its 32 by 32 picture. A name in neither size gives an icon without
// pixmaps.
QIcon MakeIcon(const QString& fileName);
// The icon's 16 by 16 picture drawn at the opacity on a transparent ground.
QIcon MakeFadedIcon(const QIcon& icon, double opacity);
// The base icon's 16 by 16 picture with the overlay's painted over it at
// the opacity.
QIcon MakeOverlayIcon(const QIcon& base, const QIcon& overlay, double opacity);

// Swatches of colour and brush pickers: a black-framed rectangle on a
// transparent ground; and a horizontal line in the pen across the middle.
QPixmap MakeColorPixmap(const QSize& size, const QColor& color);
QPixmap MakeBrushPixmap(const QSize& size, const QBrush& brush);
QPixmap MakePenPixmap(const QSize& size, const QPen& pen);

// A grey copy keeping alpha: (11 red + 16 green + 5 blue) / 32.
QImage MakeGrayscaleImage(const QImage& image);
// A red image with the text in white, the font shrunk until the text fits
// and wrapped anywhere: the picture of a tile that failed.
QImage MakeTextImage(const QSize& size, const QString& text);
QImage MakeTextImage(int width, int height, const QString& text);

// Data URLs for images in HTML tool tips: the pixmap as PNG, or a file's
// bytes with their MIME type. Empty for a file that cannot be read.
QString MakeImageDataUrl(const QPixmap& pixmap);
QString MakeFileDataUrl(const QString& path);

} // namespace hl::gui
