/*
 * Checks the settings object that maps text keys to the materials and objects of a project, from
 * its creation through lookup, cloning and undo to saving and reading. Each test starts from a
 * fresh sample document and makes its changes through Edit, since changes outside a transaction
 * throw. Two maps share the same keys, and much of what is tested is which map answers when they
 * disagree, and how both follow the deletion and return of a mapped object. The last tests pin
 * down the saved XML and the reading of older forms of it.
 */
#include "CloudTestSupport.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "serialization/Memento.h"

#include <gtest/gtest.h>

#include <boost/uuid/uuid_io.hpp>

#include <regex>
#include <stdexcept>

namespace hl::importexport {
namespace {

using domain::test::Document;
using domain::test::SampleProject;

class CartivoImportSettingsMappingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::RegisterCloudTestClasses();
        document = domain::test::MakeSampleDocument(&sample);
    }

    domain::Project& Project() { return document->GetProject(); }

    // Opens a transaction only when the project has no settings yet, because Get then has to
    // create them. Tests call this before their own edits, so the creation is a step of its own
    // and a later Undo of a mapping leaves the settings in place.
    CartivoImportSettings& Settings()
    {
        CartivoImportSettings* settings = CartivoImportSettings::Find(Project());
        if (!settings) {
            document->Edit("Settings", [&] { settings = &CartivoImportSettings::Get(Project()); });
        }
        return *settings;
    }

    // Holds plain pointers to objects of the document, so they must not be followed once the
    // object is destroyed or the document is reset.
    SampleProject sample;
    std::unique_ptr<Document> document;
};

// Find only looks and returns null when there is nothing, while Get creates the object on its
// first call and returns the same one on the second, even within one edit.
TEST_F(CartivoImportSettingsMappingTest, ANewProjectGetsOneSettingsObjectWithTheDefaults)
{
    EXPECT_EQ(CartivoImportSettings::Find(Project()), nullptr);
    CartivoImportSettings* first = nullptr;
    CartivoImportSettings* second = nullptr;
    document->Edit("Get", [&] {
        first = &CartivoImportSettings::Get(Project());
        second = &CartivoImportSettings::Get(Project());
    });
    EXPECT_EQ(first, second);
    EXPECT_EQ(CartivoImportSettings::Find(Project()), first);
    EXPECT_EQ(first->maxConnectionDistance(), 100);
    EXPECT_EQ(first->nextAfter(), 0u);
    EXPECT_TRUE(first->accountId().empty() && first->siteId().empty());
    EXPECT_TRUE(first->materials().empty() && first->objects().empty());
    EXPECT_EQ(first->parent(), &Project());
}

// The second object has to be created directly, since Get would hand back the first. Find and Get
// must agree on which of the two counts.
TEST_F(CartivoImportSettingsMappingTest, OfTwoSettingsTheFirstChildCounts)
{
    CartivoImportSettings* first = nullptr;
    document->Edit("Two", [&] {
        first = &CartivoImportSettings::Get(Project());
        serialization::Create<CartivoImportSettings>(&Project());
    });
    EXPECT_EQ(CartivoImportSettings::Find(Project()), first);
    document->Edit("Get", [&] { EXPECT_EQ(&CartivoImportSettings::Get(Project()), first); });
}

