/*
 * Adapts a QIODevice to the read, write and seek calls of boost.iostreams, turning Qt's results
 * into -1 for the end and exceptions for failures. Position and data stay in the QIODevice, so
 * copies of a Device share them.
 */
#include "gui/framework/Device.h"

#include <QIODevice>

#include <stdexcept>

namespace hl::gui {

Device::Device(QIODevice* device)
    : m_device(device)
{
}

// The flag is only pointed to, so it must outlive the device and its copies; null means no
// cancelling.
Device::Device(QIODevice* device, const std::atomic<bool>* cancelled)
    : m_device(device)
    , m_cancelled(cancelled)
{
}

std::streamsize Device::read(char* buffer, std::streamsize count)
{
    if (m_cancelled != nullptr && m_cancelled->load()) {
        return -1;
    }
    const qint64 done = m_device->read(buffer, count);
    if (done < 0) {
        throw std::ios_base::failure("read error: " + m_device->errorString().toStdString());
    }
    // Qt's 0 bytes become -1, the end of data for boost.iostreams, but a request for 0 bytes
    // returns 0.
    return done == 0 && count > 0 ? -1 : static_cast<std::streamsize>(done);
}

std::streamsize Device::write(const char* buffer, std::streamsize count)
{
    std::streamsize written = 0;
    while (written < count) {
        const qint64 done = m_device->write(buffer + written, count - written);
        // A partial write goes on with the rest, 60 of 100 bytes being followed by 40; 0 counts as
        // a failure, since the loop might otherwise never end.
        if (done <= 0) {
            throw std::ios_base::failure("write error: " + m_device->errorString().toStdString());
        }
        written += done;
    }
    return written;
}

std::streampos Device::seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir direction)
{
    qint64 position = 0;
    if (direction == std::ios_base::beg) {
        position = offset;
    } else if (direction == std::ios_base::cur) {
        position = m_device->pos() + offset;
    } else if (direction == std::ios_base::end) {
        position = m_device->size() + offset;
    } else {
        throw std::runtime_error("unknown seekdir");
    }
    if (!m_device->seek(position)) {
        throw std::runtime_error("unable to seek");
    }
    return m_device->pos();
}

} // namespace hl::gui
