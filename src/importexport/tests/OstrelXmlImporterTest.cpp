/*
 * Checks how exchange documents turn into locations, materials, tasks, dependencies, intersections
 * and images of a project. Most tests fill an ExchangeDocument in memory and hand its data to an
 * importer built without paths, inside an Edit of m_source, then look the results up by name or
 * class. The others write real files to a temporary folder, where the importer's constructor reads
 * them and Run puts the content into a project. Record builders return the shared record, so a
 * test can change it until the import. The round trip tests export a plan and compare the imported
 * copy object by object.
 */
#include "ProjectImportFixture.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/Exception.h"
#include "importexport/OstrelCenterline.h"
#include "importexport/OstrelGuid.h"
#include "importexport/OstrelXmlExporter.h"
#include "importexport/OstrelExchangeMessages.h"
#include "importexport/OstrelXmlImporter.h"
#include "importexport/UnitNames.h"
#include "importexport/WorkspaceObjects.h"
#include "presentation/Image.h"
#include "presentation/MapViewSettings.h"
#include "serialization/Color.h"
#include "utils/TemporaryDirectory.h"

#include "exporter/OstrelXmlZipExporter.h"
#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEManagement.h"
#include "ieUtils/IEExporter.h"

#include <boost/make_shared.hpp>
#include <boost/uuid/random_generator.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace hl::importexport {
namespace {

using jov_text::CJovStringW;
using ::testing::HasSubstr;

// Passes just the character pointer, so the text ends at its first null byte. The code page is
// named because expected and given names are UTF-8 in this code.
CJovStringW Wide(const std::string& utf8)
{
    return CJovStringW(utf8.c_str(), jov::text_traits::cpUtf8);
}

// Builds any management record that has a name, a guid and an id text. Left out, the uuid is nil
// and the id text empty, which leaves the importer with just the name to match by.
template <class R>
boost::shared_ptr<R> MakeNamedRecord(const std::string& name, const boost::uuids::uuid& id = {}, const std::string& idText = {})
{
    auto record = boost::make_shared<R>();
    record->SetName(Wide(name));
    record->SetGuid(MakeOstrelGuid(id));
    record->SetId(Wide(idText));
    return record;
}

// Random, so two records share a uuid only where a test passes the same value twice.
boost::uuids::uuid NewId()
{
    return boost::uuids::random_generator()();
}

// An exchange document built in memory, with one dataset.
struct ExchangeDocument {
    jov::ie::DexData data;
    // Points into `data`, which owns the dataset, so it is valid as long as this document lives.
    jov::ie::DexDataset* dataset = nullptr;

    ExchangeDocument()
    {
        auto owned = std::make_unique<jov::ie::DexDataset>(CJovStringW());
        // The raw pointer has to be taken before the move, which leaves `owned` empty.
        dataset = owned.get();
        data.AddDataset(std::move(owned));
    }

    jov::ie::DexManagement& Management() { return data.GetManagement(); }

    boost::shared_ptr<jov::ie::DexTaskLocation> AddLocation(
        const std::string& name, const boost::uuids::uuid& id = {}, const std::string& idText = {})
    {
        auto record = MakeNamedRecord<jov::ie::DexTaskLocation>(name, id, idText);
        // Checked here so that a record refused by the container shows up as its own failure and
        // not later as a missing object. Two records with one uuid are accepted; merging them is
        // left to the import.
        EXPECT_TRUE(Management().AddLocation(record));
        return record;
    }

    // The tests use usage 1 for a cut, which becomes a source, 2 for a fill, which takes sources,
    // and 3 for a material that is neither. With usage 0 the record's own unit is kept.
    boost::shared_ptr<jov::ie::DexTaskMaterial> AddMaterial(const std::string& name, int usage = 1,
        const std::string& unit = {}, const boost::uuids::uuid& id = {})
    {
        auto record = MakeNamedRecord<jov::ie::DexTaskMaterial>(name, id);
        record->SetUsage(usage);
        record->SetUnit(Wide(unit));
        EXPECT_TRUE(Management().AddMaterial(record));
        return record;
    }

    boost::shared_ptr<jov::ie::DexTask> AddTask(const std::string& name, const boost::uuids::uuid& id = {},
        const std::string& idText = {})
    {
        auto record = MakeNamedRecord<jov::ie::DexTask>(name, id, idText);
        EXPECT_TRUE(Management().AddTask(record));
        return record;
    }

    // A straight alignment along the exchange X axis from the start station.
    jov::ie::DexAlignment& AddAlignment(jov::ie::DexTaskLocation& location, double start, double length, double interval)
    {
        // The line below gets end points but no station or length of its own, unlike the lines of
        // AddLineAlignment. Tests of sampling use this form, tests of kept vertices the other.
        auto alignment = std::make_unique<jov::ie::DexAlignment>();
        alignment->SetName(location.GetName());
        auto horizontal = std::make_unique<jov::ie::DexHorizontalAlignment>();
        horizontal->SetName(location.GetName());
        alignment->SetStartStation(start);
        alignment->SetLength(length);
        // An interval of 0 leaves the value unset, which the import answers with steps of one
        // metre, as the "Whole" alignment shows.
        if (interval > 0.0) {
            alignment->SetStationInterval(interval);
        }
        auto line = std::make_unique<jov::ie::DexLine2D>();
        line->SetStartPoint(jov::ie::DexPosition2D(0.0, 0.0));
        // A NaN or infinite length goes into the alignment alone. The line keeps finite points, so
        // a test of a broken length does not also test broken coordinates.
        line->SetEndPoint(jov::ie::DexPosition2D(std::isfinite(length) ? length : 1.0, 0.0));
        horizontal->AddElement(std::move(line));
        // The alignment refers to the horizontal part by plain pointer, while the parts dictionary
        // owns it. Moving the unique_ptr does not move the object, so the pointer stays good, but
        // it must be read before the move empties `horizontal`.
        alignment->SetHorizontalAlignment(horizontal.get());
        data.GetAlignmentParts().AddPart(std::move(horizontal));
        location.AddAlignment(alignment.get());
        // Bound before the dataset takes ownership, since `alignment` is null after the move. The
        // reference lives as long as the document.
        jov::ie::DexAlignment& result = *alignment;
        dataset->AddAlignment(std::move(alignment));
        return result;
    }
};

// Shared set-up: an import into m_source and lookups in it. A test that runs several cases
// replaces m_source with a fresh import document, because names and ids left by an earlier case
// would be matched by the next one.
class OstrelXmlImporterTest : public test::ProjectImportTest {
protected:
    // Belongs to the fixture, which gtest creates anew for each test, so files of one test are not
    // seen by another.
    utils::TemporaryDirectory m_folder;

