// Site descriptors, haul tickets and desk leases from their wire records.
#include "JsonTestSupport.h"

#include "json/HaulTicketJson.h"
#include "json/RemoteSupportJson.h"
#include "json/SiteServiceJson.h"
#include "vr2/DeskLease.h"
#include "vr2/HaulTicket.h"
#include "vr2/SiteInfo.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

template <class Wire>
Wire PlainWireRecordFromText(std::string_view text)
{
    const auto document = ParseJsonOrFail(text);
    Wire wire;
    wire.Read(document);
    return wire;
}

SiteInfo SiteFromListText(std::string_view text)
{
    return SiteInfo::FromListItem(PlainWireRecordFromText<SiteListItemJson>(text));
}

HaulTicket TicketFromText(std::string_view text)
{
    return HaulTicket::FromJson(PlainWireRecordFromText<HaulJson>(text));
}

} // namespace

TEST(SiteInfoRecord, ListEntryFillsEveryMember)
{
    const SiteInfo site = SiteFromListText(
        R"({"uuid":"u1","identifier":"id1","name":"Quarry","dc":"eu","region":"medium","owner_email":"o@x.com",)"
        R"("create_timestamp_ms":1000,"modify_timestamp_ms":2000,"archived":true,"etag":"e1","rdm_name":"rdm",)"
        R"("rdm_marker":{"lat":-27.5,"lon":153.25},"rdm_timezone":"Europe/Berlin"})");
    EXPECT_EQ(site.uuid, u"u1");
    EXPECT_EQ(site.identifier, u"id1");
    EXPECT_EQ(site.name, u"Quarry");
    EXPECT_EQ(site.dataCentre, SiteInfo::Eu);
    EXPECT_EQ(site.sizeClass, SiteInfo::Medium);
    EXPECT_EQ(site.ownerEmail, u"o@x.com");
    EXPECT_EQ(site.createTime, 1000);
    EXPECT_EQ(site.modifyTime, 2000);
    EXPECT_TRUE(site.archived);
    EXPECT_EQ(site.etag, u"e1");
    EXPECT_EQ(site.rdmName, u"rdm");
    EXPECT_DOUBLE_EQ(site.markerLatitude, -27.5);
    EXPECT_DOUBLE_EQ(site.markerLongitude, 153.25);
    EXPECT_EQ(site.rdmTimeZone, u"Europe/Berlin");
}

TEST(SiteInfoRecord, EmptyEntryIsTheDefault)
{
    const SiteInfo site = SiteFromListText("{}");
    EXPECT_TRUE(site.uuid.empty());
    EXPECT_TRUE(site.identifier.empty());
    // An absent "dc" is an unrecognised code.
    EXPECT_EQ(site.dataCentre, SiteInfo::Us);
    EXPECT_EQ(site.sizeClass, SiteInfo::Large);
    EXPECT_EQ(site.createTime, 0);
    EXPECT_FALSE(site.archived);
    EXPECT_EQ(site.markerLatitude, 0.0);
    EXPECT_EQ(site.markerLongitude, 0.0);
}

struct SiteCodeCase
{
    const char* json;
    SiteInfo::DataCentre dataCentre;
    SiteInfo::SizeClass sizeClass;
    const char* regionCode;
};

TEST(SiteInfoRecord, DataCentreAndSizeClassCodes)
{
    const SiteCodeCase cases[] = {
        {R"({"dc":"ap","region":"medium"})", SiteInfo::Ap, SiteInfo::Medium, "ap"},
        {R"({"dc":"eu","region":"large"})", SiteInfo::Eu, SiteInfo::Large, "eu"},
        {R"({"dc":"us","region":""})", SiteInfo::Us, SiteInfo::Large, "us"},
        {R"({"dc":"xx","region":"Medium"})", SiteInfo::Us, SiteInfo::Large, "us"},
        {R"({"dc":"","region":"medium"})", SiteInfo::Us, SiteInfo::Medium, "us"},
    };
    for (const SiteCodeCase& c : cases) {
        SCOPED_TRACE(c.json);
        const SiteInfo site = SiteFromListText(c.json);
        EXPECT_EQ(site.dataCentre, c.dataCentre);
        EXPECT_EQ(site.sizeClass, c.sizeClass);
        EXPECT_EQ(SiteInfo::DataCentreCode(site.dataCentre), c.regionCode);
    }
}

struct SiteMarkerCase
{
    const char* json;
    double latitude;
    double longitude;
};

