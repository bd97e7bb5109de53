#pragma once

// Loads a document into memory, finds the places to cut it and reads the
// pieces with expat, each into a tape of its events, all on threads of its
// own and a bounded number of pieces ahead of the one taking them in
// order. Destruction stops the threads and waits for them.

#include "jovxml/XmlEventTape.h"
#include "jovxml/XmlSplitScan.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace jov::detail {

class XmlPieceReader {
public:
    // Fills `into` with up to `most` bytes of the document; 0 at its end.
    // False when reading failed.
    using Load = std::function<bool(char* into, std::size_t most, std::size_t& loaded)>;

    // Piece 0 runs from the document's start to the first place, which it
    // closes; piece k > 0 opens place k - 1 and runs to the next place or
    // to the end. The first piece is read with `encoding`, the others as
    // UTF-8. Places are looked for down to `maxDepth` open elements.
    // Without threads to be had the document is loaded here and its
    // one piece is left unread.
    XmlPieceReader(char* buffer, std::size_t size, Load load, std::size_t step, std::size_t maxDepth,
                   const char* encoding, unsigned threads);
    ~XmlPieceReader();
    XmlPieceReader(const XmlPieceReader&) = delete;
    XmlPieceReader& operator=(const XmlPieceReader&) = delete;

    // Waits for the piece; false when the document has fewer. `tape` is
    // null when expat did not read the piece whole. Pieces are taken in
    // order, each once.
    bool Take(std::size_t piece, const XmlEventTape*& tape);
    // Frees the taken piece's tape and lets the threads read further.
    void Release(std::size_t piece);
    // The place where the piece starts; null for the first.
    const XmlSplit* SplitBefore(std::size_t piece);
    // Waits until the whole document is loaded; false when it could not be
    // read as long as it was measured.
    bool WaitLoaded();
    std::string_view GetDocument() const { return std::string_view(m_buffer, m_size); }

private:
    void LoadAndScan();
    void Run();
    void Read(std::size_t piece, std::size_t start, std::size_t end, const XmlSplit* before,
              const XmlSplit* after);
    void Stop();
    bool Known(std::size_t piece) const;

    struct Piece {
        XmlEventTape tape;
        bool done = false;
    };

    char* m_buffer;
    std::size_t m_size;
    Load m_load;
    std::size_t m_step;
    std::size_t m_maxDepth;
    const char* m_encoding;
    std::size_t m_window;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The places found so far, and the pieces; deques, so that what the
    // threads hold stays where it is as more arrive.
    std::deque<XmlSplit> m_splits;
    std::deque<Piece> m_pieces;
    std::size_t m_loaded = 0;
    bool m_loadFailed = false;
    bool m_scanned = false;
    std::size_t m_next = 0;
    std::size_t m_released = 0;
    bool m_stopping = false;
    // Tape bytes of released pieces, kept for the next ones: their pages
    // are in place already.
    std::vector<std::vector<char>> m_spare;
    std::thread m_loader;
    std::vector<std::thread> m_threads;
};

} // namespace jov::detail
