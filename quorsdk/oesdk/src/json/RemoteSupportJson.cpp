#include "json/RemoteSupportJson.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"

namespace jov::cloud::vr2 {

using namespace jov::cloud::json;

bool SupportDeskLeaseJson::Read(const Value& in)
{
    GetOptionalString(u"rsdirectory_url", rsdirectoryUrl, in);
    GetOptionalString(u"uuid", uuid, in);
    GetOptionalString(u"cred", cred, in);
    GetOptionalString(u"secret", secret, in);
    GetOptionalInt64(u"expires", expires, in);
    return true;
}

bool SupportDeskLeaseJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"rsdirectory_url", rsdirectoryUrl, out, document);
    SetOptionalString(u"uuid", uuid, out, document);
    SetOptionalString(u"cred", cred, out, document);
    SetOptionalString(u"secret", secret, out, document);
    SetOptionalInt64(u"expires", expires, out, document);
    return true;
}

bool SupportDeskRefJson::Read(const Value& in)
{
    GetOptionalString(u"uuid", uuid, in);
    return true;
}

bool SupportDeskRefJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"uuid", uuid, out, document);
    return true;
}

bool DeviceTagsJson::Read(const Value& in)
{
    GetOptionalString(u"_device_type", deviceType, in);
    return true;
}

bool DeviceTagsJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"_device_type", deviceType, out, document);
    return true;
}

bool ExternalIdsJson::Read(const Value& in)
{
    GetOptionalString(u"Tarnel", tarnel, in);
    GetOptionalString(u"JovField/JovDig", jovFieldJovDig, in);
    GetOptionalString(u"JOV_DID_FP", jovDidFp, in);
    return true;
}

bool ExternalIdsJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"Tarnel", tarnel, out, document);
    SetOptionalString(u"JovField/JovDig", jovFieldJovDig, out, document);
    SetOptionalString(u"JOV_DID_FP", jovDidFp, out, document);
    return true;
}

bool SupportClientJson::Read(const Value& in)
{
    GetOptionalString(u"come_alive_url", comeAliveUrl, in);
    GetOptionalBool(u"connected", connected, in);
    GetOptionalString(u"create_date", createDate, in);
    GetOptionalInt64(u"create_ts", createTs, in);
    GetOptionalRecord(u"external_ids", externalIds, in);
    GetOptionalString(u"hardware_signature", hardwareSignature, in);
    GetOptionalString(u"last_connection_up_date", lastConnectionUpDate, in);
    GetOptionalInt64(u"last_connection_up_ts", lastConnectionUpTs, in);
    GetOptionalString(u"last_connection_uuid", lastConnectionUuid, in);
    GetOptionalString(u"maker_uuid", makerUuid, in);
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"status", status, in);
    GetOptionalRecord(u"tags", tags, in);
    GetOptionalString(u"type", type, in);
    GetOptionalString(u"update_date", updateDate, in);
    GetOptionalInt64(u"update_ts", updateTs, in);
    GetOptionalString(u"uuid", uuid, in);
    return true;
}

bool SupportClientJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"come_alive_url", comeAliveUrl, out, document);
    SetOptionalBool(u"connected", connected, out, document);
    SetOptionalString(u"create_date", createDate, out, document);
    SetOptionalInt64(u"create_ts", createTs, out, document);
    SetOptionalRecord(u"external_ids", externalIds, out, document);
    SetOptionalString(u"hardware_signature", hardwareSignature, out, document);
    SetOptionalString(u"last_connection_up_date", lastConnectionUpDate, out, document);
    SetOptionalInt64(u"last_connection_up_ts", lastConnectionUpTs, out, document);
    SetOptionalString(u"last_connection_uuid", lastConnectionUuid, out, document);
    SetOptionalString(u"maker_uuid", makerUuid, out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"status", status, out, document);
    SetOptionalRecord(u"tags", tags, out, document);
    SetOptionalString(u"type", type, out, document);
    SetOptionalString(u"update_date", updateDate, out, document);
    SetOptionalInt64(u"update_ts", updateTs, out, document);
    SetOptionalString(u"uuid", uuid, out, document);
    return true;
}

