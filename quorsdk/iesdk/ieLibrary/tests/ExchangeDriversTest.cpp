/*
 * Runs whole exports and imports with scripted drivers and checks the result code, the events and
 * the document afterwards. ExportData and ImportData build the driver from a factory, announce the
 * start, run it and announce the result to a listener on the thread's collector. An export is
 * judged by the step it reached and by its own result. An import is followed by a finishing pass
 * that triangulates surfaces and looks for external files. Some tests run twice on one document to
 * see what carries over between runs.
 */
#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEPhotoNotes.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IEScanningSession.h"
#include "ieObjects/IESurface.h"
#include "ieUtils/IEEventCollector.h"
#include "ieUtils/IEEventListener.h"
#include "ieUtils/IEExporter.h"
#include "ieUtils/IEImporter.h"
#include "ieUtils/IEResultCodes.h"

#include "TempFolder.h"

#include "fs/jov_file_system.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// The features are bit positions in the format's set; the other arguments are fixed because the
// tests vary just the id and the features.
std::unique_ptr<DexFormat> MakeFormat(std::int32_t id, std::initializer_list<int> features = {})
{
    DexFormat::FeatureSet set;
    for (int flag : features)
        set.set(std::size_t(flag));
    return std::make_unique<DexFormat>(id, u"key", u"Test format", 2, u"", u"", u"", u"txt", u"", 0, 0, 0, 0, set,
                                       0);
}

// Records what the thread's collector announces while attached.
class RecordingListener : public IDexEventListener {
public:
    // Handing the connections to Track lets the run end them afterwards. That matters because the
    // handlers capture this and the collector can outlive the listener.
    void Attach(DexEventCollector* collector) override
    {
        ++attached;
        Track(collector->Started.connect([this](bool import, format_id::FORMAT_ID id, const CJovStringW&) {
            started.push_back({import, int(id)});
        }));
        Track(collector->Finished.connect([this](int result) { finished.push_back(result); }));
        Track(collector->Message.connect([this](int severity, const CJovStringW& text) {
            messages.push_back({severity, text});
        }));
    }

    struct Start {
        bool import;
        int id;
    };
    struct Message {
        int severity;
        CJovStringW text;
    };
    int attached = 0;
    std::vector<Start> started;
    std::vector<int> finished;
    std::vector<Message> messages;
};

// Runs `steps` steps, then ends with `result`; optionally writes a file.
class ScriptedExporter : public DexExporterImpl {
public:
    ScriptedExporter(DexData* document, const CJovStringW& path, const DexFormat* format, int steps, int result)
        : DexExporterImpl(document, path, format), m_steps(steps), m_endResult(result)
    {
    }
    int GetStepCount() const override { return m_steps; }
    bool DoStep() override
    {
        // The step counter starts at -2, so m_step + 2 is the number of steps taken. With two
        // steps the first call moves it to -1, the second to 0, and the third stores the result
        // and returns false with the counter still at 0.
        if (m_step - -2 >= m_steps) {
            m_result = m_endResult;
            return false;
        }
        // Writes once, on the first step, and not when the path is empty or the script has no
        // steps. AddOutputFile registers the path with the document, so that a cancelled run can
        // find the file to delete.
        if (m_step == -2 && !m_outputPath.IsEmpty()) {
            std::ofstream(jov::test::Utf8(m_outputPath)) << "partial";
            m_document->AddOutputFile(m_outputPath);
        }
        ++m_step;
        return true;
    }
    // Packs both units into one number for a single comparison: 27 and 6 become 27006.
    int Units() const { return m_distanceUnits * 1000 + m_angleUnits; }

private:
    int m_steps;
    int m_endResult;
};

DexExporterFactory Exporter(int steps, int result)
{
    return [steps, result](DexData* document, const CJovStringW& path, const DexFormat* format) {
        return std::make_unique<ScriptedExporter>(document, path, format, steps, result);
    };
}

class FixedImporter : public DexImporterImpl {
public:
    FixedImporter(DexData* document, const CJovStringW& path, const DexFormat* format, int result)
        : DexImporterImpl(document, path, format), m_result(result)
    {
    }
    int Import() override
    {
        ReportProgress(3, 5, 10);
        return m_result;
    }

private:
    int m_result;
};

DexImporterFactory Importer(int result)
{
    return [result](DexData* document, const CJovStringW& path, const DexFormat* format) {
        return std::make_unique<FixedImporter>(document, path, format, result);
    };
}

