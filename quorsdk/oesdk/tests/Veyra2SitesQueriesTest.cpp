// Reads of a site's remote data model: views page by page into the object
// cache, the history of a record, the key encoding, and finding cached
// records by name through the children index.
#include "Veyra2TestSupport.h"
#include "jovtext/jov_base64.h"
#include "vr2/DesignObject.h"
#include "vr2/DesignObjectSet.h"
#include "vr2/Material.h"
#include "vr2/VrFileBase.h"
#include "vr2/Veyra2Sites.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

using jov::cloud::vr2::CVeyra2Sites;
using jov::cloud::vr2::DesignObject;
using jov::cloud::vr2::DesignObjectSet;
using jov::cloud::vr2::Material;
using jov::cloud::vr2::RecordList;
using jov::cloud::vr2::VrFileBase;

constexpr char QueriesMaterialView[] = "/rdm/v1/site/site-1/domain/veyra/view/v_vr_material_by_name";

// The query value of `name` in a request target ("" when absent).
std::string QueriesQueryValue(const std::string& target, const std::string& name)
{
    // Compares only where a parameter begins, right after "?" or "&", so "start" is not found
    // inside another name. The value is returned still escaped, and the search moves on from one
    // "&" to the next.
    const std::string key = name + "=";
    std::size_t at = target.find('?');
    while (at != std::string::npos) {
        ++at;
        if (target.compare(at, key.size(), key) == 0) {
            const std::size_t end = target.find('&', at);
            return target.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
        }
        at = target.find('&', at);
    }
    return {};
}

// Standard base64 of a text, without "=" and with "+" and "/" escaped.
std::string QueriesKey(const std::string& text)
{
    std::string encoded(jov::base64EncodedSize(text.size()), '\0');
    jov::base64Encode(text.data(), text.size(), encoded.data(), encoded.size());
    // The buffer starts as zeros and the text is cut at the first one left over. This needs the
    // encoded size to include room for at least one byte more than the text.
    encoded.resize(encoded.find('\0'));
    std::string out;
    for (const char c : encoded) {
        if (c == '=')
            break;
        // "?>?" encodes to "Pz4/" and comes out as "Pz4%2F", since "/" would split a path and "+"
        // can be read as a space in a query.
        out += c == '+' ? std::string("%2B") : c == '/' ? std::string("%2F") : std::string(1, c);
    }
    return out;
}

std::string QueriesMaterialId(int index)
{
    // Three digits with leading zeros: 7 gives "m007". The 16 bytes hold any int with the "m" and
    // the final zero.
    char id[16];
    std::snprintf(id, sizeof id, "m%03d", index);
    return id;
}

// A page of materials [first, end) of a view, with a cursor when more follow.
std::string QueriesMaterialPage(int first, int end, int total)
{
    std::string body = R"({"items":[)";
    for (int i = first; i < end; ++i) {
        body += (i == first ? "" : ",");
        body += R"({"id":")" + QueriesMaterialId(i) + R"(","value":{"_id":")" + QueriesMaterialId(i) +
                R"(","name":"Material )" + std::to_string(i) + R"("}})";
    }
    body += "]";
    // The cursor names the first record that is not in this page. QueriesMaterialPage(0, 100, 250)
    // holds m000 to m099 and points to m100.
    if (end < total)
        body += R"(,"last_excl":{"id":")" + QueriesMaterialId(end) + R"(","key":["Material )" +
                std::to_string(end) + R"("]})";
    return body + "}";
}

class Veyra2SitesQueriesTest : public Veyra2LoopbackTest
{
protected:
    void SetUp() override
    {
        Veyra2LoopbackTest::SetUp();
        ASSERT_TRUE(SelectSiteOne());
    }

    CVeyra2Sites& Frame() { return Object(); }

