#include "vr2/Veyra2Owner.h"

#include "json/JsonText.h"
#include "json/SiteServiceJson.h"
#include "vr2/Veyra2API.h"

namespace jov::cloud::vr2 {

bool CVeyra2Owner::CreateOwner(const SiteOwner& owner)
{
    if (!RefreshJwt(nullptr))
        return false;
    CreateOwnerRequestJson request;
    request.ownerEmail = owner.ownerEmail;
    request.ownerUuid = owner.ownerUuid;
    request.legalEntityUuid = owner.legalEntityUuid;
    json::Document document;
    document.SetObject();
    request.Write(document, document);
    constexpr long OwnerRequestSeconds = 60;
    const RestResponse response = m_connection->SiteClient().Post(
        "/siteowner/v1/owners", "application/json;charset=UTF-8", json::ToJsonText(document), OwnerRequestSeconds);
    return response.Succeeded();
}

} // namespace jov::cloud::vr2