// A surface of points in a line, which no triangulation can cover.
void AddFlatSurface(DexDataset& dataset)
{
    // The points are (0,0,0), (1,1,0) and (2,2,0), so they span no area and triangulating them has
    // to fail.
    auto surface = std::make_unique<DexSurface>();
    for (int i = 0; i < 3; ++i)
        surface->AddPoint(DexPosition3D(i, i, 0));
    dataset.AddSurface(std::move(surface));
}

void AddTriangleSurface(DexDataset& dataset)
{
    auto surface = std::make_unique<DexSurface>();
    for (const auto& p : {DexPosition3D(0, 0, 0), DexPosition3D(10, 0, 0), DexPosition3D(0, 10, 0)})
        surface->AddPoint(p);
    dataset.AddSurface(std::move(surface));
}

// A point with a photo whose file is not there.
void AddMissingPhoto(DexDataset& dataset, const CJovStringW& path)
{
    auto point = std::make_unique<DexDesignPoint>();
    auto notes = std::make_unique<DexPhotoNotes>();
    auto note = std::make_unique<DexPhotoNote>();
    note->SetFileName(path);
    notes->AddPhotoNote(std::move(note));
    point->SetPhotoNotes(std::move(notes));
    dataset.AddObject(std::move(point));
}

class ExchangeDriversTest : public ::testing::Test {
protected:
    // Creates the dataset on first use, so a test that needs an empty document simply does not
    // call this.
    DexDataset& Dataset()
    {
        if (m_document.GetDatasetCount() == 0)
            m_document.AddDataset(std::make_unique<DexDataset>(CJovStringW(u"D")));
        return *m_document.GetDataset(0);
    }
    // Declared first and so destroyed last: the folder outlasts the document and the listener.
    jov::test::TempFolder m_folder;
    DexData m_document;
    RecordingListener m_listener;
};

TEST_F(ExchangeDriversTest, MissingArgumentsEndTheRunWithoutEvents)
{
    const auto format = MakeFormat(1);
    // Each of these four calls lacks one argument. A missing document gives Failure and a missing
    // format NoFormatOrDriver, both before the listener is attached, and the driver's 42 never
    // appears.
    EXPECT_EQ(ExportData(nullptr, u"out", format.get(), &m_listener, Exporter(1, 42)), result_code::Failure);
    EXPECT_EQ(ImportData(nullptr, u"in", format.get(), &m_listener, Importer(42)), result_code::Failure);
    EXPECT_EQ(ExportData(&m_document, u"out", nullptr, &m_listener, Exporter(1, 42)), result_code::NoFormatOrDriver);
    EXPECT_EQ(ImportData(&m_document, u"in", nullptr, &m_listener, Importer(42)), result_code::NoFormatOrDriver);
    EXPECT_EQ(m_listener.attached, 0);
    // Building an importer can add a dataset; a call that fails on its arguments must leave the
    // document as it was.
    EXPECT_EQ(m_document.GetDatasetCount(), 0);

    // A factory without exporter: attached, but nothing started.
    const DexExporterFactory none = [](DexData*, const CJovStringW&, const DexFormat*) {
        return std::unique_ptr<IDexExporter>();
    };
    EXPECT_EQ(ExportData(&m_document, u"out", format.get(), &m_listener, none), result_code::NoFormatOrDriver);
    EXPECT_EQ(ExportData(&m_document, u"out", format.get(), &m_listener, DexExporterFactory()),
              result_code::NoFormatOrDriver);
    EXPECT_TRUE(m_listener.started.empty());
    EXPECT_TRUE(m_listener.finished.empty());
}

TEST_F(ExchangeDriversTest, ExportResultsFollowTheStepsTaken)
{
    const auto format = MakeFormat(17);
    struct Case {
        int steps;
        int result;
        int expected;
    };
    // A 42 that ends before step 0 is replaced by EndedBeforeFirstStep, since the counter starts
    // at -2 and two steps are needed to reach 0. A code such as -10000 is kept even with no steps.
    const Case cases[] = {
        {0, 42, result_code::EndedBeforeFirstStep}, // stopped at step -2
        {1, 42, result_code::EndedBeforeFirstStep}, // stopped at step -1
        {2, 42, 42},                                // reached step 0
        {0, -10000, -10000},                        // an error of its own stands
        {5, 7, 7},
    };
    for (const Case& c : cases) {
        RecordingListener listener;
        // The empty path keeps the scripted exporter from writing a file.
        EXPECT_EQ(ExportData(&m_document, u"", format.get(), &listener, Exporter(c.steps, c.result)), c.expected)
            << c.steps << " steps, result " << c.result;
        ASSERT_EQ(listener.started.size(), 1u);
        EXPECT_FALSE(listener.started[0].import);
        EXPECT_EQ(listener.started[0].id, 17);
        ASSERT_EQ(listener.finished.size(), 1u);
        // The event carries the corrected result, the same one ExportData returns, and not the
        // driver's own.
        EXPECT_EQ(listener.finished[0], c.expected);
    }
}

