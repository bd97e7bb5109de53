// Throughput of the project file's XML form: writing and reading a state of
// 10,000 objects with 30 fields each, loading 100,000 objects (of 30 fields,
// and of the eleven properties of a typical domain object), and expat
// parsing the same bytes with empty handlers as the floor for reading; the
// read time of one long token (1 to 8 MiB), which must grow linearly; and
// the memory that reading a deeply nested file of many small elements takes.
// Targets: write at least 50 MB/s; read at most three times the floor's time;
// an 8 MiB token well under a second; memory at most 20 times the file size.

#include "EmptyExpatHandlers.h"
#include "serialization/OutputArchive.h"
#include "serialization/Snapshot.h"
#include "serialization/StringConversion.h"
#include "serialization/XmlInputArchive.h"
#include "serialization/XmlOutputArchive.h"
#include "utils/ProgressObserver.h"

#include <benchmark/benchmark.h>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <expat.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using hl::serialization::Snapshot;
using hl::serialization::SnapshotField;
using hl::serialization::SnapshotObject;

constexpr int kFieldsPerObject = 30;

boost::uuids::uuid MakeId(std::uint64_t n, std::uint8_t salt)
{
    boost::uuids::uuid id{};
    for (int i = 0; i < 8; ++i) {
        id.data[i] = static_cast<std::uint8_t>(n >> (8 * i)) ^ salt;
        id.data[8 + i] = static_cast<std::uint8_t>(n * 2654435761u >> (8 * i));
    }
    id.data[6] = 0x40 | (id.data[6] & 0x0f);
    return id;
}

// The fields of a typical domain object as its static properties store them:
// two strings, int, double, float, int64, bool, colour, date, a list of three
// ints, a parent reference, and the empty map of dynamic properties.
std::unique_ptr<Snapshot> MakeProjectState(int objectCount)
{
    auto snapshot = std::make_unique<Snapshot>(Snapshot::Tag{}, "full", nullptr, 1);
    const boost::uuids::uuid classId = MakeId(7, 0xc1);
    const boost::posix_time::ptime time = boost::posix_time::time_from_string("2024-05-06 07:08:09");
    std::vector<std::uint8_t> buffer;
    for (int i = 0; i < objectCount; ++i) {
        SnapshotObject& object = snapshot->AddObject(classId, MakeId(i, 0), 1, time, time);
        const auto addText = [&](const std::string& id, const std::string& text) {
            snapshot->AddField(object, id, SnapshotField::FT_STRING, text.size(), text.data());
        };
        const auto addParsed = [&](const std::string& id, SnapshotField::Type type, const std::string& text) {
            const auto [bytes, size] = hl::serialization::CopyParsedBuffer(buffer, text, type);
            snapshot->AddField(object, id, type, size, bytes);
        };
        addText("name", "Excavation section " + std::to_string(i));
        addText("description", "Cut and fill between stations " + std::to_string(i) + " and " + std::to_string(i + 1));
        addParsed("count", SnapshotField::FT_INT32, std::to_string(i * 7));
        addParsed("volume", SnapshotField::FT_DOUBLE, std::to_string(i * 1.25 + 0.5));
        addParsed("factor", SnapshotField::FT_FLOAT, "0.75");
        addParsed("stamp", SnapshotField::FT_INT64, std::to_string(std::int64_t{i} * 1000003));
        addParsed("visible", SnapshotField::FT_BOOL, i % 2 ? "true" : "false");
        addParsed("colour", SnapshotField::FT_COLOR, "#ff336699");
        addParsed("start", SnapshotField::FT_DATE, "2024-05-06T07:08:09");
        snapshot->AddField(object, "sizes", SnapshotField::FT_CONTAINER, 3, nullptr);
        for (int e = 0; e < 3; ++e) {
            addParsed("sizes[" + std::to_string(e) + "]", SnapshotField::FT_INT32, std::to_string(i + e));
        }
        const boost::uuids::uuid parent = MakeId(i / 10, 0);
        snapshot->AddField(object, "parent", SnapshotField::FT_UUID, sizeof parent, &parent);
        snapshot->AddField(object, "_dynamic", SnapshotField::FT_CONTAINER, 0, nullptr);
    }
    return snapshot;
}