TEST(SiteInfoRecord, MarkerLackingACoordinateIsAZeroMarker)
{
    const SiteMarkerCase cases[] = {
        {R"({"identifier":"a","rdm_marker":{"lat":1.5,"lon":2.5}})", 1.5, 2.5},
        {R"({"identifier":"a","rdm_marker":{"lat":1.5}})", 0.0, 0.0},
        {R"({"identifier":"a","rdm_marker":{"lon":2.5}})", 0.0, 0.0},
        {R"({"identifier":"a","rdm_marker":{"lat":"1","lon":2.5}})", 0.0, 0.0},
        {R"({"identifier":"a","rdm_marker":{}})", 0.0, 0.0},
        {R"({"identifier":"a"})", 0.0, 0.0},
    };
    for (const SiteMarkerCase& c : cases) {
        SCOPED_TRACE(c.json);
        const SiteInfo site = SiteFromListText(c.json);
        EXPECT_EQ(site.identifier, u"a");
        EXPECT_EQ(site.markerLatitude, c.latitude);
        EXPECT_EQ(site.markerLongitude, c.longitude);
    }
}

TEST(SiteInfoRecord, SiteListPageKeepsAnEntryWithAHalfMarker)
{
    const auto page = PlainWireRecordFromText<SiteListPageJson>(
        R"({"items":[{"identifier":"a","rdm_marker":{"lat":3}},{"identifier":"b","rdm_marker":{"lat":1,"lon":2}}]})");
    ASSERT_EQ(page.items.size(), 2u);
    const SiteInfo first = SiteInfo::FromListItem(page.items[0]);
    const SiteInfo second = SiteInfo::FromListItem(page.items[1]);
    EXPECT_EQ(first.identifier, u"a");
    EXPECT_EQ(first.markerLatitude, 0.0);
    EXPECT_EQ(second.markerLongitude, 2.0);
}

TEST(SiteInfoRecord, CreatedSiteKeepsModelNameMarkerAndTimeZone)
{
    SiteInfo site;
    site.rdmName = u"model";
    site.markerLatitude = 10.0;
    site.markerLongitude = 20.0;
    site.rdmTimeZone = u"UTC";
    site.AssignCreated(PlainWireRecordFromText<CreatedSiteJson>(
        R"({"_id":"new","archived":false,"create_timestamp_ms":5,"dc":"ap","etag":"t","identifier":"idn",)"
        R"("modify_timestamp_ms":6,"name":"N","owner_email":"e","owner_uuid":"ou","region":"large","rev":"1",)"
        R"("type":"site","urn":"urn:x"})"));
    EXPECT_EQ(site.uuid, u"new");
    EXPECT_EQ(site.identifier, u"idn");
    EXPECT_EQ(site.name, u"N");
    EXPECT_EQ(site.dataCentre, SiteInfo::Ap);
    EXPECT_EQ(site.sizeClass, SiteInfo::Large);
    EXPECT_EQ(site.ownerEmail, u"e");
    EXPECT_EQ(site.createTime, 5);
    EXPECT_EQ(site.modifyTime, 6);
    EXPECT_EQ(site.etag, u"t");
    EXPECT_EQ(site.rdmName, u"model");
    EXPECT_EQ(site.markerLatitude, 10.0);
    EXPECT_EQ(site.markerLongitude, 20.0);
    EXPECT_EQ(site.rdmTimeZone, u"UTC");
}