    // Serves `total` materials a hundred a page, whatever the cursor says.
    void RouteMaterials(int total)
    {
        // Finds the page by encoding the cursor of each material and comparing it with "start"; an
        // empty or unknown start gives the first page. The comparison is on the encoded text, so
        // even the space after "id": in the expected JSON must match. The total is copied because
        // the handler runs after this function has returned.
        server->Route("GET", QueriesMaterialView, [total](const LoggedRequest& request) {
            const std::string start = QueriesQueryValue(request.target, "start");
            int first = 0;
            for (int i = 0; i < total; ++i)
                if (start == QueriesKey(R"({"id": ")" + QueriesMaterialId(i) + R"(","key":["Material )" +
                                        std::to_string(i) + R"("]})"))
                    first = i;
            LoopbackReply reply;
            reply.status = 200;
            reply.body = QueriesMaterialPage(first, std::min(first + 100, total), total);
            return reply;
        });
    }

    std::vector<std::string> ViewTargets()
    {
        std::vector<std::string> targets;
        for (const auto& request : server->Requests())
            if (request.target.rfind(QueriesMaterialView, 0) == 0)
                targets.push_back(request.target);
        return targets;
    }

    std::size_t CachedCount(const std::u16string& type)
    {
        RecordList records;
        // An empty name matches every record of the type, and with false the archived ones are
        // counted as well.
        return static_cast<std::size_t>(Sites().FindObjects(type, records, u"", false));
    }

    template <class Record>
    boost::shared_ptr<Record> Store(const std::u16string& id, const std::u16string& name)
    {
        auto record = boost::make_shared<Record>();
        record->id = id;
        record->name = name;
        EXPECT_TRUE(Sites().StoreObject(record));
        return record;
    }
};

TEST_F(Veyra2SitesQueriesTest, AViewIsReadAHundredAPageFollowingItsCursor)
{
    RouteMaterials(250);
    Material prototype;
    EXPECT_TRUE(prototype.QueryView(&Sites(), false, u"", u""));
    const auto targets = ViewTargets();
    // 250 records make pages of 100, 100 and 50; the last has no cursor, which ends the pass.
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0], std::string(QueriesMaterialView) + "?archived=false&limit=100&start=&end=");
    EXPECT_EQ(QueriesQueryValue(targets[1], "start"), QueriesKey(R"({"id": "m100","key":["Material 100"]})"));
    EXPECT_EQ(QueriesQueryValue(targets[2], "start"), QueriesKey(R"({"id": "m200","key":["Material 200"]})"));
    EXPECT_EQ(QueriesQueryValue(targets[2], "start").find('='), std::string::npos);
    EXPECT_EQ(CachedCount(u"vr::material"), 250u);
    auto record = Sites().GetObject(u"vr::material", u"m249");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetName(), u"Material 249");
}

TEST_F(Veyra2SitesQueriesTest, ArchivedRecordsComeInASecondPass)
{
    server->Route("GET", QueriesMaterialView, [](const LoggedRequest& request) {
        const bool archived = QueriesQueryValue(request.target, "archived") == "true";
        LoopbackReply reply;
        reply.status = 200;
        // The first pass also hands out a value that is not an object and an item without a value.
        // Both are passed over and the rest of the page still counts.
        reply.body = archived ? R"({"items":[{"value":{"_id":"old","name":"Old","_archived":true}}]})"
                              : R"({"items":[{"value":{"_id":"new","name":"New"}},{"value":"skipped"},{"no":1}]})";
        return reply;
    });
    Material prototype;
    EXPECT_TRUE(prototype.QueryView(&Sites(), true, u"", u""));
    const auto targets = ViewTargets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(QueriesQueryValue(targets[0], "archived"), "false");
    EXPECT_EQ(QueriesQueryValue(targets[1], "archived"), "true");
    EXPECT_TRUE(Sites().GetObject(u"vr::material", u"new"));
    EXPECT_TRUE(Sites().GetObject(u"vr::material", u"old"));
    EXPECT_EQ(CachedCount(u"vr::material"), 2u);
}

