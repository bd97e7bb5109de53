#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace hl::gui {

// A picture that stands where a map or page could not be drawn: opaque red
// with the message in white, centred and wrapped, its font shrunk to fit the
// width. A null image for an empty size.
QImage MakeErrorImage(int width, int height, const QString& message);
QImage MakeErrorImage(const QSize& size, const QString& message);

} // namespace hl::gui
