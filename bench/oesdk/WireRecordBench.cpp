// Reading a large page of hauls and writing many regions, each beside the
// bare library doing the same parse or write.
#include "json/HaulTicketJson.h"
#include "json/JsonText.h"
#include "json/RegionJson.h"

#include <benchmark/benchmark.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <malloc.h>

#include <map>
#include <string>

namespace {

using namespace jov::cloud;

// A page of `count` hauls of about 600 bytes each, made once per size.
const std::string& HaulPageText(std::size_t count)
{
    // The cache outlives each call and a std::map never moves its entries, so the returned
    // reference stays valid while other sizes are added. The benchmark library may call a
    // benchmark function several times to settle its iteration count, and only the first call for
    // a size pays for building the text.
    static std::map<std::size_t, std::string> pages;
    auto& text = pages[count];
    // Empty text means the page was not built yet. A built page is never empty, since even a count
    // of 0 gives the data array and next_index.
    if (!text.empty())
        return text;
    text = R"({"data":[)";
    for (std::size_t i = 0; i < count; ++i) {
        const auto n = std::to_string(i);
        // The comma goes before every haul but the first, so the array has no trailing comma,
        // which strict JSON would reject.
        if (i)
            text += ',';
        // Every value derives from i, so a page is the same on each run. Haul 12 is loaded at
        // 1600000000084 ms and dumped at 1600000100084 ms, 100 seconds later, with a load latitude
        // of 48.12. The number is appended without padding, so hauls with more digits are slightly
        // longer.
        text += R"({"dump_ms":)" + std::to_string(1600000100000 + i * 7) + R"(,"load_ms":)" +
                std::to_string(1600000000000 + i * 7) + R"(,"load_coordinate":{"lat":48.)" + n +
                R"(,"lng":9.)" + n + R"(,"at":1600000000},"operator_uuid":"0b7f3c1e-6a52-4d1b-9e0f-)" + n +
                R"(","operator":"Operator )" + n + R"(","uuid":"5d2e8a44-1c3b-4f6e-8a90-)" + n +
                R"(","machine_uuid":"a1b2c3d4-0000-4000-8000-)" + n + R"(","material_code":"C)" + n +
                R"(","dump_region":"Fill )" + n + R"(","machine":"Truck )" + n +
                R"(","load_region_uuid":"7e6d5c4b-3a29-4817-a6b5-)" + n + R"(","wat":)" + n +
                R"(,"bin":"b","load_region":"Cut )" + n + R"(","material":"Clay","dump_region_uuid":"c0ffee00-1111-4222-8333-)" +
                n + R"(","line":)" + n + R"(,"dump_coordinate":{"lat":48.7)" + n + R"(,"lng":9.5)" + n +
                R"(,"at":1600000100},"distance":{"loaded":1200,"total":2500,"empty":1300},"material_uuid":"9a8b7c6d-5e4f-4a3b-8c2d-)" +
                n + R"(","quantity":12.)" + n + "}";
    }
    // The index to go on from equals the count, since the hauls are numbered from 0.
    text += R"(],"next_index":)" + std::to_string(count) + "}";
    return text;
}

