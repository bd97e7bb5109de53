/*
 * Converts the records for listing, creating and discovering sites, for tokens and for paging to
 * and from JSON. Most functions are flat lists of member calls. Two parts have logic of their own:
 * the boundary of a site reference, which accepts several JSON shapes, and the cursor keys, whose
 * elements may be null. Unlike the site objects, the Writes here don't reset `out` themselves, so
 * a caller should pass a fresh value. Every Read and Write returns true, which makes the fields
 * the only sign of what was present.
 */
#include "json/SiteServiceJson.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"

namespace jov::cloud::vr2 {

using namespace jov::cloud::json;

bool SiteListItemJson::Read(const Value& in)
{
    GetOptionalString(u"uuid", uuid, in);
    GetOptionalString(u"identifier", identifier, in);
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"dc", dc, in);
    GetOptionalString(u"region", region, in);
    GetOptionalString(u"owner_email", ownerEmail, in);
    GetOptionalInt64(u"create_timestamp_ms", createTimestampMs, in);
    GetOptionalInt64(u"modify_timestamp_ms", modifyTimestampMs, in);
    GetOptionalBool(u"archived", archived, in);
    GetOptionalString(u"etag", etag, in);
    // The `rdm_` members are kept apart from `name` and the rest; neither name stands in for the
    // other when one is absent.
    GetOptionalString(u"rdm_name", rdmName, in);
    GetOptionalRecord(u"rdm_marker", rdmMarker, in);
    GetOptionalString(u"rdm_timezone", rdmTimezone, in);
    return true;
}

bool SiteListItemJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"uuid", uuid, out, document);
    SetOptionalString(u"identifier", identifier, out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"dc", dc, out, document);
    SetOptionalString(u"region", region, out, document);
    SetOptionalString(u"owner_email", ownerEmail, out, document);
    SetOptionalInt64(u"create_timestamp_ms", createTimestampMs, out, document);
    SetOptionalInt64(u"modify_timestamp_ms", modifyTimestampMs, out, document);
    SetOptionalBool(u"archived", archived, out, document);
    SetOptionalString(u"etag", etag, out, document);
    SetOptionalString(u"rdm_name", rdmName, out, document);
    SetOptionalRecord(u"rdm_marker", rdmMarker, out, document);
    SetOptionalString(u"rdm_timezone", rdmTimezone, out, document);
    return true;
}

bool SiteListPageJson::Read(const Value& in)
{
    // `items` has no absent state: in a fresh record, a page without the member looks like a page
    // with no sites, and the result is true in both cases.
    GetRecordList(u"items", items, in);
    return true;
}

bool SiteListPageJson::Write(Value& out, Document& document) const
{
    SetRecordList(u"items", items, out, document);
    return true;
}

bool CreateSiteRequestJson::Read(const Value& in)
{
    GetOptionalString(u"site_uuid", siteUuid, in);
    GetOptionalString(u"region", region, in);
    GetOptionalString(u"dc", dc, in);
    GetOptionalString(u"name", name, in);
    return true;
}

bool CreateSiteRequestJson::Write(Value& out, Document& document) const
{
    // None of the four is enforced here, so the caller must have set what the request needs before
    // writing it.
    SetOptionalString(u"site_uuid", siteUuid, out, document);
    SetOptionalString(u"region", region, out, document);
    SetOptionalString(u"dc", dc, out, document);
    SetOptionalString(u"name", name, out, document);
    return true;
}

bool CreatedSiteJson::Read(const Value& in)
{
    // Only the id has an underscore in this reply. `rev` and `type` are plain keys, unlike the
    // `_rev` and `_type` of RdmHeaderJson, so that header can't be used to read them.
    GetOptionalString(u"_id", id, in);
    GetOptionalBool(u"archived", archived, in);
    GetOptionalInt64(u"create_timestamp_ms", createTimestampMs, in);
    GetOptionalString(u"dc", dc, in);
    GetOptionalString(u"etag", etag, in);
    GetOptionalString(u"identifier", identifier, in);
    GetOptionalInt64(u"modify_timestamp_ms", modifyTimestampMs, in);
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"owner_email", ownerEmail, in);
    GetOptionalString(u"owner_uuid", ownerUuid, in);
    GetOptionalString(u"region", region, in);
    GetOptionalString(u"rev", rev, in);
    GetOptionalString(u"type", type, in);
    GetOptionalString(u"urn", urn, in);
    return true;
}

bool CreatedSiteJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"_id", id, out, document);
    SetOptionalBool(u"archived", archived, out, document);
    SetOptionalInt64(u"create_timestamp_ms", createTimestampMs, out, document);
    SetOptionalString(u"dc", dc, out, document);
    SetOptionalString(u"etag", etag, out, document);
    SetOptionalString(u"identifier", identifier, out, document);
    SetOptionalInt64(u"modify_timestamp_ms", modifyTimestampMs, out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"owner_email", ownerEmail, out, document);
    SetOptionalString(u"owner_uuid", ownerUuid, out, document);
    SetOptionalString(u"region", region, out, document);
    SetOptionalString(u"rev", rev, out, document);
    SetOptionalString(u"type", type, out, document);
    SetOptionalString(u"urn", urn, out, document);
    return true;
}