enum Shape { WideObjects = 0, ProjectObjects = 1 };

std::unique_ptr<Snapshot> MakeState(int objectCount)
{
    auto snapshot = std::make_unique<Snapshot>(Snapshot::Tag{}, "full", nullptr, 1);
    const boost::uuids::uuid classes[] = {MakeId(1, 0xc1), MakeId(2, 0xc1), MakeId(3, 0xc1)};
    const boost::posix_time::ptime time = boost::posix_time::time_from_string("2024-05-06 07:08:09");
    for (int i = 0; i < objectCount; ++i) {
        SnapshotObject& object = snapshot->AddObject(classes[i % 3], MakeId(i, 0), 1, time, time);
        for (int f = 0; f < kFieldsPerObject; ++f) {
            const std::string id = "property" + std::to_string(f);
            switch (f % 10) {
            case 0: {
                const std::string text = "Object name " + std::to_string(i);
                snapshot->AddField(object, id, SnapshotField::FT_STRING, text.size(), text.data());
                break;
            }
            case 1: {
                const double value = i * 1.25 + f;
                snapshot->AddField(object, id, SnapshotField::FT_DOUBLE, sizeof value, &value);
                break;
            }
            case 2: {
                const std::int32_t value = i * 31 + f;
                snapshot->AddField(object, id, SnapshotField::FT_INT32, sizeof value, &value);
                break;
            }
            case 3: {
                const std::uint8_t value = static_cast<std::uint8_t>(i & 1);
                snapshot->AddField(object, id, SnapshotField::FT_BOOL, sizeof value, &value);
                break;
            }
            case 4: {
                const boost::uuids::uuid value = MakeId(i + 1, 0x55);
                snapshot->AddField(object, id, SnapshotField::FT_UUID, sizeof value, &value);
                break;
            }
            case 5: {
                // A date: the bytes of the writer's own text form.
                std::vector<std::uint8_t> buffer;
                const auto [bytes, size] = hl::serialization::CopyParsedBuffer(
                    buffer, "2024-05-06T07:08:09", SnapshotField::FT_DATE);
                snapshot->AddField(object, id, SnapshotField::FT_DATE, size, bytes);
                break;
            }
            case 6: {
                const std::uint32_t value = 0xff00ff00u + static_cast<std::uint32_t>(i);
                snapshot->AddField(object, id, SnapshotField::FT_COLOR, sizeof value, &value);
                break;
            }
            case 7: {
                const float value = static_cast<float>(i) / 7.0f;
                snapshot->AddField(object, id, SnapshotField::FT_FLOAT, sizeof value, &value);
                break;
            }
            case 8: {
                // A list of two ids.
                snapshot->AddField(object, id, SnapshotField::FT_CONTAINER, 2, nullptr);
                for (int e = 0; e < 2; ++e) {
                    const boost::uuids::uuid value = MakeId(i + e, 0x77);
                    snapshot->AddField(object, id + "[" + std::to_string(e) + "]", SnapshotField::FT_UUID,
                        sizeof value, &value);
                }
                break;
            }
            default: {
                const std::int64_t value = static_cast<std::int64_t>(i) * 1000003;
                snapshot->AddField(object, id, SnapshotField::FT_INT64, sizeof value, &value);
                break;
            }
            }
        }
    }
    return snapshot;
}

std::string ClassName(const boost::uuids::uuid&)
{
    return "hl::domain::Task";
}

void WriteTo(std::ostream& stream, const Snapshot& snapshot)
{
    // The archive's own steps: the copy that WriteArchive is handed is the
    // caller's (made on the document's thread) and measured apart.
    hl::serialization::XmlOutputArchive archive(stream, "Quorvane Project", "1.0.0", &ClassName);
    archive.WriteHeader(snapshot.GetLibraryVersion());
    archive.WriteSnapshot(snapshot);
    archive.WriteFooter();
}

