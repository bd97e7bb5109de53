// Opening and saving project files of n objects beside their parts: the bare
// archive read and write of the same project in memory and zlib on the same
// bytes; and the part of an autosave that runs on the gui thread.
//
//   gui_bench --benchmark_filter=Project --benchmark_repetitions=3

#include "GuiBenchApplication.h"
#include "ProjectFiller.h"

#include "gui/framework/Document.h"
#include "gui/framework/Registrations.h"

#include "domain/Project.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/OutputArchive.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/XmlInputArchive.h"
#include "serialization/XmlOutputArchive.h"
#include "utils/Logging.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/device/back_inserter.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <sstream>

namespace {

void EnsureDocumentBenchApplication()
{
    hl::gui::bench::EnsureGuiBenchApplication();
}

// The project's stored state as plain archive text.
std::string WriteDocumentBenchArchive(const hl::gui::Document& document)
{
    std::ostringstream out;
    hl::serialization::XmlOutputArchive archive(out, "Quorvane Project", "");
    hl::serialization::WriteArchive(archive,
        std::make_unique<const hl::serialization::Snapshot>(
            document.GetStateManager().GetHistoryManager().GetFullSnapshot()));
    return out.str();
}

// A saved project of n materials with its texts, made once per size.
struct SavedProject {
    QTemporaryDir folder;
    QString fileName;
    std::unique_ptr<hl::gui::Document> document;
    std::string xml;
    std::string gzip;
};

SavedProject& GetSavedProject(int n)
{
    // Kept to the end of the process, like the application object.
    static auto& projects = *new std::map<int, std::unique_ptr<SavedProject>>;
    std::unique_ptr<SavedProject>& saved = projects[n];
    if (!saved) {
        EnsureDocumentBenchApplication();
        saved = std::make_unique<SavedProject>();
        saved->fileName = saved->folder.filePath("Road.qvp");
        saved->document = std::make_unique<hl::gui::Document>(QString(), false);
        hl::gui::test::AddMaterials(*saved->document, n);
        saved->document->Save(saved->fileName);
        saved->xml = WriteDocumentBenchArchive(*saved->document);
        QFile file(saved->fileName);
        file.open(QIODevice::ReadOnly);
        saved->gzip = file.readAll().toStdString();
    }
    return *saved;
}

void SetObjectCounters(benchmark::State& state, const SavedProject& saved)
{
    state.counters["objects"] = static_cast<double>(saved.document->GetStateManager().GetObjectManager().GetObjects().size());
    state.counters["xmlBytes"] = static_cast<double>(saved.xml.size());
}

void BM_ProjectOpen(benchmark::State& state)
{
    SavedProject& saved = GetSavedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        hl::gui::Document document(saved.fileName, true);
        benchmark::DoNotOptimize(document.GetProject());
    }
    SetObjectCounters(state, saved);
}

void BM_ProjectBareArchiveRead(benchmark::State& state)
{
    SavedProject& saved = GetSavedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::istringstream in(saved.xml);
        hl::serialization::XmlInputArchive archive(in);
        const std::unique_ptr<hl::serialization::Snapshot> snapshot = archive.ReadSnapshot(saved.xml.size());
        hl::serialization::StateManager manager(hl::domain::Project::ClassId(), snapshot.get(), true);
        benchmark::DoNotOptimize(&manager);
    }
}

void BM_ProjectGunzip(benchmark::State& state)
{
    SavedProject& saved = GetSavedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string xml;
        boost::iostreams::filtering_istream in;
        in.push(boost::iostreams::gzip_decompressor());
        in.push(boost::iostreams::array_source(saved.gzip.data(), saved.gzip.size()));
        boost::iostreams::copy(in, boost::iostreams::back_inserter(xml));
        benchmark::DoNotOptimize(xml.data());
    }
}

void BM_ProjectSave(benchmark::State& state)
{
    SavedProject& saved = GetSavedProject(static_cast<int>(state.range(0)));
    const QString target = saved.folder.filePath("Copy.qvp");
    for (auto _ : state) {
        saved.document->Save(target);
    }
    saved.document->Save(saved.fileName);
    SetObjectCounters(state, saved);
}

void BM_ProjectBareArchiveWrite(benchmark::State& state)
{
    SavedProject& saved = GetSavedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteDocumentBenchArchive(*saved.document).size());
    }
}

void BM_ProjectGzip(benchmark::State& state)
{
    SavedProject& saved = GetSavedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string compressed;
        boost::iostreams::filtering_ostream out;
        out.push(boost::iostreams::gzip_compressor());
        out.push(boost::iostreams::back_inserter(compressed));
        out.write(saved.xml.data(), static_cast<std::streamsize>(saved.xml.size()));
        out.reset();
        benchmark::DoNotOptimize(compressed.data());
    }
}

// The part of an autosave that the user waits for: the write itself runs on
// the thread pool and is waited for outside the timing.
void BM_ProjectAutoSaveGuiThread(benchmark::State& state)
{
    SavedProject& saved = GetSavedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        saved.document->AutoSave();
        state.PauseTiming();
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
    SetObjectCounters(state, saved);
}

// A change made while an autosave is still being written: the history then
// goes on with a copy of the stored state, which the write keeps reading.
void BM_ProjectCommitDuringAutoSave(benchmark::State& state)
{
    SavedProject& saved = GetSavedProject(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        saved.document->AutoSave();
        state.ResumeTiming();
        hl::gui::test::RenameProject(*saved.document, QStringLiteral("Round %1").arg(++round));
        state.PauseTiming();
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
    SetObjectCounters(state, saved);
}

// The same change with no write running.
void BM_ProjectCommit(benchmark::State& state)
{
    SavedProject& saved = GetSavedProject(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        hl::gui::test::RenameProject(*saved.document, QStringLiteral("Round %1").arg(++round));
    }
    SetObjectCounters(state, saved);
}

// The two steps of that part: the objects' checks and the copy of the
// stored state that the write takes along (its fields shared, as an
// autosave takes it).
void BM_ProjectCheckObjects(benchmark::State& state)
{
    SavedProject& saved = GetSavedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        saved.document->GetStateManager().GetObjectManager().CheckObjects();
    }
}

void BM_ProjectSnapshotCopy(benchmark::State& state)
{
    SavedProject& saved = GetSavedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        hl::serialization::Snapshot copy(
            saved.document->GetStateManager().GetHistoryManager().GetSharedFullSnapshot());
        benchmark::DoNotOptimize(&copy);
    }
}

} // namespace

BENCHMARK(BM_ProjectOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectBareArchiveRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectGunzip)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectBareArchiveWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectGzip)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Each round waits for its write outside the timing: a fixed number of rounds
// keeps the run short now that the timed part takes about a millisecond.
BENCHMARK(BM_ProjectAutoSaveGuiThread)->Arg(10000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectCommitDuringAutoSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectCommit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectCheckObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSnapshotCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
