#pragma once

// The base of every typed record of a site's remote data model: the envelope
// that every object carries (id, time stamp, revision, archived flag), the
// names of the record type towards the service and the user, the display
// order, and the property-list protocol of a generic editor.

#include "json/JsonTypes.h"
#include "vr2/PropertyValues.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace jov::cloud::vr2 {

class IVeyra2Sites;
struct RdmHeaderJson;

class VrRdmBase
{
public:
    explicit VrRdmBase(std::u16string id = {}, std::u16string rev = {});
    VrRdmBase(const VrRdmBase&) = default;
    VrRdmBase& operator=(const VrRdmBase&) = default;
    virtual ~VrRdmBase();

    virtual bool IsFile() const;
    virtual std::u16string GetParentId() const;
    virtual std::u16string GetParentDataType() const;
    virtual std::u16string GetChildDataType() const;
    // Gives the record a new random id when it has none or when forced;
    // answers whether it has an id afterwards.
    virtual bool EnsureId(bool force);
    virtual std::u16string GetDataType(bool asFolder) const = 0;
    virtual std::u16string GetDisplayTypeName() const = 0;
    virtual std::string GetViewName() const = 0;
    virtual std::u16string GetSubType() const;
    virtual std::string GetDomain() const;
    // Reads the envelope; true when the record has an id.
    virtual bool FromJson(const json::Value& value, IVeyra2Sites* site);
    // Writes the envelope (giving the record an id first) into `value`.
    virtual bool ToJson(json::Value& value, json::Document& document, IVeyra2Sites* site);
    // The local date and time of `at`.
    virtual std::u16string GetModifiedText() const;
    virtual std::u16string GetName() const = 0;
    virtual void SetName(const std::u16string& name) = 0;
    virtual std::u16string GetDisplayName() const;
    virtual std::u16string GetLabel() const;
    // The display name behind the names of the folders that hold a file
    // record, as far as the site's cache knows them.
    virtual std::u16string GetPath(IVeyra2Sites* site, std::u16string_view separator) const;
    virtual boost::shared_ptr<VrRdmBase> Clone(bool copy) const = 0;
    // Display order: labels ignoring case, then the later time stamp first.
    virtual std::int32_t Compare(const VrRdmBase& other) const;
    virtual std::int64_t GetProperties(jov_properties& list, IVeyra2Sites* site) = 0;
    // Writes an edited list, laid out as GetProperties made it, into the
    // record by position; the required-value message, or empty. An item of
    // another kind throws boost::bad_any_cast with the items before it
    // written.
    virtual std::u16string SetProperties(const jov_properties& list);
    virtual bool RefreshProperties(jov_properties& list, IVeyra2Sites* site);
    virtual bool IsFolder() const;
    virtual bool IsListed() const;
    virtual bool IsFolderLike() const;
    // Caches every record of this record's type from its by-name view
    // between the keys (empty: unbounded), unarchived ones first and, when
    // asked, the archived ones after; true when any page reply arrived.
    virtual bool QueryView(IVeyra2Sites* site, bool includeArchived, const std::u16string& startKey,
                           const std::u16string& endKey);
    // The stored versions of this record by their time stamp; true when
    // any was read. Versions never enter the site's cache.
    virtual bool QueryHistory(IVeyra2Sites* site, std::map<std::int64_t, boost::shared_ptr<VrRdmBase>>& history);

    std::u16string id;
    std::int64_t at = 0;
    std::u16string rev;
    bool archived = false;

protected:
    bool ReadEnvelope(const RdmHeaderJson& header);
    // Gives the record an id when it has none, then fills the header.
    bool FillEnvelope(RdmHeaderJson& header);
};

using RecordPtr = boost::shared_ptr<VrRdmBase>;

// The required-value message of a record's property list.
std::u16string RequiredValueText(std::u16string_view displayName);

// Readers of JSON members that the record readers share: an integer number
// (doubles truncated toward zero, wider integers cut to their low 32 bits)
// and a text up to its first NUL. Other values give false and leave `out`.
bool JsonReadInt(const json::Value& value, std::int32_t& out);
bool JsonReadText(const json::Value& value, std::u16string& out);

} // namespace jov::cloud::vr2
