#pragma once

// Opening a project file as the program does, timed by stage: reading the
// file into a snapshot, making the live objects from it, and dropping the
// snapshot that was read (with the heap settled after it, as the program
// does).

#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/XmlInputArchive.h"
#include "utils/FreedMemory.h"

#include <benchmark/benchmark.h>
#include <boost/uuid/uuid.hpp>

#include <chrono>
#include <cstddef>
#include <istream>
#include <memory>
#include <sstream>
#include <string>

namespace hl::bench {

struct TimedOpen {
    std::unique_ptr<serialization::StateManager> manager;
    double readSeconds = 0;
    double liveSeconds = 0;
    double dropSeconds = 0;
};

// Opens from the stream, which yields size bytes.
inline TimedOpen OpenTimed(std::istream& stream, std::size_t size, const boost::uuids::uuid& rootClassId)
{
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    TimedOpen open;
    auto start = Clock::now();
    std::unique_ptr<serialization::Snapshot> snapshot = serialization::XmlInputArchive(stream).ReadSnapshot(size);
    open.readSeconds = since(start);
    start = Clock::now();
    open.manager = std::make_unique<serialization::StateManager>(rootClassId, snapshot.get(), false);
    open.liveSeconds = since(start);
    start = Clock::now();
    snapshot.reset();
    utils::SettleFreedMemory();
    open.dropSeconds = since(start);
    return open;
}

// Opens from a copy of the text in a string stream; the copy is timed as
// part of the read.
inline TimedOpen OpenTimed(const std::string& text, const boost::uuids::uuid& rootClassId)
{
    const auto start = std::chrono::steady_clock::now();
    std::istringstream stream(text);
    const double copySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    TimedOpen open = OpenTimed(stream, text.size(), rootClassId);
    open.readSeconds += copySeconds;
    return open;
}

// The counters of opens set against the parse floor, from the totals of all
// iterations: seconds of reading, of making the live objects (under
// liveName), of the parse, and their ratio.
inline void SetOpenCounters(benchmark::State& state, const char* liveName, double read, double live, double expat,
    std::size_t fileBytes)
{
    const auto n = static_cast<double>(state.iterations());
    state.counters["read_s"] = read / n;
    state.counters[liveName] = live / n;
    state.counters["expat_s"] = expat / n;
    state.counters["open_per_expat"] = (read + live) / expat;
    state.counters["MB"] = static_cast<double>(fileBytes) / 1e6;
}

} // namespace hl::bench
