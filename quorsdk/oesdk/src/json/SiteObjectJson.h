/*
 * Declares the records for the objects that belong to a site, each made of a shared header and its
 * own members. The header is embedded, not inherited, so the records have no common base type and
 * generic code can rely only on their matching Read and Write signatures. Writing a record starts
 * its target afresh through the header before the rest is appended.
 */
#pragma once

#include "json/JsonTypes.h"

namespace jov::cloud::vr2 {

// The underscore members that every site object starts with.
struct RdmHeaderJson
{
    std::optional<std::int64_t> at;   // "_at"
    json::OptionalText id;            // "_id"
    json::OptionalText rev;           // "_rev"
    json::OptionalText type;          // "_type"
    // Absent is not the same as false; code that filters on this must decide how to treat an
    // object without the flag.
    std::optional<bool> archived;     // "_archived"

    bool Read(const json::Value& in);
    // Makes `out` an empty object, then appends the header members.
    bool Write(json::Value& out, json::Document& document) const;
};

struct DelayJson
{
    RdmHeaderJson header;
    json::OptionalText name;
    json::OptionalText code;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct OperatorJson
{
    RdmHeaderJson header;
    json::OptionalText firstName;
    json::OptionalText lastName;
    json::OptionalText code;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct OperatorFileJson
{
    RdmHeaderJson header;
    json::OptionalText name;
    json::OptionalText operatorId;     // "operator"
    json::OptionalText veyraFileId;    // "veyra_file_id"
    // 64 bits wide, so a size of 4 GiB or more still fits.
    std::optional<std::int64_t> size;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// A file of the site file store.
struct FileJson
{
    RdmHeaderJson header;
    json::OptionalText name;
    json::OptionalText parent;
    std::optional<std::int64_t> size;
    json::OptionalText uuid;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct DesignObjectJson
{
    RdmHeaderJson header;
    json::OptionalText name;
    json::OptionalText designType;
    std::optional<std::int64_t> count;
    json::OptionalText doFileUUID;
    json::OptionalText importUUID;
    json::OptionalText importFileUUID;
    json::TextList path;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct DesignObjectSetJson
{
    RdmHeaderJson header;
    json::OptionalText name;
    json::OptionalText color;
    // Plain texts, not embedded DesignObjectJson records; reading a set doesn't load the objects
    // themselves.
    json::TextList designObjects;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

} // namespace jov::cloud::vr2