bool CreateOwnerRequestJson::Read(const Value& in)
{
    GetOptionalString(u"owner_email", ownerEmail, in);
    GetOptionalString(u"owner_uuid", ownerUuid, in);
    GetOptionalString(u"legal_entity_uuid", legalEntityUuid, in);
    return true;
}

bool CreateOwnerRequestJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"owner_email", ownerEmail, out, document);
    SetOptionalString(u"owner_uuid", ownerUuid, out, document);
    SetOptionalString(u"legal_entity_uuid", legalEntityUuid, out, document);
    return true;
}

bool SignedDocumentJson::Read(const Value& in)
{
    // The three texts are stored as received. Decoding the document and checking the signature are
    // not part of reading, so a caller has to do both on these fields.
    GetOptionalString(u"algorithm", algorithm, in);
    GetOptionalString(u"document_b64", documentB64, in);
    GetOptionalString(u"signature_b64", signatureB64, in);
    return true;
}

bool SignedDocumentJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"algorithm", algorithm, out, document);
    SetOptionalString(u"document_b64", documentB64, out, document);
    SetOptionalString(u"signature_b64", signatureB64, out, document);
    return true;
}

namespace {

// "boundary": rings from an array, or one ring from a single object; each
// ring is an array of points or a single point.
void ReadBoundary(std::optional<std::vector<BoundaryRing>>& boundary, const Value& in)
{
    // A missing or null member returns before the reset below, so `boundary` keeps the value it
    // had; in a fresh record it stays absent.
    const Value* member = FindPresentMember(in, u"boundary");
    if (!member)
        return;
    // From here on the member exists and the old value is dropped. A number, text or flag matches
    // neither branch below and so leaves the boundary absent, not empty.
    boundary.reset();
    if (member->IsArray()) {
        // Sized up front so that ring i belongs to array element i, whatever reading that element
        // gives. With points p, q and r, the array [[p, q], r] gives two rings: the first holds p
        // and q, the second holds r alone.
        std::vector<BoundaryRing> rings(member->Size());
        for (rapidjson::SizeType i = 0; i < member->Size(); ++i)
            GetRecordList(rings[i], (*member)[i]);
        // An empty array arrives here as well and gives a boundary that is present but has no
        // rings.
        boundary = std::move(rings);
    } else if (member->IsObject()) {
        // A lone object is taken as one point of one ring, so {"lat": 1, "lon": 2} becomes a
        // single ring with a single point.
        std::vector<BoundaryRing> rings(1);
        GetRecordList(rings.front(), *member);
        boundary = std::move(rings);
    }
}

void WriteBoundary(const std::optional<std::vector<BoundaryRing>>& boundary, Value& out, Document& document)
{
    // An absent boundary writes no member at all, while one without rings still writes an empty
    // array.
    if (!boundary)
        return;
    // The outer level is an array on the way out even if the boundary was read from a single
    // object, so reading and writing back can change the shape of the JSON.
    Value rings(rapidjson::kArrayType);
    for (const BoundaryRing& ring : *boundary) {
        Value points;
        SetRecordList(ring, points, document);
        // RapidJSON moves values instead of copying them: PushBack takes over the contents of
        // `points` and leaves it null. The array's storage comes from the document's allocator, so
        // the result must not outlive that document.
        rings.PushBack(points, document.GetAllocator());
    }
    AppendMember(u"boundary", std::move(rings), out, document);
}

} // namespace

bool SiteRefJson::Read(const Value& in)
{
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"owner_name", ownerName, in);
    GetOptionalString(u"site_identifier_ref", siteIdentifierRef, in);
    // Contact and marker reuse the records of the site document, so a changed key in those records
    // changes this format too.
    GetOptionalRecord(u"contact", contact, in);
    GetOptionalRecord(u"marker", marker, in);
    ReadBoundary(boundary, in);
    GetOptionalString(u"status", status, in);
    GetOptionalString(u"visibility", visibility, in);
    GetOptionalInt64(u"create_timestamp_ms", createTimestampMs, in);
    GetOptionalInt64(u"modify_timestamp_ms", modifyTimestampMs, in);
    return true;
}

bool SiteRefJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"owner_name", ownerName, out, document);
    SetOptionalString(u"site_identifier_ref", siteIdentifierRef, out, document);
    SetOptionalRecord(u"contact", contact, out, document);
    SetOptionalRecord(u"marker", marker, out, document);
    WriteBoundary(boundary, out, document);
    SetOptionalString(u"status", status, out, document);
    SetOptionalString(u"visibility", visibility, out, document);
    SetOptionalInt64(u"create_timestamp_ms", createTimestampMs, out, document);
    SetOptionalInt64(u"modify_timestamp_ms", modifyTimestampMs, out, document);
    return true;
}

bool DiscoveredSiteJson::Read(const Value& in)
{
    // An optional list, which keeps a missing `auth` apart from an empty one. The `jwt` list of a
    // team token has no such distinction.
    GetOptionalStringList(u"auth", auth, in);
    GetOptionalRecord(u"site_config", siteConfig, in);
    GetOptionalRecord(u"site_ref", siteRef, in);
    return true;
}

