/*
 * Reads the pieces of a split document on worker threads while a taker consumes their event tapes
 * in order. A worker claims the next piece number, records the events without holding the lock and
 * marks the piece done; Take waits for that mark. The taker must Release a piece after use, since
 * workers claim only a limited number beyond the last released one. One mutex guards the counters
 * and marks, and one condition variable wakes both sides.
 */
#include "jovxml/XmlPieceReader.h"

#include <system_error>

namespace jov::detail {

XmlPieceReader::XmlPieceReader(std::string_view document, const std::vector<XmlSplit>& splits,
                               const char* encoding, unsigned threads)
    : m_document(document), m_splits(splits), m_encoding(encoding), m_pieces(splits.size() + 1),
      m_window(2 * std::size_t(threads) + 1)
{
    try {
        for (unsigned i = 0; i < threads; ++i) {
            m_threads.emplace_back([this] { Run(); });
        }
    } catch (const std::system_error&) {
        // Fewer threads, or none: the pieces left unread are read by the
        // taker the plain way.
    }
    if (m_threads.empty()) {
        // No thread will read the pieces, so they count as done; otherwise Take would wait
        // forever.
        for (Piece& piece : m_pieces) {
            piece.done = true;
        }
    }
}

XmlPieceReader::~XmlPieceReader()
{
    Stop();
}

void XmlPieceReader::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so a worker cannot miss it between testing its wait condition and
        // going to sleep. A worker that is reading finishes its piece first, and join waits for
        // that.
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
    m_threads.clear();
}

void XmlPieceReader::Run()
{
    for (;;) {
        std::size_t piece = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] {
                // With 4 threads the window is 9: pieces 0 to 8 may be claimed at first, piece 9
                // only after piece 0 is released.
                return m_stopping || m_next >= m_pieces.size() || m_next < m_released + m_window;
            });
            if (m_stopping || m_next >= m_pieces.size()) {
                return;
            }
            piece = m_next++;
        }
        Read(piece);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_pieces[piece].done = true;
        }
        m_changed.notify_all();
    }
}

void XmlPieceReader::Read(std::size_t piece)
{
    XmlEventTape& tape = m_pieces[piece].tape;
    // Places at 100 and 250 in 400 bytes give the pieces 0 to 100, 100 to 250 and 250 to 400.
    const std::size_t start = piece == 0 ? 0 : m_splits[piece - 1].offset;
    const std::size_t end = piece < m_splits.size() ? m_splits[piece].offset : m_document.size();
    const std::string_view opens = piece == 0 ? std::string_view() : std::string_view(m_splits[piece - 1].opens);
    const std::string_view closes = piece < m_splits.size() ? std::string_view(m_splits[piece].closes)
                                                            : std::string_view();
    try {
        RecordXmlEvents(opens, m_document.substr(start, end - start), closes, start,
                        piece == 0 ? m_encoding : "UTF-8", tape);
    } catch (const std::exception&) {
        // Out of memory: the taker reads from here on the plain way.
        tape = XmlEventTape();
    }
}

const XmlEventTape* XmlPieceReader::Take(std::size_t piece)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_pieces[piece].done; });
    const XmlEventTape& tape = m_pieces[piece].tape;
    // The pointer is good until Release of the same piece, which empties the tape.
    return tape.read ? &tape : nullptr;
}

void XmlPieceReader::Release(std::size_t piece)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pieces[piece].tape = XmlEventTape();
        m_released = piece + 1;
    }
    m_changed.notify_all();
}

} // namespace jov::detail