TEST_F(ExchangeDriversTest, ExporterStartsWithTheDocumentsUnits)
{
    m_document.GetJobInfo().DistanceUnits = 2;
    m_document.GetJobInfo().AngleUnits = 1;
    ScriptedExporter withDocument(&m_document, u"", nullptr, 0, 42);
    ScriptedExporter without(nullptr, u"", nullptr, 0, 42);
    EXPECT_EQ(withDocument.Units(), m_document.GetDistanceUnits() * 1000 + m_document.GetAngleUnits());
    // Without a document the exporter falls back to distance unit 27 and angle unit 6.
    EXPECT_EQ(without.Units(), 27 * 1000 + 6);
    // DoStep has not run, so this 42 is the result an exporter starts with and not the scripted
    // one.
    EXPECT_EQ(without.GetResult(), 42);
}

TEST_F(ExchangeDriversTest, ACancelledExportDeletesOnlyTheFilesOfThisRun)
{
    const auto format = MakeFormat(1);
    const CJovStringW earlier = m_folder.Wide("earlier.txt");
    const CJovStringW cancelled = m_folder.Wide("cancelled.txt");
    // Both exports use the same document, and each registers its file there. Cancelling the second
    // must remove its file and leave the one from the finished run.
    EXPECT_EQ(ExportData(&m_document, earlier, format.get(), nullptr, Exporter(3, 42)), 42);
    ASSERT_TRUE(jov::fs::isFileExists(earlier));

    EXPECT_EQ(ExportData(&m_document, cancelled, format.get(), nullptr, Exporter(3, result_code::Cancelled)),
              result_code::Cancelled);
    EXPECT_FALSE(jov::fs::isFileExists(cancelled));
    EXPECT_TRUE(jov::fs::isFileExists(earlier));
}

TEST_F(ExchangeDriversTest, LinesWithGapsAreSplitUnlessTheFormatKeepsThem)
{
    for (const bool keepsGaps : {false, true}) {
        DexData document;
        document.AddDataset(std::make_unique<DexDataset>(CJovStringW(u"D")));
        auto line = std::make_unique<DexPolyLine>(false);
        for (int i = 0; i < 4; ++i) {
            DexStation station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
            station.Set(i, 0, 0);
            // Just vertex 1 of the four is marked with a gap, so splitting there turns one line
            // into two objects. With feature 76 in the format the line stays whole.
            line->AddVertex(station, i == 1);
        }
        document.GetDataset(0)->AddObject(std::move(line));
        const auto format = keepsGaps ? MakeFormat(1, {76}) : MakeFormat(1);
        EXPECT_EQ(ExportData(&document, u"", format.get(), nullptr, Exporter(3, 42)), 42);
        EXPECT_EQ(document.GetDataset(0)->GetObjectCount(), keepsGaps ? 1 : 2) << keepsGaps;
    }
}

TEST_F(ExchangeDriversTest, HandlersAreDisconnectedWhenTheRunEnds)
{
    const auto format = MakeFormat(1);
    {
        RecordingListener shortLived;
        EXPECT_EQ(ExportData(&m_document, u"", format.get(), &shortLived, Exporter(3, 42)), 42);
        EXPECT_EQ(shortLived.finished.size(), 1u);
        // Sent by hand after the run: the collector still exists, but the handler must be gone, so
        // the count stays 1.
        DexEventCollector::Instance()->NotifyFinished(1);
        EXPECT_EQ(shortLived.finished.size(), 1u);
    }
    // The listener is gone: a later run must not reach it.
    EXPECT_EQ(ImportData(&m_document, u"", format.get(), nullptr, Importer(42)), 42);
    EXPECT_EQ(ExportData(&m_document, u"", format.get(), &m_listener, Exporter(3, 42)), 42);
    EXPECT_EQ(m_listener.finished.size(), 1u);
}