TEST_F(Veyra2SitesQueriesTest, APassEndsAtAFailedOrBrokenPageOrARepeatedCursor)
{
    struct BrokenPageCase
    {
        const char* name;
        int status;
        std::string secondPage;
        bool result;
        std::size_t requests;
        std::size_t cached;
    };
    const std::string cursor = R"(,"last_excl":{"id":"b","key":["B"]})";
    // A pass that breaks off after its first page still counts as read, and what came before stays
    // in the cache. The repeated cursor would loop for ever if it were followed: its page is kept,
    // so two records are cached, but no third request is made.
    const BrokenPageCase cases[] = {
        {"page that is not JSON", 200, "<html>", true, 2, 1},
        {"failed page", 500, "{}", true, 2, 1},
        {"cursor handed out again", 200, R"({"items":[{"value":{"_id":"b","name":"B"}}])" + cursor + "}", true, 2, 2},
    };
    for (const auto& c : cases) {
        // Empties the cache, so that the cached count covers the records of this case alone.
        Frame().ResetSiteState();
        server->ClearRequests();
        server->Route("GET", QueriesMaterialView, [&c, cursor](const LoggedRequest& request) {
            LoopbackReply reply;
            reply.status = 200;
            if (QueriesQueryValue(request.target, "start").empty()) {
                reply.body = R"({"items":[{"value":{"_id":"a","name":"A"}}])" + cursor + "}";
            } else {
                reply.status = c.status;
                reply.body = c.secondPage;
            }
            return reply;
        });
        Material prototype;
        EXPECT_EQ(prototype.QueryView(&Sites(), false, u"", u""), c.result) << c.name;
        EXPECT_EQ(ViewTargets().size(), c.requests) << c.name;
        EXPECT_EQ(CachedCount(u"vr::material"), c.cached) << c.name;
    }

    server->Route("GET", QueriesMaterialView, Json(503, "{}"));
    Material prototype;
    EXPECT_FALSE(prototype.QueryView(&Sites(), true, u"", u""));
}

