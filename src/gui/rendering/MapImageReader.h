#pragma once

#include <QByteArray>
#include <QImage>

namespace hl::gui {

// The largest picture a map server's answer is decoded to.
constexpr long long MaxMapImagePixels = 256LL * 1024 * 1024;

// The picture in a server's answer, its format read from the data; null when
// the answer is no picture or would decode above MaxMapImagePixels (logged).
QImage ReadMapImage(const QByteArray& data);

} // namespace hl::gui