TEST_F(ExchangeDriversTest, FinishingProblemsLowerOnlyASuccess)
{
    struct Case {
        const char* what;
        bool flatSurface;
        bool missingFile;
        int importerResult;
        int expected;
    };
    // Each finishing problem turns 42 into a code of its own, and the surface wins when both
    // occur. The results -10000 and 7 are kept, although the finishing pass still runs and posts
    // its messages.
    const Case cases[] = {
        {"clean", false, false, 42, 42},
        {"surface", true, false, 42, result_code::TriangulationFailed},
        {"file", false, true, 42, result_code::ExternalFileMissing},
        {"both", true, true, 42, result_code::TriangulationFailed},
        {"importer failed", true, true, -10000, -10000},
        {"done with errors", true, false, 7, 7},
    };
    for (const Case& c : cases) {
        DexData document;
        document.AddDataset(std::make_unique<DexDataset>(CJovStringW(u"D")));
        if (c.flatSurface)
            AddFlatSurface(*document.GetDataset(0));
        if (c.missingFile)
            AddMissingPhoto(*document.GetDataset(0), m_folder.Wide("absent.jpg"));
        const auto format = MakeFormat(1);
        RecordingListener listener;
        EXPECT_EQ(ImportData(&document, u"in", format.get(), &listener, Importer(c.importerResult)), c.expected)
            << c.what;
        ASSERT_EQ(listener.started.size(), 1u) << c.what;
        EXPECT_TRUE(listener.started[0].import);
        if (c.flatSurface) {
            // The surface is named.
            ASSERT_FALSE(listener.messages.empty()) << c.what;
            EXPECT_EQ(jov::test::Utf8(listener.messages[0].text).rfind("Surface ", 0), 0u) << c.what;
            EXPECT_NE(jov::test::Utf8(listener.messages[0].text).find("could not be triangulated"), std::string::npos)
                << jov::test::Utf8(listener.messages[0].text);
            // Removed so that the file check below finds its own message first, whether or not a
            // surface came before it.
            listener.messages.erase(listener.messages.begin());
        }
        if (c.missingFile) {
            ASSERT_EQ(listener.messages.size(), 1u) << c.what;
            EXPECT_EQ(listener.messages[0].severity, 1);
            // The expected path is read back from a DexExternalDataFile, so the test follows
            // whatever form that class gives a file name.
            DexExternalDataFile named;
            named.SetFileName(m_folder.Wide("absent.jpg"));
            EXPECT_EQ(jov::test::Utf8(listener.messages[0].text),
                      "External file " + jov::test::Utf8(named.GetFileName()) + " is missing");
        }
    }
}

// The image a scanning session was oriented on is a file outside the
// document too; its path is plain text, so a missing one gives no message.
TEST_F(ExchangeDriversTest, ScanImagesOfScanningSessionsAreChecked)
{
    // The content is no real image; what counts is whether the file exists.
    std::ofstream(m_folder.Path() / "scan.jpg") << "image";
    struct Case {
        const char* what;
        bool orientation;
        const char* file;
        int expected;
    };
    // An orientation without a path leaves nothing to check, just like a session without
    // orientation, so both keep 42.
    const Case cases[] = {
        {"missing image", true, "absent.jpg", result_code::ExternalFileMissing},
        {"present image", true, "scan.jpg", 42},
        {"no path", true, nullptr, 42},
        {"no orientation", false, nullptr, 42},
    };
    for (const Case& c : cases) {
        DexData document;
        document.AddDataset(std::make_unique<DexDataset>(CJovStringW(u"D")));
        auto session = std::make_unique<DexScanningSession>();
        if (c.orientation) {
            auto orientation = std::make_unique<DexImageOrientation>();
            if (c.file)
                orientation->SetSourcePath(m_folder.Wide(c.file));
            session->SetImageOrientation(std::move(orientation));
        }
        document.GetDataset(0)->AddScanningSession(std::move(session));
        const auto format = MakeFormat(1);
        RecordingListener listener;
        EXPECT_EQ(ImportData(&document, u"in", format.get(), &listener, Importer(42)), c.expected) << c.what;
        EXPECT_TRUE(listener.messages.empty()) << c.what;
    }
}

TEST_F(ExchangeDriversTest, AnImporterAnsweringZeroSkipsTheFinishingStep)
{
    // A surface that can be triangulated shows whether the finishing pass ran: 0 triangles means
    // skipped, 1 means done.
    AddTriangleSurface(Dataset());
    const auto format = MakeFormat(1);
    EXPECT_EQ(ImportData(&m_document, u"in", format.get(), nullptr, Importer(0)), 0);
    EXPECT_EQ(Dataset().GetSurface(0)->GetTriangleCount(), 0);

    // Any other answer finishes the document, even without an importer.
    const DexImporterFactory none = [](DexData*, const CJovStringW&, const DexFormat*) {
        return std::unique_ptr<IDexImporter>();
    };
    // The start is not announced without an importer, yet the document is still finished and the
    // surface gets its triangle.
    EXPECT_EQ(ImportData(&m_document, u"in", format.get(), &m_listener, none), result_code::NoFormatOrDriver);
    EXPECT_EQ(Dataset().GetSurface(0)->GetTriangleCount(), 1);
    EXPECT_TRUE(m_listener.started.empty());
}

