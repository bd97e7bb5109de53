#include "jovxml/XmlChunkReader.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace jov::detail {

namespace {

// Bytes loaded at a time, after which the scan goes on.
constexpr std::size_t loadBlock = std::size_t(1) << 20;

} // namespace

XmlChunkReader::XmlChunkReader(char* buffer, std::size_t size, Load load, std::size_t step, std::size_t maxDepth,
                               const char* encoding, unsigned threads, const XmlChunkBounds& bounds)
    : m_buffer(buffer), m_size(size), m_load(std::move(load)), m_step(step), m_maxDepth(maxDepth),
      m_encoding(encoding), m_bounds(bounds),
      m_window(2 * std::size_t(threads) + 1)
{
    try {
        for (unsigned i = 0; i < threads; ++i) {
            m_threads.emplace_back([this] { Run(); });
        }
        if (!m_threads.empty()) {
            m_loader = std::thread([this] { LoadAndScan(); });
        }
    } catch (const std::system_error&) {
        // Fewer threads will do, but not none.
    }
    if (!m_loader.joinable()) {
        Stop();
        m_stopping = false;
        m_step = 0;
        m_loadAll = true;
        LoadAndScan();
        m_chunks.resize(1);
        m_chunks[0].done = true;
    }
}

XmlChunkReader::~XmlChunkReader()
{
    Stop();
}

void XmlChunkReader::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_loader.joinable()) {
        m_loader.join();
    }
    for (std::thread& thread : m_threads) {
        thread.join();
    }
    m_threads.clear();
}

void XmlChunkReader::LoadAndScan()
{
    XmlSplitScanner scanner(m_step, m_maxDepth);
    bool scanning = m_step > 0;
    std::size_t loaded = 0;
    bool failed = false;
    std::vector<XmlSplit> found;
    for (;;) {
        std::size_t got = 0;
        try {
            if (loaded < m_size) {
                failed = !m_load(m_buffer + loaded, std::min(loadBlock, m_size - loaded), got);
            } else {
                // The file is as long as it was measured, not longer.
                char extra = 0;
                failed = !m_load(&extra, 1, got) || got != 0;
                got = 0;
            }
        } catch (const std::exception&) {
            failed = true;
            got = 0;
        }
        loaded += got;
        const bool complete = failed || got == 0;
        found.clear();
        if (scanning) {
            scanning = scanner.Advance(std::string_view(m_buffer, loaded), complete, found);
        }
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_splits.insert(m_splits.end(), found.begin(), found.end());
            m_loaded = loaded;
            m_loadFailed = failed || (complete && loaded < m_size);
            m_scanned = complete;
            if (m_stopping) {
                return;
            }
            if (!complete) {
                m_changed.notify_all();
                // Far enough ahead of the taker, with places for every
                // chunk the threads may read, the loading waits.
                m_changed.wait(lock, [&] {
                    return m_stopping || m_loadAll || loaded < m_consumed + m_bounds.loadLead ||
                           m_splits.size() < m_released + m_window;
                });
                if (m_stopping) {
                    return;
                }
            }
        }
        m_changed.notify_all();
        if (complete) {
            return;
        }
    }
}

// Whether the chunk's end is known: the place after it has been found, or
// the scan is over and it is the last.
bool XmlChunkReader::Known(std::size_t chunk) const
{
    return chunk < m_splits.size() || (m_scanned && chunk == m_splits.size());
}

void XmlChunkReader::Run()
{
    for (;;) {
        std::size_t chunk = 0;
        std::size_t start = 0;
        std::size_t end = 0;
        const XmlSplit* before = nullptr;
        const XmlSplit* after = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] {
                return m_stopping || (m_scanned && m_next > m_splits.size()) ||
                       (Known(m_next) && m_next < m_released + m_window);
            });
            if (m_stopping || m_next > m_splits.size()) {
                return;
            }
            chunk = m_next++;
            m_chunks.resize(std::max(m_chunks.size(), chunk + 1));
            if (!m_spare.empty()) {
                m_chunks[chunk].tape.bytes = std::move(m_spare.back());
                m_spare.pop_back();
            }
            before = chunk == 0 ? nullptr : &m_splits[chunk - 1];
            after = chunk < m_splits.size() ? &m_splits[chunk] : nullptr;
            start = before != nullptr ? before->offset : 0;
            end = after != nullptr ? after->offset : m_loaded;
        }
        // A document the scan could not cut at all may declare entities:
        // it is left to the taker's parser, which knows what to refuse.
        if (chunk > 0 || after != nullptr) {
            Read(chunk, start, end, before, after);
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_chunks[chunk].done = true;
        }
        m_changed.notify_all();
    }
}

void XmlChunkReader::Read(std::size_t chunk, std::size_t start, std::size_t end, const XmlSplit* before,
                          const XmlSplit* after)
{
    XmlEventTape& tape = m_chunks[chunk].tape;
    try {
        RecordXmlEvents(before != nullptr ? std::string_view(before->opens) : std::string_view(),
                        std::string_view(m_buffer + start, end - start),
                        after != nullptr ? std::string_view(after->closes) : std::string_view(), start,
                        chunk == 0 ? m_encoding : "UTF-8", tape);
    } catch (const std::exception&) {
        // Out of memory: the taker reads from here on the plain way.
        tape = XmlEventTape();
    }
}

bool XmlChunkReader::Take(std::size_t chunk, const XmlEventTape*& tape)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] {
        return (chunk < m_chunks.size() && m_chunks[chunk].done) || (m_scanned && chunk > m_splits.size());
    });
    if (chunk >= m_chunks.size() || !m_chunks[chunk].done) {
        return false;
    }
    tape = m_chunks[chunk].tape.read ? &m_chunks[chunk].tape : nullptr;
    return true;
}

void XmlChunkReader::Release(std::size_t chunk)
{
    std::size_t end = 0;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        XmlEventTape& tape = m_chunks[chunk].tape;
        tape.bytes.clear();
        m_spare.push_back(std::move(tape.bytes));
        tape = XmlEventTape();
        m_released = chunk + 1;
        if (chunk < m_splits.size()) {
            end = m_splits[chunk].offset;
            m_consumed = end;
        }
    }
    m_changed.notify_all();
    Discard(end);
}

void XmlChunkReader::Discard(std::size_t end)
{
#ifdef __linux__
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Each time costs the threads a pause while the address space changes.
    if (end < m_discarded + m_bounds.discardBlock || page == 0 || (page & (page - 1)) != 0) {
        return;
    }
    // Whole pages inside the buffer only: the heap may keep its own data
    // next to it.
    const auto start = reinterpret_cast<std::uintptr_t>(m_buffer);
    const std::uintptr_t from = (start + m_discarded + page - 1) & ~(page - 1);
    const std::uintptr_t to = (start + end) & ~(page - 1);
    if (to <= from) {
        return;
    }
    // Nothing reads these bytes again; when the system refuses, they stay
    // as they are.
    madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    // The page the end lies in is given back with the next ones.
    m_discarded = std::size_t(to - start);
#else
    (void)end;
#endif
}

const XmlSplit* XmlChunkReader::SplitBefore(std::size_t chunk)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return chunk == 0 ? nullptr : &m_splits[chunk - 1];
}

bool XmlChunkReader::WaitLoaded()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_loadAll = true;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_scanned; });
    return !m_loadFailed;
}

} // namespace jov::detail
