#pragma once

// Reads the pieces of a document held in memory on a few threads, each into
// a tape of its events, a bounded number ahead of the one taking them in
// order. Destruction stops the threads and waits for them.

#include "jovxml/XmlEventTape.h"
#include "jovxml/XmlSplitScan.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace jov::detail {

class XmlPieceReader {
public:
    // Piece 0 runs from the document's start to the first split, which it
    // closes; piece k > 0 opens split k - 1 and runs to the next split or
    // to the end. The first piece is read with `encoding`, the others as
    // UTF-8. With no thread to be had every piece is taken as unread.
    XmlPieceReader(std::string_view document, const std::vector<XmlSplit>& splits, const char* encoding,
                   unsigned threads);
    ~XmlPieceReader();
    XmlPieceReader(const XmlPieceReader&) = delete;
    XmlPieceReader& operator=(const XmlPieceReader&) = delete;

    std::size_t GetPieceCount() const { return m_pieces.size(); }
    // Waits for the piece; null when expat did not read it whole. Pieces
    // are taken in order, each once.
    const XmlEventTape* Take(std::size_t piece);
    // Frees the taken piece's tape and lets the threads read further.
    void Release(std::size_t piece);

private:
    void Run();
    void Read(std::size_t piece);
    void Stop();

    struct Piece {
        XmlEventTape tape;
        bool done = false;
    };

    std::string_view m_document;
    const std::vector<XmlSplit>& m_splits;
    const char* m_encoding;
    std::vector<Piece> m_pieces;
    std::size_t m_window;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_next = 0;
    std::size_t m_released = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace jov::detail