    // The importer gets an empty path list and therefore reads no file; the document comes
    // straight from memory. `sourceFile` tells where the document would lie, which matters for
    // images. The import runs in an Edit, so an exception leaves through it and the project
    // returns to its former state.
    void Import(const ExchangeDocument& document, const std::string& lengthUnit = "m",
        const std::filesystem::path& sourceFile = {})
    {
        const OstrelXmlImporter importer({});
        m_source->Edit("Import", [&] { importer.Import(Source(), document.data, lengthUnit, sourceFile); });
    }

    // Finds objects by class in the whole manager of m_source, so it also reaches objects that the
    // project's own lists do not offer, such as settings and images.
    template <class T>
    std::vector<T*> Objects()
    {
        return domain::test::FindObjects<T>(m_source->GetManager());
    }

    // Returns the first match or null. A second task of the same name stays unnoticed, so tests
    // about duplicates have to count.
    domain::Task* FindTask(const std::string& name)
    {
        for (domain::Task* task : Source().GetTasks(true)) {
            if (task->GetName() == name) {
                return task;
            }
        }
        return nullptr;
    }

    // Like FindTask for any class with a name: first match or null. Many tests use the result at
    // once, so a missing object there ends in a null access and not in a failed expectation.
    template <class T>
    T* FindNamed(const std::string& name)
    {
        for (T* object : Objects<T>()) {
            if (object->GetName() == name) {
                return object;
            }
        }
        return nullptr;
    }
};

// Task intervals store a density per unit of station, not the amount, so each one is multiplied by
// its width. An amount of 100 over stations 0 to 50 is stored as 2 and counts as 2 * 50 = 100.
double TotalAmount(const domain::Task& task)
{
    double total = 0.0;
    for (const auto& [interval, density] : task.intervals()) {
        total += density * (boost::icl::upper(interval) - boost::icl::lower(interval));
    }
    return total;
}

// UnitCode returns the fallback for a name it does not know. Lookup is case-sensitive: "M" gives 0
// with fallback 0 and 7 with fallback 7, so it is not read as "m". "N/A" and the empty name also
// give the fallback.
TEST(OstrelUnitNamesTest, NamesAndCodesFollowTheTable)
{
    const std::vector<std::tuple<std::string, int, int>> codes {
        {"m", 0, 0}, {"us-ft", 0, 1}, {"ft", 0, 2}, {"M", 0, 0}, {"M", 7, 7}, {"N/A", 5, 5}, {"", 3, 3},
        {"\xc3\x85", 0, 17}, {"\xce\xbcm", 0, 19}, {"pc", -1, 26}};
    for (const auto& [name, fallback, code] : codes) {
        EXPECT_EQ(UnitCode(name, fallback), code) << name;
    }
    // Several codes can share a name: code 3 is named "us-ft" too, yet the name leads back to 1.
    // Codes outside the table, here 27 and -1, give "N/A".
    const std::vector<std::pair<int, std::string>> names {
        {0, "m"}, {3, "us-ft"}, {4, "ft"}, {12, "km"}, {26, "pc"}, {27, "N/A"}, {-1, "N/A"}};
    for (const auto& [code, name] : names) {
        EXPECT_EQ(UnitName(code), name) << code;
    }
}

// Stations follow the length unit of the import, while amounts follow the document's volume units
// if they are set and otherwise the length unit. In the last case stations therefore turn into
// feet while the amount stays in cubic metres.
TEST_F(OstrelXmlImporterTest, UnitsOfTheDocumentOrTheProjectConvertAmountsAndNameMaterials)
{
    struct Case {
        int volumeUnits;
        std::string lengthUnit;
        std::string materialUnit;
        double stationFactor;
        double amountFactor;
    };
    // With the first case, station 30.48 becomes 30.48 / 0.3048 = 100 and the amount 100 becomes
    // 100 / 0.3048^3, about 3531.47. An unknown unit such as "furlong" leaves both as they are, in
    // metres.
    const double foot = 0.3048;
    const std::vector<Case> cases {
        {jov::ie::UnsetLinearUnits, "ft", "ft\xc2\xb3", 1.0 / foot, 1.0 / (foot * foot * foot)},
        {jov::ie::UnsetLinearUnits, "furlong", "m\xc2\xb3", 1.0, 1.0},
        {0, "ft", "m\xc2\xb3", 1.0 / foot, 1.0},
    };
    for (const Case& c : cases) {
        // A fresh project per case; otherwise "Rock" of the earlier case would be matched by name
        // and could keep its unit.
        m_source = test::MakeImportDocument();
        ExchangeDocument document;
        document.data.GetJobInfo().VolumeUnits = c.volumeUnits;
        auto cut = document.AddMaterial("Rock", 1);
        auto none = document.AddMaterial("Asphalt", 0, "t");
        auto location = document.AddLocation("Road");
        auto task = document.AddTask("Excavation");
        task->SetMaterial(cut);
        task->SetLocation(location);
        task->AddAmount(0.0, 30.48, 100.0);
        Import(document, c.lengthUnit);

        EXPECT_EQ(FindNamed<domain::Material>("Rock")->unit(), c.materialUnit) << c.lengthUnit;
        EXPECT_EQ(FindNamed<domain::Material>("Asphalt")->unit(), "t") << "usage 0 keeps the record's unit";
        domain::Task* imported = FindTask("Excavation");
        ASSERT_NE(imported, nullptr);
        EXPECT_EQ(imported->material(), FindNamed<domain::Material>("Rock"));
        EXPECT_EQ(imported->location(), FindNamed<domain::Location>("Road"));
        EXPECT_NEAR(TotalAmount(*imported), 100.0 * c.amountFactor, 1e-6) << c.lengthUnit;
        const auto& interval = imported->intervals().begin()->first;
        EXPECT_NEAR(boost::icl::upper(interval), 30.48 * c.stationFactor, 1e-9) << c.lengthUnit;
    }
}

// No record names a source, so the import itself has to link cuts and fills. The size of exactly
// three also proves that neither the other fill nor the material of usage 3 is taken as a source.
TEST_F(OstrelXmlImporterTest, EveryFillTakesEveryCutAsSource)
{
    ExchangeDocument document;
    for (const char* name : {"Rock", "Soil", "Clay"}) {
        document.AddMaterial(name, 1);
    }
    document.AddMaterial("Embankment", 2);
    document.AddMaterial("Base", 2);
    document.AddMaterial("Facility", 3);
    Import(document);

    for (const char* fill : {"Embankment", "Base"}) {
        const domain::Material::Sources& sources = FindNamed<domain::Material>(fill)->sources();
        ASSERT_EQ(sources.size(), 3u) << fill;
        for (const char* cut : {"Rock", "Soil", "Clay"}) {
            const auto source = sources.find(FindNamed<domain::Material>(cut));
            ASSERT_NE(source, sources.end()) << fill << " from " << cut;
            EXPECT_DOUBLE_EQ(source->second.first, 1.0);
        }
    }
    // The link goes one way: a cut has no sources of its own.
    EXPECT_TRUE(FindNamed<domain::Material>("Rock")->sources().empty());
    EXPECT_TRUE(FindNamed<domain::Material>("Facility")->sources().empty());
}

// Both road records carry one uuid, so they end as one location, with the name of the later
// record. The pits have neither uuid nor id text and fall together by name. The task has an id
// text but no uuid, so its object id is derived from that text.
TEST_F(OstrelXmlImporterTest, RecordsAreMatchedByUuidThenIdTextThenName)
{
    const boost::uuids::uuid road = NewId();
    ExchangeDocument document;
    auto first = document.AddLocation("Road old", road);
    first->SetColor(0x00FF00);
    document.AddLocation("Road", road);
    document.AddLocation("Pit");
    document.AddLocation("Pit");
    auto parent = document.AddTask("Stage 1", {}, "T-1");
    auto child = document.AddTask("Cut");
    // The parent is given as a record; the import has to translate it into the task made from that
    // record.
    child->SetParentTask(parent);
    Import(document);

    const auto locations = Objects<domain::Location>();
    ASSERT_NE(FindNamed<domain::Location>("Road"), nullptr);
    EXPECT_EQ(FindNamed<domain::Location>("Road")->GetObjectId(), road);
    EXPECT_EQ(FindNamed<domain::Location>("Road old"), nullptr);
    // Counted, because FindNamed would return the first pit and hide a second one.
    EXPECT_EQ(std::count_if(locations.begin(), locations.end(),
                  [](const domain::Location* l) { return l->GetName() == "Pit"; }),
        1);
    domain::Task* stage = FindTask("Stage 1");
    ASSERT_NE(stage, nullptr);
    // MakeNameId has to give the same id for the same project, class name and text; this is what
    // lets a later import find the task again.
    EXPECT_EQ(stage->GetObjectId(), MakeNameId(Source(), "hl::domain::Task", "T-1"));
    ASSERT_NE(FindTask("Cut"), nullptr);
    EXPECT_EQ(FindTask("Cut")->GetTaskParent(), stage);
}

// The record's colour has no alpha, so the import adds a full one: 0x123456 becomes 0xff123456.
// The second colour has three different bytes and would show swapped channels, which 0x00FF00
// cannot.
TEST_F(OstrelXmlImporterTest, ALocationTakesTheRecordsColour)
{
    ExchangeDocument document;
    document.AddLocation("Road", NewId())->SetColor(0x00FF00);
    document.AddLocation("Pit", NewId())->SetColor(0x123456);
    Import(document);

    EXPECT_EQ(FindNamed<domain::Location>("Road")->GetProperty<serialization::Color>("color", {}).GetValue(),
        0xff00ff00u);
    EXPECT_EQ(FindNamed<domain::Location>("Pit")->GetProperty<serialization::Color>("color", {}).GetValue(),
        0xff123456u);
}

// The uuid already belongs to a material, so it can neither be matched as a location nor given to
// a new one.
TEST_F(OstrelXmlImporterTest, AUuidOfAnotherClassStopsTheImportAndRollsBack)
{
    domain::Material* material = nullptr;
    m_source->Edit("Material", [&] { material = &test::AddNamedMaterial(Source(), "Rock"); });
    // Taken after the material was added, so the expected state contains it and just the import
    // has to leave no trace.
    const std::string before = m_source->Save();
    ExchangeDocument document;
    document.AddLocation("Road", material->GetObjectId());

    try {
        Import(document);
        // FAIL returns from the test and does not throw by default, so the catch below does not
        // swallow it. An exception of another type would also fail the test.
        FAIL() << "the import went through";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("object cannot have duplicate uuid"));
    }
    EXPECT_EQ(m_source->Save(), before);
}

