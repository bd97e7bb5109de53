#pragma once

#include <mutex>

namespace hl::gui {

// Guards the caches of the background renderers.
std::mutex& GetRenderCacheMutex();
// Serialises every call into the PDF library.
std::mutex& GetPdfMutex();

} // namespace hl::gui