// GetObject asks the materials first and turns to the objects when the material is missing or
// null. GetMaterial reads the materials alone. IsMapped lets an entry among the objects decide:
// "nullObject" counts as unmapped because its object is null, although GetObject still finds the
// fill material for it.
TEST_F(CartivoImportSettingsMappingTest, LookupsAskTheMapsInTheirOwnOrder)
{
    CartivoImportSettings& settings = Settings();
    document->Edit("Map", [&] {
        settings.SetMaterial("both", sample.rock, 2.0);
        settings.SetObject("both", sample.road);
        settings.SetMaterial("nullMaterial", nullptr, 3.0);
        settings.SetObject("nullMaterial", sample.sectionA);
        settings.SetObject("nullObject", nullptr);
        settings.SetMaterial("nullObject", sample.fill, 1.0);
        settings.SetMaterial("material", sample.fill, 0.5);
    });
    // One row gives the expected answers of the three lookups for a key; an unknown key yields a
    // null material with factor 0.0.
    struct LookupCase {
        const char* key;
        const domain::Object* object;
        const domain::Material* material;
        double factor;
        bool mapped;
    };
    const LookupCase cases[] = {
        {"both", sample.rock, sample.rock, 2.0, true},
        {"nullMaterial", sample.sectionA, nullptr, 3.0, true},
        {"nullObject", sample.fill, sample.fill, 1.0, false},
        {"material", sample.fill, sample.fill, 0.5, true},
        {"unknown", nullptr, nullptr, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(settings.GetObject(c.key), c.object);
        EXPECT_EQ(settings.GetMaterial(c.key), std::make_pair(c.material, c.factor));
        EXPECT_EQ(settings.IsMapped(c.key), c.mapped);
    }

    // Removing a key that neither map holds still records a change.
    const std::string before = document->Save();
    document->Edit("Remove", [&] { settings.RemoveMapping("unknown"); });
    // The keys are still complete: "both", "nullMaterial", "nullObject" and "material" among the
    // materials, and the first three of them among the objects.
    EXPECT_EQ(settings.materials().size(), 4u);
    EXPECT_EQ(settings.objects().size(), 3u);
    document->Edit("Remove", [&] { settings.RemoveMapping("both"); });
    EXPECT_FALSE(settings.materials().count("both") || settings.objects().count("both"));
    // Takes back only the last edit, the removal of "both", which brings its entries back in both
    // maps.
    document->Undo();
    EXPECT_EQ(settings.GetObject("both"), sample.rock);
    EXPECT_EQ(document->Save(), before);
}

// Deletion works by key: rock is found under "a" and "b" among the materials, and those keys are
// then dropped from both maps. "c" names another object and stays.
TEST_F(CartivoImportSettingsMappingTest, DestroyingAMappedObjectRemovesItsKeysFromBothMapsAndUndoBringsThemBack)
{
    CartivoImportSettings& settings = Settings();
    document->Edit("Map", [&] {
        settings.SetMaterial("a", sample.rock, 1.0);
        settings.SetMaterial("b", sample.rock, 2.0);
        settings.SetObject("a", sample.road);
        settings.SetObject("c", sample.sectionB);
    });
    document->Edit("Delete rock", [&] { sample.rock->Destroy(); });
    EXPECT_TRUE(settings.materials().empty());
    // "a" leaves the objects map too, though it named another object there.
    EXPECT_EQ(settings.objects().size(), 1u);
    EXPECT_EQ(settings.GetObject("c"), sample.sectionB);

    document->Undo();
    // Read from the settings instead of through sample.rock, so the test does not rely on the
    // restored material having its former address.
    const domain::Material* restored = settings.GetMaterial("a").first;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(settings.GetMaterial("b"), std::make_pair(restored, 2.0));
    EXPECT_EQ(settings.GetObject("a"), restored);
    // GetObject answers "a" with the material, so the objects map is read directly to see that the
    // road came back too.
    EXPECT_EQ(settings.objects().at("a"), sample.road);

    // The restored material is observed again.
    document->Edit("Delete rock again", [&] { const_cast<domain::Material*>(restored)->Destroy(); });
    EXPECT_TRUE(settings.materials().empty());
}

// Removing the mapping of a destroyed object must work without a transaction as well, because
// undo, redo and closing the document also make and destroy objects. If it recorded a change there
// as an ordinary edit does, it would throw.
TEST_F(CartivoImportSettingsMappingTest, UndoingTheCreationOfAMappedObjectNeedsNoTransaction)
{
    CartivoImportSettings& settings = Settings();
    // Creating and mapping happen in one edit, so a single Undo takes back both.
    document->Edit("New material", [&] {
        auto* material = serialization::Create<domain::Material>(&Project());
        settings.SetMaterial("new", material, 1.0);
    });
    ASSERT_NE(settings.GetMaterial("new").first, nullptr);
    // The history destroys the material outside any transaction.
    EXPECT_NO_THROW(document->Undo());
    EXPECT_EQ(settings.GetMaterial("new").first, nullptr);
    EXPECT_NO_THROW(document->Redo());
    ASSERT_NE(settings.GetMaterial("new").first, nullptr);
    // Closing the document destroys every object, the mapped ones included.
    EXPECT_NO_THROW(document.reset());
}

// A clone takes over the account, the site, the distance and both maps, but its nextAfter starts
// again at 0 instead of 1234.
TEST_F(CartivoImportSettingsMappingTest, AClonesCursorStartsAtZero)
{
    CartivoImportSettings& settings = Settings();
    CartivoImportSettings* copy = nullptr;
    document->Edit("Clone", [&] {
        settings.SetAccountId("acc");
        settings.SetSiteId("site");
        settings.SetNextAfter(1234);
        // Goes through the property, with the integer type spelled out because std::any keeps
        // exactly the type it is given.
        settings.GetProperty("maxConnectionDistance")->SetValue(std::any(std::int32_t(7)));
        settings.SetMaterial("m", sample.rock, 2.0);
        settings.SetObject("o", sample.road);
        copy = static_cast<CartivoImportSettings*>(settings.Clone());
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->nextAfter(), 0u);
    EXPECT_EQ(copy->accountId(), "acc");
    EXPECT_EQ(copy->siteId(), "site");
    EXPECT_EQ(copy->maxConnectionDistance(), 7);
    // The maps compare by pointer: the clone refers to the same material and object, not to copies
    // of them.
    EXPECT_EQ(copy->materials(), settings.materials());
    EXPECT_EQ(copy->objects(), settings.objects());
}

// The settings are created first, in an edit that has ended by the time the changes run.
TEST_F(CartivoImportSettingsMappingTest, ChangesOutsideATransactionFailAndChangeNothing)
{
    CartivoImportSettings& settings = Settings();
    // The list includes two less obvious changes: removing a key that is not there, which records
    // a change all the same, and Get on a project without settings, which has to create them.
    const std::function<void()> changes[] = {
        [&] { settings.SetMaterial("k", sample.rock, 1.0); },
        [&] { settings.SetObject("k", sample.road); },
        [&] { settings.RemoveMapping("k"); },
        [&] { settings.SetAccountId("acc"); },
        [&] { settings.SetNextAfter(5); },
        [&] { CartivoImportSettings::Get(domain::test::MakeSampleDocument()->GetProject()); },
    };
    for (const auto& change : changes) {
        try {
            // Each change must throw by itself; reaching the next line is reported as a failure,
            // and the loop goes on with the remaining changes.
            change();
            ADD_FAILURE() << "changed without a transaction";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "no active transaction during NotifyChange");
        }
    }
    // The throw alone is not enough: a setter that stored its value before asking for the
    // transaction would be caught here.
    EXPECT_TRUE(settings.materials().empty() && settings.objects().empty());
    EXPECT_TRUE(settings.accountId().empty());
    EXPECT_EQ(settings.nextAfter(), 0u);
}

// The attempts run inside an edit, so SetValue returns false because the maps are read-only and
// not for want of a transaction.
TEST_F(CartivoImportSettingsMappingTest, MapsAreReadOnlyToGenericEditors)
{
    CartivoImportSettings& settings = Settings();
    document->Edit("Try", [&] {
        EXPECT_FALSE(settings.GetProperty("materials")->SetValue(std::any(CartivoImportSettings::Materials {})));
        EXPECT_FALSE(settings.GetProperty("objects")->SetValue(std::any(CartivoImportSettings::Objects {})));
    });
    EXPECT_TRUE(settings.GetProperty("materials")->IsReadOnly());
    // Being read-only belongs to the maps and not to the whole object: the cursor stays editable.
    EXPECT_FALSE(settings.GetProperty("nextAfter")->IsReadOnly());
}

// Checks the text itself and then what is read from it, since a writer and a reader that changed
// together would still agree with each other while files saved earlier no longer fit.
TEST_F(CartivoImportSettingsMappingTest, ASavedProjectKeepsEveryField)
{
    CartivoImportSettings& settings = Settings();
    document->Edit("Map", [&] {
        settings.SetAccountId("acc");
        settings.SetSiteId("site");
        settings.SetNextAfter(77);
        settings.SetMaterial("m1", sample.rock, 1.5);
        // A key with a null material and factor 0.0 is an entry of its own and must survive
        // saving.
        settings.SetMaterial("m0", nullptr, 0.0);
        settings.SetObject("o1", sample.road);
    });
    const std::string xml = document->Save();
    EXPECT_NE(xml.find("<hl__importexport__CartivoImportSettings"), std::string::npos);
    EXPECT_TRUE(std::regex_search(xml, std::regex("<hl__importexport__CartivoImportSettings[^>]*version=\"1\"")));
    // objects[0][0] is the key and objects[0][1] the object's id;
    // materials[i][1][0] the material's id and materials[i][1][1] the factor.
    const std::string objects = "    <objects type=\"container\">\n"
                                "      <objects type=\"container\">\n"
                                "        <objects type=\"string\">o1</objects>\n"
                                "        <objects type=\"uuid\">" +
        boost::uuids::to_string(sample.road->GetObjectId()) + "</objects>\n";
    // The search is literal, so indentation and line breaks are part of what is expected.
    EXPECT_NE(xml.find(objects), std::string::npos);
    // Starts at the key and not at the opening of the field, so the match does not depend on where
    // "m1" stands among the two entries.
    const std::string materials = "        <materials type=\"string\">m1</materials>\n"
                                  "        <materials type=\"container\">\n"
                                  "          <materials type=\"uuid\">" +
        boost::uuids::to_string(sample.rock->GetObjectId()) + "</materials>\n"
                                                              "          <materials type=\"double\">1.5</materials>\n";
    EXPECT_NE(xml.find(materials), std::string::npos);

    // The opened document has its own objects, so mapped ones are compared by id and not by
    // address.
    const auto opened = Document::Open(xml);
    const CartivoImportSettings* read = CartivoImportSettings::Find(opened->GetProject());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->accountId(), "acc");
    EXPECT_EQ(read->siteId(), "site");
    EXPECT_EQ(read->nextAfter(), 77u);
    EXPECT_EQ(read->maxConnectionDistance(), 100);
    ASSERT_EQ(read->materials().size(), 2u);
    EXPECT_EQ(read->materials().at("m0"), std::make_pair(static_cast<const domain::Material*>(nullptr), 0.0));
    ASSERT_NE(read->GetMaterial("m1").first, nullptr);
    EXPECT_EQ(read->GetMaterial("m1").first->GetObjectId(), sample.rock->GetObjectId());
    EXPECT_DOUBLE_EQ(read->GetMaterial("m1").second, 1.5);
    ASSERT_NE(read->GetObject("o1"), nullptr);
    EXPECT_EQ(read->GetObject("o1")->GetObjectId(), sample.road->GetObjectId());
    // Saving what was read gives the same text again, which also covers fields not compared one by
    // one above.
    EXPECT_EQ(opened->Save(), xml);
}

