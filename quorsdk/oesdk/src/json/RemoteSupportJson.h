#pragma once

#include "json/JsonTypes.h"

namespace jov::cloud::vr2 {

// Bodies of the remote-support desk lease and the pairings of a desk.

struct SupportDeskLeaseJson
{
    json::OptionalText rsdirectoryUrl;   // "rsdirectory_url"
    json::OptionalText uuid;
    json::OptionalText cred;
    json::OptionalText secret;
    std::optional<std::int64_t> expires;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct SupportDeskRefJson
{
    json::OptionalText uuid;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct DeviceTagsJson
{
    json::OptionalText deviceType;   // "_device_type"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct ExternalIdsJson
{
    json::OptionalText tarnel;   // "Tarnel"
    json::OptionalText jovFieldJovDig;   // "JovField/JovDig"
    json::OptionalText jovDidFp;   // "JOV_DID_FP"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct SupportClientJson
{
    json::OptionalText comeAliveUrl;   // "come_alive_url"
    std::optional<bool> connected;
    json::OptionalText createDate;   // "create_date"
    std::optional<std::int64_t> createTs;   // "create_ts"
    std::optional<ExternalIdsJson> externalIds;   // "external_ids"
    json::OptionalText hardwareSignature;   // "hardware_signature"
    json::OptionalText lastConnectionUpDate;   // "last_connection_up_date"
    std::optional<std::int64_t> lastConnectionUpTs;   // "last_connection_up_ts"
    json::OptionalText lastConnectionUuid;   // "last_connection_uuid"
    json::OptionalText makerUuid;   // "maker_uuid"
    json::OptionalText name;
    json::OptionalText status;
    std::optional<DeviceTagsJson> tags;
    json::OptionalText type;
    json::OptionalText updateDate;   // "update_date"
    std::optional<std::int64_t> updateTs;   // "update_ts"
    json::OptionalText uuid;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct SupportPairingJson
{
    std::optional<SupportClientJson> client;
    json::OptionalText status;
    json::OptionalText uuid;
    std::optional<std::int64_t> pairRequestTs;   // "pair_request_ts"
    std::optional<std::int64_t> pairTs;   // "pair_ts"
    std::optional<std::int64_t> unpairTs;   // "unpair_ts"
    std::optional<std::int64_t> updateTs;   // "update_ts"
    std::optional<SupportDeskRefJson> supportDesk;   // "support_desk"
    std::optional<std::int64_t> stateTs;   // "state_ts"
    json::OptionalText policies;
    json::OptionalText token;
    json::OptionalText makerUuid;   // "maker_uuid"
    std::optional<bool> pendingUnpair;   // "pending_unpair"
    json::OptionalText stateDate;   // "state_date"
    json::TextList facilities;
    json::OptionalText pairRequestDate;   // "pair_request_date"
    json::OptionalText updateDate;   // "update_date"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct SupportPairingPageJson
{
    json::OptionalText fetchDate;   // "fetch_date"
    std::optional<std::int64_t> fetchTimestamp;   // "fetch_timestamp"
    std::optional<std::int32_t> firstIndex;   // "first_index"
    json::OptionalText lastUuid;   // "last_uuid"
    std::optional<std::int32_t> nextIndex;   // "next_index"
    std::optional<std::int32_t> requestedSize;   // "requested_size"
    std::optional<std::int32_t> returnedSize;   // "returned_size"
    std::optional<std::int32_t> totalCount;   // "total_count"
    std::vector<SupportPairingJson> values;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

} // namespace jov::cloud::vr2