bool SupportPairingJson::Read(const Value& in)
{
    GetOptionalRecord(u"client", client, in);
    GetOptionalString(u"status", status, in);
    GetOptionalString(u"uuid", uuid, in);
    GetOptionalInt64(u"pair_request_ts", pairRequestTs, in);
    GetOptionalInt64(u"pair_ts", pairTs, in);
    GetOptionalInt64(u"unpair_ts", unpairTs, in);
    GetOptionalInt64(u"update_ts", updateTs, in);
    GetOptionalRecord(u"support_desk", supportDesk, in);
    GetOptionalInt64(u"state_ts", stateTs, in);
    GetOptionalString(u"policies", policies, in);
    GetOptionalString(u"token", token, in);
    GetOptionalString(u"maker_uuid", makerUuid, in);
    GetOptionalBool(u"pending_unpair", pendingUnpair, in);
    GetOptionalString(u"state_date", stateDate, in);
    GetStringList(u"facilities", facilities, in);
    GetOptionalString(u"pair_request_date", pairRequestDate, in);
    GetOptionalString(u"update_date", updateDate, in);
    return true;
}

bool SupportPairingJson::Write(Value& out, Document& document) const
{
    SetOptionalRecord(u"client", client, out, document);
    SetOptionalString(u"status", status, out, document);
    SetOptionalString(u"uuid", uuid, out, document);
    SetOptionalInt64(u"pair_request_ts", pairRequestTs, out, document);
    SetOptionalInt64(u"pair_ts", pairTs, out, document);
    SetOptionalInt64(u"unpair_ts", unpairTs, out, document);
    SetOptionalInt64(u"update_ts", updateTs, out, document);
    SetOptionalRecord(u"support_desk", supportDesk, out, document);
    SetOptionalInt64(u"state_ts", stateTs, out, document);
    SetOptionalString(u"policies", policies, out, document);
    SetOptionalString(u"token", token, out, document);
    SetOptionalString(u"maker_uuid", makerUuid, out, document);
    SetOptionalBool(u"pending_unpair", pendingUnpair, out, document);
    SetOptionalString(u"state_date", stateDate, out, document);
    SetStringList(u"facilities", facilities, out, document);
    SetOptionalString(u"pair_request_date", pairRequestDate, out, document);
    SetOptionalString(u"update_date", updateDate, out, document);
    return true;
}

bool SupportPairingPageJson::Read(const Value& in)
{
    GetOptionalString(u"fetch_date", fetchDate, in);
    GetOptionalInt64(u"fetch_timestamp", fetchTimestamp, in);
    GetOptionalInt32(u"first_index", firstIndex, in);
    GetOptionalString(u"last_uuid", lastUuid, in);
    GetOptionalInt32(u"next_index", nextIndex, in);
    GetOptionalInt32(u"requested_size", requestedSize, in);
    GetOptionalInt32(u"returned_size", returnedSize, in);
    GetOptionalInt32(u"total_count", totalCount, in);
    GetRecordList(u"values", values, in);
    return true;
}

bool SupportPairingPageJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"fetch_date", fetchDate, out, document);
    SetOptionalInt64(u"fetch_timestamp", fetchTimestamp, out, document);
    SetOptionalInt32(u"first_index", firstIndex, out, document);
    SetOptionalString(u"last_uuid", lastUuid, out, document);
    SetOptionalInt32(u"next_index", nextIndex, out, document);
    SetOptionalInt32(u"requested_size", requestedSize, out, document);
    SetOptionalInt32(u"returned_size", returnedSize, out, document);
    SetOptionalInt32(u"total_count", totalCount, out, document);
    SetRecordList(u"values", values, out, document);
    return true;
}

} // namespace jov::cloud::vr2
