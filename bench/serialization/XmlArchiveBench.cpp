// Throughput of the project file's XML form: writing and reading a state of
// 10,000 objects with 30 fields each, loading 100,000 objects, and expat
// parsing the same bytes with empty handlers as the floor for reading.
// Targets: write at least 50 MB/s; read at most three times the floor's time.

#include "serialization/OutputArchive.h"
#include "serialization/Snapshot.h"
#include "serialization/StringConversion.h"
#include "serialization/XmlInputArchive.h"
#include "serialization/XmlOutputArchive.h"

#include <benchmark/benchmark.h>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <expat.h>

#include <cstdint>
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

// Built once per size: making the state is not what is measured.
const Snapshot& State(int objectCount)
{
    static std::map<int, std::unique_ptr<Snapshot>> states;
    auto& state = states[objectCount];
    if (!state) {
        state = MakeState(objectCount);
    }
    return *state;
}

const std::string& Text(int objectCount)
{
    static std::map<int, std::string> texts;
    std::string& text = texts[objectCount];
    if (text.empty()) {
        std::ostringstream stream;
        WriteTo(stream, State(objectCount));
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
    const Snapshot& snapshot = State(static_cast<int>(state.range(0)));
    StringBuffer buffer;
    buffer.text.reserve(Text(static_cast<int>(state.range(0))).size());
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
    const Snapshot& snapshot = State(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto copy = std::make_unique<const Snapshot>(snapshot);
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(Text(static_cast<int>(state.range(0))).size() * state.iterations()));
}

void BM_Read(benchmark::State& state)
{
    const std::string& text = Text(static_cast<int>(state.range(0)));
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

void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL NoEnd(void*, const XML_Char*) {}
void XMLCALL NoText(void*, const XML_Char*, int) {}

// The floor: expat over the same stream in the reader's chunks, handlers empty.
void BM_ExpatFloor(benchmark::State& state)
{
    const std::string& text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::istringstream stream(text);
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, &NoStart, &NoEnd);
        XML_SetCharacterDataHandler(parser, &NoText);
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

BENCHMARK(BM_Write)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CopySnapshot)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Read)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ExpatFloor)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Read)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExpatFloor)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