// Each task sets one aspect, so a wrong value points to its cause. "Zero" sets no constraint and
// so doubles as the model for "Free".
TEST_F(OstrelXmlImporterTest, TaskRecordsSetAmountsTimesAndConstraints)
{
    ExchangeDocument document;
    auto zero = document.AddTask("Zero");
    // An amount at a single station has no width, and a density over it would be lost. The import
    // widens it to one unit: stations 0 to 1 with density 4, so the total is still 4.
    zero->AddAmount(0.0, 0.0, 4.0);
    auto late = document.AddTask("Late");
    late->SetConstraint(1);
    late->SetActualStart(CTime(1'700'000'000));
    auto dated = document.AddTask("Dated");
    // A named variable because SetConstraint takes the date by pointer. "Late" passes no date and
    // has to end with an invalid one.
    const CTime on(1'750'000'000);
    dated->SetConstraint(2, &on);
    document.AddTask("Free")->SetConstraint(-1);
    Import(document);

    domain::Task* zeroTask = FindTask("Zero");
    // iterative_size counts the segments of the interval map, which size() is not meant for.
    ASSERT_EQ(zeroTask->intervals().iterative_size(), 1u);
    EXPECT_EQ(boost::icl::lower(zeroTask->intervals().begin()->first), 0.0);
    EXPECT_EQ(boost::icl::upper(zeroTask->intervals().begin()->first), 1.0);
    EXPECT_NEAR(TotalAmount(*zeroTask), 4.0, 1e-9);

    EXPECT_EQ(FindTask("Late")->constraintType(), domain::Task::ConstraintType::AS_LATE_AS_POSSIBLE);
    EXPECT_FALSE(FindTask("Late")->constraintDate().IsValid());
    // The actual start is independent of the constraint; this record sets both and neither may
    // replace the other.
    EXPECT_EQ(FindTask("Late")->actualStartTime(), date::Date::FromAbsoluteSeconds(1'700'000'000));
    EXPECT_EQ(FindTask("Dated")->constraintType(), domain::Task::ConstraintType::MUST_START_ON);
    EXPECT_EQ(FindTask("Dated")->constraintDate(), date::Date::FromAbsoluteSeconds(1'750'000'000));
    // A constraint of -1 has to leave the default, which is read from "Zero" and not written down
    // here.
    EXPECT_EQ(FindTask("Free")->constraintType(), zeroTask->constraintType()) << "as a task without constraint";
    EXPECT_FALSE(FindTask("Free")->constraintDate().IsValid());
}

// Quantities by material and location are a substitute for task amounts. One amount on one task is
// enough to make the import ignore the quantity records; without it they become a task of their
// own.
TEST_F(OstrelXmlImporterTest, QuantityRecordsCountOnlyWithoutTaskAmounts)
{
    const auto build = [](ExchangeDocument& document, bool withTaskAmounts) {
        auto soil = document.AddMaterial("Soil", 1);
        auto road = document.AddLocation("Road");
        auto task = document.AddTask("Stage");
        if (withTaskAmounts) {
            task->AddAmount(0.0, 10.0, 1.0);
        }
        // Three records of 5.0 over stations 0 to 10, 10 to 20 and 20 to 30. They touch without
        // overlapping, so merged into one task they must add up to 15.
        for (double start : {0.0, 10.0, 20.0}) {
            auto quantity = boost::make_shared<jov::ie::DexTaskQuantity>(road, soil);
            quantity->AddAmount(start, start + 10.0, 5.0);
            EXPECT_TRUE(document.Management().AddQuantity(quantity));
        }
    };
    ExchangeDocument withAmounts;
    build(withAmounts, true);
    Import(withAmounts);
    EXPECT_EQ(FindTask("Soil"), nullptr);

    // The first import left "Stage", "Soil" and "Road" behind, which would be matched again, so
    // the second half starts from a new project.
    m_source = test::MakeImportDocument();
    ExchangeDocument withoutAmounts;
    build(withoutAmounts, false);
    Import(withoutAmounts);
    std::vector<domain::Task*> soil;
    // Searches by material, as the name of the generated task is not what is tested. "Stage" has
    // no material in its record and is not counted.
    for (domain::Task* task : Source().GetTasks(true)) {
        if (task->material() != nullptr && task->material()->GetName() == "Soil") {
            soil.push_back(task);
        }
    }
    ASSERT_EQ(soil.size(), 1u) << "the three records of one material and location merge";
    EXPECT_NEAR(TotalAmount(*soil.front()), 15.0, 1e-9);
    EXPECT_FALSE(soil.front()->autoname());
}

// Samples run from the start station in steps of the interval, and the end is added even if no
// step lands on it: 100, 110, 120 and then 125. A length that is not finite gives no samples, but
// its location is still created.
TEST_F(OstrelXmlImporterTest, AlignmentsAreSampledAtTheirIntervalAndEnd)
{
    ExchangeDocument document;
    document.AddAlignment(*document.AddLocation("Stepped"), 100.0, 25.0, 10.0);
    document.AddAlignment(*document.AddLocation("Whole"), 100.0, 3.5, 0.0);
    document.AddAlignment(*document.AddLocation("Broken"), 0.0, std::numeric_limits<double>::quiet_NaN(), 1.0);
    document.AddAlignment(*document.AddLocation("Endless"), 0.0, std::numeric_limits<double>::infinity(), 1.0);
    Import(document);

    // The centerline is ordered by station, so the list comes out ascending and can be compared as
    // a whole.
    const auto stations = [this](const std::string& name) {
        std::vector<double> result;
        for (const auto& [station, point] : FindNamed<domain::Location>(name)->centerline()) {
            result.push_back(station);
        }
        return result;
    };
    EXPECT_EQ(stations("Stepped"), (std::vector<double> {100.0, 110.0, 120.0, 125.0}));
    EXPECT_EQ(stations("Whole"), (std::vector<double> {100.0, 101.0, 102.0, 103.0, 103.5}));
    // The line runs from (0, 0) to (25, 0) in the exchange, so its end must arrive as (0, 25). The
    // lookup needs the exact station as key, which the comparison above has already shown to
    // exist.
    const geometry::Point end = FindNamed<domain::Location>("Stepped")->centerline().at(125.0);
    EXPECT_NEAR(end.x, 0.0, 1e-9) << "the exchange Y becomes x";
    EXPECT_NEAR(end.y, 25.0, 1e-9) << "the exchange X becomes y";
    EXPECT_TRUE(FindNamed<domain::Location>("Broken")->centerline().empty());
    EXPECT_TRUE(FindNamed<domain::Location>("Endless")->centerline().empty());
}

// At 0.001 a length of 2,000,000 would need two billion samples. Limited to a million steps, the
// interval becomes 2, which gives 1,000,001 points with the start. The sampling function is called
// directly, so no project is involved.
TEST_F(OstrelXmlImporterTest, ATinyIntervalIsRaisedToAMillionSamples)
{
    ExchangeDocument document;
    jov::ie::DexAlignment& alignment = document.AddAlignment(*document.AddLocation("Long"), 0.0, 2'000'000.0, 0.001);
    domain::Location::Centerline centerline;
    AddOstrelCenterlineSamples(alignment, 0, centerline);

    // The bounds leave room for one sample fewer, but the last one has to sit exactly on the end
    // station and not merely near it.
    EXPECT_LE(centerline.size(), 1'000'001u);
    EXPECT_GE(centerline.size(), 1'000'000u);
    EXPECT_EQ(centerline.rbegin()->first, 2'000'000.0);
}

// One line of a horizontal alignment as the exchange stores it.
struct ExchangeLine {
    // Station and length are stored apart from the points, so a test can make them contradict each
    // other or a neighbouring line.
    double station;
    double length;
    jov::ie::DexPosition2D from;
    jov::ie::DexPosition2D to;
};

// An alignment without station interval made of `lines`, from `start` over
// `length`, at a location of its name.
jov::ie::DexHorizontalAlignment& AddLineAlignment(ExchangeDocument& document, const std::string& name, double start,
    double length, const std::vector<ExchangeLine>& lines)
{
    auto alignment = std::make_unique<jov::ie::DexAlignment>();
    alignment->SetName(Wide(name));
    alignment->SetStartStation(start);
    alignment->SetLength(length);
    auto horizontal = std::make_unique<jov::ie::DexHorizontalAlignment>();
    horizontal->SetName(Wide(name));
    // Lines are added in the given order and not sorted by station; the "Backwards" case depends
    // on that.
    for (const ExchangeLine& given : lines) {
        auto line = std::make_unique<jov::ie::DexLine2D>();
        line->SetValue(jov::ie::DexLine2D::StartStation, given.station);
        line->SetValue(jov::ie::DexLine2D::Length, given.length);
        line->SetStartPoint(given.from);
        line->SetEndPoint(given.to);
        horizontal->AddElement(std::move(line));
    }
    // Callers change the horizontal alignment after it was added, for instance to append a curve
    // or set a direction. The dictionary owns it from the move on, so the reference must be bound
    // first.
    jov::ie::DexHorizontalAlignment& result = *horizontal;
    alignment->SetHorizontalAlignment(horizontal.get());
    document.data.GetAlignmentParts().AddPart(std::move(horizontal));
    // The location gets a plain pointer, so this has to happen before the next line moves the
    // alignment into the dataset.
    document.AddLocation(name)->AddAlignment(alignment.get());
    document.dataset->AddAlignment(std::move(alignment));
    return result;
}

// Lines that join without a break in station and position are taken over as their vertices: three
// points for 40 metres. If anything does not fit, the alignment is sampled every metre like one
// that is not made of lines.
TEST_F(OstrelXmlImporterTest, AChainOfLinesKeepsItsVerticesAndAnyOtherAlignmentIsSampled)
{
    using P = jov::ie::DexPosition2D;
    // The first line runs 20 along the exchange X axis, the second 20 along Y, starting where the
    // first ends both in station and in position.
    const std::vector<ExchangeLine> chain {{0.0, 20.0, P(0.0, 0.0), P(20.0, 0.0)}, {20.0, 20.0, P(20.0, 0.0), P(20.0, 20.0)}};
    ExchangeDocument document;
    AddLineAlignment(document, "Chain", 0.0, 40.0, chain);
    // Each broken run differs from the chain in one thing.
    const std::vector<std::pair<std::string, std::vector<ExchangeLine>>> broken {
        {"Gap", {chain[0], {25.0, 15.0, P(20.0, 0.0), P(20.0, 15.0)}}},
        {"Overlap", {chain[0], {15.0, 25.0, P(20.0, 0.0), P(20.0, 25.0)}}},
        {"Detached", {chain[0], {20.0, 20.0, P(20.0, 0.5), P(20.0, 20.0)}}},
        {"Backwards", {chain[1], chain[0]}},
        {"LateStart", {{5.0, 15.0, P(0.0, 0.0), P(20.0, 0.0)}, chain[1]}},
        {"Empty", {chain[0], {20.0, 0.0, P(20.0, 0.0), P(20.0, 0.0)}, {20.0, 20.0, P(20.0, 0.0), P(20.0, 20.0)}}},
    };
    // "Gap" and "Overlap" start the second line at station 25 or 15 where 20 is due, "Detached"
    // starts it 0.5 beside the end point, "LateStart" begins at 5 in an alignment from 0, and
    // "Empty" puts a line of length 0 between two good ones.
    for (const auto& [name, lines] : broken) {
        AddLineAlignment(document, name, 0.0, 40.0, lines);
    }
    // The lines fit each other but end at station 40, while the alignment claims a length of 50.
    AddLineAlignment(document, "Short", 0.0, 50.0, chain);
    // A line and a curve to the left, radius 100, from station 20 to 40.
    {
        // The chain's first line is kept and a curve appended through the returned reference, so
        // the alignment is sound but holds more than lines.
        jov::ie::DexHorizontalAlignment& horizontal = AddLineAlignment(document, "Curved", 0.0, 40.0, {chain[0]});
        auto curve = std::make_unique<jov::ie::DexCurve>();
        curve->SetValue(jov::ie::DexCurve::StartStation, 20.0);
        curve->SetValue(jov::ie::DexCurve::Length, 20.0);
        curve->SetValue(jov::ie::DexCurve::Radius, 100.0);
        curve->SetPoint(jov::ie::DexCurve::PointStart, P(20.0, 0.0));
        curve->SetPoint(jov::ie::DexCurve::PointCenter, P(20.0, 100.0));
        // An arc of length 20 at radius 100 spans 20 / 100 = 0.2 radians. Around the centre (20,
        // 100) it ends near (39.87, 1.99).
        curve->SetPoint(jov::ie::DexCurve::PointEnd, P(20.0 + 100.0 * std::sin(0.2), 100.0 - 100.0 * std::cos(0.2)));
        horizontal.AddElement(std::move(curve));
    }
    Import(document);

    const auto centerline = [this](const std::string& name) { return FindNamed<domain::Location>(name)->centerline(); };
    // Compared exactly and with the axes exchanged: the exchange point (20, 0) becomes {0, 20}.
    EXPECT_EQ(centerline("Chain"),
        (domain::Location::Centerline {{0.0, {0.0, 0.0}}, {20.0, {0.0, 20.0}}, {40.0, {20.0, 20.0}}}));
    // A kept chain would have no station between 0 and 20, so finding each whole metre there
    // proves sampling. Stations above 20 are not examined, apart from those of "Curved".
    for (const std::string name : {"Gap", "Overlap", "Detached", "Backwards", "LateStart", "Empty", "Short", "Curved"}) {
        const domain::Location::Centerline samples = centerline(name);
        EXPECT_GE(samples.size(), 21u) << name;
        for (int station = 0; station <= 20; ++station) {
            EXPECT_EQ(samples.count(double(station)), 1u) << name << " is sampled every metre, at " << station;
        }
    }
    const domain::Location::Centerline curved = centerline("Curved");
    // Stations 0 to 40 in steps of one make 41 samples. The assertion also comes before the exact
    // lookups of station 40.
    ASSERT_EQ(curved.size(), 41u);
    // The end of the arc with exchanged axes: x is about 1.99 and y about 39.87.
    EXPECT_NEAR(curved.at(40.0).x, 100.0 - 100.0 * std::cos(0.2), 1e-6);
    EXPECT_NEAR(curved.at(40.0).y, 20.0 + 100.0 * std::sin(0.2), 1e-6);
}

// A centerline written as lines comes back with the very same numbers in
// metres; in feet, which the exchange converts through metres, within the
// last bits, and its points were not scaled. A second round writes the same
// document.
TEST_F(OstrelXmlImporterTest, ALineCenterlineRoundTripsExactly)
{
    // The numbers use nearly the full precision of a double, so dropping digits in the text of the
    // file would show. Station differences also disagree with the distances between points: the
    // first two are 1.845678 apart in station but about 1.28 in position, so stations cannot be
    // recomputed from the points unnoticed.
    const domain::Location::Centerline given {{10.5, {7654321.987654321, 1234567.123456789}},
        {12.345678, {7654322.000000001, 1234568.4}}, {110.25, {7654399.3, 1234568.4}}, {200.0, {7654400.1, 1234600.7}}};
    // Binary mode keeps the bytes as written, as whole files are compared below.
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The unit has to be set on the source and on every target, as both export and import work in
    // the project's own unit.
    const auto makeDocument = [](const std::string& unit) {
        std::unique_ptr<test::Document> document = test::MakeImportDocument();
        document->Edit("Unit", [&] { document->GetProject().SetProperty("lengthUnit", unit); });
        return document;
    };
    // A tolerance of 0 makes EXPECT_NEAR demand equal values. Neighbouring doubles near 7.65
    // million are about 1e-9 apart, so 1e-8 in feet allows some ten of those steps.
    for (const auto& [unit, tolerance] : std::vector<std::pair<std::string, double>> {{"m", 0.0}, {"ft", 1e-8}}) {
        std::unique_ptr<test::Document> previous = makeDocument(unit);
        previous->Edit("Centerline", [&] {
            test::AddNamedLocation(previous->GetProject(), "Road").GetProperty("centerline")->SetValue(std::any(given));
        });
        std::vector<std::string> written;
        // Round 0 exports the location made by hand, and rounds 1 and 2 export what the round
        // before imported. Values are compared with the original each time, so small errors cannot
        // build up over the rounds.
        for (int round = 0; round < 3; ++round) {
            const std::filesystem::path path = m_folder.GetPath() / (unit + std::to_string(round) + ".oxl");
            OstrelXmlExporter(previous->GetProject(), "Round trip").Export(path.string());
            written.push_back(read(path));
            std::unique_ptr<test::Document> next = makeDocument(unit);
            const OstrelXmlImporter importer({path.string()});
            next->Edit("Import", [&] { importer.Run(next->GetProject(), unit); });
            const std::vector<domain::Location*> locations = next->GetProject().GetLocations(true);
            ASSERT_EQ(locations.size(), 1u);
            const domain::Location::Centerline& back = locations.front()->centerline();
            ASSERT_EQ(back.size(), given.size()) << unit << " round " << round;
            // Walks both maps in step; the size assertion above keeps `b` from running past the
            // end.
            for (auto g = given.begin(), b = back.begin(); g != given.end(); ++g, ++b) {
                EXPECT_NEAR(b->first, g->first, tolerance) << unit << " round " << round;
                EXPECT_NEAR(b->second.x, g->second.x, tolerance) << unit << " round " << round << " at " << g->first;
                EXPECT_NEAR(b->second.y, g->second.y, tolerance) << unit << " round " << round << " at " << g->first;
            }
            // Hands the imported project to the next round as its source. The old one is destroyed
            // here, after its last use.
            previous = std::move(next);
        }
        // The first file is left out of the comparison because it comes from the hand-made project
        // and not from an import.
        EXPECT_EQ(written[1], written[2]) << unit;
    }
}

// A stored direction that the line's points contradict is replaced on
// reading, and the user is told which one.
TEST_F(OstrelXmlImporterTest, ADirectionItsPointsContradictIsReplacedWithAWarning)
{
    using P = jov::ie::DexPosition2D;
    ExchangeDocument document;
    jov::ie::DexHorizontalAlignment& horizontal = AddLineAlignment(
        document, "Road", 0.0, 40.0, {{0.0, 20.0, P(0.0, 0.0), P(20.0, 0.0)}, {20.0, 20.0, P(20.0, 0.0), P(20.0, 20.0)}});
    // The first line runs along the X axis, so its points give direction 0 and the stored 45 is
    // wrong. The second runs along Y and its 90 agrees, so it must cause no message. The casts are
    // unchecked and rely on AddLineAlignment adding nothing but lines.
    static_cast<jov::ie::DexLine2D*>(horizontal.GetElement(0))->SetValue(jov::ie::DexLine2D::Direction, 45.0);
    static_cast<jov::ie::DexLine2D*>(horizontal.GetElement(1))->SetValue(jov::ie::DexLine2D::Direction, 90.0);
    const std::string path = (m_folder.GetPath() / "road.oxl").string();
    const jov::ie::DexFormat* format
        = jov::ie::DexFormatsData::Instance()->FindFormatByExtension(Wide(".oxl"), true);
    ASSERT_NE(format, nullptr);
    // Written by the exchange library from the document itself, not by OstrelXmlExporter from a
    // project, so that the contradicting direction gets into the file.
    ASSERT_EQ(jov::ie::ExportData(&document.data, Wide(path), format, nullptr, &jov::ie::CreateOstrelXmlExporter), 42);

    const OstrelXmlImporter importer({path});
    // Messages are there once the constructor is done, before Run. They count elements from one,
    // so "element 1" is GetElement(0).
    EXPECT_EQ(importer.GetMessages(),
        std::vector<std::string> {"Warning: Alignment \"Road\", element 1 (line) stores directions its coordinates do "
                                  "not give; replaced Direction 45.000000 by 0.000000"});
    m_source->Edit("Import", [&] { importer.Run(Source(), "m"); });
    // The wrong direction does not spoil the chain: its vertices are kept exactly, without
    // sampling.
    EXPECT_EQ(FindNamed<domain::Location>("Road")->centerline(),
        (domain::Location::Centerline {{0.0, {0.0, 0.0}}, {20.0, {0.0, 20.0}}, {40.0, {20.0, 20.0}}}));
}

// The tasks have uuids, so the second import finds the same three tasks and could link them twice.
TEST_F(OstrelXmlImporterTest, DependenciesMapTypesAndDelaysAndAreNotMadeTwice)
{
    ExchangeDocument document;
    auto a = document.AddTask("A", NewId());
    auto b = document.AddTask("B", NewId());
    auto c = document.AddTask("C", NewId());
    auto add = [&](auto from, auto to, int type, std::int64_t minimum, std::int64_t maximum) {
        auto record = boost::make_shared<jov::ie::DexTaskDependency>(from, to);
        record->SetType(type);
        record->SetMinDelay(CTimeSpan(minimum));
        record->SetMaxDelay(CTimeSpan(maximum));
        EXPECT_TRUE(document.Management().AddDependency(record));
    };
    // A minimum of 0 with a maximum of 7200 becomes a delay of 7200 with min() false. For the next
    // record the minimum of 3600 is set and wins over its maximum, with min() true. Type 9 has no
    // counterpart and creates no dependency.
    add(a, b, 1, 0, 7200);
    add(b, c, 3, 3600, 7200);
    add(a, c, 9, 0, 0);
    Import(document);
    Import(document);

    const auto& fromA = FindTask("A")->successors();
    ASSERT_EQ(fromA.size(), 1u) << "a second import links nothing again; an unknown type is left out";
    const domain::Dependency* ab = *fromA.begin();
    EXPECT_EQ(ab->type(), domain::DependencyType::FinishStart);
    EXPECT_EQ(ab->delay(), date::TimeDuration::FromSeconds(7200));
    EXPECT_FALSE(ab->min());
    ASSERT_EQ(FindTask("B")->successors().size(), 1u);
    const domain::Dependency* bc = *FindTask("B")->successors().begin();
    EXPECT_EQ(bc->type(), domain::DependencyType::StartStart);
    EXPECT_EQ(bc->delay(), date::TimeDuration::FromSeconds(3600));
    EXPECT_TRUE(bc->min());
    EXPECT_TRUE(bc->hard());
}

// The record refers to location records, which the import must replace with the locations made
// from them. The station on the second location is not set and has to arrive as 0; the distance
// becomes the length.
TEST_F(OstrelXmlImporterTest, IntersectionsJoinTheirLocations)
{
    ExchangeDocument document;
    auto road = document.AddLocation("Road");
    auto pit = document.AddLocation("Pit");
    auto record = boost::make_shared<jov::ie::DexLocationIntersection>(road, pit);
    record->SetName(Wide("Road to pit"));
    record->SetFromStation(120.0);
    record->SetDistance(35.0);
    record->SetBidirectional(false);
    ASSERT_TRUE(document.Management().AddLocationIntersection(record));
    Import(document);

    domain::Intersection* intersection = FindIntersectionByName(Source(), "Road to pit");
    ASSERT_NE(intersection, nullptr);
    EXPECT_EQ(intersection->locationFrom(), FindNamed<domain::Location>("Road"));
    EXPECT_EQ(intersection->locationTo(), FindNamed<domain::Location>("Pit"));
    EXPECT_DOUBLE_EQ(intersection->stationFrom(), 120.0);
    EXPECT_DOUBLE_EQ(intersection->stationTo(), 0.0);
    EXPECT_DOUBLE_EQ(intersection->length(), 35.0);
    EXPECT_FALSE(intersection->twoWay());
}

// The job comment is split at blanks, and a run of blanks counts as one separator. Exactly two
// words create the settings; with one, three or none no settings object may appear.
TEST_F(OstrelXmlImporterTest, ATwoWordCommentNamesTheCloudAccountAndSite)
{
    const std::vector<std::pair<std::string, bool>> cases {
        {"acme  north-pit", true}, {"acme", false}, {"acme north pit", false}, {"", false}};
    for (const auto& [comment, sets] : cases) {
        m_source = test::MakeImportDocument();
        ExchangeDocument document;
        document.data.GetJobInfo().Comment = Wide(comment);
        Import(document);
        const auto settings = Objects<CartivoImportSettings>();
        if (sets) {
            ASSERT_EQ(settings.size(), 1u) << comment;
            EXPECT_EQ(settings.front()->accountId(), "acme");
            EXPECT_EQ(settings.front()->siteId(), "north-pit");
        } else {
            EXPECT_TRUE(settings.empty()) << comment;
        }
    }
}

// An image file is read only if its resolved path lies under the folder of the document. The other
// two images are left out without failing the import.
TEST_F(OstrelXmlImporterTest, BackgroundImagesAreReadOnlyFromTheDocumentsFolder)
{
    const std::filesystem::path inside = m_folder.GetPath() / "job" / "photo.png";
    const utils::TemporaryDirectory elsewhere;
    const std::filesystem::path outside = elsewhere.GetPath() / "secret.png";
    std::filesystem::create_directories(inside.parent_path());
    // The stream is a temporary, so the file is closed and complete at the end of the statement,
    // before the import opens it.
    std::ofstream(inside, std::ios::binary) << "PNGDATA";
    std::ofstream(outside, std::ios::binary) << "SECRET";

    ExchangeDocument document;
    const auto addImage = [&](const std::string& name, const std::filesystem::path& file) {
        auto image = boost::make_shared<jov::ie::DexBackgroundImage>();
        image->SetName(Wide(name));
        jov::ie::DexExternalDataFile imageFile;
        imageFile.SetFileName(Wide(file.string()));
        image->SetImageFile(imageFile);
        image->SetRaster(jov::ie::DexBackgroundImage::FormatPng, 200, 100);
        image->SetInsertPoint(jov::ie::DexPosition2D(1000.0, 2000.0));
        image->SetWorldPlacement(2.0, 3.0, 90.0, 0.0);
        image->SetTransparency(25);
        image->SetVisible(true);
        // An assertion inside a lambda leaves just the lambda, so a refused image is reported but
        // the test goes on.
        ASSERT_TRUE(document.dataset->AddImage(image));
    };
    addImage("Photo", inside);
    addImage("Secret", outside);
    // This path begins with the document's folder and then leaves it through "..", so comparing
    // the beginnings of unresolved paths would let it in.
    addImage("Climbing", m_folder.GetPath() / "job" / ".." / ".." / elsewhere.GetPath().filename() / "secret.png");
    // The document file itself is not written; its path serves to give the folder.
    Import(document, "m", m_folder.GetPath() / "job" / "site.oxl");

    const auto images = Objects<presentation::Image>();
    ASSERT_EQ(images.size(), 1u);
    const presentation::Image& image = *images.front();
    EXPECT_EQ(image.GetName(), "Photo");
    // The bytes of the file are stored in the image, so the project does not depend on the file
    // afterwards.
    EXPECT_EQ(std::string(image.data().begin(), image.data().end()), "PNGDATA");
    EXPECT_EQ(image.parent(), presentation::FindSettings(Source())->mapViewSettings());
    // Transparency is a percentage and opacity a fraction, so 25 becomes 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(image.GetProperty<double>("opacity", 0.0), 0.75);
    EXPECT_DOUBLE_EQ(image.GetProperty<double>("imageX2", 0.0), 200.0);
    EXPECT_DOUBLE_EQ(image.GetProperty<double>("imageY2", 0.0), 100.0);
    EXPECT_DOUBLE_EQ(image.GetProperty<double>("worldX1", 0.0), 1000.0);
    EXPECT_DOUBLE_EQ(image.GetProperty<double>("worldY1", 0.0), 2000.0);
    // The opposite corner lies (2, 3) from the insertion point before the turn. Turned by 90
    // degrees this is (-3, 2), which gives (997, 2002).
    EXPECT_NEAR(image.GetProperty<double>("worldX2", 0.0), 1000.0 - 3.0, 1e-9);
    EXPECT_NEAR(image.GetProperty<double>("worldY2", 0.0), 2000.0 + 2.0, 1e-9);
    EXPECT_TRUE(image.GetProperty<bool>("locked", false));
    EXPECT_TRUE(image.GetProperty<bool>("invertY", false));
    EXPECT_TRUE(image.GetProperty<bool>("maintainAspectRatio", false));
}

// Export a plan, import it into an empty workspace: the same plan comes back.
class OstrelXmlRoundTripTest : public OstrelXmlImporterTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Exports the sample plan measured in the unit to the parameter's
    // format, imports it into the empty target in that unit and compares.
    void ExpectPlanComesBack(const std::string& unit);
};

// Runs once for each file format given at the instantiation, as does the test in feet.
TEST_P(OstrelXmlRoundTripTest, AnExportedPlanImportsIntoAnEmptyWorkspaceAsItWas)
{
    ExpectPlanComesBack("m");
}

// The document holds metres: a plan in feet is converted on the way out and
// back, not scaled.
TEST_P(OstrelXmlRoundTripTest, APlanInFeetComesBackInFeet)
{
    ExpectPlanComesBack("ft");
}

// Walks the source plan and looks up each object's copy in the target, so a lost object is found,
// while an additional one in the target is not noticed.
void OstrelXmlRoundTripTest::ExpectPlanComesBack(const std::string& unit)
{
    domain::test::SampleProject sample;
    EditSource([&] {
        sample = domain::test::BuildSampleProject(Source());
        const domain::test::SampleNetwork network = domain::test::AddSampleNetwork(sample);
        // Both intersections need names of their own because their copies are looked up by name
        // further down.
        network.roadToSideRoad->SetName("Road to side road");
        network.sectionAToB->SetName("Section A to B");
        // Gives at least one location a polygon, so that the point comparison has something to
        // compare.
        sample.road->SetPolygonPoints({{0.0, 0.0}, {10.0, 0.0}, {10.0, 20.0}, {0.0, 20.0}});
        Source().SetProperty("lengthUnit", unit);
        serialization::Create<domain::Dependency>(*sample.cutTask, *sample.fillTask,
            domain::DependencyType::FinishStart, date::TimeDuration::FromHours(8.0), true, true);
    });
    // The parameter is the file extension, and with it the choice between the plain document and
    // the package.
    const std::string path = (m_folder.GetPath() / (std::string("plan") + GetParam())).string();
    OstrelXmlExporter(Source(), "Quorvane Project").Export(path);

    const OstrelXmlImporter importer({path});
    // The unit the plan was measured in is remembered per file, under the very path string given
    // to the constructor.
    EXPECT_EQ(importer.m_fileUnits.at(path), unit);
    m_target->Edit("Import", [&] { importer.Run(Target(), unit); });
    EXPECT_TRUE(Target().GetProperty<bool>("import/useDefaultCalendar", false));

    for (const domain::Location* location : Source().GetLocations(true)) {
        // Looked up by object id, so the test also proves that ids survive the trip. An object of
        // another class under that id would give null and fail as well.
        const auto* copy = dynamic_cast<const domain::Location*>(
            m_target->GetManager().GetObjectManager().GetObject(location->GetObjectId()));
        ASSERT_NE(copy, nullptr) << location->GetName();
        EXPECT_EQ(copy->GetName(), location->GetName());
        // An assertion, since the loop below indexes both polygons with one counter.
        ASSERT_EQ(copy->polygon().size(), location->polygon().size());
        for (std::size_t i = 0; i < copy->polygon().size(); ++i) {
            EXPECT_NEAR(copy->polygon()[i].x, location->polygon()[i].x, 1e-6);
            EXPECT_NEAR(copy->polygon()[i].y, location->polygon()[i].y, 1e-6);
        }
        // The plan's own stations come back, with their points.
        EXPECT_EQ(copy->centerline().empty(), location->centerline().empty()) << location->GetName();
        for (const auto& [station, point] : location->centerline()) {
            // Stations may differ in their last bits after conversion to metres and back, so an
            // exact lookup could miss. Starting 1e-6 lower finds the nearest candidate from there
            // on, and the next check limits its distance. Additional stations in the copy are
            // accepted.
            const auto sample = copy->centerline().lower_bound(station - 1e-6);
            ASSERT_NE(sample, copy->centerline().end()) << location->GetName() << " " << station;
            EXPECT_NEAR(sample->first, station, 1e-6) << location->GetName();
            EXPECT_NEAR(sample->second.x, point.x, 1e-6) << location->GetName() << " " << station;
            EXPECT_NEAR(sample->second.y, point.y, 1e-6) << location->GetName() << " " << station;
        }
    }
    for (const domain::Material* material : Source().GetMaterials()) {
        // Invisible materials are not expected in the target, and tasks that use one are expected
        // to come back without a material.
        if (material->IsInvisible()) {
            continue;
        }
        const auto* copy = dynamic_cast<const domain::Material*>(
            m_target->GetManager().GetObjectManager().GetObject(material->GetObjectId()));
        ASSERT_NE(copy, nullptr) << material->GetName();
        EXPECT_EQ(copy->GetName(), material->GetName());
    }
    std::size_t dependencies = 0;
    for (const domain::Task* task : Source().GetTasks(true)) {
        const auto* copy = dynamic_cast<const domain::Task*>(
            m_target->GetManager().GetObjectManager().GetObject(task->GetObjectId()));
        ASSERT_NE(copy, nullptr) << task->GetName();
        EXPECT_EQ(copy->GetName(), task->GetName());
        // A missing material counts as the nil uuid on both sides, so having none is compared like
        // any other value.
        EXPECT_EQ(copy->material() ? copy->material()->GetObjectId() : boost::uuids::uuid {},
            task->material() && !task->material()->IsInvisible() ? task->material()->GetObjectId()
                                                                 : boost::uuids::uuid {});
        EXPECT_NEAR(TotalAmount(*copy), TotalAmount(*task), 1e-6) << task->GetName();
        EXPECT_EQ(copy->successors().size(), task->successors().size()) << task->GetName();
        dependencies += copy->successors().size();
    }
    // Without this, the comparison of successor counts would also pass if source and target both
    // had none.
    EXPECT_GE(dependencies, 1u);
    std::size_t intersections = 0;
    for (const domain::Location* location : Source().GetLocations(true)) {
        for (const domain::Object* child : location->children()) {
            if (const auto* intersection = dynamic_cast<const domain::Intersection*>(child)) {
                // Intersections are found by name and not by id, unlike the other objects; their
                // end locations are then compared by id.
                domain::Intersection* copy = FindIntersectionByName(Target(), intersection->GetName());
                ASSERT_NE(copy, nullptr) << intersection->GetName();
                EXPECT_EQ(copy->locationFrom()->GetObjectId(), intersection->locationFrom()->GetObjectId());
                EXPECT_EQ(copy->locationTo()->GetObjectId(), intersection->locationTo()->GetObjectId());
                EXPECT_NEAR(copy->stationFrom(), intersection->stationFrom(), 1e-9);
                EXPECT_NEAR(copy->length(), intersection->length(), 1e-9);
                ++intersections;
            }
        }
    }
    // Guards against a loop that found no intersection at all and so compared nothing.
    EXPECT_GE(intersections, 1u);
}

// Two formats for two parameterised tests make four runs.
INSTANTIATE_TEST_SUITE_P(PlainAndPackage, OstrelXmlRoundTripTest, ::testing::Values(".oxl", ".oxlzip"));

// The constructor has to throw, before any project is touched. The file exists and is closed by
// then, so the failure does not come from a missing file.
TEST_F(OstrelXmlImporterTest, AFileWithoutExchangeFormatFails)
{
    const std::string path = (m_folder.GetPath() / "plan.txt").string();
    std::ofstream(path) << "<xml/>";
    EXPECT_THROW(OstrelXmlImporter({path}), Exception);
}

// A refused document fails the import with the reader's reason attached,
// naming the file, for the user to read.
TEST_F(OstrelXmlImporterTest, ARefusedDocumentFailsWithTheReadersReason)
{
    const struct {
        const char* content;
        const char* reason;
    } cases[] = {
        {"<html><body/></html>", "its root element is html, not jov:OLXML (line: 1)"},
        {"<jov:OLXML>\n<jov:Units>\n</jov:OLXML>", "is not well-formed XML: mismatched tag (line: 3)"},
        {"", "could not be read: no root element"},
    };
    for (const auto& c : cases) {
        const std::string path = (m_folder.GetPath() / "job.oxl").string();
        // One path serves all cases, so the old content must be cut off first. The temporary
        // stream closes the file before the importer reads it.
        std::ofstream(path, std::ios::trunc) << c.content;
        try {
            OstrelXmlImporter importer({path});
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.content << " was imported";
        } catch (const Exception& refused) {
            const std::vector<std::string> messages = GetOstrelMessages(refused);
            ASSERT_EQ(messages.size(), 1u) << c.content;
            // rfind with position 0 looks at the start of the text alone, so this checks that the
            // message begins with "Error: " and the path.
            EXPECT_EQ(messages[0].rfind("Error: " + path, 0), 0u) << messages[0];
            EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
        }
    }
}

} // namespace
} // namespace hl::importexport