// Built once per size and shape: making the state is not what is measured.
const Snapshot& State(const benchmark::State& benchmarkState)
{
    const auto key = std::make_pair(benchmarkState.range(0), benchmarkState.range(1));
    static std::map<std::pair<std::int64_t, std::int64_t>, std::unique_ptr<Snapshot>> states;
    auto& state = states[key];
    if (!state) {
        const int count = static_cast<int>(key.first);
        state = key.second == ProjectObjects ? MakeProjectState(count) : MakeState(count);
    }
    return *state;
}

const std::string& Text(const benchmark::State& benchmarkState)
{
    const auto key = std::make_pair(benchmarkState.range(0), benchmarkState.range(1));
    static std::map<std::pair<std::int64_t, std::int64_t>, std::string> texts;
    std::string& text = texts[key];
    if (text.empty()) {
        std::ostringstream stream;
        WriteTo(stream, State(benchmarkState));
        text = stream.str();
    }
    return text;
}

// Appends to a string whose memory is kept between iterations, so that the
// growth of an ostringstream is not measured as the archive's work.
class StringBuffer : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            text.push_back(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
};

void BM_Write(benchmark::State& state)
{
    const Snapshot& snapshot = State(state);
    StringBuffer buffer;
    buffer.text.reserve(Text(state).size());
    std::ostream stream(&buffer);
    for (auto _ : state) {
        buffer.text.clear();
        WriteTo(stream, snapshot);
        benchmark::DoNotOptimize(buffer.text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(buffer.text.size() * state.iterations()));
}

void BM_CopySnapshot(benchmark::State& state)
{
    const Snapshot& snapshot = State(state);
    for (auto _ : state) {
        auto copy = std::make_unique<const Snapshot>(snapshot);
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(Text(state).size() * state.iterations()));
}

void BM_Read(benchmark::State& state)
{
    const std::string& text = Text(state);
    for (auto _ : state) {
        std::istringstream stream(text);
        auto snapshot = hl::serialization::XmlInputArchive(stream).ReadSnapshot(text.size());
        benchmark::DoNotOptimize(snapshot.get());
        // Freeing the state belongs to closing the document, not to reading it.
        state.PauseTiming();
        snapshot.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}

// The floor: expat over the same stream in the reader's chunks, handlers empty.
void BM_ExpatFloor(benchmark::State& state)
{
    const std::string& text = Text(state);
    for (auto _ : state) {
        std::istringstream stream(text);
        XML_Parser parser = XML_ParserCreate(nullptr);
        hl::bench::SetEmptyHandlers(parser);
        char chunk[1024];
        bool final = false;
        while (!final) {
            stream.read(chunk, sizeof chunk);
            const auto count = static_cast<int>(stream.gcount());
            final = stream.peek() == std::istream::traits_type::eof();
            if (XML_Parse(parser, chunk, count, final) == XML_STATUS_ERROR) {
                state.SkipWithError("parse error");
                break;
            }
        }
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}

// One token of the given kind and size in an otherwise small document: a
// string value, a Base64 value, an attribute value or a comment. Embedded
// images and PDF pages are such tokens.
enum TokenKind { TextToken, BinaryToken, AttributeToken, CommentToken };

std::string LongTokenDocument(TokenKind kind, std::size_t size)
{
    const std::string token(size, 'Q');
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Archive applicationName=\"";
    text += kind == AttributeToken ? token : std::string("app");
    text += "\" libraryVersion=\"1\">\n";
    if (kind == CommentToken) {
        text += "<!--" + token + "-->\n";
    }
    text += "  <T classId=\"00000000-0000-4000-8000-0000000000c1\" "
            "objectId=\"00000000-0000-4000-8000-000000000001\">\n";
    text += "    <value type=\"";
    text += kind == BinaryToken ? "binary" : "string";
    text += "\">";
    if (kind == TextToken || kind == BinaryToken) {
        text += token;
    }
    text += "</value>\n  </T>\n</Archive>\n";
    return text;
}

// Read time of one long token; linear in its size.
void BM_ReadLongToken(benchmark::State& state)
{
    const auto kind = static_cast<TokenKind>(state.range(0));
    const std::string text = LongTokenDocument(kind, static_cast<std::size_t>(state.range(1)) << 20);
    for (auto _ : state) {
        std::istringstream stream(text);
        auto snapshot = hl::serialization::XmlInputArchive(stream).ReadSnapshot(text.size());
        benchmark::DoNotOptimize(snapshot.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}

BENCHMARK(BM_ReadLongToken)
    ->ArgNames({"kind", "MiB"})
    ->ArgsProduct({{TextToken, BinaryToken, AttributeToken, CommentToken}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Containers nested the given number of levels, then many elements in the
// innermost one: without indentation four bytes each ("<c/>"), so two
// million make about 8 MB; indented and typed as the writer puts them.
std::string DeepDocument(int depth, int elements, bool asWritten)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Archive libraryVersion=\"1\">\n";
    text += "  <T classId=\"00000000-0000-4000-8000-0000000000c1\" "
            "objectId=\"00000000-0000-4000-8000-000000000001\">";
    const auto indent = [&](int level) {
        if (asWritten) {
            text += '\n';
            text.append(2 * static_cast<std::size_t>(level + 2), ' ');
        }
    };
    for (int i = 0; i < depth; ++i) {
        indent(i);
        text += "<c type=\"container\">";
    }
    for (int i = 0; i < elements; ++i) {
        indent(depth);
        text += asWritten ? "<c type=\"int32\">1</c>" : "<c/>";
    }
    for (int i = depth - 1; i >= 0; --i) {
        indent(i);
        text += "</c>";
    }
    text += "</T>\n</Archive>\n";
    return text;
}

// Bytes the heap hands out now, where the C library tells it.
std::int64_t HeapInUse()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    return static_cast<std::int64_t>(mallinfo2().uordblks);
#else
    return 0;
#endif
}

// Samples the heap while a read reports its progress.
class HeapPeak : public hl::utils::ProgressObserver {
public:
    explicit HeapPeak(std::int64_t base)
        : m_base(base)
    {
    }
    void OnProgress(double) override { Sample(); }
    void Sample() { m_peak = std::max(m_peak, HeapInUse() - m_base); }
    std::int64_t GetPeak() const { return m_peak; }

private:
    std::int64_t m_base;
    std::int64_t m_peak = 0;
};

// The peak memory of a read as a multiple of the file's size; a file that
// would take more than the reader allows is refused on the way.
void BM_ReadDeepNesting(benchmark::State& state)
{
    const std::string text = DeepDocument(
        static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    std::int64_t peak = 0;
    bool refused = false;
    for (auto _ : state) {
        HeapPeak heap(HeapInUse());
        try {
            std::istringstream stream(text);
            auto snapshot = hl::serialization::XmlInputArchive(stream).ReadSnapshot(text.size());
            heap.Sample();
            benchmark::DoNotOptimize(snapshot.get());
            state.PauseTiming();
            snapshot.reset();
            state.ResumeTiming();
        } catch (const std::exception&) {
            refused = true;
        }
        peak = heap.GetPeak();
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_file_byte"] = static_cast<double>(peak) / static_cast<double>(text.size());
    state.counters["refused"] = refused ? 1 : 0;
}

BENCHMARK(BM_ReadDeepNesting)
    ->ArgNames({"depth", "elements", "written"})
    ->Args({1, 2'000'000, 0})
    ->Args({99, 2'000'000, 0})
    ->Args({99, 40'000, 1})
    ->Args({3, 1'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void TenThousandWideObjects(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"objects", "shape"})->Args({10000, WideObjects})->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

BENCHMARK(BM_Write)->Apply(TenThousandWideObjects);
BENCHMARK(BM_CopySnapshot)->Apply(TenThousandWideObjects);
BENCHMARK(BM_Read)->Apply(TenThousandWideObjects);
BENCHMARK(BM_ExpatFloor)->Apply(TenThousandWideObjects);
BENCHMARK(BM_Read)
    ->ArgNames({"objects", "shape"})
    ->ArgsProduct({{100000}, {WideObjects, ProjectObjects}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ExpatFloor)
    ->ArgNames({"objects", "shape"})
    ->ArgsProduct({{100000}, {WideObjects, ProjectObjects}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
