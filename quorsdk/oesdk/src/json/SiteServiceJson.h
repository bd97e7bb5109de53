/*
 * Declares the records used when sites are listed, created and discovered, when tokens are
 * obtained, and when views are paged through. The point and contact records come from the site
 * document's header. DiscoveredSiteJson is the most deeply nested: it joins a signed document to a
 * site reference, which in turn holds a contact, a marker and boundary rings. Absent members stay
 * distinct from empty ones, except in the two plain lists, the items of a page and the tokens of a
 * team.
 */
#pragma once

#include "json/SiteJson.h"

namespace jov::cloud::vr2 {

struct SiteListItemJson
{
    json::OptionalText uuid;
    json::OptionalText identifier;
    json::OptionalText name;
    json::OptionalText dc;
    json::OptionalText region;
    json::OptionalText ownerEmail;                      // "owner_email"
    // Needs 64 bits: 2,147,483,647 milliseconds are only about 24.8 days, so a 32-bit count would
    // overflow almost at once.
    std::optional<std::int64_t> createTimestampMs;      // "create_timestamp_ms"
    std::optional<std::int64_t> modifyTimestampMs;      // "modify_timestamp_ms"
    std::optional<bool> archived;
    json::OptionalText etag;
    json::OptionalText rdmName;                         // "rdm_name"
    // Two levels of absence: the marker itself may be missing, or it may be present without one or
    // both of its coordinates.
    std::optional<GeoPointJson> rdmMarker;              // "rdm_marker"
    json::OptionalText rdmTimezone;                     // "rdm_timezone"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// The owner's sites.
struct SiteListPageJson
{
    std::vector<SiteListItemJson> items;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct CreateSiteRequestJson
{
    json::OptionalText siteUuid;   // "site_uuid"
    json::OptionalText region;
    json::OptionalText dc;
    json::OptionalText name;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// Overlaps with SiteListItemJson but can't replace it: this record has `_id`, the owner's uuid and
// a urn, while the list item has `uuid` and the `rdm_` members.
struct CreatedSiteJson
{
    json::OptionalText id;                              // "_id"
    std::optional<bool> archived;
    std::optional<std::int64_t> createTimestampMs;      // "create_timestamp_ms"
    json::OptionalText dc;
    json::OptionalText etag;
    json::OptionalText identifier;
    std::optional<std::int64_t> modifyTimestampMs;      // "modify_timestamp_ms"
    json::OptionalText name;
    json::OptionalText ownerEmail;                      // "owner_email"
    json::OptionalText ownerUuid;                       // "owner_uuid"
    json::OptionalText region;
    json::OptionalText rev;
    json::OptionalText type;
    json::OptionalText urn;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct CreateOwnerRequestJson
{
    json::OptionalText ownerEmail;        // "owner_email"
    json::OptionalText ownerUuid;         // "owner_uuid"
    json::OptionalText legalEntityUuid;   // "legal_entity_uuid"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct SignedDocumentJson
{
    json::OptionalText algorithm;
    json::OptionalText documentB64;    // "document_b64"
    json::OptionalText signatureB64;   // "signature_b64"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

using BoundaryRing = std::vector<GeoPointJson>;

struct SiteRefJson
{
    json::OptionalText name;
    json::OptionalText ownerName;                       // "owner_name"
    json::OptionalText siteIdentifierRef;               // "site_identifier_ref"
    std::optional<ContactJson> contact;
    std::optional<GeoPointJson> marker;
    // May be absent, present without rings, or present with rings that are themselves empty.
    // Nothing here closes a ring or checks that it has enough points to enclose an area.
    std::optional<std::vector<BoundaryRing>> boundary;  // rings of points
    json::OptionalText status;
    json::OptionalText visibility;
    std::optional<std::int64_t> createTimestampMs;      // "create_timestamp_ms"
    std::optional<std::int64_t> modifyTimestampMs;      // "modify_timestamp_ms"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct DiscoveredSiteJson
{
    json::OptionalTextList auth;
    // Independent of `siteRef`: either can be missing, so test each one before dereferencing it.
    std::optional<SignedDocumentJson> siteConfig;   // "site_config"
    std::optional<SiteRefJson> siteRef;             // "site_ref"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct CodeGrantJson
{
    json::OptionalText grantType;   // "grant_type"
    json::OptionalText code;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct AccessTokenJson
{
    json::OptionalText accessToken;   // "access_token"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct TeamTokenJson
{
    json::OptionalText ownerUuid;   // "owner_uuid"
    // One owner can carry several tokens; the list is simply empty when there are none.
    json::TextList jwt;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct TokenClaimsJson
{
    json::OptionalText scp;
    json::OptionalText sub;
    json::OptionalText iss;
    // In a JWT this counts seconds since 1970 UTC, unlike the `_timestamp_ms` members, so convert
    // before comparing the two.
    std::optional<std::int64_t> exp;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// The paging cursor of a view: the boundary object's id and view key, whose
// elements may be absent (written as null).
struct ViewCursorJson
{
    json::OptionalText id;
    // The outer optional tells a cursor without a key from one with an empty key; the inner one
    // marks a null at its position. Dropping absent elements would shift those after them.
    std::optional<std::vector<json::OptionalText>> key;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// The cursor of views whose key elements are lists of text.
struct ViewCursorListKeyJson
{
    json::OptionalText id;
    // An absent element and an empty list are different values here. Reading such a key through
    // ViewCursorJson would lose it, because that record accepts only strings as elements and
    // leaves each list absent.
    std::optional<std::vector<json::OptionalTextList>> key;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

} // namespace jov::cloud::vr2