bool DiscoveredSiteJson::Write(Value& out, Document& document) const
{
    SetOptionalStringList(u"auth", auth, out, document);
    SetOptionalRecord(u"site_config", siteConfig, out, document);
    SetOptionalRecord(u"site_ref", siteRef, out, document);
    return true;
}

bool CodeGrantJson::Read(const Value& in)
{
    GetOptionalString(u"grant_type", grantType, in);
    GetOptionalString(u"code", code, in);
    return true;
}

bool CodeGrantJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"grant_type", grantType, out, document);
    SetOptionalString(u"code", code, out, document);
    return true;
}

bool AccessTokenJson::Read(const Value& in)
{
    GetOptionalString(u"access_token", accessToken, in);
    return true;
}

bool AccessTokenJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"access_token", accessToken, out, document);
    return true;
}

bool TeamTokenJson::Read(const Value& in)
{
    GetOptionalString(u"owner_uuid", ownerUuid, in);
    GetStringList(u"jwt", jwt, in);
    return true;
}

bool TeamTokenJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"owner_uuid", ownerUuid, out, document);
    SetStringList(u"jwt", jwt, out, document);
    return true;
}

bool TokenClaimsJson::Read(const Value& in)
{
    // Expects claims that are already parsed JSON, not the encoded token. `exp` is only stored;
    // comparing it with the clock is up to the caller.
    GetOptionalString(u"scp", scp, in);
    GetOptionalString(u"sub", sub, in);
    GetOptionalString(u"iss", iss, in);
    GetOptionalInt64(u"exp", exp, in);
    return true;
}

bool TokenClaimsJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"scp", scp, out, document);
    SetOptionalString(u"sub", sub, out, document);
    SetOptionalString(u"iss", iss, out, document);
    SetOptionalInt64(u"exp", exp, out, document);
    return true;
}

namespace {

// "key" of a cursor: present for any non-null value, one element per array
// element, an element absent unless `readElement` accepts it.
template <class Element, class ReadElement>
void ReadCursorKey(std::optional<std::vector<Element>>& key, const Value& in, ReadElement readElement)
{
    // As with the boundary, a missing or null member leaves the field as it was.
    const Value* member = FindPresentMember(in, u"key");
    if (!member)
        return;
    // Done before the type check, so a `key` that isn't an array, such as 5, ends as a present but
    // empty list. Any earlier elements are gone from this point on.
    key.emplace();
    if (!member->IsArray())
        return;
    // Elements start out absent and keep the index they have in the array, since the place of a
    // value in the key carries meaning. Read as texts, ["a", null, 7] gives three elements of
    // which only the first is set.
    key->resize(member->Size());
    for (rapidjson::SizeType i = 0; i < member->Size(); ++i)
        readElement((*key)[i], (*member)[i]);
}

// Counterpart of ReadCursorKey. `writeElement` is called only for elements that are set, so it
// receives the contained value and need not deal with absence.
template <class Element, class WriteElement>
void WriteCursorKey(const std::optional<std::vector<Element>>& key, Value& out, Document& document,
                    WriteElement writeElement)
{
    // Keeps the two states that reading tells apart: an absent key writes no member, an empty one
    // writes an empty array.
    if (!key)
        return;
    Value list(rapidjson::kArrayType);
    for (const Element& element : *key) {
        Value value;   // null for an absent element
        if (element)
            writeElement(*element, value);
        // Pushed even when null, so that later elements keep their place: "a", absent, "b" becomes
        // ["a", null, "b"]. Leaving the null out would move "b" from index 2 to index 1.
        list.PushBack(value, document.GetAllocator());
    }
    AppendMember(u"key", std::move(list), out, document);
}

} // namespace

bool ViewCursorJson::Read(const Value& in)
{
    GetOptionalString(u"id", id, in);
    // Only a string sets an element. A number or list in the key is read as absent and would be
    // written back as null, so [5] returns as [null].
    ReadCursorKey(key, in, [](OptionalText& element, const Value& value) {
        if (value.IsString())
            element = StringUpToNul(value);
    });
    return true;
}

bool ViewCursorJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"id", id, out, document);
    WriteCursorKey(key, out, document,
                   [&](const std::u16string& text, Value& value) { value = MakeString(text, document); });
    return true;
}

bool ViewCursorListKeyJson::Read(const Value& in)
{
    GetOptionalString(u"id", id, in);
    ReadCursorKey(key, in, [](OptionalTextList& element, const Value& value) {
        if (value.IsArray()) {
            // Makes the element present before its texts are read, so an empty inner array stays
            // distinct from null: [["a"], [], null] gives a list with one text, an empty list and
            // an absent element.
            element.emplace();
            GetStringList(*element, value);
        }
    });
    return true;
}

bool ViewCursorListKeyJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"id", id, out, document);
    WriteCursorKey(key, out, document,
                   [&](const TextList& texts, Value& value) { SetStringList(texts, value, document); });
    return true;
}

} // namespace jov::cloud::vr2
