#pragma once

// Loads a document into memory, finds the places to cut it and reads the
// chunks with expat, each into a tape of its events, all on threads of its
// own and a bounded number of chunks ahead of the one taking them in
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

// How far the loading runs ahead of the chunk being taken, and how many
// bytes behind it are given back to the system at a time.
struct XmlChunkBounds {
    std::size_t loadLead = std::size_t(48) << 20;
    std::size_t discardBlock = std::size_t(16) << 20;
};

class XmlChunkReader {
public:
    // Fills `into` with up to `most` bytes of the document; 0 at its end.
    // False when reading failed.
    using Load = std::function<bool(char* into, std::size_t most, std::size_t& loaded)>;

    // Chunk 0 runs from the document's start to the first place, which it
    // closes; chunk k > 0 opens place k - 1 and runs to the next place or
    // to the end. The first chunk is read with `encoding`, the others as
    // UTF-8. Places are looked for down to `maxDepth` open elements.
    // Without threads to be had the document is loaded here and its
    // one chunk is left unread.
    XmlChunkReader(char* buffer, std::size_t size, Load load, std::size_t step, std::size_t maxDepth,
                   const char* encoding, unsigned threads, const XmlChunkBounds& bounds = XmlChunkBounds());
    ~XmlChunkReader();
    XmlChunkReader(const XmlChunkReader&) = delete;
    XmlChunkReader& operator=(const XmlChunkReader&) = delete;

    // Waits for the chunk; false when the document has fewer. `tape` is
    // null when expat did not read the chunk whole. Chunks are taken in
    // order, each once.
    bool Take(std::size_t chunk, const XmlEventTape*& tape);
    // Frees the taken chunk's tape and lets the threads read further. The
    // document's bytes up to the chunk's end are no longer wanted: their
    // memory goes back to the system, and more of the document is loaded.
    void Release(std::size_t chunk);
    // The place where the chunk starts; null for the first.
    const XmlSplit* SplitBefore(std::size_t chunk);
    // Loads the rest of the document at once and waits until it is loaded;
    // false when it could not be read as long as it was measured.
    bool WaitLoaded();
    std::string_view GetDocument() const { return std::string_view(m_buffer, m_size); }

private:
    void LoadAndScan();
    void Run();
    void Read(std::size_t chunk, std::size_t start, std::size_t end, const XmlSplit* before,
              const XmlSplit* after);
    void Stop();
    bool Known(std::size_t chunk) const;
    // Gives the pages of the document before `end` back, from where the
    // last call ended, when enough of them have gathered.
    void Discard(std::size_t end);

    struct Chunk {
        XmlEventTape tape;
        bool done = false;
    };

    char* m_buffer;
    std::size_t m_size;
    Load m_load;
    std::size_t m_step;
    std::size_t m_maxDepth;
    const char* m_encoding;
    XmlChunkBounds m_bounds;
    std::size_t m_window;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The places found so far, and the chunks; deques, so that what the
    // threads hold stays where it is as more arrive.
    std::deque<XmlSplit> m_splits;
    std::deque<Chunk> m_chunks;
    std::size_t m_loaded = 0;
    bool m_loadFailed = false;
    bool m_scanned = false;
    std::size_t m_next = 0;
    std::size_t m_released = 0;
    // Where the chunks taken so far end in the document.
    std::size_t m_consumed = 0;
    bool m_loadAll = false;
    bool m_stopping = false;
    // Tape bytes of released chunks, kept for the next ones: their pages
    // are in place already.
    std::vector<std::vector<char>> m_spare;
    // The document's bytes before this offset have been given back.
    std::size_t m_discarded = 0;
    std::thread m_loader;
    std::vector<std::thread> m_threads;
};

} // namespace jov::detail
