// 100 MB of 2 KB sub-trees read through a registered path. Targets: at
// least 25 MB/s and resident memory under 64 MB while parsing.

#include "XmlBenchSupport.h"
// The small tag cache of the tests stands in for the reader's own.
#include "../../quorlibs/jovutils/tests/XmlReaderTestSupport.h"

#include "jovxml/TimestampCache.h"
#include "jovxml/XmlElement.h"
#include "jovxml/XmlExpatHybridParser.h"
#include "jovxml/XmlWriter.h"

#include <benchmark/benchmark.h>

namespace {

using jov::XmlElement;
using jov::XmlExpatHybridParser;
using jov_text::CJovStringW;

constexpr int subTreeCount = 50000;

class Reader : public XmlExpatHybridParser {
public:
    Reader() : XmlExpatHybridParser(std::make_shared<jov::test::TestTagCache>(), {}, false) { }
    void OnOtherStartElement(const CJovStringW&) override { }
    void OnOtherEndElement(const std::shared_ptr<XmlElement>&) override { }

    std::int64_t fields = 0;
    double peakMegabytes = 0;
};

// 20 fields of about 100 bytes in each record.
void WriteInput(const CJovStringW& path)
{
    XmlWriter writer(path, CJovStringW(u"Records"), {});
    writer.Open();
    writer.WriteStartTag(CJovStringW(u"Records"));
    const CJovStringW text(u'v', 70);
    for (int i = 0; i < subTreeCount; ++i) {
        writer.WriteStartTag(CJovStringW(u"Record"), CJovStringW(u"id"), jov_text::Format(u"%d", i), false, false);
        writer.WriteTime(CJovStringW(u"Changed"), CTime(1583402400 + i % 100));
        for (int field = 0; field < 19; ++field) {
            writer.WriteElement(CJovStringW(u"Field"), CJovStringW(u"name"), jov_text::Format(u"f%02d", field), text);
        }
        writer.WriteEndTag(CJovStringW(u"Record"));
    }
    writer.Close();
}

void XmlHybridParse(benchmark::State& state)
{
    auto& folder = jov::bench::ScratchFolder::Instance();
    const CJovStringW path = folder.Path("records.xml");
    WriteInput(path);
    const double before = jov::bench::ResidentMegabytes();
    for (auto _ : state) {
        Reader reader;
        reader.RegisterCallback(
            [](XmlExpatHybridParser* parser, XmlElement::Ptr record) {
                auto* self = static_cast<Reader*>(parser);
                record->GetRequiredAttribute(u"id");
                record->GetChildTime(u"Changed", CTime(), *self->GetTimestampCache());
                jov::XmlElementIterator fields(record, u"Field");
                for (XmlElement::Ptr field; fields.Next(field);) {
                    benchmark::DoNotOptimize(field->GetText());
                    ++self->fields;
                }
                if (self->fields % (19 * 1000) == 0) {
                    self->peakMegabytes = std::max(self->peakMegabytes, jov::bench::ResidentMegabytes());
                }
            },
            2, u"Records", u"Record");
        if (!reader.ParseFile(path, 4096)) {
            state.SkipWithError("parse failed");
            return;
        }
        state.counters["fields"] = double(reader.fields);
        state.counters["rss_MB"] = reader.peakMegabytes;
        state.counters["rss_before_MB"] = before;
    }
    state.SetBytesProcessed(std::int64_t(folder.Size("records.xml")) * state.iterations());
}
BENCHMARK(XmlHybridParse)->Iterations(1)->Unit(benchmark::kMillisecond);

// Time stamps with a fraction are outside the cache's alphabet: each one is
// parsed and logs a failed check. Target: 10,000 of them under 1 s.
void TimestampCacheFractional(benchmark::State& state)
{
    if (!jov::bench::ScratchFolder::Instance().IsValid()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    for (auto _ : state) {
        jov::detail::TimestampCache cache(2048);
        for (int i = 0; i < 10000; ++i) {
            auto element = XmlElement::Create(CJovStringW(u"Changed"), i);
            element->AppendText(CJovStringW(u"2020-03-05T10:00:00.5Z"));
            benchmark::DoNotOptimize(element->GetTimeCached(cache));
        }
    }
}
BENCHMARK(TimestampCacheFractional)->Iterations(1)->Unit(benchmark::kMillisecond);

// Names outside the tag alphabet, one failed check each in the SDK log:
// `<x-y/>` n times under one root, read with the log file open. The lines
// are buffered and written once at the end of the parse, so the cost grows
// with n like the parse itself. Target: 2,000 of them in well under 1 s.
void HybridParseNamesOutsideTheAlphabet(benchmark::State& state)
{
    if (!jov::bench::ScratchFolder::Instance().IsValid()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    std::string bytes = "<r>";
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        bytes += "<x-y/>";
    }
    bytes += "</r>";
    const CJovStringW text(bytes.c_str());
    for (auto _ : state) {
        Reader reader;
        if (!reader.ParseString(text, 4096)) {
            state.SkipWithError("parse failed");
            return;
        }
    }
    state.SetItemsProcessed(state.range(0) * std::int64_t(state.iterations()));
}
BENCHMARK(HybridParseNamesOutsideTheAlphabet)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