// Heap in use, large blocks that the allocator maps on their own included.
std::size_t HeapInUse()
{
    // The fields of mallinfo2 are size_t, so the sum doesn't wrap at 2 GB as the int fields of the
    // older mallinfo can. The figure covers the whole process, so only the difference between two
    // readings says something about one parse.
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_HaulPageBareParse(benchmark::State& state)
{
    const auto& text = HaulPageText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // A new document for each pass puts the allocation and the release of its memory into the
        // measured time, as in the two read benchmarks.
        json::Document document;
        rapidjson::MemoryStream stream(text.data(), text.size());
        // The source encoding is named as UTF-8, so the parser converts strings to the document's
        // own encoding while it reads. The full precision flag asks for exactly rounded doubles at
        // some cost in speed.
        document.ParseStream<rapidjson::kParseFullPrecisionFlag, rapidjson::UTF8<>>(stream);
        // Using a result of the parse keeps the optimizer from dropping the work.
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["text_mb"] = static_cast<double>(text.size()) / 1e6;
}

// Reads in two steps: the text becomes a whole document, then the page takes its records from
// that. Against the bare parse, the extra time is the cost of the second step and of the records.
void BM_HaulPageRead(benchmark::State& state)
{
    const auto& text = HaulPageText(static_cast<std::size_t>(state.range(0)));
    double peakRatio = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        // The page is declared outside the inner block because it must outlive the document, whose
        // memory goes at the closing brace. The release of both falls within the timed pass.
        vr2::HaulPageJson page;
        {
            json::Document document;
            json::ParseJsonText(document, text);
            page.Read(document);
            // The document and the records live together just before the
            // document goes: the most this read ever holds.
            peakRatio = static_cast<double>(HeapInUse() - before) / static_cast<double>(text.size());
        }
        benchmark::DoNotOptimize(page.data.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["memory_per_text_byte"] = peakRatio;
}

// The same page read in one pass, each haul read as soon as it is parsed.
void BM_HaulPageReadText(benchmark::State& state)
{
    const auto& text = HaulPageText(static_cast<std::size_t>(state.range(0)));
    double ratio = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        vr2::HaulPageJson page;
        page.ReadText(text);
        // This reading is taken after ReadText returns, so it counts what is still held then, and
        // nothing that was released on the way. Each pass overwrites the ratio and the last one is
        // reported.
        ratio = static_cast<double>(HeapInUse() - before) / static_cast<double>(text.size());
        benchmark::DoNotOptimize(page.data.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["memory_per_text_byte"] = ratio;
}

// All three benchmarks take the same sizes, so their rows compare directly, and they share the
// cached texts.
BENCHMARK(BM_HaulPageBareParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HaulPageRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HaulPageReadText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

std::vector<vr2::RegionJson> MakeRegions(std::size_t count, std::size_t vertices)
{
    std::vector<vr2::RegionJson> regions(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto& region = regions[i];
        // The letter repeats after 26 regions: regions 0 and 26 both get "region-a". The ids are
        // therefore not unique and can't serve as keys.
        region.header.id = u"region-" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
        region.header.type = u"vr::region";
        region.header.at = static_cast<std::int64_t>(1700000000000 + i);
        region.name = u"Cut area";
        region.color = u"#33aa55";
        region.opacity = 128;
        // The vertices are absent until emplace creates them, so this must come before the first
        // use through the arrow.
        region.vertices.emplace();
        region.vertices->storageType = u"inline";
        // Vertices step along x and regions along y: vertex 2 of region 1 lies at 512000.865,
        // 5400000.1725, 310.5. Most such fractions have no exact binary form, which gives the
        // number writer real digits to work out.
        for (std::size_t v = 0; v < vertices; ++v)
            region.vertices->data.push_back({512000.125 + 0.37 * static_cast<double>(v),
                                             5400000.0625 + 0.11 * static_cast<double>(i), 310.5});
    }
    return regions;
}

// Fills `out` with one array entry per region, using the allocator of `document`. The callers pass
// the same document for both, which works because a document is itself a value; `out` must not be
// used after `document` is gone.
void WriteRegionsInto(const std::vector<vr2::RegionJson>& regions, json::Value& out, json::Document& document)
{
    // Drops whatever `out` held, so no regions at all still gives an empty array.
    out.SetArray();
    for (const auto& region : regions) {
        json::Value value;
        region.Write(value, document);
        // PushBack moves the value into the array and leaves the local one null, so no region is
        // copied here.
        out.PushBack(value, document.GetAllocator());
    }
}

// Records to document to text, all through our writers.
void BM_RegionsWrite(benchmark::State& state)
{
    const auto regions = MakeRegions(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    std::size_t size = 0;
    for (auto _ : state) {
        // The document's default allocator gives memory back only when cleared or destroyed, so
        // one document reused over all passes would keep growing.
        json::Document document;
        WriteRegionsInto(regions, document, document);
        const std::string text = json::ToJsonText(document);
        size = text.size();
    }
    // The bytes counted are those of the text written, not of the records. Every pass writes the
    // same regions, so the size of the last one stands for all.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// Serializes an already built document of regions with `toText`.
template <class ToText>
void RunRegionsTextWrite(benchmark::State& state, ToText toText)
{
    const auto regions = MakeRegions(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    json::Document document;
    // Building happens before the loop, so only `toText` is timed. The document is passed on
    // unchanged, and each pass serializes the same content.
    WriteRegionsInto(regions, document, document);
    std::size_t size = 0;
    for (auto _ : state)
        size = toText(document).size();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// The library's own writer over the same, already built document.
void BM_RegionsBareWrite(benchmark::State& state)
{
    RunRegionsTextWrite(state, [](const json::Document& document) {
        rapidjson::StringBuffer buffer;
        // The writer converts from the document's encoding to UTF-8 as the document feeds it.
        // Copying the buffer into a string gives this side the same kind of result as ToJsonText,
        // so the copy is part of its time.
        rapidjson::Writer<rapidjson::StringBuffer, json::Encoding, rapidjson::UTF8<>> writer(buffer);
        document.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    });
}

// Our writer alone over the same, already built document.
void BM_RegionsTextOnly(benchmark::State& state)
{
    RunRegionsTextWrite(state, [](const json::Document& document) { return json::ToJsonText(document); });
}

// The arguments are regions and vertices per region: 10000 and 100 make a million vertices, or
// three million coordinates. With equal arguments, BM_RegionsWrite less this one is roughly the
// cost of building the document.
BENCHMARK(BM_RegionsTextOnly)->Args({1000, 100})->Args({10000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionsBareWrite)->Args({1000, 100})->Args({10000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionsWrite)->Args({1000, 100})->Args({10000, 100})->Unit(benchmark::kMillisecond);

} // namespace
