#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace hl::gui {

// The icon of a bitmap of the own icon set: its 16 by 16 and, where the set
// has it, its 32 by 32 picture. A name in neither size gives an icon without
// pixmaps.
QIcon MakeIcon(const QString& fileName);
// The icon's 16 by 16 picture drawn at the opacity on a transparent ground.
QIcon MakeFadedIcon(const QIcon& icon, double opacity);
// A grey copy keeping alpha: (11 red + 16 green + 5 blue) / 32.
QImage MakeGrayscaleImage(const QImage& image);

} // namespace hl::gui