TEST(HaulTicketRecord, TicketFillsEveryMember)
{
    const HaulTicket ticket = TicketFromText(
        R"({"dump_ms":900,"load_ms":100,"load_coordinate":{"lat":1.5,"lng":2.5,"at":150},"operator_uuid":"ou",)"
        R"("operator":"Ann","uuid":"t1","machine_uuid":"mu","material_code":"MC","dump_region":"Dump",)"
        R"("machine":"Truck 1","load_region_uuid":"lr","wat":42,"bin":"b","load_region":"Pit","material":"Clay",)"
        R"("dump_region_uuid":"dr","line":7,"dump_coordinate":{"lat":3.5,"lng":4.5,"at":950},)"
        R"("distance":{"loaded":1200,"total":2500,"empty":1300},"material_uuid":"m1","quantity":12.5})");
    EXPECT_EQ(ticket.uuid, u"t1");
    EXPECT_EQ(ticket.wat, 42);
    EXPECT_EQ(ticket.material, u"Clay");
    EXPECT_EQ(ticket.material_code, u"MC");
    EXPECT_EQ(ticket.material_uuid, u"m1");
    EXPECT_DOUBLE_EQ(ticket.quantity, 12.5);
    EXPECT_EQ(ticket.unit, HaulTicketUnit::Unknown);
    EXPECT_EQ(ticket.operator_uuid, u"ou");
    EXPECT_EQ(ticket.operator_name, u"Ann");
    EXPECT_EQ(ticket.machine_uuid, u"mu");
    EXPECT_EQ(ticket.machine, u"Truck 1");
    EXPECT_EQ(ticket.load.latitude, 1.5);
    EXPECT_EQ(ticket.load.longitude, 2.5);
    EXPECT_EQ(ticket.load.time, 150);
    EXPECT_EQ(ticket.load.regionUuid, u"lr");
    EXPECT_EQ(ticket.load.regionName, u"Pit");
    EXPECT_EQ(ticket.dump.latitude, 3.5);
    EXPECT_EQ(ticket.dump.longitude, 4.5);
    EXPECT_EQ(ticket.dump.time, 950);
    EXPECT_EQ(ticket.dump.regionUuid, u"dr");
    EXPECT_EQ(ticket.dump.regionName, u"Dump");
    EXPECT_EQ(ticket.loadedDistance, 1200.0);
    EXPECT_EQ(ticket.totalDistance, 2500.0);
    EXPECT_EQ(ticket.emptyDistance, 1300.0);
}

struct HaulPointTimeCase
{
    const char* json;
    std::int64_t loadTime;
    std::int64_t dumpTime;
    double loadLatitude;
};

TEST(HaulTicketRecord, PointTimesFallBackToTheTicketTimes)
{
    const HaulPointTimeCase cases[] = {
        {R"({"load_ms":100,"dump_ms":900,"load_coordinate":{"lat":1,"lng":2}})", 100, 900, 1.0},
        {R"({"load_ms":100,"dump_ms":900,"load_coordinate":{"lat":1,"lng":2,"at":0}})", 100, 900, 1.0},
        {R"({"load_ms":100,"dump_ms":900,"dump_coordinate":{"at":950}})", 100, 950, 0.0},
        {R"({"load_coordinate":{"lat":1,"lng":2}})", 0, 0, 1.0},
        {R"({})", 0, 0, 0.0},
    };
    for (const HaulPointTimeCase& c : cases) {
        SCOPED_TRACE(c.json);
        const HaulTicket ticket = TicketFromText(c.json);
        EXPECT_EQ(ticket.load.time, c.loadTime);
        EXPECT_EQ(ticket.dump.time, c.dumpTime);
        EXPECT_EQ(ticket.load.latitude, c.loadLatitude);
    }
}

struct HaulDistanceCase
{
    const char* json;
    double loaded;
    double empty;
    double total;
};

TEST(HaulTicketRecord, DistancesOnlyFromADistanceObject)
{
    const HaulDistanceCase cases[] = {
        {R"({})", 0.0, 0.0, 0.0},
        {R"({"distance":{}})", 0.0, 0.0, 0.0},
        {R"({"distance":{"loaded":10.9}})", 10.0, 0.0, 0.0},
        {R"({"distance":{"loaded":1,"empty":2,"total":3}})", 1.0, 2.0, 3.0},
    };
    for (const HaulDistanceCase& c : cases) {
        SCOPED_TRACE(c.json);
        const HaulTicket ticket = TicketFromText(c.json);
        EXPECT_EQ(ticket.loadedDistance, c.loaded);
        EXPECT_EQ(ticket.emptyDistance, c.empty);
        EXPECT_EQ(ticket.totalDistance, c.total);
    }
}

TEST(DeskLeaseRecord, LeaseFromItsWireRecord)
{
    const DeskLease lease = DeskLease::FromJson(PlainWireRecordFromText<SupportDeskLeaseJson>(
        R"({"rsdirectory_url":"https://dir","uuid":"d1","cred":"c1","secret":"s1","expires":1700000000})"));
    EXPECT_EQ(lease.directoryUrl, u"https://dir");
    EXPECT_EQ(lease.uuid, u"d1");
    EXPECT_EQ(lease.credential, u"c1");
    EXPECT_EQ(lease.secret, u"s1");
    EXPECT_EQ(lease.expires, 1700000000);

    const DeskLease empty = DeskLease::FromJson(PlainWireRecordFromText<SupportDeskLeaseJson>("{}"));
    EXPECT_TRUE(empty.uuid.empty());
    EXPECT_TRUE(empty.secret.empty());
    EXPECT_EQ(empty.expires, 0);
}

} // namespace oesdk_test
