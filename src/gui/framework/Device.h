#pragma once

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/positioning.hpp>

#include <atomic>
#include <ios>

class QIODevice;

namespace hl::gui {

// Presents a QIODevice (the file being read, the file being written) to
// boost.iostreams as a seekable device. The QIODevice stays the caller's.
class Device {
public:
    using char_type = char;
    using category = boost::iostreams::seekable_device_tag;

    explicit Device(QIODevice* device);
    // Reading ends early (as at the end of the data) once the flag is set,
    // so that a reader stops soon after a user cancels.
    Device(QIODevice* device, const std::atomic<bool>* cancelled);

    // The bytes read; -1 at the end. A failing device throws.
    std::streamsize read(char* buffer, std::streamsize count);
    // Everything or an exception with the device's error text.
    std::streamsize write(const char* buffer, std::streamsize count);
    // Throws "unknown seekdir" or "unable to seek".
    std::streampos seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir direction);

private:
    QIODevice* m_device;
    const std::atomic<bool>* m_cancelled = nullptr;
};

} // namespace hl::gui