TEST_F(ExchangeDriversTest, SettingsChooseTheFinishingSteps)
{
    AddFlatSurface(Dataset());
    // With the setting on, the flat surface is not reported as a failure and the import keeps its
    // 42.
    m_document.GetSettings().SuppressTriangulationAfterImport = true;
    const auto format = MakeFormat(1);
    EXPECT_EQ(ImportData(&m_document, u"in", format.get(), nullptr, Importer(42)), 42);
    // The setting is still on, but this direct call asks for the step with its second argument,
    // and the failure shows up.
    EXPECT_EQ(m_document.FinishImport(false, true, false), result_code::TriangulationFailed);
    // Without datasets there is nothing to fail.
    DexData empty;
    EXPECT_EQ(empty.FinishImport(true, true, true), 42);
}

TEST_F(ExchangeDriversTest, ImportersOfOtherFormatsGetAnImportDataset)
{
    struct Case {
        int id;
        std::initializer_list<int> features;
        int datasets;
        int typeCS;
    };
    // For id 1 the new dataset is local without feature 10 and undefined with it. Ids 178, 179,
    // 186 and 202 get no dataset, so their typeCS is not read; for 178 feature 10 does not change
    // that.
    const Case cases[] = {
        {1, {}, 1, cs_utils::DexCoordinateSystemInfo::csLocal},
        {1, {10}, 1, cs_utils::DexCoordinateSystemInfo::csUndefined},
        {178, {10}, 0, 0},
        {179, {}, 0, 0},
        {186, {}, 0, 0},
        {202, {}, 0, 0},
    };
    for (const Case& c : cases) {
        DexData document;
        const auto format = MakeFormat(c.id, c.features);
        // Building the importer is enough: the dataset is added during construction, and Import is
        // not called.
        FixedImporter importer(&document, u"in", format.get(), 42);
        ASSERT_EQ(document.GetDatasetCount(), c.datasets) << c.id;
        if (c.datasets == 1) {
            EXPECT_EQ(document.GetDataset(0)->GetName(), CJovStringW(u"Import dataset"));
            EXPECT_EQ(document.GetDataset(0)->GetCoordinateSystem().GetTypeCS(), c.typeCS) << c.id;
        }
    }
    // A document that has a dataset gets none.
    Dataset();
    const auto format = MakeFormat(1);
    // The fixture's document already has D, so the count stays at 1 instead of growing to 2.
    FixedImporter importer(&m_document, u"in", format.get(), 42);
    EXPECT_EQ(m_document.GetDatasetCount(), 1);
}

class CountingReceiver : public IDexProgressReceiver {
public:
    explicit CountingReceiver(std::vector<std::int64_t>& calls) : m_calls(calls) {}
    // The clone refers to the same vector, so calls made on a copy are still seen by the test.
    std::unique_ptr<IDexProgressReceiver> Clone() const override { return std::make_unique<CountingReceiver>(m_calls); }
    void Progress(int dataTypeId, std::int64_t value, std::int64_t maximum) override
    {
        // Flattens a call into three numbers, so one report of 3, 5 and 10 gives a vector of
        // exactly these three.
        m_calls.insert(m_calls.end(), {dataTypeId, value, maximum});
    }

private:
    std::vector<std::int64_t>& m_calls;
};

TEST_F(ExchangeDriversTest, ProgressGoesToTheSettingsReceiverWhenThereIsOne)
{
    const auto format = MakeFormat(1);
    // No receiver is set yet, and reporting must then pass without an exception.
    FixedImporter quiet(&m_document, u"in", format.get(), 42);
    EXPECT_NO_THROW(quiet.ReportProgress(1, 2, 3));
    std::vector<std::int64_t> calls;
    m_document.GetSettings().SetProgressReceiver(std::make_unique<CountingReceiver>(calls));
    EXPECT_EQ(ImportData(&m_document, u"in", format.get(), nullptr, Importer(42)), 42);
    EXPECT_EQ(calls, (std::vector<std::int64_t>{3, 5, 10}));
}

} // namespace