TEST_F(Veyra2SitesQueriesTest, KeysAreBase64WithoutPaddingAndEscapedForPaths)
{
    struct KeyCase
    {
        std::string text;
        std::string key;
    };
    // Four bytes would need two "=" and two bytes one; both are left out. The last two texts
    // produce "/" and "+", which come out escaped.
    const KeyCase cases[] = {
        {"", ""}, {"site", "c2l0ZQ"}, {"ab", "YWI"}, {"abc", "YWJj"}, {"?>?", "Pz4%2F"}, {"~~~", "fn5%2B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVeyra2Sites::EncodeKey(c.text), c.key) << c.text;

    // A view bounded by keys sends them encoded.
    server->Route("GET", QueriesMaterialView, Json(200, R"({"items":[]})"));
    Material prototype;
    EXPECT_TRUE(prototype.QueryView(&Sites(), false, u"?>?", u"~~~"));
    const auto targets = ViewTargets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(QueriesQueryValue(targets[0], "start"), "Pz4%2F");
    EXPECT_EQ(QueriesQueryValue(targets[0], "end"), "fn5%2B");
}

TEST_F(Veyra2SitesQueriesTest, TheHistoryOfARecordIsReadByTimeAndNotCached)
{
    const std::string path = "/rdm/v1/site/site-1/domain/veyra/view/_hist";
    server->Route("GET", path, [](const LoggedRequest& request) {
        LoopbackReply reply;
        reply.status = 200;
        // The first page starts at the key of the record's id alone; a request with the cursor
        // gets the second page.
        if (QueriesQueryValue(request.target, "start") == QueriesKey(R"(["m1"])"))
            reply.body = R"({"items":[{"value":{"_id":"m1","_at":10,"name":"First"}},)"
                         R"({"value":{"_id":"m1","_at":20,"name":"Second"}}],"last_excl":{"id":"m1","key":["m1","20"]}})";
        else
            reply.body = R"({"items":[{"value":{"_id":"m1","_at":20,"name":"Third"}}]})";
        return reply;
    });
    Material record;
    record.id = u"m1";
    // The old entry at time 1 must be gone afterwards: the map is emptied before it is filled.
    std::map<std::int64_t, jov::cloud::vr2::RecordPtr> history{{1, nullptr}};
    EXPECT_TRUE(record.QueryHistory(&Sites(), history));
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.at(10)->GetName(), u"First");
    // Both pages hold an entry at time 20. The map is keyed by time, and the later page's record
    // replaces "Second".
    EXPECT_EQ(history.at(20)->GetName(), u"Third");
    std::vector<std::string> targets;
    for (const auto& request : server->Requests())
        targets.push_back(request.target);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(QueriesQueryValue(targets[0], "end"), QueriesKey(R"(["m1", null])"));
    EXPECT_EQ(QueriesQueryValue(targets[0], "archived"), "false");
    EXPECT_EQ(QueriesQueryValue(targets[1], "start"), QueriesKey(R"({"id": "m1","key":["m1","20"]})"));
    // Old states must not take the place of the current record, so nothing goes into the cache.
    EXPECT_EQ(CachedCount(u"vr::material"), 0u);

    server->Route("GET", path, Json(404, "{}"));
    // A failed query leaves the map empty too, not with the entries of the call before.
    EXPECT_FALSE(record.QueryHistory(&Sites(), history));
    EXPECT_TRUE(history.empty());
}

TEST_F(Veyra2SitesQueriesTest, RecordsAreFoundByLowerCasedNameOrThroughTheirMembers)
{
    Store<Material>(u"m1", u"xABy");
    Store<Material>(u"m2", u"Other");
    RecordList found;
    EXPECT_EQ(Sites().FindObjects(u"vr::material", found, u"", false), 2);
    // With the flag true neither of these records is listed, and the list is emptied.
    EXPECT_EQ(Sites().FindObjects(u"vr::material", found, u"", true), 0);
    EXPECT_TRUE(found.empty());
    // Only the record's name is lowered: "xABy" becomes "xaby" and contains "ab", while the search
    // for "AB" further down finds nothing. Callers must pass lower case.
    EXPECT_EQ(Sites().FindObjects(u"vr::material", found, u"ab", false), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->id, u"m1");
    EXPECT_EQ(Sites().FindObjects(u"vr::material", found, u"AB", false), 0);
    EXPECT_EQ(Sites().FindObjects(u"vr::unknown", found, u"", false), 0);

    // A set stored before its members has no children until stored again.
    auto set = boost::make_shared<DesignObjectSet>();
    set->id = u"set";
    set->name = u"Roads";
    set->designObjects = {u"d1", u"d2"};
    ASSERT_TRUE(Sites().StoreObject(set));
    Store<DesignObject>(u"d1", u"Kerb line");
    // The children index is built when the set is stored, and d1 was not in the cache then.
    EXPECT_EQ(Sites().FindObjects(u"vr::designObjectSet", found, u"kerb", false), 0);
    ASSERT_TRUE(Sites().StoreObject(set));
    // d2 was never stored, so the index leaves it out although the set names it.
    EXPECT_EQ(Frame().GetChildIds(u"set"), (std::vector<std::u16string>{u"d1"}));
    EXPECT_EQ(Sites().FindObjects(u"vr::designObjectSet", found, u"kerb", false), 1);
    EXPECT_EQ(Sites().FindObjects(u"vr::designObjectSet", found, u"ditch", false), 0);
    EXPECT_FALSE(Sites().StoreObject(nullptr));
}

TEST_F(Veyra2SitesQueriesTest, ACycleOfFoldersEndsTheSearch)
{
    auto first = Store<VrFileBase>(u"f1", u"One");
    first->parent = u"f2";
    auto second = Store<VrFileBase>(u"f2", u"Two");
    second->parent = u"f1";
    // Store put the records in without a parent, so they are stored again once the two parents
    // form a ring: f1 lies in f2 and f2 in f1.
    ASSERT_TRUE(Sites().StoreObject(first));
    ASSERT_TRUE(Sites().StoreObject(second));
    RecordList found;
    // A name that matches nothing gives the search no early way out, so it has to end on the ring
    // by itself.
    EXPECT_EQ(Sites().FindObjects(u"fs::folder", found, u"nowhere", false), 0);
    // "two" matches f2 by its own name and f1 through its child f2.
    EXPECT_EQ(Sites().FindObjects(u"fs::folder", found, u"two", false), 2);
}

} // namespace
} // namespace oesdk_test
