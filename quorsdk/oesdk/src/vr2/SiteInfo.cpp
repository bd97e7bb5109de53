#include "vr2/SiteInfo.h"

#include "json/SiteServiceJson.h"
#include "restUtils/ConnectionUtils.h"

namespace jov::cloud::vr2 {

SiteInfo::DataCentre SiteInfo::DataCentreFromCode(const std::u16string& code)
{
    return static_cast<DataCentre>(SiteRegionFromText(code));
}

std::string SiteInfo::DataCentreCode(DataCentre dataCentre)
{
    switch (dataCentre) {
    case Ap:
        return "ap";
    case Eu:
        return "eu";
    default:
        return "us";
    }
}

SiteInfo::SizeClass SiteInfo::SizeClassFromCode(const std::u16string& code)
{
    return static_cast<SizeClass>(SiteSizeFromText(code));
}

SiteInfo SiteInfo::FromListItem(const SiteListItemJson& item)
{
    SiteInfo site;
    site.uuid = item.uuid.value_or(u"");
    site.identifier = item.identifier.value_or(u"");
    site.name = item.name.value_or(u"");
    site.dataCentre = DataCentreFromCode(item.dc.value_or(u""));
    site.sizeClass = SizeClassFromCode(item.region.value_or(u""));
    site.ownerEmail = item.ownerEmail.value_or(u"");
    site.createTime = item.createTimestampMs.value_or(0);
    site.modifyTime = item.modifyTimestampMs.value_or(0);
    site.archived = item.archived.value_or(false);
    site.etag = item.etag.value_or(u"");
    site.rdmName = item.rdmName.value_or(u"");
    if (item.rdmMarker && item.rdmMarker->lat && item.rdmMarker->lon) {
        site.markerLatitude = *item.rdmMarker->lat;
        site.markerLongitude = *item.rdmMarker->lon;
    }
    site.rdmTimeZone = item.rdmTimezone.value_or(u"");
    return site;
}

void SiteInfo::AssignCreated(const CreatedSiteJson& created)
{
    uuid = created.id.value_or(u"");
    archived = created.archived.value_or(false);
    createTime = created.createTimestampMs.value_or(0);
    modifyTime = created.modifyTimestampMs.value_or(0);
    dataCentre = DataCentreFromCode(created.dc.value_or(u""));
    etag = created.etag.value_or(u"");
    identifier = created.identifier.value_or(u"");
    name = created.name.value_or(u"");
    ownerEmail = created.ownerEmail.value_or(u"");
    sizeClass = SizeClassFromCode(created.region.value_or(u""));
}

} // namespace jov::cloud::vr2