// The former field of material types keyed by two texts, as older files hold it.
std::string FormerTypesField(const std::vector<std::tuple<std::string, std::string, std::string, double>>& entries)
{
    // Each entry nests two containers: one with the two texts of the key, one with the material's
    // id and the factor. std::to_string writes the factor with six decimals, so 2.0 becomes
    // 2.000000.
    std::string field = "    <types type=\"container\">\n";
    for (const auto& [first, second, material, factor] : entries) {
        field += "      <types type=\"container\">\n"
                 "        <types type=\"container\">\n"
                 "          <types type=\"string\">" + first + "</types>\n"
                 "          <types type=\"string\">" + second + "</types>\n"
                 "        </types>\n"
                 "        <types type=\"container\">\n"
                 "          <types type=\"uuid\">" + material + "</types>\n"
                 "          <types type=\"double\">" + std::to_string(factor) + "</types>\n"
                 "        </types>\n"
                 "      </types>\n";
    }
    // Ends without a line break, like the other replacement field passed to ReplaceField below.
    return field + "    </types>";
}

// Each case saves the current document, rewrites the settings element into an older form, and
// opens the result as a document of its own.
TEST_F(CartivoImportSettingsMappingTest, OlderFilesAreReadAndSavedInTheCurrentForm)
{
    CartivoImportSettings& settings = Settings();
    const std::string rock = boost::uuids::to_string(sample.rock->GetObjectId());
    const std::string fill = boost::uuids::to_string(sample.fill->GetObjectId());
    // The edit receives the text of the settings element and returns the changed one. The expected
    // materials pair a key with the material's id as text and the factor, because the opened
    // document has other pointers.
    struct FormerCase {
        const char* name;
        std::function<std::string(const std::string&)> edit;
        std::map<std::string, std::pair<std::string, double>> materials;
        std::int32_t maxConnectionDistance;
    };
    // In the first case the second text of the key is dropped: "A" with "X" and "A" with "Y" fall
    // together, and the later entry, fill with 2.0, stays. "B" keeps rock with 3.0, so three old
    // entries become two. In the last case a uint64 of 55 must arrive in the 32-bit distance.
    const FormerCase cases[] = {
        {"types with the same first text: the later second text wins",
            [&](const std::string& element) {
                return domain::test::ReplaceField(element, "materials",
                    FormerTypesField({{"A", "X", rock, 1.0}, {"A", "Y", fill, 2.0}, {"B", "X", rock, 3.0}}));
            },
            {{"A", {fill, 2.0}}, {"B", {rock, 3.0}}}, 100},
        {"no field at all: the defaults",
            [&](const std::string& element) {
                std::string edited = element;
                // An empty replacement removes the field, and the result is fed into the next
                // round until none of the six is left.
                for (const char* field : {"materials", "objects", "accountId", "siteId", "maxConnectionDistance", "nextAfter"}) {
                    edited = domain::test::ReplaceField(edited, field, "");
                }
                return edited;
            },
            {}, 100},
        {"a distance stored as another integer type",
            [&](const std::string& element) {
                return domain::test::ReplaceField(element, "maxConnectionDistance",
                    "    <maxConnectionDistance type=\"uint64\">55</maxConnectionDistance>");
            },
            {}, 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a fresh save of the unchanged document, so one case does not affect the
        // next.
        const std::string xml = domain::test::EditObject(document->Save(), settings.GetObjectId(), c.edit);
        const auto opened = Document::Open(xml);
        const CartivoImportSettings* read = CartivoImportSettings::Find(opened->GetProject());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->maxConnectionDistance(), c.maxConnectionDistance);
        EXPECT_EQ(read->nextAfter(), 0u);
        // The count comes first, so an entry too many is noticed although the loop looks only for
        // the expected keys.
        ASSERT_EQ(read->materials().size(), c.materials.size());
        for (const auto& [key, entry] : c.materials) {
            const auto material = read->GetMaterial(key);
            ASSERT_NE(material.first, nullptr) << key;
            EXPECT_EQ(boost::uuids::to_string(material.first->GetObjectId()), entry.first) << key;
            EXPECT_DOUBLE_EQ(material.second, entry.second) << key;
        }
        // Saving must use the current form alone, with no element of the former field carried
        // along.
        const std::string saved = opened->Save();
        EXPECT_EQ(saved.find("<types"), std::string::npos);
    }
}

} // namespace
} // namespace hl::importexport
